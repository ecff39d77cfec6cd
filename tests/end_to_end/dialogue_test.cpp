// The dialogue and the three files, end to end: the program is run with
// piped console input in a temporary folder and its whole output compared.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

class Dialogue : public ProgramTest {
 protected:
  // Runs kirvel with standard input, output and error on files of the
  // folder, output and error appended to (as `>>` does); returns the exit status.
  int run_on_files(const std::string& in, const std::string& out, const std::string& err) const {
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(path("").c_str()) != 0) _exit(126);
      exec_program_on_files(in, out, err);
    }
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) return WEXITSTATUS(status);
    return -1;
  }
};

const char kUntouchedMissing[] = "'은(는) 입력화일이 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하고 다시 실행하십시오\r\n";
const char kUntouchedUnopened[] = "'은(는) 입력화일을 열 수 없어서 만들지도 비우지도 않았습니다. 입력화일명을 확인하거나 화일을 읽을 수 있게 한 뒤 다시 실행하십시오\r\n";

const char kNotOurs[] = "'이(가) 이미 있고 KIRVEL이 쓴 출력화일이 아니므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오 "
                        "(화일명에 빈칸이 있으면 그 뒤는 다음 답이 됩니다)\r\n";

TEST_F(Dialogue, NoSectionsWritesHeadersAndEndRecordOnly) {
  write("c.txt", "");
  write("n.txt", "");
  const Outcome run = this->run("c.txt n.txt out.txt\n0\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  expect_dialogue(run.out);
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");
}

TEST_F(Dialogue, PageCountFollowsTheSectionCountAlsoWhenNegative) {
  write("c.txt", "");
  write("n.txt", "");
  struct Case {
    const char* answer;
    const char* pages;
    const char* diagnostic;
  };
  // A page count wider than its 8 columns is written whole, and N, its
  // cause, is named.
  for (const Case& c : {Case{"-1", "1", ""}, Case{"-3", "-1", ""}, Case{"-7", "-1", ""}, Case{"-6", "-2", ""},
                        Case{"-29999997", "-9999999", ""},
                        Case{"-2147483648", "-715827881",
                             "kirvel: 출력화일 'out.txt': 총 단면의 개수(-2,147,483,648)로 셈한 쪽수(-715827881)가 SN 레코드의 "
                             "쪽수 칸(8자리)에 들어가지 않아 그대로 썼으므로 그 줄은 열이 밀렸습니다. 총 단면의 개수를 "
                             "확인하십시오\r\n"}}) {
    const Outcome run = this->run(std::string("c.txt n.txt out.txt\n") + c.answer + "\n");
    EXPECT_EQ(run.status, *c.diagnostic == '\0' ? 0 : 1) << c.answer;
    EXPECT_EQ(run.err, cp949(c.diagnostic)) << c.answer;
    EXPECT_EQ(read("out.txt"), headers(c.pages) + "ED") << c.answer;
  }
}

TEST_F(Dialogue, AnswersMaySpanLinesOrShareOne) {
  write("c.txt", "");
  write("n.txt", "");
  for (const char* console : {"c.txt n.txt out.txt 0", "c.txt\nn.txt\nout.txt\n0\n", "\r\n c.txt\r\n\tn.txt out.txt\r\n0\r\n"}) {
    const Outcome run = this->run(console);
    EXPECT_EQ(run.status, 0) << console;
    EXPECT_EQ(run.err, "") << console;
    expect_dialogue(run.out);
    EXPECT_EQ(read("out.txt"), headers("0") + "ED");
  }
}

TEST_F(Dialogue, SectionCountThatIsNoIntegerOrMissingCountsAsZeroAndIsReported) {
  write("c.txt", "");
  write("n.txt", "");
  struct Case {
    const char* console;
    const char* diagnostic;
  };
  for (const Case& c : {
           Case{"c.txt n.txt out.txt\nabc\n", "kirvel: 총 단면의 개수로 입력한 'abc'이(가) 정수가 아니므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 총 단면의 개수는 정수로 입력하십시오\r\n"},
           Case{"c.txt n.txt out.txt\n-", "kirvel: 총 단면의 개수로 입력한 '-'이(가) 정수가 아니므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 총 단면의 개수는 정수로 입력하십시오\r\n"},
           Case{"c.txt n.txt out.txt", "kirvel: 입력이 끝나 총 단면의 개수를 받지 못했으므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 화일명 셋 다음에 총 단면의 개수를 입력하십시오\r\n"},
           Case{"c.txt n.txt out.txt\n\n \n", "kirvel: 입력이 끝나 총 단면의 개수를 받지 못했으므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 화일명 셋 다음에 총 단면의 개수를 입력하십시오\r\n"},
       }) {
    const Outcome run = this->run(c.console);
    EXPECT_EQ(run.status, 1) << c.console;
    expect_dialogue(run.out);
    EXPECT_EQ(read("out.txt"), headers("0") + "ED") << c.console;
    EXPECT_EQ(run.err, cp949(c.diagnostic)) << c.console;
  }
}

TEST_F(Dialogue, ConsoleEndingBeforeTheNamesOpensNothingForThem) {
  const Outcome run = this->run("c.txt\n");
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  // The one name given is opened (and, missing, created); nothing else is.
  EXPECT_TRUE(exists("c.txt"));
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path(""))) ++files;
  EXPECT_EQ(files, 1u);
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'c.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n"
                           "kirvel: 입력이 끝나 좌우측 법선위치 입력화일명을 받지 못했습니다. 화일을 열지 않고 빈 데이터로 처리했습니다\r\n"
                           "kirvel: 입력이 끝나 출력화일명을 받지 못했습니다. 출력화일을 만들지 않았습니다\r\n"
                           "kirvel: 입력이 끝나 총 단면의 개수를 받지 못했으므로 0으로 보고 단면을 하나도 쓰지 않았습니다. 화일명 셋 다음에 총 단면의 개수를 입력하십시오\r\n"));
}

