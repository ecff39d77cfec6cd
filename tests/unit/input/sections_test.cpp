/*
 * Checks how cross-sections and sets of four normal positions are read from text, including text
 * that breaks off or holds something that is no number. Input goes through source_of into a
 * TextSource, the read function fills a target, and the helpers compare both the returned optional
 * and the state left in the target. An empty optional means the read succeeded; a filled one names
 * the value that was missing and, for pairs, the pair number counted from 1. Targets are reused
 * between reads, because what a read leaves behind from an earlier one is part of the checked
 * behaviour.
 */
#include "input/sections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "input/source.h"
#include "tests/support/memory_stream.h"

namespace kirvel::input {
namespace {

// One byte at a time puts a chunk boundary inside each token, while kWhole is the other extreme.
// The results must not depend on the choice.
constexpr std::size_t kChunkSizes[] = {1, kWhole};

TextSource source_of(std::string text, std::size_t chunk = kWhole) {
  return TextSource(std::make_unique<MemoryStream>(std::move(text), chunk));
}


// A failed ASSERT_EQ leaves only this helper, not the calling test. It still has to come first,
// since the lines below dereference both optionals and may do so only when both are filled.
void expect_result(const std::optional<Expected>& got, const std::optional<Expected>& expected) {
  ASSERT_EQ(got.has_value(), expected.has_value());
  if (!expected) return;
  EXPECT_EQ(got->value, expected->value);
  EXPECT_EQ(got->point, expected->point);
}

// The index passed to point() starts at 0, while the trace counts pairs from 1 as Expected does.
// The list may be longer than point_count, which is how the cases look at old pairs behind the new
// ones.
void expect_points(const CrossSection& section, const std::vector<Point>& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("pair " + std::to_string(i + 1));
    const Point p = section.point(static_cast<std::int64_t>(i));
    EXPECT_EQ(p.x, expected[i].x);
    EXPECT_EQ(p.y, expected[i].y);
  }
}

using V = Expected::Value;

// Each case reads into a section that already holds a previous cross-section
// of three pairs.
TEST(ReadCrossSection, ReadsOverThePreviousSection) {
  // Pairs (1,2), (3,4) and (5,6) are what later shows through wherever a case stores fewer pairs.
  // Pairs 4 and 5 were not stored by this text, so they are expected as 0 until a case writes
  // them.
  const std::string previous = "9.5 3 1 2 3 4 5 6\n";
  struct Case {
    const char* name;
    std::string input;
    std::optional<Expected> result;
    double station;
    std::int32_t point_count;
    std::vector<Point> points;  // pairs 1 to 5 after the read
  };
  // Values are stored as they are read, so a failure keeps what came before it. In "7 2.5 1 1" the
  // count stops at the point and becomes 2, ".5" is x of pair 1, the two ones are y 1 and x 2, and
  // y 2 is missing: pair 2 ends as (1,4) with the old 4. A station "abc" leaves 9.5 alone, but a
  // lone "-" sets it to 0; a count "x" likewise becomes 0.
  const std::vector<Case> cases = {
      {"a complete section", "100.5 2 -1 2.5 3 4e1", std::nullopt, 100.5, 2, {{-1, 2.5}, {3, 40}, {5, 6}, {0, 0}, {0, 0}}},
      {"values over lines", "100.5\n2\r\n-1\n\n2.5 3\t4e1\n", std::nullopt, 100.5, 2,
       {{-1, 2.5}, {3, 40}, {5, 6}, {0, 0}, {0, 0}}},
      {"more pairs than before", "7 4 1 1 2 2 3 3 4 4", std::nullopt, 7, 4, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {0, 0}}},
      {"a hex count", "7 0x2 8 8 9 9", std::nullopt, 7, 2, {{8, 8}, {9, 9}, {5, 6}, {0, 0}, {0, 0}}},
      {"no pairs", "7 0", std::nullopt, 7, 0, {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"a negative count reads no pairs", "7 -2 8 8", std::nullopt, 7, -2, {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"a count of 08 is 0", "7 08 1 1", std::nullopt, 7, 0, {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"no station at the end", "", Expected{V::station}, 9.5, 3, {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"a station that is no number", "abc 1 1 1", Expected{V::station}, 9.5, 3,
       {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"a station without a digit", "- 1 1 1", Expected{V::station}, 0.0, 3, {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"a count that is no number", "7 x 1 1", Expected{V::point_count}, 7, 0, {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"no count at the end", "7", Expected{V::point_count}, 7, 3, {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"a count cut to a real", "7 2.5 1 1", Expected{V::y, 2}, 7, 2, {{0.5, 1}, {1, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"x of pair 2 fails", "7 3 10 20 y", Expected{V::x, 2}, 7, 3, {{10, 20}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"y of pair 3 at the end", "7 3 10 20 30 40 50", Expected{V::y, 3}, 7, 3,
       {{10, 20}, {30, 40}, {50, 6}, {0, 0}, {0, 0}}},
      {"y without a digit", "7 1 10 .", Expected{V::y, 1}, 7, 1, {{10, 0}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
      {"pairs never read stay 0", "7 5 1 2 3 4 5 6 7 8", Expected{V::x, 5}, 7, 5,
       {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {0, 0}}},
      {"a huge count with few pairs", "7 2147483647 1 2", Expected{V::x, 2}, 7, 2147483647,
       {{1, 2}, {3, 4}, {5, 6}, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + chunk_name(chunk));
      // Each run fills a new section from the previous text first, so no case sees pairs left by
      // another case.
      CrossSection section;
      TextSource first = source_of(previous);
      // If this first read failed, the old values expected below would not be there, so the test
      // stops here.
      ASSERT_FALSE(read_cross_section(first, section).has_value());
      TextSource source = source_of(c.input, chunk);
      expect_result(read_cross_section(source, section), c.result);
      EXPECT_EQ(section.station, c.station);
      EXPECT_EQ(section.point_count, c.point_count);
      expect_points(section, c.points);
    }
  }
}

// Several sections from one source: only the order of the values matters.
TEST(ReadCrossSection, ReadsSectionAfterSection) {
  // What one read in the sequence must return and the section's state after it, including values
  // that an earlier read left there.
  struct Section {
    std::optional<Expected> result;
    double station;
    std::int32_t point_count;
    std::vector<Point> points;
  };
  struct Case {
    const char* name;
    std::string input;
    std::vector<Section> sections;
  };
  // With "1 08 2 3 4 5 6" the count 08 reads as 0 and leaves the 8, so the second section has
  // station 8, count 2 and pairs (3,4) and (5,6). In the last case the x ends the second section,
  // and the source then stays silent: the third read fails at the station although "5 5" is still
  // there, and station 2 and count 1 remain.
  const std::vector<Case> cases = {
      {"the 8 of a count 08 is the next station",
       "1 08 2 3 4 5 6",
       {{std::nullopt, 1, 0, {{0, 0}}}, {std::nullopt, 8, 2, {{3, 4}, {5, 6}}}, {Expected{V::station}, 8, 2, {{3, 4}, {5, 6}}}}},
      {"after a negative count the next value is the station",
       "7 -2 1 2 3 4 5 6",
       {{std::nullopt, 7, -2, {{0, 0}}}, {std::nullopt, 1, 2, {{3, 4}, {5, 6}}}}},
      {"a silent source changes nothing",
       "1 2 10 20 30 40 2 1 x 5 5",
       {{std::nullopt, 1, 2, {{10, 20}, {30, 40}}},
        {Expected{V::x, 1}, 2, 1, {{10, 20}, {30, 40}}},
        {Expected{V::station}, 2, 1, {{10, 20}, {30, 40}}}}},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + chunk_name(chunk));
      TextSource source = source_of(c.input, chunk);
      // Source and section both live across the reads of a case, so the position in the text and
      // the old pairs carry over from one section to the next.
      CrossSection section;
      for (std::size_t i = 0; i < c.sections.size(); ++i) {
        SCOPED_TRACE("section " + std::to_string(i + 1));
        const Section& expected = c.sections[i];
        expect_result(read_cross_section(source, section), expected.result);
        EXPECT_EQ(section.station, expected.station);
        EXPECT_EQ(section.point_count, expected.point_count);
        expect_points(section, expected.points);
      }
    }
  }
}

// Pair i, counted from 0, is written as i.25 and -i.5, so pair 7 is "7.25 -7.5". Quarters and
// halves are exact in binary, which allows comparison with == instead of a tolerance.
TEST(ReadCrossSection, ReadsAThousandPairs) {
  constexpr int kPairs = 1000;
  std::string input = "12.5 " + std::to_string(kPairs);
  for (int i = 0; i < kPairs; ++i) {
    const std::string whole = std::to_string(i);
    input.append("\n").append(whole).append(".25 -").append(whole).append(".5");
  }
  // A second section without pairs follows. Its station reads as 99 only if the first read took
  // exactly the 1000 announced pairs and nothing more.
  input += "\n99 0\n";
  for (const std::size_t chunk : kChunkSizes) {
    SCOPED_TRACE("chunk " + chunk_name(chunk));
    TextSource source = source_of(input, chunk);
    CrossSection section;
    expect_result(read_cross_section(source, section), std::nullopt);
    EXPECT_EQ(section.station, 12.5);
    EXPECT_EQ(section.point_count, kPairs);
    for (int i = 0; i < kPairs; ++i) {
      const Point p = section.point(i);
      // ASSERT ends the test at the first wrong pair, since one lost value would shift the ones
      // after it and flood the output.
      ASSERT_EQ(p.x, i + 0.25) << "pair " << i + 1;
      ASSERT_EQ(p.y, -(i + 0.5)) << "pair " << i + 1;
    }
    // The indexes just before the first and just after the last pair, -1 and 1000, must give a
    // point of zeros.
    for (const std::int64_t outside : {std::int64_t{-1}, std::int64_t{kPairs}}) {
      EXPECT_EQ(section.point(outside).x, 0.0) << outside;
      EXPECT_EQ(section.point(outside).y, 0.0) << outside;
    }
    expect_result(read_cross_section(source, section), std::nullopt);
    EXPECT_EQ(section.station, 99.0);
  }
}

TEST(NormalPositions, ReadsFourValuesOverThePrevious) {
  const std::string previous = "11 12 13 14";
  struct Case {
    const char* name;
    std::string input;
    std::optional<Expected> result;
    NormalPositions positions;
  };
  // The four values are stored one by one in the order first, left, third, right. In "1 , 3 4" the
  // comma stops the read at left, which keeps its old 12. In "1 2 - 4" the sign is taken but no
  // digit follows, so third becomes 0 while right keeps 14. In "3-4" the sign ends one value and
  // starts the next without a blank.
  const std::vector<Case> cases = {
      {"four values", "1 -2.5 3 4e1", std::nullopt, {1, -2.5, 3, 40}},
      {"over lines", "1\n-2.5\r\n\n3\t4e1\n", std::nullopt, {1, -2.5, 3, 40}},
      {"nothing", "", Expected{V::first}, {11, 12, 13, 14}},
      {"no number first", "x 2 3 4", Expected{V::first}, {11, 12, 13, 14}},
      {"no left", "1 , 3 4", Expected{V::left}, {1, 12, 13, 14}},
      {"no digit for the third", "1 2 - 4", Expected{V::third}, {1, 2, 0, 14}},
      {"no right at the end", "1 2 3", Expected{V::right}, {1, 2, 3, 14}},
      {"a value split by a sign", "1 2 3-4", std::nullopt, {1, 2, 3, -4}},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + chunk_name(chunk));
      NormalPositions positions;
      TextSource first = source_of(previous);
      // Fills the positions with 11 to 14, so a field that the second read does not reach can be
      // recognised.
      ASSERT_FALSE(read_normal_positions(first, positions).has_value());
      TextSource source = source_of(c.input, chunk);
      expect_result(read_normal_positions(source, positions), c.result);
      EXPECT_EQ(positions.first, c.positions.first);
      EXPECT_EQ(positions.left, c.positions.left);
      EXPECT_EQ(positions.third, c.positions.third);
      EXPECT_EQ(positions.right, c.positions.right);
    }
  }
}

// Line ends do not separate sets: the second set is 5 6 7 8, taken from two lines.
TEST(NormalPositions, ReadsSetAfterSet) {
  TextSource source = source_of("1 2 3 4\n5 6\n7 8\n9");
  NormalPositions positions;
  expect_result(read_normal_positions(source, positions), std::nullopt);
  EXPECT_EQ(positions.right, 4.0);
  expect_result(read_normal_positions(source, positions), std::nullopt);
  EXPECT_EQ(positions.first, 5.0);
  EXPECT_EQ(positions.left, 6.0);
  EXPECT_EQ(positions.third, 7.0);
  EXPECT_EQ(positions.right, 8.0);
  // Only the 9 is left for the third set. It replaces first, the missing value is reported as
  // left, and left still holds 6 from the set before.
  expect_result(read_normal_positions(source, positions), Expected{V::left});
  EXPECT_EQ(positions.first, 9.0);
  EXPECT_EQ(positions.left, 6.0);
}

}  // namespace
}  // namespace kirvel::input
