// The command line's options of a conversion, end to end: --fit writes the
// values too wide for their fields with fewer decimals and says how many and
// by how much at most; --strict makes a warning the exit status 1. Record
// files and console outputs compared whole.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

class Options : public ProgramTest {
 protected:
  // The record file: headers, the given lines each ending in CR LF, then ED.
  static std::string records(const std::vector<std::string>& lines) {
    std::string file = headers("1");
    for (const std::string& line : lines) file += line + "\r\n";
    return file + "ED";
  }
};

const std::string kList = " 모두 보기: kirvel --check c.txt n.txt ";

// Two cross-sections whose first offsets of a GR line take more than the 6
// columns of its first field.
const char kWideCoordinates[] = "1 2 1016.96 5 1020 6\n2 6\n-99.995 1 0 1 1 1 2 1 3 1\n999.995 1\n";
const char kWideNormals[] = "0 1016.96 0 1020\n0 -99.995 0 999\n";

TEST_F(Options, FitWritesEveryWideValueWithTheDecimalsThatFit) {
  write("c.txt", kWideCoordinates);
  write("n.txt", kWideNormals);
  // The option anywhere after the first name.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"c.txt", "n.txt", "out.txt", "2", "--fit"},
        std::vector<std::string>{"c.txt", "--fit", "n.txt", "out.txt", "2"}}) {
    std::filesystem::remove(path("out.txt"));
    const Outcome run = this->run("", arguments);
    EXPECT_EQ(run.status, 0) << arguments[1];
    EXPECT_EQ(run.err, "") << arguments[1];
    // 1016.96 -> 1017.0 changes most: 0.04; -99.995 -> -100.0 and 999.995 -> 1000.0 by none.
    EXPECT_EQ(run.out, cp949("칸에 들어가도록 소수 자리를 줄여 쓴 값 3개 (가장 크게 바뀐 값의 차이 0.04)") + "\r\n")
        << arguments[1];
    EXPECT_EQ(read("out.txt"), records({"X1     1       0 1016.96 1020.00       2       0",
                                        "GR1017.0    5.00 1020.00    6.00",
                                        "X1     2       0 -100.00  999.00       6       0",
                                        "GR-100.0    1.00    0.00    1.00    1.00    1.00    2.00    1.00    3.00    1.00",
                                        "GR1000.0    1.00"}))
        << arguments[1];
  }
}

// Without the option the same survey is written as ever, each value whole,
// and the conversion says so once.
TEST_F(Options, WithoutFitTheWideValuesAreWrittenWholeAndSaidOnce) {
  write("c.txt", kWideCoordinates);
  write("n.txt", kWideNormals);
  const Outcome run = this->run("", {"c.txt", "n.txt", "out.txt", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'out.txt': 칸보다 넓은 값 3개를 그대로 써서 그 값이 있는 줄은 열이 "
                           "밀렸습니다. 처음 것은 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 값 "
                           "1016.96으로, GR 레코드 3~8열(6자리)의 칸보다 넓습니다. 칸보다 넓은 값이 있는 단면은 모두 "
                           "2개입니다. 값이 칸에 들어가도록 입력 데이터를 고치거나, --fit 옵션을 주어 소수 자리를 줄여 "
                           "쓰게 하십시오." + kList + "2 [field-too-wide]") + "\r\n");
  EXPECT_EQ(read("out.txt"), records({"X1     1       0 1016.96 1020.00       2       0",
                                      "GR1016.96    5.00 1020.00    6.00",
                                      "X1     2       0 -100.00  999.00       6       0",
                                      "GR-100.00    1.00    0.00    1.00    1.00    1.00    2.00    1.00    3.00    1.00",
                                      "GR1000.00    1.00"}));
}

// A value that does not fit even with no decimals is written as ever and
// said as without the option, with what to do then; the others are fitted.
TEST_F(Options, FitLeavesWhatCannotFitAndSaysIt) {
  write("c.txt", "1 2 999999.5 5 1000000 6\n");
  write("n.txt", "0 999999.5 0 1000000\n");
  const Outcome run = this->run("", {"c.txt", "n.txt", "out.txt", "--fit"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'out.txt': 칸보다 넓은 값 1개를 그대로 써서 그 값이 있는 줄은 열이 "
                           "밀렸습니다. 그 값은 좌표 데이터 입력화일 'c.txt' 1번째 줄: 단면 1 (측점 1.000)의 값 "
                           "999999.50으로, GR 레코드 3~8열(6자리)의 칸보다 넓습니다. 소수 자리를 줄여서는 칸에 "
                           "들어가지 않으므로, 값이 칸에 들어가도록 입력 데이터를 고치십시오." + kList +
                           "1 [field-too-wide]") + "\r\n");
  EXPECT_EQ(run.out, cp949("칸에 들어가도록 소수 자리를 줄여 쓴 값 3개 (가장 크게 바뀐 값의 차이 0.00)") + "\r\n");
  EXPECT_EQ(read("out.txt"), records({"X1     1       0999999.5 1000000       2       0",
                                      "GR999999.50    5.00 1000000    6.00"}));
}