// A mistyped input name would give a record file of zeros: the record file
// is not opened at all, so none is created and a good one stays as it was.
TEST_F(Dialogue, MissingInputIsCreatedEmptyAndReported) {
  write("c.txt", "");
  const Outcome run = this->run("c.txt typo.txt out.txt 0\n");
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_TRUE(exists("typo.txt"));
  EXPECT_EQ(read("typo.txt"), "");
  EXPECT_FALSE(exists("out.txt"));
  // Made with ordinary attributes, not read-only.
  EXPECT_NE(fs::status(path("typo.txt")).permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(run.err, cp949(std::string("kirvel: 좌우측 법선위치 입력화일 'typo.txt'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n"
                                       "kirvel: 출력화일 'out.txt") + kUntouchedMissing));
}

// cord.txt for coord.txt, in either input: the record file of an earlier
// run is left byte for byte, and the questions are all asked as ever.
TEST_F(Dialogue, MistypedInputNameLeavesAGoodRecordFileAsItWas) {
  write("coord.txt", "0.5 3 0 10 5 9 10 10\n");
  write("normal.txt", "0 2.5 0 7.5\n");
  ASSERT_EQ(this->run("coord.txt normal.txt out.txt 1\n").status, 0);
  const std::string good = read("out.txt");
  ASSERT_EQ(good, headers("1") + "X1     0     500    2.50    7.50       3       0\r\nGR  0.00   10.00    5.00    9.00   10.00   10.00\r\nED");
  struct Case {
    const char* console;
    const char* typo;
    const char* file;  // as the diagnostic names it
  };
  for (const Case& c : {Case{"cord.txt normal.txt out.txt\n1\n", "cord.txt", "좌표 데이터 입력화일"},
                        Case{"coord.txt\nnormal.tx\nout.txt\n1\n", "normal.tx", "좌우측 법선위치 입력화일"}}) {
    const Outcome run = this->run(c.console);
    EXPECT_EQ(run.status, 1) << c.console;
    expect_dialogue(run.out);
    EXPECT_EQ(read("out.txt"), good) << c.console;
    EXPECT_EQ(read(c.typo), "") << c.console;
    EXPECT_EQ(run.err, cp949(std::string("kirvel: ") + c.file + " '" + c.typo +
                             "'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n"
                             "kirvel: 출력화일 'out.txt" + kUntouchedMissing))
        << c.console;
    fs::remove(path(c.typo));
  }
  // The same from the command line, with N given or counted, and for an
  // input that exists but cannot be opened (a folder).
  fs::create_directory(path("dir"));
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"cord.txt", "normal.txt", "out.txt", "1"},
                                                    std::vector<std::string>{"cord.txt", "normal.txt", "out.txt"},
                                                    std::vector<std::string>{"coord.txt", "dir", "out.txt"}}) {
    const Outcome run = this->run("", arguments);
    EXPECT_EQ(run.status, 1) << arguments[0];
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(read("out.txt"), good) << arguments[0];
    EXPECT_TRUE(run.err.ends_with(cp949(std::string("kirvel: 출력화일 'out.txt") +
                                        (arguments[1] == "dir" ? kUntouchedUnopened : kUntouchedMissing))))
        << run.err;
    fs::remove(path("cord.txt"));
  }
}

