// Standard output that takes nothing: a full device, a pipe whose reader has
// gone (`kirvel --help | head -1` once head has ended), a file opened for
// reading only. Whatever the command, what it meant to show reached no one:
// that is said on standard error, once, with its reason, and the exit status
// is 1. What the command writes to its own files is written all the same.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

class LostOutput : public ProgramTest {
 protected:
  // The diagnostic for standard output lost for `reason`.
  static std::string lost(SystemError reason) {
    return cp949("kirvel: 표준 출력에 쓰지 못했습니다. 표준 출력이 가는 곳을 확인하십시오. 원인: ") +
           system_text(reason) + "\r\n";
  }

  // One cross-section that the checks find nothing in.
  void write_survey() const {
    write("c.txt", "1.25 3 0 10 5 9 10 10\r\n");
    write("n.txt", "0 2.5 0 7.5\r\n");
  }
};

// Where the output goes, and the reason each system gives for it.
struct Sink {
  const char* name;
  UnwritableOutput where;
  SystemError reason;
};
const Sink kSinks[] = {
    {"a full device", UnwritableOutput::full_device, errors::disk_full},
    {"a closed pipe", UnwritableOutput::closed_pipe, {EPIPE, 233}},  // ERROR_PIPE_NOT_CONNECTED, under Wine
    {"a file opened for reading", UnwritableOutput::read_only, {EBADF, 6}},  // ERROR_INVALID_HANDLE
};

const std::string kRecords =
    "X1     1     250    2.50    7.50       3       0\r\n"
    "GR  0.00   10.00    5.00    9.00   10.00   10.00\r\n"
    "ED";

TEST_F(LostOutput, EveryCommandSaysItAndExitsOne) {
  write_survey();
  // Each command as it runs with its output kept: exit status 0, no word on
  // standard error, and something on standard output that is then lost.
  struct Case {
    const char* what;
    std::string console;
    std::vector<std::string> arguments;
  };
  const std::vector<Case> cases = {
      {"help", "", {"--help"}},
      {"version", "", {"--version"}},
      {"check", "", {"--check", "c.txt", "n.txt", "1"}},
      {"check, N counted", "", {"--check", "c.txt", "n.txt"}},
      {"preview", "", {"--preview", "records.txt", "page.html"}},
      {"dialogue", "c.txt n.txt out.txt 1\n", {}},
  };
  ASSERT_EQ(run("", {"c.txt", "n.txt", "records.txt", "1"}).status, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome kept = run(c.console, c.arguments);
    ASSERT_EQ(kept.status, 0);
    ASSERT_EQ(kept.err, "");
    ASSERT_NE(kept.out, "");
    for (const Sink& sink : kSinks) {
      SCOPED_TRACE(sink.name);
      const Outcome lost_run = run_losing_output(sink.where, c.console, c.arguments);
      EXPECT_EQ(lost_run.status, 1);
      EXPECT_EQ(lost_run.err, lost(sink.reason));
    }
  }
}

// The dialogue's prompts are lost, its answers are not: the record file is
// written whole, and only the lost prompts make the exit status 1. The same
// conversion from the command line, off a terminal, shows nothing on
// standard output, so nothing is lost and nothing is said.
TEST_F(LostOutput, TheConversionStillWritesItsRecordFile) {
  write_survey();
  const std::string records = [&] {
    EXPECT_EQ(run("", {"c.txt", "n.txt", "kept.txt", "1"}).status, 0);
    return read("kept.txt");
  }();
  ASSERT_EQ(records, headers("1") + kRecords);
  for (const Sink& sink : kSinks) {
    SCOPED_TRACE(sink.name);
    Outcome run = run_losing_output(sink.where, "c.txt n.txt out.txt 1\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, lost(sink.reason));
    EXPECT_EQ(read("out.txt"), records);

    run = run_losing_output(sink.where, "", {"c.txt", "n.txt", "line.txt", "1"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(read("line.txt"), records);
  }
}

// The run's own diagnostics keep their place and their exit status; the
// lost output is said after them. A usage error writes nothing to standard
// output, so nothing of it is lost.
TEST_F(LostOutput, IsSaidAfterTheRunsOwnDiagnostics) {
  write_survey();
  std::filesystem::create_directory(path("dir"));
  const Outcome run = run_losing_output(UnwritableOutput::full_device, "c.txt n.txt dir 1\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'dir'을(를) 만들 수 없어 아무것도 쓰지 않았습니다. 원인: ") +
                         system_text(errors::is_a_directory) + "\r\n" + lost(errors::disk_full));

  const Outcome usage = run_losing_output(UnwritableOutput::full_device, "", {"--frobnicate"});
  EXPECT_EQ(usage.status, 2);
  EXPECT_EQ(usage.err, cp949("kirvel: 알 수 없는 인자 '--frobnicate'입니다. 도움말: kirvel --help\r\n") +
                           this->usage());
}

}  // namespace
}  // namespace kirvel::testing