// Nothing too wide: the record file is byte for byte that of a run without
// the option, and the line says nothing was fitted.
TEST_F(Options, FitChangesNoByteOfARecordFileThatFits) {
  write("c.txt", "0.5 3 0 10 5 9 10 10 0.525 2 0 11 8 11");
  write("n.txt", "0 2.5 0 7.5 0 1 0 8");
  const Outcome plain = run("", {"c.txt", "n.txt", "plain.txt"});
  const Outcome fitted = run("", {"c.txt", "n.txt", "fitted.txt", "--fit"});
  EXPECT_EQ(plain.status, 0);
  EXPECT_EQ(fitted.status, 0);
  EXPECT_EQ(fitted.err, "");
  EXPECT_EQ(fitted.out, cp949("칸에 들어가도록 소수 자리를 줄여 쓴 값은 없습니다") + "\r\n");
  EXPECT_EQ(read("fitted.txt"), read("plain.txt"));
}

// A warning leaves the exit status 0, unless --strict is given; an error
// makes it 1 either way. The listing is 1 with any finding already, and
// takes --strict alike.
TEST_F(Options, StrictMakesAWarningTheExitStatus) {
  struct Case {
    const char* name;
    const char* coordinates;
    const char* normals;
    int plain;
    int strict;
  };
  const std::vector<Case> cases = {
      {"clean", "1 2 0 10 10 10\n", "0 2 0 8\n", 0, 0},
      {"a warning", "1 2 0 10 10 10\n", "0 8 0 2\n", 0, 1},
      {"an error", "1 2 0 10 10\n", "0 2 0 8\n", 1, 1},
  };
  for (const Case& c : cases) {
    write("c.txt", c.coordinates);
    write("n.txt", c.normals);
    const Outcome plain = run("", {"c.txt", "n.txt", "plain.txt", "1"});
    const Outcome strict = run("", {"c.txt", "n.txt", "strict.txt", "--strict", "1"});
    EXPECT_EQ(plain.status, c.plain) << c.name;
    EXPECT_EQ(strict.status, c.strict) << c.name;
    EXPECT_EQ(strict.err, plain.err) << c.name;
    EXPECT_EQ(strict.out, "") << c.name;
    EXPECT_EQ(read("strict.txt"), read("plain.txt")) << c.name;
    const Outcome listed = run("", {"--check", "c.txt", "n.txt", "1"});
    const Outcome listed_strictly = run("", {"--check", "--strict", "c.txt", "n.txt", "1"});
    EXPECT_EQ(listed_strictly.status, listed.status) << c.name;
    EXPECT_EQ(listed_strictly.status, c.strict) << c.name;
    EXPECT_EQ(listed_strictly.out, listed.out) << c.name;
    std::filesystem::remove(path("plain.txt"));
    std::filesystem::remove(path("strict.txt"));
  }
}

// The options are the command line's: --fit first is no command, --fit=x
// takes no value, each is given once; the listing takes no --fit.
TEST_F(Options, OptionsOutOfPlaceAreUsageErrors) {
  write("c.txt", "1 2 0 10 10 10\n");
  write("n.txt", "0 2 0 8\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string said;  // UTF-8, the first line after "kirvel: "
  };
  const std::vector<Case> cases = {
      {{"c.txt", "n.txt", "out.txt", "--fit=x"}, "알 수 없는 인자 '--fit=x'입니다. 도움말: kirvel --help"},
      {{"c.txt", "n.txt", "out.txt", "--strict", "--strict"},
       "옵션 '--strict'이(가) 두 번 주어졌습니다. 한 번만 주십시오. 도움말: kirvel --help"},
      {{"--check", "c.txt", "n.txt", "--fit"}, "알 수 없는 인자 '--fit'입니다. 도움말: kirvel --help"},
  };
  for (const Case& c : cases) {
    const Outcome run = this->run("", c.arguments);
    EXPECT_EQ(run.status, 2) << c.said;
    EXPECT_EQ(run.out, "") << c.said;
    EXPECT_EQ(run.err, cp949("kirvel: " + c.said) + "\r\n") << c.said;
    EXPECT_FALSE(exists("out.txt")) << c.said;
  }
  // First, it is taken for a command, and no command is named so: the usage follows.
  const Outcome first = run("", {"--fit", "c.txt", "n.txt", "out.txt"});
  EXPECT_EQ(first.status, 2);
  EXPECT_TRUE(first.err.starts_with(cp949("kirvel: 알 수 없는 인자 '--fit'입니다. 도움말: kirvel --help") + "\r\n"));
  EXPECT_GT(first.err.size(), cp949("kirvel: 알 수 없는 인자 '--fit'입니다. 도움말: kirvel --help").size() + 2);
  EXPECT_FALSE(exists("out.txt"));
}

}  // namespace
}  // namespace kirvel::testing
