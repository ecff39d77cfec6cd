// The names of a suggested command line as each system's shell takes them
// back: bare when nothing in them acts, else quoted, and none when no
// quoting makes them safe to paste.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "messages/shell_words.h"

namespace kirvel::messages {
namespace {

struct Case {
  std::string name;
  std::optional<std::string> word;
};

const std::string kHangul = "\xB4\xDC\xB8\xE9.txt";       // 단면.txt in code page 949
const std::string kHangulUtf8 = "\xEB\x8B\xA8\xEB\xA9\xB4";  // 단면 in UTF-8

TEST(ShellWords, PosixShells) {
  const std::vector<Case> cases = {
      {"c.txt", "c.txt"},
      {"data/survey-2024_v2.txt", "data/survey-2024_v2.txt"},
      {"a+b,c:d@e%f", "a+b,c:d@e%f"},
      {kHangul, kHangul},
      {kHangulUtf8, kHangulUtf8},
      {"", "''"},
      {"my survey.txt", "'my survey.txt'"},
      {"c$(touch PWNED).txt", "'c$(touch PWNED).txt'"},
      {"`touch PWNED`", "'`touch PWNED`'"},
      {"it's.txt", "'it'\\''s.txt'"},
      {"'", "''\\'''"},
      {"a\"b;c|d&e>f<g*h?i[j]k{l}m(n)o!p#q~r^s=t\\u",
       "'a\"b;c|d&e>f<g*h?i[j]k{l}m(n)o!p#q~r^s=t\\u'"},
      {"~/c.txt", "'~/c.txt'"},
      {"=c.txt", "'=c.txt'"},  // zsh would put a command's path in its place
      {"C:\\data\\c.txt", "'C:\\data\\c.txt'"},
      {"c\x1b[2J.txt", std::nullopt},
      {"c\n.txt", std::nullopt},
      {std::string("c\0.txt", 6), std::nullopt},
      {"c\x7f.txt", std::nullopt},
      {"\t", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(posix_shell_word(c.name), c.word) << ::testing::PrintToString(c.name);
}

TEST(ShellWords, WindowsCommandPromptAndPowerShell) {
  const std::vector<Case> cases = {
      {"c.txt", "c.txt"},
      {"C:\\data\\survey-2024_v2.txt", "C:\\data\\survey-2024_v2.txt"},
      {"data/c+d.txt", "data/c+d.txt"},
      {kHangul, kHangul},
      {kHangulUtf8, kHangulUtf8},
      {"", "\"\""},
      {"my survey.txt", "\"my survey.txt\""},
      {"a&b|c<d>e^f(g)h;i,j=k'l@m#n{o}p~q[r]s", "\"a&b|c<d>e^f(g)h;i,j=k'l@m#n{o}p~q[r]s\""},
      {"it's.txt", "\"it's.txt\""},
      // Before the closing quote, backslashes are doubled: the C runtime reads 2n as n.
      {"my data\\", "\"my data\\\\\""},
      {"my data\\\\", "\"my data\\\\\\\\\""},
      {"a b\\c", "\"a b\\c\""},
      {"\\", "\\"},
      // What double quotes do not keep from acting.
      {"c\"d.txt", std::nullopt},
      {"%PATH%.txt", std::nullopt},
      {"c!x!.txt", std::nullopt},
      {"c$(calc).txt", std::nullopt},
      {"c`.txt", std::nullopt},
      {"c\xE2\x80\x9D;calc;\xE2\x80\x9C.txt", std::nullopt},  // ” and “ in UTF-8
      {"c\xE2\x80\x98.txt", std::nullopt},                    // ‘
      {"c\xA1\xB1.txt", std::nullopt},                        // ” in code page 949
      {"c\x1b[2J.txt", std::nullopt},
      {"c\r\n.txt", std::nullopt},
      {std::string("c\0.txt", 6), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(windows_command_word(c.name), c.word) << ::testing::PrintToString(c.name);
}

TEST(ShellWords, TheRuleIsThatOfTheSystem) {
  for (const std::string name : {"c.txt", "my survey.txt", "it's.txt", "%x%", "c\x1b.txt"}) {
#if defined(_WIN32)
    EXPECT_EQ(shell_word(name), windows_command_word(name)) << name;
#else
    EXPECT_EQ(shell_word(name), posix_shell_word(name)) << name;
#endif
  }
  EXPECT_NE(posix_shell_word("my survey.txt"), windows_command_word("my survey.txt"));
}

}  // namespace
}  // namespace kirvel::messages
