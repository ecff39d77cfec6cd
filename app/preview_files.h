// The files of the preview, as the platform gives them: the record file read
// whole (never created), and the page, which may replace only a page written
// before. Names are the bytes of the command line. Implemented once for
// POSIX and once for Win32; error codes are the system's own.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/files.h"
#include "records/record_writer.h"

namespace kirvel::app {

struct WholeFile {
  std::string bytes;
  FileIdentity identity;
  int error = 0;  // it could not be opened or read: nothing in `bytes`
};
WholeFile read_whole_file(const std::string& name);

struct PageFile {
  std::unique_ptr<records::ByteSink> sink;  // null when not opened
  bool is_other_file = false;               // it exists and is no page written before: left as it is
  int error = 0;
};
// Creates the page, or opens an existing file and empties it only when it
// starts with `start` and is not the file `keep`.
PageFile open_page_file(const std::string& name, std::string_view start, const FileIdentity& keep);

// Code page 949 text as UTF-8, by the system's own conversion (iconv, or
// Windows' code page 949); a byte that starts no character becomes a
// replacement character (U+FFFD with iconv; Windows picks its own).
std::string utf8_from_cp949(std::string_view text);

// Names as given on the command line, as UTF-8 for the page (on POSIX
// systems the bytes as they are).
std::string utf8_name(const std::string& name);

// On Windows, when the console is the program's own (a record file was
// dropped on kirvel.exe), opens the page with the default browser.
void show_page(const std::string& name);

}  // namespace kirvel::app
