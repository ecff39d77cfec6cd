/*
 * Checks the text written for a survey: single numbers through append_value and append_read_value,
 * then a whole cross-section through append_section. Both number writers are held against
 * std::to_chars, on chosen values and on many generated from a fixed start, so a failure repeats
 * on the next run. The last test closes the loop by parsing the text with the input readers and
 * comparing exactly.
 */
#include "import/survey_writer.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "input/sections.h"
#include "input/source.h"
#include "tests/unit/import/import_fixtures.h"

namespace kirvel::import {
namespace {

TEST(AppendValue, TheShortestTextThatReadsBack) {
  // A value keeps as many digits as it takes to read back the same double: 0.1 + 0.2 needs 17,
  // while 10 * 0.3048 needs four. Minus zero keeps its sign.
  const std::vector<std::pair<double, const char*>> cases = {
      {3.2, "3.2"}, {45.0, "45"}, {0.0, "0"}, {-0.0, "-0"}, {0.1 + 0.2, "0.30000000000000004"},
      {10 * 0.3048, "3.048"}, {1e21, "1e+21"}, {-1234.56, "-1234.56"}};
  for (const auto& [value, text] : cases) {
    std::string written;
    append_value(written, value);
    EXPECT_EQ(written, text);
  }
}

// Whatever way it finds the digits, they are std::to_chars's shortest.
TEST(AppendValue, WritesWhatToCharsWrites) {
  std::vector<double> values = {0.0, -0.0, 1e-7, 5e-3, 0.0001, 100000.0, 123456.0, 1e15, 999999999999999.0,
                                1e16, 0.1, 0.7, 1.0 / 3.0, 2.0 / 3.0, 1e300, 5e-324, 45.07, -1234.56, 3.048,
                                30.7848, 27.432, 0.30000000000000004, 12.345678901, 4503599627370497.0};
  std::uint64_t state = 1;
  for (int i = 0; i < 200000; ++i) {
    // Unsigned arithmetic wraps at 64 bits, as this generator needs. The top 24 bits then give
    // whole units and lower ones the decimals, 0 to 9: 4507 with 2 is 45.07. The second value
    // pushed is the same number turned from feet into metres, which can need many more digits.
    state = state * 6364136223846793005u + 1442695040888963407u;
    const auto units = static_cast<double>(state >> 40);
    const int decimals = static_cast<int>((state >> 8) % 10);
    values.push_back((state & 1) != 0 ? -units / std::pow(10.0, decimals) : units / std::pow(10.0, decimals));
    values.push_back(units * 0.3048 / std::pow(10.0, decimals));
  }
  for (const double value : values) {
    std::string written;
    append_value(written, value);
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    ASSERT_EQ(written, std::string(digits, end)) << value;
  }
}

// From the digits a value was read from, the bytes append_value writes.
TEST(AppendReadValue, TheBytesOfAppendValueFromTheDigitsRead) {
  std::vector<std::string> texts = {"0",      "-0",       "0.000", "45.00",  "045.10",  "3.81",   "-1234.56",
                                    "100000", "1000000",  "0.0001", "0.001", "1e3",    "+5",      "12.",    ".5",
                                    "-.25",   "123456789012345", "1234567890123456", "0.1234567890123456",
                                    "99999999999999999999", "0.000000000000000000000000001", "3,5", "1-2"};
  std::uint64_t state = 7;
  for (int i = 0; i < 100000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // A shift of 20 to 59 leaves 44 to 5 bits, so numbers of 1 to 14 digits. The point may fall
    // before the first digit or be left out: 1234 split after 2 digits, with both low bits set, is
    // -12.3400, to be written -12.34.
    const std::string digits = std::to_string(state >> (20 + state % 40));
    const std::size_t at = (state >> 3) % (digits.size() + 1);
    std::string text;
    if ((state & 1) != 0) text += '-';
    text.append(digits, 0, at);
    if (at < digits.size()) text += '.';
    text.append(digits, at, std::string::npos);
    if ((state & 2) != 0) text += "00";
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    double value = 0.0;
    // from_chars takes no leading plus, so it is stepped over here, while append_read_value gets
    // the text with it. A text like 3,5 is read only up to the comma, so the value 3 has to be
    // written and not the text.
    const char* begin = text.data() + (text.starts_with('+') ? 1 : 0);
    if (std::from_chars(begin, text.data() + text.size(), value).ec != std::errc()) continue;
    std::string read;
    append_read_value(read, text, value);
    std::string formatted;
    append_value(formatted, value);
    ASSERT_EQ(read, formatted) << text;
    char shortest[32];
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, value).ptr;
    ASSERT_EQ(formatted, std::string(shortest, end)) << text;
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
  // Each bank follows a 0 of its own on the line.
  EXPECT_EQ(normals, "0 0.30000000000000004 0 7.62\r\n");

  input::TextSource source(bytes_of(coordinates));
  input::CrossSection read;
  EXPECT_FALSE(input::read_cross_section(source, read).has_value());
  EXPECT_EQ(read.station, section.station);
  ASSERT_EQ(read.points().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read.points()[i].x, section.points[i].x);
    EXPECT_EQ(read.points()[i].y, section.points[i].y);
    // Minus zero equals zero, so the check above can't tell whether the sign survived.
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
