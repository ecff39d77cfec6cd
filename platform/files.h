// The file system as the program uses it: input files opened for reading
// (created empty when missing), the record file created or emptied, and
// standard input as a byte stream. Names are the bytes the user typed.
// Implemented once for POSIX and once for Win32; error codes are the
// system's own (errno, or GetLastError on Windows).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "input/source.h"
#include "records/record_writer.h"

namespace kirvel::platform {

// Which file a name leads to, whatever path, symbolic or hard link led there:
// device and inode, or volume serial number and file index.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct InputFile {
  std::unique_ptr<input::ByteStream> stream;  // null when it could not be opened
  // Known whenever the name leads to an existing file, opened or not (one
  // without read permission): the record file must never be that file.
  std::optional<FileIdentity> identity;
  bool created = false;  // it did not exist and was created empty
  bool regular = false;  // a plain file on disk: no pipe, device or console
  int error = 0;
};
// Without `create`, a file that does not exist is an error like any other.
InputFile open_input(const std::string& name, bool create = true);

struct RecordFile {
  std::unique_ptr<records::ByteSink> sink;  // null when not opened
  // Left untouched because it is guarded[*same_as].
  std::optional<std::size_t> same_as;
  // Left untouched because it holds something that is no record file.
  bool not_a_record_file = false;
  // Left untouched because it is a device (a disk, a terminal, anything
  // but a file, a pipe or the null device).
  bool device = false;
  int error = 0;
};
// Opens the record file and empties it, unless it is one of the `guarded`
// files, a device, or an existing file that does not begin as a record file
// does (as its first bytes, read from the file, say).
RecordFile open_record_file(const std::string& name, std::span<const FileIdentity> guarded);

// A file the program makes, which must not exist yet (the files an import
// writes): `exists` when the name is taken, which is left as it is.
struct NewFile {
  std::unique_ptr<records::ByteSink> sink;  // null when not created
  bool exists = false;
  int error = 0;
};
NewFile create_new_file(const std::string& name);
// Removes a file this run created; returns the system's error code, or 0.
int remove_file(const std::string& name);

// The files that standard input, output and error lead to (in that order),
// for those that are files on a disk rather than a terminal, pipe or device.
std::array<std::optional<FileIdentity>, 3> standard_stream_files();

// Whether the named file can be opened twice for the same bytes: a regular
// file, or none yet. Not a pipe, a device or a folder.
bool can_be_read_twice(const std::string& name);

std::unique_ptr<input::ByteStream> standard_input();

// Called first on a thread that only reads files opened before this call:
// that thread takes a copy of the descriptor table of its own, so the thread
// that writes the record file has the table to itself again and the system
// takes its cheaper path for every write (about 13 % of each write on Linux).
// Does nothing where there is no such thing, or when it cannot be done.
void read_with_own_descriptors();

// The system's own text for an error code of the functions above, as code
// page 949 text without a line end; empty where the system has none. The
// program's words for it are the messages' (messages/causes.h).
std::string error_text(int error);

// The system's error code for a name longer than any file system takes.
extern const int name_too_long;

}  // namespace kirvel::platform
