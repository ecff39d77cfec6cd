// A value left after the N-th cross-section: the rest of the file is read on
// by the reading rules of the conversion, one cross-section at a time, and
// the finding holds how many cross-sections the file holds in all.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "checks/survey_check.h"
#include "input/sections.h"
#include "tests/support/memory_stream.h"

namespace kirvel::checks {
namespace {

using input::MemoryStream;
using input::TextSource;

// The `held` of the data-left-over finding of a run of N 1 over `bytes`, or
// -1 when there is none.
std::int64_t held_after_one(Role file, const std::string& bytes) {
  TextSource source(std::make_unique<MemoryStream>(bytes, input::kWhole));
  input::CrossSection section;
  input::NormalPositions positions;
  if (file == Role::normals) input::read_normal_positions(source, positions);
  else input::read_cross_section(source, section);
  SurveyCheck check(1, true);
  check.end_of(file, source, true);
  if (check.findings().empty()) return -1;
  EXPECT_EQ(check.findings()[0].finding.code, checks::Code::data_left_over);
  return check.findings()[0].held;
}

TEST(LeftOverCount, TheRestIsCountedAsTheCommandLineCountsN) {
  EXPECT_EQ(held_after_one(Role::coordinates, "1 2 0 10 10 10\n"), -1);
  EXPECT_EQ(held_after_one(Role::coordinates, "1 2 0 10 10 10\n2 2 0 10 10 10\n3 2 0 10 10 10\n"), 3);
  // A last cross-section cut short is counted, as the command line counts it.
  EXPECT_EQ(held_after_one(Role::coordinates, "1 2 0 10 10 10\n2 2 0 10 10 10\n3 2 0"), 3);
  // Text where a station should be ends the count.
  EXPECT_EQ(held_after_one(Role::coordinates, "1 2 0 10 10 10\n2 2 0 10 10 10\nend\n4 2 0 10 10 10\n"), 2);
  // A value left that reads as no cross-section: none counted.
  EXPECT_EQ(held_after_one(Role::coordinates, "1 2 0 10 10 10\nend\n"), 0);
  // The normal-position file: four values a cross-section.
  EXPECT_EQ(held_after_one(Role::normals, "0 2 0 8\n0 2 0 8\n0 2 0 8\n0 2 0 8\n"), 4);
  EXPECT_EQ(held_after_one(Role::normals, "0 2 0 8\n0 2"), 2);
}

TEST(LeftOverCount, ManyCrossSectionsAreCountedOneAtATime) {
  std::string bytes = "1 2 0 10 10 10\n";
  for (int k = 2; k <= 12'345; ++k) bytes += std::to_string(k) + " 3 0 10 5 9 10 10\n";
  EXPECT_EQ(held_after_one(Role::coordinates, bytes), 12'345);
}

}  // namespace
}  // namespace kirvel::checks
