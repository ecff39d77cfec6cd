// N counted in the coordinate data file: the cross-sections whose station
// could be read, and where the count ended when that was not the data's end.
#include <atomic>
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "convert/section_count.h"
#include "tests/support/memory_stream.h"

namespace kirvel::convert {
namespace {

using input::MemoryStream;
using input::TextSource;

struct Case {
  const char* name;
  std::string coordinates;
  std::int32_t sections;
  bool stopped;  // on something else than the end of the data
};

// A section is a station, a number of points, then that many pairs: "0.5 2 0 10 5 9" is station
// 0.5 with the points (0, 10) and (5, 9). The station alone decides the count, so "0.6 3 0 11",
// two points short, still adds one.
const Case kCases[] = {
    {"empty", "", 0, false},
    {"blanks only", " \r\n\t", 0, false},
    {"one whole", "0.5 2 0 10 5 9\n", 1, false},
    {"two whole", "0.5 2 0 10 5 9\n0.6 1 0 11\n", 2, false},
    {"last cut short is counted", "0.5 2 0 10 5 9\n0.6 3 0 11\n", 2, false},
    {"station only is counted", "0.5 2 0 10 5 9 0.6", 2, false},
    {"no number for a station ends the count", "0.5 1 0 10 x", 1, true},
    {"no number at all", "abc", 0, true},
};

class Counting : public ::testing::TestWithParam<Case> {};

TEST_P(Counting, CountsTheStationsRead) {
  const Case& c = GetParam();
  TextSource source(std::make_unique<MemoryStream>(c.coordinates, input::kWhole));
  const SectionCount count = count_sections(source);
  EXPECT_EQ(count.sections, c.sections);
  EXPECT_EQ(count.stopped.has_value(), c.stopped);
}

// GoogleTest takes only letters, digits and underscores here, and each name must be unique, so
// "one whole" becomes "one_whole" and two cases must not differ in punctuation alone.
std::string test_name(const ::testing::TestParamInfo<Case>& param) {
  std::string name;
  // The cast matters because std::isalnum is undefined for a negative char.
  for (const char ch : std::string(param.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(SectionCount, Counting, ::testing::ValuesIn(kCases), test_name);

TEST(SectionCount, AFailedReadEndsTheCountAndSaysSo) {
  // The 11 is the length of "0.5 1 0 10 ", so the first section is read whole and the failure
  // comes before the second station.
  TextSource source(std::make_unique<MemoryStream>("0.5 1 0 10 0.6 1 0 11", input::kWhole, 11));
  const SectionCount count = count_sections(source);
  EXPECT_EQ(count.sections, 1);
  ASSERT_TRUE(count.stopped.has_value());
  EXPECT_NE(count.stopped->error, 0);
}

TEST(SectionCount, AStopRequestedEndsTheCountAtOnce) {
  const std::atomic<int> stop{130};
  TextSource source(std::make_unique<MemoryStream>("0.5 1 0 10 0.6 1 0 11", input::kWhole));
  const SectionCount count = count_sections(source, &stop);
  // Neither section is counted, and stopped stays empty: a caller can tell this from empty data
  // only by its own flag.
  EXPECT_EQ(count.sections, 0);
  EXPECT_FALSE(count.stopped.has_value());
}

}  // namespace
}  // namespace kirvel::convert