TEST_F(Dialogue, InputThatCannotBeOpenedIsReported) {
  fs::create_directory(path("dir"));
  write("n.txt", "");
  struct Case {
    std::string name;
    std::string shown;
    SystemError reason;
  };
  // The record file of an earlier run is not touched.
  const std::string earlier = headers("0") + "ED";
  write("out.txt", earlier);
  for (const Case& c : {Case{"dir", "dir", errors::is_a_directory},
                        Case{std::string("c\0x.txt", 7), "c\\x00x.txt", errors::invalid_name}}) {
    const Outcome run = this->run(c.name + " n.txt out.txt 0\n");
    EXPECT_EQ(run.status, 1) << c.name;
    expect_dialogue(run.out);
    EXPECT_EQ(read("out.txt"), earlier);
    EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 '") + c.shown + cp949("'을(를) 열 수 없어 빈 데이터로 처리했습니다. 원인: ") +
                           system_text(c.reason) + "\r\n" + cp949(std::string("kirvel: 출력화일 'out.txt") + kUntouchedUnopened));
  }
  fs::remove(path("out.txt"));
  const Outcome run = this->run("dir n.txt out.txt 0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(exists("out.txt"));
  EXPECT_FALSE(exists("c"));
}

TEST_F(Dialogue, RecordFileThatIsAnInputIsLeftUntouched) {
  const std::string data = "0.5 3 0 10 5 9 10 10\n";
  write("c.txt", data);
  write("n.txt", "0 2.5 0 7.5\n");
  fs::create_directory(path("sub"));
  fs::create_symlink("../c.txt", path("sub/link.txt"));
  fs::create_hard_link(path("n.txt"), path("hard.txt"));
  for (const char* name : {"c.txt", "./c.txt", "sub/../n.txt", "sub/link.txt", "hard.txt"}) {
    const Outcome run = this->run(std::string("c.txt n.txt ") + name + " 1\n");
    EXPECT_EQ(run.status, 1) << name;
    expect_dialogue(run.out);
    EXPECT_EQ(read("c.txt"), data) << name;
    EXPECT_EQ(read("n.txt"), "0 2.5 0 7.5\n") << name;
    EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '") + name + cp949("'이(가) 입력화일과 같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오\r\n"))
        << name;
  }
}

