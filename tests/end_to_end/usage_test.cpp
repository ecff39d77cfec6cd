// Asking for the usage: --help, and -h and /? as people try them, show it
// on standard output with exit status 0; an option not known (--hlep, -x)
// says which one, then shows the usage on standard error, exit status 2. A
// name that starts with a dash is given as ./-name.
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

class Usage : public ProgramTest {
 protected:
  // An answer that would create three files if the dialogue ran.
  static constexpr std::string_view kConsole = "in1.txt in2.txt out0.txt\n1\n";

  void expect_no_files() const {
    for (const char* name : {"in1.txt", "in2.txt", "out0.txt", "n.txt", "out.txt"}) EXPECT_FALSE(exists(name)) << name;
  }
};

TEST_F(Usage, ShortFormsShowTheUsageAsHelpDoes) {
  const Outcome help = run(kConsole, {"--help"});
  ASSERT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with(cp949("사용법: kirvel"))) << help.out;
  for (const char* option : {"-h", "/?"}) {
    const Outcome outcome = run(kConsole, {option});
    EXPECT_EQ(outcome.status, 0) << option;
    EXPECT_EQ(outcome.out, help.out) << option;
    EXPECT_EQ(outcome.err, "") << option;
    expect_no_files();
  }
}

TEST_F(Usage, AnOptionNotKnownIsNamedAndTheUsageFollowsOnStandardError) {
  const std::string usage = this->usage();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--hlep"}, {"-x"}, {"-"}, {"--"}, {"-x", "n.txt", "out.txt"}, {"--HELP"}}) {
    SCOPED_TRACE(arguments.front());
    const Outcome outcome = run(kConsole, arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, cp949("kirvel: 알 수 없는 인자 '" + arguments.front() + "'입니다. 도움말: kirvel --help\r\n") +
                               usage);
    expect_no_files();
  }
  // Once the option is known, what follows it is only an argument too many.
  const Outcome extra = run(kConsole, {"-h", "n.txt", "out.txt"});
  EXPECT_EQ(extra.status, 2);
  EXPECT_EQ(extra.err, cp949("kirvel: 알 수 없는 인자 'n.txt'입니다. 도움말: kirvel --help\r\n"));
  expect_no_files();
}

// -h as a name, and a name that starts /? but is more: files as ever.
TEST_F(Usage, NamesThatLookLikeTheShortFormsAreGivenAsPaths) {
  write("-h", "0.5 2 0 10 5 9\n");
  write("n.txt", "0 0 0 5\n");
  const Outcome outcome = run("", {"./-h", "n.txt", "out.txt", "1"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(read("out.txt"),
            headers("1") + "X1     0     500    0.00    5.00       2       0\r\nGR  0.00   10.00    5.00    9.00\r\nED");
  if (windows_build()) return;  // ? is no character of a Windows name
  const Outcome path = run("", {"/?x", "n.txt", "out.txt", "1"});
  EXPECT_EQ(path.status, 1);
  EXPECT_TRUE(path.err.starts_with(cp949("kirvel: 좌표 데이터 입력화일 '/?x'"))) << path.err;
}

}  // namespace
}  // namespace kirvel::testing
