// kirvel --export, end to end: the whole table a record file gives, what the
// run says, the table's name refused when it is taken, and no table left
// behind by a run that fails.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

// These bytes open every table in full, so the tests can compare a written table from its first
// byte. It is a string_view, which is why it is wrapped in std::string before the rows are
// appended with +.
constexpr std::string_view kTableStart = "\xEF\xBB\xBF\xEC\xB8\xA1\xEC\xA0\x90,\xEA\xB1\xB0\xEB\xA6\xAC,\xED\x91\x9C\xEA\xB3\xA0,"
                                         "\xEC\xA2\x8C\xEC\x95\x88,\xEC\x9A\xB0\xEC\x95\x88\r\n";

// The tests make their record files by running the program's own conversion, so an export is
// checked against what a conversion really writes. The broken and very large files are cut or
// assembled from that output.
class Export : public ProgramTest {
 protected:
  // The record file of two cross-sections, as a conversion writes it.
  std::string make_records(const std::string& name = "r.txt") {
    // Each line is the station, the number of points, then that many x y pairs: "0.5 3" is
    // followed by 0 10, 5 9.5 and 10 10. Three points here and two on the next line are the 5
    // points the export reports.
    write("c.txt", "0.5 3 0 10 5 9.5 10 10\r\n0.525 2 0 11 8 11.25\r\n");
    write("n.txt", "0 2.5 0 7.5\r\n0 1 0 8\r\n");
    // EXPECT, not ASSERT: a fatal googletest assertion returns without a value, so it does not
    // compile in a function that returns a string.
    EXPECT_EQ(run("", {"c.txt", "n.txt", name}).status, 0);
    return read(name);
  }

  // The header records of `records`, then a million cross-sections (68 MB).
  void write_many_sections(const std::string& records, const std::string& name) const {
    const std::string section = "X1     1     250    3.50   42.25       1       0\r\nGR  0.00   12.50\r\n";
    std::ofstream big(path(name), std::ios::binary);
    // Everything before the first X1 is header, so `records` must hold at least one cross-section;
    // without one, find gives npos and the whole file would be copied.
    big << records.substr(0, records.find("X1"));
    for (int k = 0; k < 1'000'000; ++k) big << section;
    big << "ED";
  }

  // The names in the folder, as stored.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path("c.txt").parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no particular order; sorting makes the list comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(Export, WritesTheWholeTableAndSaysWhatAndTheNextCommand) {
  make_records();
  // The new variable `run` hides the member function from its own initializer on, hence this->run.
  const Outcome run = this->run("", {"--export", "r.txt", "t.csv"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, cp949("단면 2개, 점 5개를 표 화일 't.csv'에 썼습니다\r\n"
                           "좌표 데이터 입력화일과 좌우측 법선위치 입력화일로 되돌리려면: "
                           "kirvel --import t.csv t.coord.txt t.normal.txt\r\n"));
  // The two normal positions stand only in the first row of each cross-section; its other rows end
  // in two empty fields.
  EXPECT_EQ(read("t.csv"), std::string(kTableStart) +
                               "0.500,0,10,2.5,7.5\r\n0.500,5,9.5,,\r\n0.500,10,10,,\r\n"
                               "0.525,0,11,1,8\r\n0.525,8,11.25,,\r\n");
}

TEST_F(Export, TheCommandNamesTheFilesSafeToPaste) {
  struct Case {
    std::string table;
    std::string line;  // the last line, after its line end
  };
  // The suggested names replace .csv with .coord.txt and .normal.txt, or append these where there
  // is no .csv, as in out/table. A name with a space is quoted, with double quotes on Windows and
  // single quotes elsewhere.
  std::vector<Case> cases = {
      {"my survey.csv", cp949("좌표 데이터 입력화일과 좌우측 법선위치 입력화일로 되돌리려면: ") +
                            (windows_build() ? "kirvel --import \"my survey.csv\" \"my survey.coord.txt\" \"my survey.normal.txt\""
                                             : "kirvel --import 'my survey.csv' 'my survey.coord.txt' 'my survey.normal.txt'")},
      {"out/table", cp949("좌표 데이터 입력화일과 좌우측 법선위치 입력화일로 되돌리려면: ") +
                        "kirvel --import out/table out/table.coord.txt out/table.normal.txt"},
  };
  // No quoting makes a control byte safe to paste: the names are asked for instead.
  if (!windows_build()) {
    cases.push_back({"t\x1b.csv", cp949("좌표 데이터 입력화일과 좌우측 법선위치 입력화일로 되돌리려면 kirvel --import 다음에 "
                                        "이 표의 화일명, 새로 만들 좌표 데이터 입력화일명, 좌우측 법선위치 입력화일명을 "
                                        "차례로 주십시오")});
  }
  make_records();
  // The export does not create a missing folder for its table, so out/ has to be there first.
  fs::create_directory(path("out"));
  for (const Case& c : cases) {
    const Outcome run = this->run("", {"--export", "r.txt", c.table});
    EXPECT_EQ(run.status, 0) << c.table;
    // Skips the line with the counts, so only the line about the way back is compared.
    const std::size_t second = run.out.find("\r\n") + 2;
    EXPECT_EQ(run.out.substr(second), c.line + "\r\n") << run.out;
  }
}

TEST_F(Export, AnExistingTableIsRefusedAndLeftAsItIs) {
  make_records();
  // The second name is the record file itself: opening it for writing would destroy the data being
  // exported.
  for (const std::string& taken : {std::string("t.csv"), std::string("r.txt")}) {
    if (taken == "t.csv") write("t.csv", "someone's table\r\n");
    const std::string before = read(taken);
    const Outcome run = this->run("", {"--export", "r.txt", taken});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, cp949("kirvel: 표 화일 '" + taken +
                             "'이(가) 이미 있어서 그대로 두었습니다. 표는 새 화일에만 쓰므로 없는 화일명을 주십시오\r\n"));
    EXPECT_EQ(read(taken), before);
  }
}

