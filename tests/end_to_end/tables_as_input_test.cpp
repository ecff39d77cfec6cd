// A point table given where the conversion or --check reads a coordinate
// data or normal-position file: one diagnostic says what shows it to be a
// table and gives the kirvel --import command for it; the record file and
// every other stop stay as they were.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

constexpr std::string_view kCoordinates = "3.2 2 0 10 5 10\r\n";
constexpr std::string_view kNormals = "0 1 0 4\r\n";

// The end every such diagnostic has, for the file `name` as typed.
std::string go_to_import(const std::string& name, const std::string& coordinates, const std::string& normals) {
  return cp949(". 표 계산 프로그램에서 저장한 점의 표로 보입니다. 이런 표는 좌표 데이터 입력화일과 좌우측 법선위치 "
               "입력화일로 바꾼 뒤 쓰십시오: kirvel --import ") +
         name + " " + coordinates + " " + normals + "\r\n";
}

class TablesAsInput : public ProgramTest {};

TEST_F(TablesAsInput, TheConversionSaysWhatShowsATableAndWhereToGo) {
  const std::string header_utf8 = "측점,거리,표고,좌안,우안\r\n3.200,0,45,5,23\r\n";
  struct Case {
    const char* what;
    bool table_is_normals;  // else the coordinate data file
    std::string table;      // the bytes of t.csv
    std::string said;       // after the file's name and line, before the way to the import
  };
  const std::vector<Case> cases = {
      {"a byte order mark", false, "\xEF\xBB\xBF" + std::string(kCoordinates),
       cp949(" 1번째 줄: 화일이 UTF-8 바이트 순서 표시(BOM)로 시작합니다. 이 화일에서 읽은 값이 없어 모두 0으로 썼습니다")},
      {"a byte order mark in the normal-position file", true, "\xEF\xBB\xBF" + std::string(kNormals),
       cp949(" 1번째 줄: 화일이 UTF-8 바이트 순서 표시(BOM)로 시작합니다. 이 화일에서 읽은 값이 없어 모두 0으로 썼습니다")},
      // The header's text cut at its last whole character, in the console's
      // characters whichever the file holds it in (here code page 949).
      {"a header row in UTF-8", false, header_utf8,
       cp949(" 1번째 줄: 화일이 숫자가 아닌 머리 줄 '측점,거리,'(으)로 시작합니다. 이 화일에서 읽은 값이 없어 모두 0으로 "
             "썼습니다")},
      {"a header row in code page 949", false, cp949(header_utf8),
       cp949(" 1번째 줄: 화일이 숫자가 아닌 머리 줄 '측점,거리,표고,'(으)로 시작합니다. 이 화일에서 읽은 값이 없어 모두 "
             "0으로 썼습니다")},
      {"a long header in English", true, "Station,Left Bank,Right Bank\r\n0,1,0,4\r\n",
       cp949(" 1번째 줄: 화일이 숫자가 아닌 머리 줄 'Station,Left'(으)로 시작합니다. 이 화일에서 읽은 값이 없어 모두 "
             "0으로 썼습니다")},
      {"commas between the numbers", false, "3.2,2,0,10,5,10\r\n",
       cp949(" 1번째 줄: 단면 1 (측점 3.200)의 점의 개수를 읽어야 하는데 숫자 사이에 쉼표(,)가 있습니다. 읽지 못한 값은 "
             "0으로 썼습니다")},
      {"a line of two cells", false, "3.200,2\r\n0,10\r\n5,10\r\n",
       cp949(" 1번째 줄: 단면 1 (측점 3.200)의 점의 개수를 읽어야 하는데 숫자 사이에 쉼표(,)가 있습니다. 읽지 못한 값은 "
             "0으로 썼습니다")},
      {"semicolons between decimal-comma numbers", true, "0;1,5;0;4\r\n",
       cp949(" 1번째 줄: 단면 1 (측점 3.200)의 좌측 법선위치를 읽어야 하는데 숫자 사이에 세미콜론(;)이 있습니다. 읽지 "
             "못한 값은 0으로 썼습니다")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // There, text a file held in code page 949 is read as UTF-8, as all typed text is.
    if (windows_build() && std::string_view(c.what) == "a header row in code page 949") continue;
    write("t.csv", c.table);
    write("c.txt", kCoordinates);
    write("n.txt", kNormals);
    const std::vector<std::string> arguments = {c.table_is_normals ? "c.txt" : "t.csv",
                                                c.table_is_normals ? "t.csv" : "n.txt", "out.txt", "1"};
    const Outcome run = this->run("", arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    const std::string role = c.table_is_normals ? "좌우측 법선위치 입력화일" : "좌표 데이터 입력화일";
    EXPECT_EQ(run.err, cp949("kirvel: " + role + " 't.csv'") + c.said + go_to_import("t.csv", "t.coord.txt", "t.normal.txt"));
  }
}

// The record file is written as it always was: the reading rules are the same.
TEST_F(TablesAsInput, TheRecordFileIsAsBefore) {
  write("t.csv", "\xEF\xBB\xBF" + std::string(kCoordinates));
  write("n.txt", kNormals);
  EXPECT_EQ(run("", {"t.csv", "n.txt", "out.txt", "1"}).status, 1);
  EXPECT_EQ(read("out.txt"), headers("       1") + "X1     0       0    1.00    4.00       0       0\r\nED");
}

TEST_F(TablesAsInput, CountingAndCheckingSayItToo) {
  write("my table.csv", "\xEF\xBB\xBF" + std::string(kCoordinates));
  write("n.txt", kNormals);
  write("c.txt", kCoordinates);
  write("s.csv", "0;1;0;4\r\n");
  const Outcome counted = run("", {"my table.csv", "n.txt", "out.txt"});
  EXPECT_EQ(counted.status, 1);
  EXPECT_TRUE(counted.err.starts_with(
      cp949("kirvel: 좌표 데이터 입력화일 'my table.csv' 1번째 줄: 화일이 UTF-8 바이트 순서 표시(BOM)로 시작합니다. "
            "단면을 하나도 세지 못해 아무 단면도 변환하지 않았습니다") +
      (windows_build() ? go_to_import("\"my table.csv\"", "\"my table.coord.txt\"", "\"my table.normal.txt\"")
                       : go_to_import("'my table.csv'", "'my table.coord.txt'", "'my table.normal.txt'"))))
      << counted.err;

  // The check lists its errors and warnings alike on standard output.
  const Outcome checked = run("", {"--check", "c.txt", "s.csv"});
  EXPECT_EQ(checked.status, 1);
  EXPECT_EQ(checked.err, "");
  EXPECT_EQ(checked.out, cp949("kirvel: 좌우측 법선위치 입력화일 's.csv' 1번째 줄: 단면 1 (측점 3.200)의 좌측 법선위치를 "
                               "읽어야 하는데 숫자 사이에 세미콜론(;)이 있습니다") +
                             go_to_import("s.csv", "s.coord.txt", "s.normal.txt") +
                             cp949("읽은 단면 0개, 경고 0개, 오류 1개\r\n"));
}

// The command given, pasted into sh, runs this kirvel with the names as
// they are, and nothing else, whatever the name holds.
TEST_F(TablesAsInput, TheCommandGivenRunsNothingElseWhenPasted) {
  if (windows_build()) GTEST_SKIP() << "pasted into sh, the shell of the Linux build";
  const std::string name = "t$(touch PWNED) it's.csv";
  write(name, "\xEF\xBB\xBF" + std::string(kCoordinates));
  write("n.txt", kNormals);
  const Outcome run = this->run("", {name, "n.txt", "out.txt", "1"});
  EXPECT_EQ(run.status, 1);
  const std::string start = "kirvel --import ";
  const std::size_t from = run.err.find(start);
  ASSERT_NE(from, std::string::npos) << run.err;
  const std::string command = run.err.substr(from, run.err.find("\r\n", from) - from);
  EXPECT_EQ(command, "kirvel --import 't$(touch PWNED) it'\\''s.csv' 't$(touch PWNED) it'\\''s.coord.txt' "
                     "'t$(touch PWNED) it'\\''s.normal.txt'");
  // A stand-in for kirvel that writes down the arguments it was given, one a line.
  std::filesystem::create_directory(path("bin"));
  write("bin/kirvel", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > arguments\n");
  std::filesystem::permissions(path("bin/kirvel"), std::filesystem::perms::owner_all);
  write("pasted.sh", command + "\n");
  const std::string shell = "cd '" + path("").string() + "' && PATH=\"$PWD/bin:$PATH\" sh pasted.sh";
  EXPECT_EQ(std::system(shell.c_str()), 0);
  EXPECT_FALSE(exists("PWNED"));
  EXPECT_EQ(read("arguments"), "--import\n" + name + "\nt$(touch PWNED) it's.coord.txt\nt$(touch PWNED) it's.normal.txt\n");
}

// Other values that are no number keep the words they had.
TEST_F(TablesAsInput, OtherStopsAreSaidAsBefore) {
  struct Case {
    std::string coordinates;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"3.2 2 0 10 5 abc\r\n", "단면 1 (측점 3.200)의 2번째 점의 y를 읽어야 하는데 숫자가 아닌 'abc'이(가) 있습니다. "
                               "읽지 못한 값은 0으로 썼습니다. 그 값을 숫자로 고치십시오"},
      {"#3.2 2 0 10 5 10\r\n", "단면 1 (측점 0.000)의 측점을 읽어야 하는데 숫자가 아닌 '#3.2'이(가) 있습니다. 이 화일에서 "
                               "읽은 값이 없어 모두 0으로 썼습니다. 그 값을 숫자로 고치십시오"},
      {"3.2 2 0 10 5,5 10\r\n", "단면 1 (측점 3.200)의 2번째 점의 y를 읽어야 하는데 숫자가 아닌 ',5'이(가) 있습니다. "
                                "읽지 못한 값은 0으로 썼습니다. 그 값을 숫자로 고치십시오"},
  };
  for (const Case& c : cases) {
    write("c.txt", c.coordinates);
    write("n.txt", kNormals);
    const Outcome run = this->run("", {"c.txt", "n.txt", "out.txt", "1"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'c.txt' 1번째 줄: " + c.said + "\r\n"));
  }
}

}  // namespace
}  // namespace kirvel::testing
