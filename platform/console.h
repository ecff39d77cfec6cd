// Standard output and standard error as the dialogue uses them: buffered,
// a line feed goes out as CR LF. Into a pipe or a file go the program's code
// page 949 bytes; on a screen a person sees them as Korean (a UTF-8 terminal,
// a Windows console whatever its code page). On POSIX systems standard error
// follows the locale's character set also into a pipe or a file: UTF-8 in a
// UTF-8 locale.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kirvel::platform {

// The two streams the dialogue writes to; the values are their descriptors.
enum class StandardStream { output = 1, error = 2 };

// How the bytes a user typed or a file held reach the one who reads them,
// which decides what in them could act on a terminal (see shown_in_quotes
// in messages/quoting.h).
enum class ShownAs {
  bytes,      // as they are, into a pipe or a file
  cp949,      // converted from code page 949 (a Windows console): a byte 0x80 to 0x9F alone is no character
  eight_bit,  // to a terminal that reads the bytes themselves, not as UTF-8: any byte 0x80 to 0x9F may be a control
  utf8,       // read as UTF-8: a UTF-8 terminal, standard error in a UTF-8 locale, or names that are UTF-8 (the Windows command line)
};

// Readies the three standard streams before anything else runs; false when
// they cannot be made safe to use.
bool prepare_standard_streams();

// The arguments after the program's name, whole. On Windows they come from
// the wide command line as UTF-8, and from then on names are opened and
// shown as UTF-8 (names typed in the dialogue are code page 949).
std::vector<std::string> program_arguments(int argc, char** argv);

// A tty, or a Windows console: a person reads it.
bool is_terminal(StandardStream stream);

// Whether a window would close with the program before anything in it could
// be read: the console is the program's alone (it was started by a
// double-click, not from a prompt) and neither stream is redirected.
constexpr bool console_closes_with_program(std::uint32_t processes_on_console, bool input_is_console,
                                           bool output_is_console) {
  return processes_on_console == 1 && input_is_console && output_is_console;
}

// On Windows, when the console closes with the program, shows `prompt` (code
// page 949) and waits for a key before it ends; elsewhere does nothing.
void hold_window(std::string_view prompt);

// Whether standard output and standard error show on one terminal (one
// console on Windows): there a diagnostic would go on an open prompt's line.
bool output_and_error_share_a_terminal();
// Whether standard input is a terminal, which shows each line typed with its
// line end.
bool input_is_a_terminal();

// The first failure of a write to standard output, or 0 while there was
// none: output that reached no one is no success (report_lost_output in
// diagnostics.h says it). Standard error has no one else to tell.
int standard_output_error();

class ConsoleStream {
 public:
  explicit ConsoleStream(StandardStream stream);
  ~ConsoleStream();
  ConsoleStream(const ConsoleStream&) = delete;
  ConsoleStream& operator=(const ConsoleStream&) = delete;

  // The program's own words, in code page 949.
  void text(std::string_view cp949);
  // Bytes as the user typed them or a file held them (file names, answers,
  // what was found), in the code page they were typed in, once the quoting
  // rule has escaped whatever in them could act on a terminal: typed() and
  // quote() in messages/quoting.h give them. The stream only writes bytes.
  void typed_escaped(std::string_view escaped);
  // How typed bytes reach the reader from here.
  ShownAs shown_as() const;
  // Shows everything written so far.
  void flush();

  // Whether what was shown last left the cursor on its line, after it (a
  // prompt waiting for its answer)...
  bool line_open() const { return line_open_; }
  // ...until the terminal moves to a new line by other means: a typed line,
  // or a line end written to the other stream.
  void line_ended() { line_open_ = false; }

 private:
  struct State;  // the platform's
  std::unique_ptr<State> state_;
  bool line_open_ = false;
};

}  // namespace kirvel::platform
