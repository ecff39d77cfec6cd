// The quoting rule, driven directly: how a text the user typed or a file
// held is shown, escaped and cut, wherever the bytes are read.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "messages/quoting.h"

namespace kirvel::messages {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

const std::string kDan = "\xB4\xDC";  // 단 in code page 949

TEST(ShownInQuotes, EscapesControlBytesAndCutsWhatIsLongerThanALine) {
  struct Case {
    std::string text;
    std::string shown;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"c.txt", "c.txt", false},
      {"", "", false},
      {"\x1b[2J\x07", "\\x1b[2J\\x07", false},
      {std::string("a\0b", 3), "a\\x00b", false},
      {"\t\r\n\x1f\x7f ~", "\\x09\\x0d\\x0a\\x1f\\x7f ~", false},
      {"C:\\data\\x1.txt", "C:\\data\\x1.txt", false},  // a backslash typed stays one
      {"\xB4\xDC\xB8\xE9.txt", "\xB4\xDC\xB8\xE9.txt", false},  // 단면.txt
      {"\x80\xFF\xA1\xA6", "\x80\xFF\xA1\xA6", false},
      {std::string(80, 'a'), std::string(80, 'a'), false},
      {std::string(81, 'a'), std::string(60, 'a'), true},
      // A character across the 60th byte is left out whole.
      {std::string(59, 'a') + repeat(kDan, 11), std::string(59, 'a'), true},
      {std::string(58, 'a') + repeat(kDan, 12), std::string(58, 'a') + kDan, true},
      {repeat(kDan, 41), repeat(kDan, 30), true},
      // A lead byte before a control byte is no character: the control byte is shown escaped.
      {std::string(58, 'a') + "\xB4\x1b" + std::string(30, 'a'), std::string(58, 'a') + "\xB4", true},
      // Control bytes take four columns each.
      {std::string(20, '\x01'), repeat("\\x01", 20), false},
      {std::string(21, '\x01'), repeat("\\x01", 15), true},
      {std::string(1'000'000, '\x1b'), repeat("\\x1b", 15), true},
  };
  for (const Case& c : cases) {
    const Shown shown = shown_in_quotes(c.text);
    EXPECT_EQ(shown.text, c.shown) << ::testing::PrintToString(c.text);
    EXPECT_EQ(shown.cut, c.cut) << ::testing::PrintToString(c.text);
    EXPECT_EQ(shown.length, c.text.size());
  }
}

