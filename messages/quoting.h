// The quoting rule: how a text the user typed or a file held reaches the
// one who reads it, escaped and cut, between quotes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace kirvel::messages {

// The one rule by which a text the user typed or a file held (a name, an
// answer, what was found instead of a number) reaches a terminal, between
// quotes in a diagnostic, a warning or the closing line, so that no byte of
// it can act on the terminal and no text floods it. Each byte that could
// act is shown as \x and two hex digits, so one byte takes four columns:
//   - always the control bytes 0x00 to 0x1F and 0x7F (ESC as \x1b);
//   - read as UTF-8 (ShownAs::utf8), also the C1 controls U+0080 to U+009F,
//     the two bytes C2 80 to C2 9F, each byte escaped (NEL as \xc2\x85);
//   - converted from code page 949 (ShownAs::cp949, a Windows console),
//     also a byte 0x80 to 0x9F that is no part of a two-byte character;
//   - on a terminal that reads the bytes themselves (ShownAs::eight_bit,
//     not UTF-8), every byte 0x80 to 0x9F, as one may be a control there
//     (CSI as \x9b), also within a code page 949 character, whose other
//     byte then shows alone.
// Into a pipe or a file (ShownAs::bytes) the bytes are those the program
// writes everywhere else, code page 949, and only control bytes are
// escaped. Every other byte, code page 949 text among them, stays as it is.
// A text longer than a line (kLineColumns, a byte taking a column) is cut
// after its first kShownColumns columns, never inside a character: a code
// page 949 character, or read as UTF-8 a UTF-8 one. A backslash stays one
// backslash (C:\data).
struct Shown {
  static constexpr std::size_t kLineColumns = 80;   // shown whole when it fits in this
  static constexpr std::size_t kShownColumns = 60;  // of a longer one, this much
  std::string text;          // the bytes to show
  bool cut = false;          // then an ellipsis and `length` follow
  std::size_t length = 0;    // of the whole text, in bytes
};
Shown shown_in_quotes(std::string_view text, platform::ShownAs as = platform::ShownAs::bytes);
// All of `text`, nothing cut, with every byte that could act escaped by
// the same rule. Shown once more, what it gives stays as it is.
std::string escaped(std::string_view text, platform::ShownAs as);
// Whether the reader sees `text` itself: nothing escaped, nothing cut, and
// read as UTF-8 all of it UTF-8 characters. Only such a text can be copied
// back from the screen.
bool shown_as_given(std::string_view text, platform::ShownAs as);

// Where the words of a diagnostic go: the program's own text (code page 949)
// and bytes the user typed or a file held, shown by the rule above.
class Words {
 public:
  virtual ~Words() = default;
  virtual void text(std::string_view cp949) = 0;
  virtual void typed(std::string_view bytes) = 0;
  // How typed bytes reach the reader through these words.
  virtual platform::ShownAs shown_as() const { return platform::ShownAs::bytes; }
};
// `typed` between quotes, as shown_in_quotes shows it.
void quote(Words& words, std::string_view typed);
// A file as a diagnostic names it: its role, a blank, its name between quotes.
void say_file(Words& words, std::string_view role, std::string_view name);
void quote(platform::ConsoleStream& stream, std::string_view typed);
// `bytes` onto `stream`, nothing cut, escaped as the stream shows them.
void typed(platform::ConsoleStream& stream, std::string_view bytes);

// The words onto a console stream.
class ConsoleWords final : public Words {
 public:
  explicit ConsoleWords(platform::ConsoleStream& stream) : stream_(stream) {}
  void text(std::string_view cp949) override { stream_.text(cp949); }
  void typed(std::string_view bytes) override { messages::typed(stream_, bytes); }
  platform::ShownAs shown_as() const override { return stream_.shown_as(); }

 private:
  platform::ConsoleStream& stream_;
};

}  // namespace kirvel::messages
