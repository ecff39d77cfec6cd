// Standard output and standard error as the dialogue uses them: buffered,
// a line feed goes out as CR LF, and the program's own code page 949 texts
// are shown in UTF-8 when the stream is a terminal with a UTF-8 locale.
#pragma once

#include <string>
#include <string_view>

namespace kirvel::app {

class ConsoleStream {
 public:
  explicit ConsoleStream(int fd);
  ~ConsoleStream();
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  // The program's own words, in code page 949.
  void text(std::string_view cp949);
  // Bytes as the user typed them (file names): passed through unconverted.
  void typed(std::string_view bytes);
  // Shows everything written so far.
  void flush();

 private:
  void append(std::string_view bytes);

  int fd_;
  void* to_utf8_ = nullptr;  // iconv descriptor while the stream is a UTF-8 terminal
  std::string buffer_;
  std::string converted_;
};

}  // namespace kirvel::app