TEST_F(Export, ARecordFileThatCannotBeReadLeavesNoTable) {
  const std::string records = make_records();
  const std::size_t second = records.find("X1", records.find("X1") + 1);
  struct Case {
    const char* what;
    std::string bytes;  // of the record file, r2.txt
    std::string said;   // after "kirvel: 출력화일 'r2.txt'"
  };
  // The second case swaps the whole ninth line for one whose columns 9 to 16 hold "52x". The third
  // keeps 10 bytes of that line, so the file ends two columns into the same field.
  const std::vector<Case> cases = {
      {"no record file", "0.5 3 0 10 5 9.5 10 10\r\n",
       " 1번째 줄: 첫 줄이 TN 레코드가 아닙니다. KIRVEL로 만든 출력화일인지 확인하십시오. 표는 만들지 않았습니다"},
      {"a field that cannot be read", records.substr(0, second) + "X1     0     52x    1.00    8.00       2       0\r\n" +
                                          records.substr(records.find("\r\n", second) + 2),
       " 9번째 줄: X1 레코드의 2번째 칸(9열부터)을 읽을 수 없습니다. KIRVEL로 만든 출력화일인지 확인하십시오. 표는 만들지 "
       "않았습니다"},
      {"cut short inside the second cross-section", records.substr(0, second + 10),
       "은(는) 변환이 끝나지 않은 화일입니다: 단면 1 (측점 0.500) 뒤에서 끊겼습니다 (9번째 줄). 표는 만들지 "
       "않았습니다. 다시 변환한 뒤 표를 만드십시오"},
  };
  for (const Case& c : cases) {
    write("r2.txt", c.bytes);
    const Outcome run = this->run("", {"--export", "r2.txt", "t.csv"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'r2.txt'" + c.said + "\r\n")) << c.what;
    EXPECT_FALSE(exists("t.csv")) << c.what;
  }
}

TEST_F(Export, ARecordFileNotThereOrNoFileCreatesNoTable) {
  fs::create_directory(path("folder"));
  struct Case {
    std::string record;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"none.txt", "'none.txt'을(를) 읽을 수 없어 표를 만들지 않았습니다. 원인: "},
      {"folder", "'folder'이(가) 일반 화일이 아니어서 표를 만들지 않았습니다. 일반 화일로 저장된 출력화일을 주십시오"},
  };
  for (const Case& c : cases) {
    const Outcome run = this->run("", {"--export", c.record, "t.csv"});
    EXPECT_EQ(run.status, 1) << c.record;
    // Only the missing file has a system error to quote; the folder is refused for what it is. The
    // system's text is appended outside cp949() because it must not be converted again.
    const std::string cause = c.record == "none.txt" ? system_text(errors::no_such_folder) : "";
    EXPECT_EQ(run.err, cp949("kirvel: 출력화일 " + c.said) + cause + "\r\n") << c.record;
    EXPECT_FALSE(exists("t.csv")) << c.record;
  }
}

TEST_F(Export, ATableThatCannotBeCreatedOrWrittenIsNotLeft) {
  make_records();
  const Outcome run = this->run("", {"--export", "r.txt", "no/t.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 표 화일 'no/t.csv'을(를) 만들 수 없어 표를 쓰지 않았습니다. 원인: ") +
                         system_text(errors::no_such_folder) + "\r\n");

  std::string why_not;
  // Comes after the missing folder has been checked, so that half still runs where no full disk
  // can be mounted.
  if (!mount_full_folder("full", "taken", why_not)) GTEST_SKIP() << why_not;
  const Outcome full = this->run("", {"--export", "r.txt", "full/t.csv"});
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, cp949("kirvel: 표 화일 'full/t.csv'에 다 쓰지 못해 지웠습니다. 다시 만드십시오. 원인: ") +
                          system_text(errors::disk_full) + "\r\n");
  EXPECT_FALSE(exists("full/t.csv"));
}

