/*
 * Compares the text of number fields, character for character, with tables of expected strings.
 * Decimal cases share one parameterized fixture: a helper appends a single field to an empty
 * string, and the suites supply padding, rounding, signs of zero, very large and very small
 * values, and values that are not finite. Integer fields, page counts and the choice of a decimal
 * count that fits have tables of their own in plain tests. The fitting test leans on the same
 * helper, writing the value with the count it was given to show that the text really fills the
 * field.
 */
#include "records/field.h"
#include "records/record_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kirvel::records {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Its whole part has 309 digits, so the negative case with 40 decimals is 351 characters long:
// sign, digits, point and zeros.
constexpr double kMax = std::numeric_limits<double>::max();
// It has no positive counterpart in 32 bits, so code that negates it to get at its digits would
// overflow. The integer and page count tables both include it.
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

struct DecimalCase {
  const char* label;
  double value;
  // A minimum, not a limit: shorter text is padded on the left and longer text is written whole.
  int width;
  int decimals;
  // A std::string rather than a literal because some expected texts are put together from long
  // runs of zeros.
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing case with it, so it must
// stay in the namespace of DecimalCase. The value is shown in hexadecimal because a short decimal
// form can hide the last bits that decide a rounding; defaultfloat then puts the stream back for
// whatever is printed next.
std::ostream& operator<<(std::ostream& os, const DecimalCase& c) {
  return os << c.label << ": value " << std::hexfloat << c.value << std::defaultfloat << " width " << c.width
            << " decimals " << c.decimals;
}

// Starts from an empty string, so the result is one field and nothing else. What happens to text
// already in the line is tested separately below.
std::string decimal(double value, int width, int decimals) {
  std::string out;
  append_decimal(out, value, width, decimals);
  return out;
}

class AppendDecimal : public testing::TestWithParam<DecimalCase> {};

TEST_P(AppendDecimal, WritesTheRoundedFixedText) {
  const DecimalCase& c = GetParam();
  EXPECT_EQ(decimal(c.value, c.width, c.decimals), c.expected);
}

// Whole values and padding.
INSTANTIATE_TEST_SUITE_P(Layout, AppendDecimal,
                         testing::ValuesIn(std::vector<DecimalCase>{
                             {"whole value, no point", 25.0, 6, 0, "    25"},
                             {"three digits in width 8", 790.0, 8, 0, "     790"},
                             {"blanks go before the sign", -12.5, 8, 2, "  -12.50"},
                             {"text longer than the field is whole", 1e5, 8, 2, "100000.00"},
                             {"text one longer than the field", 1000.0, 6, 2, "1000.00"},
                             {"text exactly the field", 1000.0, 7, 2, "1000.00"},
                             {"width 0 means no blanks", 25.0, 0, 0, "25"},
                             {"other decimal counts", 3.14159, 8, 4, "  3.1416"},
                         }));

// Rounding to the decimals looks at the 17-digit form, halves away from zero.
INSTANTIATE_TEST_SUITE_P(Rounding, AppendDecimal,
                         testing::ValuesIn(std::vector<DecimalCase>{
                             {"exact half rounds up", 12.125, 8, 2, "   12.13"},
                             {"exact half, odd last digit", 11.875, 8, 2, "   11.88"},
                             {"17-digit form 12.135000000000000", 12.135, 8, 2, "   12.14"},
                             {"17-digit form 0.99500000000000000 carries", 0.995, 8, 2, "    1.00"},
                             {"17-digit form 2.6749999999999998", 2.675, 8, 2, "    2.67"},
                             {"17-digit form 1.0049999999999999", 1.005, 8, 2, "    1.00"},
                             {"17-digit form 9.9949999999999992", 9.995, 8, 2, "    9.99"},
                             {"17-digit form 10.005000000000001", 10.005, 8, 2, "   10.01"},
                             {"17-digit form 99.995000000000005 gains a digit", 99.995, 8, 2, "  100.00"},
                             {"half to 0 decimals", 0.5, 8, 0, "       1"},
                             {"half with even units", 2.5, 8, 0, "       3"},
                             {"negative half", -0.5, 8, 0, "      -1"},
                             {"carry through every digit", 999.5, 8, 0, "    1000"},
                             {"below a half", 0.25, 8, 0, "       0"},
                             {"only the 17th digit dropped", 1.2345678901234567, 0, 15, "1.234567890123457"},
                             {"all 17 digits kept", 9.8765432109876543, 0, 16, "9.8765432109876539"},
                             {"all 17 digits and a zero", 9.8765432109876543, 0, 17, "9.87654321098765390"},
                         }));

// Signs of values that round to zero.
INSTANTIATE_TEST_SUITE_P(Zero, AppendDecimal,
                         testing::ValuesIn(std::vector<DecimalCase>{
                             {"zero", 0.0, 8, 0, "       0"},
                             {"negative zero has no sign", -0.0, 8, 2, "    0.00"},
                             {"negative rounding to zero keeps its sign", -0.001, 8, 2, "   -0.00"},
                             {"negative rounding to zero, no decimals", -0.004, 8, 0, "      -0"},
                             {"negative 0.005 rounds away from zero", -0.005, 8, 2, "   -0.01"},
                         }));

// Beyond the 17 significant digits: zeros above the point, nothing but a
// possible carry below it.
INSTANTIATE_TEST_SUITE_P(Magnitude, AppendDecimal,
                         testing::ValuesIn(std::vector<DecimalCase>{
                             {"1e22 is exact", 1e22, 0, 0, "10000000000000000000000"},
                             {"1e300 has 17-digit form 1.0000000000000001e300", 1e300, 0, 0,
                              "10000000000000001" + std::string(284, '0')},
                             {"largest value, most decimals, negative", -kMax, 0, 40,
                              "-17976931348623157" + std::string(292, '0') + "." + std::string(40, '0')},
                             {"smallest subnormal", 5e-324, 8, 2, "    0.00"},
                             {"negative smallest subnormal", -5e-324, 8, 0, "      -0"},
                             {"17-digit form 4.9999999999999992e-3", 0.004999999999999999, 8, 2, "    0.00"},
                             {"17-digit form 5.0000000000000001e-3", 0.005, 8, 2, "    0.01"},
                             {"first dropped place is the leading digit, 4", 5e-41, 0, 40, "0." + std::string(40, '0')},
                             {"first dropped place is the leading digit, 6", 6e-41, 0, 40,
                              "0." + std::string(39, '0') + "1"},
                             {"leading digit below the first dropped place", 9e-42, 0, 40, "0." + std::string(40, '0')},
                         }));

// The decimal count has no effect here, and a NaN loses its sign while an infinity keeps it.
// Blanks pad these words as they pad digits, and a field of two columns still gets all three
// letters.
INSTANTIATE_TEST_SUITE_P(NotFinite, AppendDecimal,
                         testing::ValuesIn(std::vector<DecimalCase>{
                             {"infinity", kInf, 8, 2, "     inf"},
                             {"negative infinity", -kInf, 8, 2, "    -inf"},
                             {"NaN", std::nan(""), 8, 2, "     nan"},
                             {"NaN with its sign bit set", std::copysign(std::nan(""), -1.0), 8, 0, "     nan"},
                             {"infinity in a narrow field", kInf, 2, 0, "inf"},
                             {"negative infinity in a narrow field", -kInf, 2, 0, "-inf"},
                             {"NaN in a narrow field", std::nan(""), 2, 0, "nan"},
                         }));

struct IntegerCase {
  std::int32_t value;
  int width;
  std::string expected;
};

TEST(AppendInteger, WritesDigitsRightAligned) {
  // The width counts the sign: -7 in 8 columns gets six blanks. A number wider than its field is
  // neither cut nor refused, so 123 in 2 columns stays 123.
  const std::vector<IntegerCase> cases = {
      {12, 6, "    12"},
      {-7, 8, "      -7"},
      {0, 3, "  0"},
      {123, 2, "123"},
      {kInt32Min, 8, "-2147483648"},
      {kInt32Max, 12, "  2147483647"},
  };
  for (const IntegerCase& c : cases) {
    std::string out;
    append_integer(out, c.value, c.width);
    EXPECT_EQ(out, c.expected) << "value " << c.value << " width " << c.width;
  }
}

TEST(PageCount, CountsStartedGroupsOfThree) {
  // The results are those of division toward zero plus one for a remainder other than 0: 4 gives 1
  // + 1 = 2, -1 gives 0 + 1 = 1, and -4 gives -1 + 1 = 0. The shorter (n + 2) / 3 is no
  // substitute: it gives 0 for -1 and overflows at the largest value.
  const std::vector<std::pair<std::int32_t, std::int32_t>> cases = {
      {0, 0},   {1, 1},   {2, 1},  {3, 1},  {4, 2},
      {6, 2},   {7, 3},   {-1, 1}, {-3, -1}, {-4, 0},
      {kInt32Max, 715827883},  // 715827882 groups and a remainder of 1
      {kInt32Min, -715827881},  // -715827882 and a remainder of -2
  };
  for (const auto& [sections, pages] : cases) {
    EXPECT_EQ(page_count(sections), pages) << "sections " << sections;
  }
}

// Widths apply to the field being appended, not to the line so far. After RC come "  1.5" in 5
// columns, "  -3" in 4, and " -inf" in 5.
TEST(AppendFields, KeepWhatIsAlreadyInTheLine) {
  std::string line = "RC";
  append_decimal(line, 1.5, 5, 1);
  append_integer(line, -3, 4);
  // Six digits in four columns: nothing is cut and no blank is added, so the digits run straight
  // on from the -3 before them.
  append_decimal(line, 123456.0, 4, 0);
  append_decimal(line, -kInf, 5, 2);
  EXPECT_EQ(line, "RC  1.5  -3123456 -inf");
}

// The decimals a value keeps to fit its field, at the edges of the 6-column
// first field of a GR line and of the 8-column others.
TEST(FittingDecimals, KeepsAsManyDecimalsAsFit) {
  struct Case {
    double value;
    int width;
    int decimals;
    // Empty when the value is too wide even with no decimals, which is a different answer from 0.
    std::optional<int> fitting;
    std::string written;  // with those decimals
  };
  // The expected count is the largest, up to the one asked for, whose rounded text fits. 1016.96
  // needs seven columns as 1016.96 but six as 1017.0, so it keeps one decimal. Rounding can also
  // add a digit: 999999.5 becomes 1000000, seven columns, and nothing fits. For 1016.949, rounding
  // 1016.95 a second time would give 1017.0 instead of 1016.9. An infinity that fits keeps the
  // full count, having no decimals to give up.
  const std::vector<Case> cases = {
      {999.994, 6, 2, 2, "999.99"},
      {999.995, 6, 2, 1, "1000.0"},   // its two-decimal form is 1000.00, seven columns
      {-99.994, 6, 2, 2, "-99.99"},
      {-99.995, 6, 2, 1, "-100.0"},
      {1016.96, 6, 2, 1, "1017.0"},   // rounded from the value, as the field rounds
      {1016.949, 6, 2, 1, "1016.9"},  // not from its two-decimal form 1016.95
      {-135.50, 6, 2, 1, "-135.5"},
      {99999.4, 6, 2, 0, " 99999"},
      {99999.5, 6, 2, 0, "100000"},   // a half goes away from zero
      {999999.5, 6, 2, std::nullopt, ""},
      {-99999.5, 6, 2, std::nullopt, ""},
      {12345678.9, 8, 2, 0, "12345679"},
      {100000, 8, 2, 1, "100000.0"},
      {1234567, 6, 0, std::nullopt, ""},  // no decimals to lose
      {kInf, 6, 2, 2, "   inf"},
      {std::nan(""), 2, 2, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitting_decimals(c.value, c.width, c.decimals), c.fitting) << c.value << " in " << c.width;
    // The text is compared only when a count came back; the cases without one leave `written`
    // empty.
    if (c.fitting) {
      EXPECT_EQ(decimal(c.value, c.width, *c.fitting), c.written) << c.value;
    }
  }
}

}  // namespace
}  // namespace kirvel::records
