// Standard error follows the locale's character set on POSIX systems,
// wherever it goes: in a UTF-8 locale the diagnostics are UTF-8 also into a
// pipe or a file (`kirvel ... 2> log`, `2>&1 | tee log`); in any other (C,
// ko_KR.EUC-KR) they are code page 949. Standard output, the dialogue, keeps
// its code page 949 bytes into a pipe or a file in every locale. On Windows
// nothing depends on the locale: a pipe or a file gets code page 949.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

class ErrorStream : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    write("c.txt", "0.5 2 0 10 5 9\n");
    write("n.txt", "0 0 0 5\n");
  }
  // The diagnostics of a run whose normal-position file is missing, in UTF-8.
  static std::string missing_normals() {
    return "kirvel: 좌우측 법선위치 입력화일 '없는.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n"
           "kirvel: 출력화일 'out.txt'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 "
           "실행하십시오\r\n";
  }
};

TEST_F(ErrorStream, FollowsTheLocaleIntoAFile) {
  struct Case {
    const char* locale;
    bool utf8;  // on POSIX systems
  };
  for (const Case& c : {Case{"C.UTF-8", true}, Case{"C", false}, Case{"xx_XX.utf8", true}, Case{"ko_KR.EUC-KR", false}}) {
    SCOPED_TRACE(c.locale);
    run_in_locale(c.locale);
    std::filesystem::remove(path(cp949("없는.txt")));  // created empty by the run before
    const Outcome run = this->run(cp949("c.txt 없는.txt out.txt 1\n"));
    EXPECT_EQ(run.status, 1);
    const bool utf8 = c.utf8 && !windows_build();
    // The name typed is code page 949: it goes out as typed.
    std::string expected = utf8 ? missing_normals() : cp949(missing_normals());
    if (utf8) expected.replace(expected.find("없는.txt"), std::string("없는.txt").size(), cp949("없는.txt"));
    EXPECT_EQ(run.err, expected);
    expect_dialogue(run.out);  // code page 949 whatever the locale
    EXPECT_FALSE(exists("out.txt"));
  }
}

// The command line's usage on standard error, after an option not known, is
// the same text as --help on standard output: there UTF-8 in a UTF-8 locale,
// here code page 949.
TEST_F(ErrorStream, TheUsageAfterAnUnknownOptionFollowsItToo) {
  run_in_locale("C.UTF-8");
  const Outcome help = run("", {"--help"});
  const Outcome refused = run("", {"--hlep"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  const std::string line = "kirvel: 알 수 없는 인자 '--hlep'입니다. 도움말: kirvel --help\r\n";
  if (windows_build()) {
    EXPECT_EQ(refused.err, cp949(line) + help.out);
    return;
  }
  EXPECT_EQ(help.out.substr(0, 6), cp949("사용법"));  // standard output stays code page 949
  ASSERT_TRUE(refused.err.starts_with(line)) << refused.err;
  EXPECT_TRUE(refused.err.substr(line.size()).starts_with("사용법: kirvel [--help | --version]\r\n")) << refused.err;
}

// A name too long for a line is cut where a character ends, by the one rule
// for every command: here a preview's diagnostic in a UTF-8 locale, where the
// name's first byte shifts its characters against a cut by bytes.
TEST_F(ErrorStream, APreviewCutsALongNameWhereACharacterEnds) {
  if (windows_build()) GTEST_SKIP() << "standard error into a pipe is code page 949 there, whatever the locale";
  run_in_locale("C.UTF-8");
  std::string name = "a";
  for (int k = 0; k < 40; ++k) name += "가";
  name += ".txt";
  write(name, "not a record file\r\n");
  const Outcome run = this->run("", {"--preview", name});
  EXPECT_EQ(run.status, 1);
  std::string shown = "a";
  for (int k = 0; k < 19; ++k) shown += "가";
  const std::string expected = "kirvel: 출력화일 '" + shown +
                               "…'(125바이트) 1번째 줄: 첫 줄이 TN 레코드가 아닙니다. KIRVEL로 만든 출력화일인지 "
                               "확인하십시오. 미리보기는 만들지 않았습니다\r\n";
  EXPECT_EQ(run.err, expected);
}

}  // namespace
}  // namespace kirvel::testing