// The record file is read one cross-section at a time and the table written
// as it is made: a large file takes no more memory than a small one.
TEST_F(Export, MemoryDoesNotGrowWithTheRecordFile) {
  write_many_sections(make_records(), "big.txt");
  const Outcome small = run("", {"--export", "r.txt", "small.csv"});
  const Outcome large = run("", {"--export", "big.txt", "big.csv"});
  EXPECT_EQ(small.status, 0);
  EXPECT_EQ(large.status, 0);
  EXPECT_EQ(large.err, "");
  std::printf("peak resident set: %ld KiB for two cross-sections, %ld KiB for a million\n", small.peak_kib,
              large.peak_kib);
  if (!windows_build()) {  // under Wine the figure would be Wine's
    // The small run's peak stands for the program itself. Holding the 68 MB file would add over
    // 66,000 KiB, far beyond the 4,096 allowed.
    EXPECT_LT(large.peak_kib - small.peak_kib, 4 * 1024);
  }
}

// Ctrl-C while the table is written: the run stops at the next
// cross-section, removes the table and says so, with the interrupt's status.
TEST_F(Export, AStopSignalRemovesTheTableBegun) {
  if (windows_build()) GTEST_SKIP() << "Wine turns SIGINT into its console's Ctrl-C, tested with the conversion";
  write_many_sections(make_records(), "big.txt");  // read for a while
  const fs::path folder = path("big.txt").parent_path();
  const pid_t child = fork();
  // The child leaves by _exit on failure, so it neither runs the test program's exit handlers nor
  // flushes output buffers copied from the parent.
  if (child == 0) {
    // Must come before the opens, whose names are relative to the test's folder.
    if (chdir(folder.c_str()) != 0) _exit(126);
    const int fds[3] = {open("/dev/null", O_RDONLY), open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644),
                        open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644)};
    for (int i = 0; i < 3; ++i) {
      if (fds[i] < 0 || dup2(fds[i], i) < 0) _exit(126);
      close(fds[i]);
    }
    set_program_locale();
    exec_program({"--export", "big.txt", "t.csv"});
  }
  ASSERT_GT(child, 0);
  // The table exists once the signals are caught: then the stop is asked for.
  bool signalled = false;
  // Polls for at least 10 seconds (20,000 waits of 500 µs), so a child that never creates the
  // table cannot hang the loop. The signal is sent once.
  for (int k = 0; k < 20'000 && !signalled; ++k) {
    if (exists("t.csv")) signalled = kill(child, SIGINT) == 0;
    else std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  int status = 0;
  // Waits before checking `signalled`, so the child is reaped even when no signal was sent.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(signalled);
  // The program must catch the signal and exit by itself; death by SIGINT's default action would
  // fail here. The status 130 is 128 plus SIGINT's number, 2.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_EQ(read(".stdout"), "");
  EXPECT_EQ(read(".stderr"), cp949("kirvel: 중단 신호를 받아 표 화일 't.csv'을(를) 다 쓰지 못하고 지웠습니다\r\n"));
  EXPECT_FALSE(exists("t.csv"));
}

TEST_F(Export, BothNamesAreNeeded) {
  struct Case {
    std::vector<std::string> arguments;
    std::string said;
  };
  // Wrong arguments give status 2, where a failed export gives 1. No r.txt is made here, yet the
  // complaint is about the arguments: they are checked before any file is opened.
  const std::vector<Case> cases = {
      {{"--export"}, "kirvel: 출력화일명이 없습니다. 도움말: kirvel --help\r\n"},
      {{"--export", "r.txt"}, "kirvel: 표 화일명이 없습니다. 도움말: kirvel --help\r\n"},
      {{"--export", "r.txt", "t.csv", "more"}, "kirvel: 알 수 없는 인자 'more'입니다. 도움말: kirvel --help\r\n"},
  };
  for (const Case& c : cases) {
    const Outcome run = this->run("", c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, cp949(c.said));
  }
  // An empty folder shows that none of the refused commands created a table, not even the one that
  // named t.csv.
  EXPECT_EQ(files(), std::vector<std::string>{});
}

}  // namespace
}  // namespace kirvel::testing
