// What is typed at a Windows console reaches the dialogue as code page 949
// bytes, whatever the console's own code page: the characters ReadConsoleW
// gives are converted here. Built for Windows only.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform_win32.h"

namespace kirvel::platform {
namespace {

TEST(ConsoleCharacters, HangulBecomesCodePage949) {
  std::wstring held;
  // 출력.txt, as UTF-16: the name the dialogue must see, not ??.txt.
  EXPECT_EQ(console_characters_as_cp949(L"\xCD9C\xB825.txt\r\n", held), "\xC3\xE2\xB7\xC2.txt\r\n");
  EXPECT_TRUE(held.empty());
  EXPECT_EQ(console_characters_as_cp949(L"c.txt n.txt 3\r\n", held), "c.txt n.txt 3\r\n");
  EXPECT_EQ(console_characters_as_cp949(L"", held), "");
}

TEST(ConsoleCharacters, APairSplitAcrossTwoReadsIsJoined) {
  std::wstring held;
  // U+1F600, which code page 949 lacks, in two reads: converted as it is in one.
  const std::string whole = console_characters_as_cp949(L"a\xD83D\xDE00" L"b", held);
  EXPECT_TRUE(held.empty());
  EXPECT_EQ(console_characters_as_cp949(L"a\xD83D", held), "a");
  EXPECT_EQ(held, std::wstring(L"\xD83D"));
  const std::string second = console_characters_as_cp949(L"\xDE00" L"b", held);
  EXPECT_EQ(whole.substr(1), second);
  EXPECT_TRUE(held.empty());
  EXPECT_TRUE(whole.starts_with("a?") && whole.ends_with("?b")) << whole;
}

TEST(ConsoleCharacters, WhatCodePage949LacksIsAQuestionMark) {
  std::wstring held;
  EXPECT_EQ(console_characters_as_cp949(L"\x0E01.txt", held), "?.txt");  // ก
}

}  // namespace
}  // namespace kirvel::platform
