// The file system as the program uses it: input files opened for reading
// (created empty when missing), the record file created or emptied, and
// standard input as a byte stream. Names are the bytes the user typed.
// Implemented once for POSIX and once for Win32; error codes are the
// system's own (errno, or GetLastError on Windows).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "input/source.h"
#include "records/record_writer.h"

namespace kirvel::app {

// Which file a name leads to, whatever path, symbolic or hard link led there:
// device and inode, or volume serial number and file index.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

struct InputFile {
  std::unique_ptr<input::ByteStream> stream;  // null when it could not be opened
  FileIdentity identity;
  bool created = false;  // it did not exist and was created empty
  int error = 0;
};
InputFile open_input(const std::string& name);

struct RecordFile {
  std::unique_ptr<records::ByteSink> sink;  // null when not opened
  bool is_an_input = false;                 // left untouched: it is one of the inputs
  int error = 0;
};
// Opens the record file and empties it, unless it is one of `inputs`.
RecordFile open_record_file(const std::string& name, std::span<const FileIdentity> inputs);

// Whether the named file can be opened twice for the same bytes: a regular
// file, or none yet. Not a pipe, a device or a folder.
bool can_be_read_twice(const std::string& name);

std::unique_ptr<input::ByteStream> standard_input();

// The system's words for an error code of the functions above, as code
// page 949 text without a line end.
std::string error_text(int error);

// The system's error code for a name longer than any file system takes.
extern const int name_too_long;

}  // namespace kirvel::app