TEST_F(Dialogue, ReadOnlyInputGivenAsRecordFileIsLeftUntouched) {
  write("c.txt", "1 0\n");
  write("n.txt", "");
  fs::permissions(path("c.txt"), fs::perms::owner_read);
  const Outcome run = this->run("c.txt n.txt c.txt 0\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("c.txt"), "1 0\n");
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'c.txt'이(가) 입력화일과 같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오\r\n") +
                         warning("좌표 데이터 입력화일 'c.txt' 1번째 줄: 총 단면의 개수가 0이므로 읽은 단면이 없는데 값이 "
                                 "있습니다. 이 화일에는 단면이 1개 있습니다. 모두 변환하려면 총 단면의 개수를 1로 주십시오. "
                                 "명령줄에서는 kirvel c.txt n.txt 다음에 출력화일명만 주면 단면을 세어 모두 "
                                 "변환합니다. 모두 보기: kirvel --check c.txt n.txt 0 "
                                 "[data-left-over]"));
}

TEST_F(Dialogue, FullDiskIsReportedAsAnIncompleteRecordFile) {
  write("c.txt", "");
  write("n.txt", "");
  std::string why_not;
  if (!mount_full_folder("full", "out.txt", why_not)) GTEST_SKIP() << why_not;
  const Outcome run = this->run("c.txt n.txt full/out.txt 0\n");
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_EQ(read("full/out.txt"), "");
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'full/out.txt'에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오. 원인: ") +
                         system_text(errors::disk_full) + "\r\n");
}

TEST_F(Dialogue, RecordFileThatCannotBeCreatedIsReported) {
  write("c.txt", "");
  write("n.txt", "");
  const Outcome run = this->run("c.txt n.txt no/such/dir/out.txt 0\n");
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'no/such/dir/out.txt'을(를) 만들 수 없어 아무것도 쓰지 않았습니다. 원인: ") +
                         system_text(errors::no_such_folder) + "\r\n");
}

TEST_F(Dialogue, LongNamesAreUsedWhole) {
  write("c.txt", "");
  write("n.txt", "");
  // 100 bytes: longer than any fixed 80-byte buffer, short enough for the file system.
  const std::string long_name = std::string(96, 'r') + ".txt";
  Outcome run = this->run("c.txt n.txt " + long_name + " 0\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read(long_name), headers("0") + "ED");
  EXPECT_FALSE(exists(long_name.substr(0, 79)));

  // Too long for the file system: it fails as any open does.
  const std::string too_long = std::string(300, 'r');
  run = this->run("c.txt n.txt " + too_long + " 0\n");
  EXPECT_EQ(run.status, 1);
  // Shown cut, as a line holds no more.
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '") + too_long.substr(0, 60) + cp949("…'(300바이트)을(를) 만들 수 없어 아무것도 쓰지 않았습니다. 원인: ") +
                         system_text(errors::name_too_long) + "\r\n");
}

TEST_F(Dialogue, CodePage949NamesPassThrough) {
  const std::string name = cp949("단면.txt");
  write(name, "");
  write("n.txt", "");
  const Outcome run = this->run(name + " n.txt " + cp949("결과.txt") + " 0\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read(cp949("결과.txt")), headers("0") + "ED");
}

TEST_F(Dialogue, HangulNamedInputGivenAsRecordFileIsLeftUntouched) {
  const std::string name = cp949("단면.txt");
  const std::string data = "0.5 3 0 10 5 9 10 10\n";
  write(name, data);
  write("n.txt", "0 2.5 0 7.5\n");
  fs::create_directory(path("sub"));
  for (const std::string& record : {name, "sub/../" + name}) {
    const Outcome run = this->run(name + " n.txt " + record + " 1\n");
    EXPECT_EQ(run.status, 1) << record;
    expect_dialogue(run.out);
    EXPECT_EQ(read(name), data) << record;
    EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '") + record + cp949("'이(가) 입력화일과 같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오\r\n"));
  }
}

TEST_F(Dialogue, NamesThatAreNoCodePage949Text) {
  // 0xFF starts no code page 949 character; a name ending in the lead byte 0xB0 is cut short.
  const std::string input = "\xFF\xFE.txt", records = "out\xB0";
  write("n.txt", "");
  const Outcome run = this->run(input + " n.txt " + records + " 0\n");
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  if (!windows_build()) {
    // A POSIX name is bytes: these name files like any others. The input is
    // missing, so the record file is not made.
    EXPECT_TRUE(exists(input));
    EXPECT_FALSE(exists(records));
    EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 '") + input + cp949("'이(가) 없어서 빈 화일로 만들었습니다. 화일명을 확인하십시오\r\n") +
                           cp949("kirvel: 출력화일 '") + records + cp949(kUntouchedMissing));
    return;
  }
  // On Windows they name no file: nothing is opened or created for them.
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path(""))) ++files;
  EXPECT_EQ(files, 1u);
  const std::string reason = system_text(errors::no_such_character);
  EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 '") + input + cp949("'을(를) 열 수 없어 빈 데이터로 처리했습니다. 원인: ") + reason + "\r\n" +
                         cp949("kirvel: 출력화일 '") + records + cp949(kUntouchedUnopened));
}

