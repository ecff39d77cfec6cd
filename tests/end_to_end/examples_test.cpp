// The survey in examples/ as the README converts it: by name, from the
// command line with N counted and with N given, and through the dialogue,
// into the record file committed beside it, byte for byte; and that record
// file exported into the table committed beside it, and that table imported
// and converted back into it.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

std::string committed(const char* name) {
  std::ifstream file(fs::path(KIRVEL_EXAMPLES) / name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

class Examples : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    fs::create_directory(path("examples"));
    for (const char* name : {"coord.txt", "normal.txt"}) write(std::string("examples/") + name, committed(name));
  }
};

TEST_F(Examples, TheSurveyIsADozenCrossSectionsInCrLfLines) {
  for (const char* name : {"coord.txt", "normal.txt", "records.txt"}) {
    const std::string bytes = committed(name);
    ASSERT_FALSE(bytes.empty()) << name;
    std::size_t lone_line_feeds = 0;
    for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1)) {
      if (at == 0 || bytes[at - 1] != '\r') ++lone_line_feeds;
    }
    EXPECT_EQ(lone_line_feeds, 0u) << name;
  }
  const std::string records = committed("records.txt");
  std::size_t sections = 0;
  for (std::size_t at = records.find("\r\nX1"); at != std::string::npos; at = records.find("\r\nX1", at + 1)) ++sections;
  EXPECT_EQ(sections, 12u);
}

TEST_F(Examples, ConvertsToTheCommittedRecordFile) {
  const std::string expected = committed("records.txt");
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::string console;
  };
  const Case cases[] = {
      {"as the README gives it, N counted", {"examples/coord.txt", "examples/normal.txt", "out.txt"}, ""},
      {"with N", {"examples/coord.txt", "examples/normal.txt", "out.txt", "12"}, ""},
      {"through the dialogue", {}, "examples/coord.txt examples/normal.txt out.txt\n12\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(path("out.txt"));
    const Outcome outcome = run(c.console, c.arguments);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(read("out.txt"), expected);
  }
}

// The record file as a point table, committed beside it as README shows it.
TEST_F(Examples, ExportsToTheCommittedTable) {
  write("examples/records.txt", committed("records.txt"));
  const Outcome outcome = run("", {"--export", "examples/records.txt", "t.csv"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out, cp949("단면 12개, 점 127개를 표 화일 't.csv'에 썼습니다\r\n좌표 데이터 입력화일과 좌우측 법선위치 "
                               "입력화일로 되돌리려면: kirvel --import t.csv t.coord.txt t.normal.txt\r\n"));
  EXPECT_EQ(read("t.csv"), committed("records.csv"));
}

// Out and back in: the table exported, imported into the two input files as
// its run suggests, and those converted give the record file byte for byte.
TEST_F(Examples, ItsTableImportedAndConvertedGivesTheRecordFileBack) {
  write("examples/records.txt", committed("records.txt"));
  ASSERT_EQ(run("", {"--export", "examples/records.txt", "t.csv"}).status, 0);
  const Outcome imported = run("", {"--import", "t.csv", "c.txt", "n.txt"});
  EXPECT_EQ(imported.status, 0);
  EXPECT_EQ(imported.err, "");
  const Outcome converted = run("", {"c.txt", "n.txt", "r.txt"});
  EXPECT_EQ(converted.status, 0);
  EXPECT_EQ(converted.err, "");
  EXPECT_EQ(read("r.txt"), committed("records.txt"));
}

}  // namespace
}  // namespace kirvel::testing
