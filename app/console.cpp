#include "app/console.h"

#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

#include "app/files.h"

namespace kirvel::app {
namespace {

bool is_utf8_terminal(int fd) {
  if (isatty(fd) == 0) return false;
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

}  // namespace

ConsoleStream::ConsoleStream(int fd) : fd_(fd) {
  if (is_utf8_terminal(fd)) {
    iconv_t cd = iconv_open("UTF-8", "CP949");
    if (cd != reinterpret_cast<iconv_t>(-1)) to_utf8_ = cd;
  }
}

ConsoleStream::~ConsoleStream() {
  flush();
  if (to_utf8_ != nullptr) iconv_close(static_cast<iconv_t>(to_utf8_));
}

void ConsoleStream::append(std::string_view bytes) {
  for (const char c : bytes) {
    if (c == '\n') buffer_.push_back('\r');
    buffer_.push_back(c);
  }
}

void ConsoleStream::typed(std::string_view bytes) { append(bytes); }

void ConsoleStream::text(std::string_view cp949) {
  if (to_utf8_ == nullptr) {
    append(cp949);
    return;
  }
  // A byte that is no code page 949 character is passed through as it is.
  auto cd = static_cast<iconv_t>(to_utf8_);
  converted_.assign(cp949.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(cp949.data());
  std::size_t in_left = cp949.size();
  char* out = converted_.data();
  std::size_t out_left = converted_.size();
  while (in_left > 0) {
    if (iconv(cd, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: every character grows by at most half
    *out++ = *in++;
    --in_left;
    --out_left;
  }
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  converted_.resize(converted_.size() - out_left);
  append(converted_);
}

void ConsoleStream::flush() {
  write_all(fd_, buffer_);  // a console that cannot be written to has no one to tell
  buffer_.clear();
}

}  // namespace kirvel::app