// What could act on a terminal depends on how the bytes are read there: as
// UTF-8 the C1 controls (U+0080 to U+009F, two bytes each) too; converted from
// code page 949 a byte 0x80 to 0x9F that is no part of a character; on a
// terminal that reads the bytes themselves any byte 0x80 to 0x9F. Into a pipe
// or a file only control bytes are escaped, as above.
TEST(ShownInQuotes, EscapesWhatActsWhereTheBytesAreRead) {
  struct Case {
    std::string text;
    platform::ShownAs as;
    std::string shown;
    bool cut;
  };
  const std::string nel = "\xC2\x85", csi = "\xC2\x9B";  // U+0085, U+009B in UTF-8
  const std::string dan = "\xEB\x8B\xA8";              // 단 in UTF-8
  const std::vector<Case> cases = {
      {"c.txt", platform::ShownAs::utf8, "c.txt", false},
      {"c.txt", platform::ShownAs::cp949, "c.txt", false},
      {"a" + nel + "b", platform::ShownAs::utf8, "a\\xc2\\x85b", false},
      {csi + "2J" + "\xC2\x80\xC2\x9F", platform::ShownAs::utf8, "\\xc2\\x9b2J\\xc2\\x80\\xc2\\x9f", false},
      {"\x1b]2;X\x07", platform::ShownAs::utf8, "\\x1b]2;X\\x07", false},
      // U+00A0 and on are characters, Hangul among them.
      {"\xC2\xA0" + dan + "\xC3\x85", platform::ShownAs::utf8, "\xC2\xA0" + dan + "\xC3\x85", false},
      // Bytes that are no UTF-8 show as they are: the terminal shows them as no character.
      {"\x9B\x85\xC2" + kDan, platform::ShownAs::utf8, "\x9B\x85\xC2" + kDan, false},
      // After a byte that is no UTF-8 a terminal reads on: C2 85 there is NEL.
      {"\xB0" + nel, platform::ShownAs::utf8, "\xB0\\xc2\\x85", false},
      {"\xE3" + nel, platform::ShownAs::utf8, "\xE3\\xc2\\x85", false},
      // An overlong form (C0 9B for ESC) is no UTF-8 to a terminal.
      {"\xC0\x9B", platform::ShownAs::utf8, "\xC0\x9B", false},
      // Read as code page 949, C2 85 is a character (혚) and shows as one.
      {nel, platform::ShownAs::cp949, nel, false},
      {nel, platform::ShownAs::bytes, nel, false},
      {"\x9B" "2J", platform::ShownAs::cp949, "\\x9b2J", false},
      {"\x80\xFF\xA1\xA6", platform::ShownAs::cp949, "\\x80\xFF\xA1\xA6", false},
      {"\x9B\x41", platform::ShownAs::cp949, "\x9B\x41", false},  // a character of two bytes
      {"\x9B" "2J", platform::ShownAs::bytes, "\x9B" "2J", false},
      // A terminal that reads the bytes themselves may take any of 0x80 to 0x9F as a control.
      {"\x9B\x41" + nel + kDan, platform::ShownAs::eight_bit, "\\x9bA\xC2\\x85" + kDan, false},
      {"\x1b\x7f\x80\x9F\xA0\xFF", platform::ShownAs::eight_bit, "\\x1b\\x7f\\x80\\x9f\xA0\xFF", false},
      // Escaped bytes take four columns each; a cut keeps a UTF-8 character whole.
      {repeat(nel, 10), platform::ShownAs::utf8, repeat("\\xc2\\x85", 10), false},
      {repeat(nel, 11), platform::ShownAs::utf8, repeat("\\xc2\\x85", 7), true},
      {std::string(59, 'a') + repeat(dan, 10), platform::ShownAs::utf8, std::string(59, 'a'), true},
      {std::string(57, 'a') + repeat(dan, 10), platform::ShownAs::utf8, std::string(57, 'a') + dan, true},
      {std::string(61, '\x9B'), platform::ShownAs::eight_bit, repeat("\\x9b", 15), true},
      {std::string(82, '\x9B'), platform::ShownAs::cp949, std::string(60, '\x9B'), true},
  };
  for (const Case& c : cases) {
    const Shown shown = shown_in_quotes(c.text, c.as);
    EXPECT_EQ(shown.text, c.shown) << ::testing::PrintToString(c.text) << static_cast<int>(c.as);
    EXPECT_EQ(shown.cut, c.cut) << ::testing::PrintToString(c.text) << static_cast<int>(c.as);
    EXPECT_EQ(shown.length, c.text.size());
    if (!c.cut) {
      EXPECT_EQ(escaped(c.text, c.as), c.shown);
    }
    // Shown once more, the shown text stays as it is.
    EXPECT_EQ(escaped(shown.text, c.as), shown.text) << ::testing::PrintToString(c.text);
  }
}

// Only a text shown as it is can be copied back from the screen.
TEST(ShownInQuotes, AsGivenOnlyWhenNothingIsEscapedOrCutAndAllIsCharacters) {
  struct Case {
    std::string text;
    platform::ShownAs as;
    bool as_given;
  };
  const std::vector<Case> cases = {
      {"c.txt", platform::ShownAs::bytes, true},
      {"", platform::ShownAs::utf8, true},
      {kDan + ".txt", platform::ShownAs::bytes, true},
      {kDan + ".txt", platform::ShownAs::eight_bit, true},
      {kDan + ".txt", platform::ShownAs::utf8, false},  // code page 949 is no UTF-8
      {"\xEB\x8B\xA8.txt", platform::ShownAs::utf8, true},
      {"c\x1b.txt", platform::ShownAs::bytes, false},
      {"c\xC2\x85.txt", platform::ShownAs::utf8, false},
      {"c\xC2\x85.txt", platform::ShownAs::bytes, true},
      {"c\x9B.txt", platform::ShownAs::eight_bit, false},
      {"c\x9B.txt", platform::ShownAs::cp949, false},
      {"c\x9B\x41.txt", platform::ShownAs::cp949, true},
      {std::string(80, 'a'), platform::ShownAs::bytes, true},
      {std::string(81, 'a'), platform::ShownAs::bytes, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(shown_as_given(c.text, c.as), c.as_given) << ::testing::PrintToString(c.text) << static_cast<int>(c.as);
  }
}

}  // namespace
}  // namespace kirvel::messages
