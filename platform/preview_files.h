// The files of the preview, as the platform gives them: the record file read
// in chunks as often as needed (never created, and only a regular file), and
// the page, which may replace only a page written before. Names are the bytes of the command line. Implemented once for
// POSIX and once for Win32; error codes are the system's own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "input/text_window.h"
#include "records/record_writer.h"

namespace kirvel::platform {

// What tells that a file changed: its size and when it was last written.
struct FileStamp {
  std::uint64_t size = 0;
  std::uint64_t written = 0;
  std::uint64_t changed = 0;
  bool operator==(const FileStamp&) const = default;
};

// A regular file opened for reading: read from its start, again from its
// start after rewind(), as a pipe or a device could not be.
class RecordInput : public input::ByteStream {
 public:
  virtual int rewind() = 0;  // 0 or the error code
  // Nothing when the system cannot say.
  virtual std::optional<FileStamp> stamp() = 0;
};

struct OpenedRecord {
  std::unique_ptr<RecordInput> file;  // null when not opened
  FileIdentity identity;
  // A pipe, a device or a folder: looked at, never read (a pipe would be
  // waited on, a device read without end).
  bool not_regular = false;
  int error = 0;
};
OpenedRecord open_record_input(const std::string& name);

// Whether `name` is a regular file whose first bytes are `start`: only those
// are read, and nothing but a regular file is opened.
bool begins_with(const std::string& name, std::string_view start);

// Whether an existing file of that name would be left as it is by
// open_page_file, looked at without creating or changing anything; false
// when there is none or it cannot be looked at (open_page_file then says why).
bool page_is_other_file(const std::string& name, std::string_view start, const FileIdentity& keep);

struct PageFile {
  std::unique_ptr<records::ByteSink> sink;  // null when not opened
  bool is_other_file = false;               // it exists and is no page written before: left as it is
  int error = 0;
};
// Creates the page, or opens an existing file and empties it only when it
// starts with `start` and is not the file `keep`.
PageFile open_page_file(const std::string& name, std::string_view start, const FileIdentity& keep);

// Removes the file `name` when it is a regular file whose first bytes are
// `start` and is not the file `keep`; anything else is left as it is. 0
// when removed, -1 when left, or the error code.
int remove_page_file(const std::string& name, std::string_view start, const FileIdentity& keep);

// Code page 949 text as UTF-8 (messages/cp949_decode.h on POSIX systems,
// Windows' own code page 949 there); a byte that starts no character becomes
// a replacement character (U+FFFD; Windows picks its own).
std::string utf8_from_cp949(std::string_view text);

// On Windows, when the console is the program's own (a record file was
// dropped on kirvel.exe), opens the page with the default browser.
void show_page(const std::string& name);

}  // namespace kirvel::platform
