#include "import/survey_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "input/sections.h"
#include "input/source.h"
#include "tests/unit/import/import_fixtures.h"

namespace kirvel::import {
namespace {

TEST(AppendValue, TheShortestTextThatReadsBack) {
  const std::vector<std::pair<double, const char*>> cases = {
      {3.2, "3.2"}, {45.0, "45"}, {0.0, "0"}, {-0.0, "-0"}, {0.1 + 0.2, "0.30000000000000004"},
      {10 * 0.3048, "3.048"}, {1e21, "1e+21"}, {-1234.56, "-1234.56"}};
  for (const auto& [value, text] : cases) {
    std::string written;
    append_value(written, value);
    EXPECT_EQ(written, text);
  }
}

TEST(AppendSection, WhatTheConversionsReadersReadBack) {
  Section section;
  section.station = 3.0 + 0.2 + 1e-15;
  section.points = {{0.0, 45.0}, {3.81, 44.55}, {1.0 / 3.0, -0.0}};
  section.left = 0.1 + 0.2;
  section.right = 7.62;
  std::string coordinates;
  std::string normals;
  append_section(section, coordinates, normals);
  EXPECT_EQ(normals, "0 0.30000000000000004 0 7.62\r\n");

  input::TextSource source(bytes_of(coordinates));
  input::CrossSection read;
  EXPECT_FALSE(input::read_cross_section(source, read).has_value());
  EXPECT_EQ(read.station, section.station);
  ASSERT_EQ(read.points().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.points()[i].x, section.points[i].x);
    EXPECT_EQ(read.points()[i].y, section.points[i].y);
    EXPECT_EQ(std::signbit(read.points()[i].y), std::signbit(section.points[i].y));
  }
  input::TextSource normal_source(bytes_of(normals));
  input::NormalPositions banks;
  EXPECT_FALSE(input::read_normal_positions(normal_source, banks).has_value());
  EXPECT_EQ(banks.left, *section.left);
  EXPECT_EQ(banks.right, *section.right);
}

}  // namespace
}  // namespace kirvel::import