TEST_F(Dialogue, ExistingRecordFileIsReplaced) {
  write("c.txt", "");
  write("n.txt", "");
  std::string earlier = headers("334");
  while (earlier.size() < 10000) earlier += "X1     1       0    0.00    0.00       0       0\r\n";
  write("out.txt", earlier);
  const Outcome run = this->run("c.txt n.txt out.txt 0\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");
}

// An input that exists but cannot be read is still an input: named again as
// the record file, it is not emptied.
TEST_F(Dialogue, UnreadableInputGivenAsRecordFileIsLeftUntouched) {
  write("c.txt", "1 0\n");
  write("n.txt", "");
  fs::create_hard_link(path("c.txt"), path("hard.txt"));
  std::string why_not;
  if (!run_unprivileged(why_not)) GTEST_SKIP() << why_not;
  for (const char* name : {"c.txt", "./c.txt", "hard.txt"}) {
    fs::permissions(path("c.txt"), fs::perms::owner_write);  // may be emptied, cannot be read
    const Outcome run = this->run(std::string("c.txt n.txt ") + name + " 0\n");
    fs::permissions(path("c.txt"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(read("c.txt"), "1 0\n") << name;
    EXPECT_EQ(run.err, cp949("kirvel: 좌표 데이터 입력화일 'c.txt'을(를) 열 수 없어 빈 데이터로 처리했습니다. 원인: ") +
                           system_text(errors::permission_denied) + "\r\n" + cp949("kirvel: 출력화일 '") + name +
                           cp949(kUntouchedUnopened))
        << name;
  }
}

// What an existing file holds decides whether it may be emptied; one that
// cannot be read cannot be told from someone's data, so it is not emptied.
TEST_F(Dialogue, ExistingFileThatCannotBeReadIsNotEmptied) {
  write("c.txt", "");
  write("n.txt", "");
  const std::string earlier = headers("0") + "ED";
  write("out.txt", earlier);
  std::string why_not;
  if (!run_unprivileged(why_not)) GTEST_SKIP() << why_not;
  fs::permissions(path("out.txt"), fs::perms::owner_write);
  const Outcome run = this->run("c.txt n.txt out.txt 0\n");
  fs::permissions(path("out.txt"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(read("out.txt"), earlier);
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'out.txt'을(를) 만들 수 없어 아무것도 쓰지 않았습니다. 원인: ") +
                         system_text(errors::permission_denied) + "\r\n");
}

// `kirvel < answers.txt`, `kirvel >> log.txt`, `kirvel 2>> log.txt`: the
// file a standard stream leads to is never the record file.
TEST_F(Dialogue, RecordFileThatAStandardStreamLeadsToIsLeftUntouched) {
  write("c.txt", "0.5 3 0 10 5 9 10 10\n");
  write("n.txt", "0 2.5 0 7.5\n");
  struct Case {
    const char* in;
    const char* out;
    const char* err;
    const char* records;
    const char* stream;
  };
  for (const Case& c : {Case{"answers.txt", "o.txt", "e.txt", "answers.txt", "표준 입력과"},
                        Case{"a.txt", "log.txt", "e.txt", "log.txt", "표준 출력과"},
                        Case{"a.txt", "o.txt", "log.txt", "log.txt", "표준 오류와"},
                        Case{"a.txt", "log.txt", "log.txt", "log.txt", "표준 출력과"}}) {
    SCOPED_TRACE(std::string(c.in) + " " + c.out + " " + c.err);
    const std::string answers = std::string("c.txt n.txt ") + c.records + " 1\n";
    write(c.in, answers);
    write(c.out, "before\n");
    write(c.err, "before\n");
    EXPECT_EQ(run_on_files(c.in, c.out, c.err), 1);
    const std::string diagnostic = cp949(std::string("kirvel: 출력화일 '") + c.records + "'이(가) " + c.stream +
                                         " 같은 화일이므로 그대로 두고 아무것도 쓰지 않았습니다. 다른 출력화일명을 입력하십시오\r\n");
    EXPECT_EQ(read(c.in), answers);
    std::string out = read(c.out);
    if (std::string(c.out) == c.err) {
      const std::size_t at = out.find(diagnostic);
      ASSERT_NE(at, std::string::npos) << out;
      out.erase(at, diagnostic.size());
    } else {
      EXPECT_EQ(read(c.err), "before\n" + diagnostic);
    }
    EXPECT_EQ(out.substr(0, 7), "before\n");
    expect_dialogue(out.substr(7));
    EXPECT_FALSE(exists("out.txt"));
    fs::remove(path(c.in));
    fs::remove(path(c.out));
    fs::remove(path(c.err));
  }
}

// Only a file this program wrote, or one holding nothing, is emptied.
TEST_F(Dialogue, ExistingFileThatIsNoRecordFileIsLeftUntouched) {
  write("c.txt", "");
  write("n.txt", "");
  for (const std::string& held : {std::string("0.5 3 0 10 5 9 10 10\n"), std::string("x"), std::string("TN  XX\xC3\xB6"),
                                  std::string("tn  xx\xC3\xB5"), std::string("\xEF\xBB\xBFTN  XX\xC3\xB5"),
                                  std::string(" TN"), std::string("\0", 1)}) {
    write("out.txt", held);
    const Outcome run = this->run("c.txt n.txt out.txt 0\n");
    EXPECT_EQ(run.status, 1) << held;
    expect_dialogue(run.out);
    EXPECT_EQ(read("out.txt"), held);
    EXPECT_EQ(run.err, cp949(std::string("kirvel: 출력화일 'out.txt") + kNotOurs)) << held;
  }
}

TEST_F(Dialogue, EmptyMissingAndEarlierRecordFilesAreReplaced) {
  write("c.txt", "");
  write("n.txt", "");
  for (const std::string& held : {std::string(""), std::string("T"), std::string("TN  XX\xC3"), std::string("TN  XX\xC3\xB5"),
                                  headers("7") + "X1", headers("1") + "X1     1       0    0.00    0.00       0       0\r\nED"}) {
    write("out.txt", held);
    const Outcome run = this->run("c.txt n.txt out.txt 0\n");
    EXPECT_EQ(run.status, 0) << held;
    EXPECT_EQ(run.err, "") << held;
    EXPECT_EQ(read("out.txt"), headers("0") + "ED") << held;
  }
  fs::remove(path("out.txt"));
  EXPECT_EQ(this->run("c.txt n.txt out.txt 0\n").status, 0);
  EXPECT_EQ(read("out.txt"), headers("0") + "ED");
}

// A blank in a name shifts the answers, so a data file comes to be named as
// the record file: it is left as it was.
TEST_F(Dialogue, BlankInANameEmptiesNoDataFile) {
  const std::string coordinates = "0.5 3 0 10 5 9 10 10\n", normals = "0 2.5 0 7.5\n";
  write("coord.txt", coordinates);
  write("normal.txt", normals);
  const Outcome run = this->run("my coord.txt\nnormal.txt\nout.txt\n1\n");
  EXPECT_EQ(run.status, 1);
  expect_dialogue(run.out);
  EXPECT_EQ(read("coord.txt"), coordinates);
  EXPECT_EQ(read("normal.txt"), normals);
  EXPECT_FALSE(exists("out.txt"));
  EXPECT_EQ(run.err, cp949(std::string("kirvel: 좌표 데이터 입력화일 'my'이(가) 없어서 빈 화일로 만들었습니다. "
                                       "화일명을 확인하십시오\r\n"
                                       "kirvel: 출력화일 'normal.txt") +
                           kUntouchedMissing +
                           "kirvel: 총 단면의 개수로 입력한 'out.txt'이(가) 정수가 아니므로 0으로 보고 단면을 하나도 쓰지 "
                           "않았습니다. 총 단면의 개수는 정수로 입력하십시오\r\n"));
}

// A name pasted or dragged into the dialogue comes quoted, as the system
// quotes a name with blanks ("C:\Users\...\바탕 화면\coord.txt", or '...' on
// a Linux terminal). The dialogue reads a name up to its first blank, so the
// rest would shift the answers: the run ends at that answer, opening,
// creating and emptying nothing, and says how to give such names.
TEST_F(Dialogue, AQuotedNameEndsTheRunWithNothingOpened) {
  const std::string coordinates = "0.5 2 0 10 5 9\n", normals = "0 0 0 5\n";
  const std::string records = headers("1") + "ED";  // a record file the run would empty
  write("coord.txt", coordinates);
  write("normal.txt", normals);
  write("out.txt", records);
  const std::string quoted_form = windows_build()
                                      ? "kirvel \"좌표 데이터 입력화일\" \"좌우측 법선위치 입력화일\" 출력화일"
                                      : "kirvel '좌표 데이터 입력화일' '좌우측 법선위치 입력화일' 출력화일";
  const std::string rest = "이(가) 따옴표로 시작합니다. 대화에서는 빈칸이나 따옴표가 든 화일명을 입력할 수 없어서 "
                           "화일을 하나도 열지 않고 끝냈습니다. 그런 화일명은 명령행에서 " + quoted_form +
                           " [총 단면의 개수]처럼 따옴표로 묶어 주십시오\r\n";
  struct Case {
    std::string console;     // UTF-8
    std::string diagnostic;  // UTF-8, after "kirvel: "
    const char* not_asked;   // the first prompt not shown
  };
  const Case cases[] = {
      {"\"C:\\Users\\me\\바탕 화면\\coord.txt\" normal.txt out.txt 1\n",
       "좌표 데이터 입력화일명으로 입력한 '\"C:\\Users\\me\\바탕'" + rest, "좌우측 법선위치 입력화일명"},
      {"coord.txt 'my normal.txt' out.txt 1\n", "좌우측 법선위치 입력화일명으로 입력한 ''my'" + rest, "\n출력화일명"},
      {"coord.txt\nnormal.txt\n\"out.txt\"\n1\n", "출력화일명으로 입력한 '\"out.txt\"'" + rest, "총 단면의 개수"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.console);
    const Outcome run = this->run(cp949(c.console));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, cp949("kirvel: " + c.diagnostic));
    EXPECT_TRUE(run.out.starts_with(cp949("**  **  ******"))) << run.out;
    EXPECT_EQ(run.out.find(cp949(c.not_asked)), std::string::npos) << run.out;
    EXPECT_EQ(read("coord.txt"), coordinates);
    EXPECT_EQ(read("normal.txt"), normals);
    EXPECT_EQ(read("out.txt"), records);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(path(""))) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"coord.txt", "normal.txt", "out.txt"}));
  }
}

}  // namespace
}  // namespace kirvel::testing
