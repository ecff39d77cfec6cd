// Compares append_decimal with a slow reference written in plain digit-string
// arithmetic on the exact decimal expansion printed by the C library.
#include "records/field.h"
#include "records/field_detail.h"
#include "tests/reference/decimal_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kirvel::records {
namespace {

using detail::append_decimal_by_digits;
using detail::append_decimal_direct;

// ---------------------------------------------------------------------------
// The comparison.

constexpr int kWidths[] = {6, 8};
constexpr int kDecimals[] = {0, 2};
constexpr int kMaxReportedMismatches = 5;

// Compares `value` and its negative in every width and decimal count.
// Returns false once too many mismatches have been reported.
class Comparison {
 public:
  bool check(double value) {
    // The slow parts, the exact expansion and the digits of the magnitude,
    // are shared by both signs.
    const bool finite = std::isfinite(value);
    const ExactDecimal rounded = finite ? seventeen_digits(exact_decimal(std::fabs(value))) : ExactDecimal{};
    for (const int decimals : kDecimals) {
      const std::string magnitude = finite ? fixed_text(rounded, decimals) : not_finite_magnitude(value);
      for (const double signed_value : {value, -value}) {
        for (const int width : kWidths) {
          lay_out(expected_, written_negative(signed_value), magnitude, width);
          compare(signed_value, width, decimals, expected_);
        }
      }
    }
    return mismatches_ < kMaxReportedMismatches;
  }

  bool check_with(double value, int width, int decimals) {
    compare(value, width, decimals, reference(value, width, decimals));
    return mismatches_ < kMaxReportedMismatches;
  }

 private:
  void compare(double value, int width, int decimals, const std::string& expected) {
    out_.clear();
    append_decimal(out_, value, width, decimals);
    if (out_ != expected) {
      ++mismatches_;
      char hex[64];  // "%a" of a double is at most 24 characters
      std::snprintf(hex, sizeof hex, "%a", value);
      ADD_FAILURE() << "value " << hex << " width " << width << " decimals " << decimals << "\n  append_decimal: \""
                    << out_ << "\"\n  reference:      \"" << expected << "\"";
    }
  }

  std::string expected_;
  std::string out_;
  int mismatches_ = 0;
};

double from_bits(std::uint64_t bits) {
  double value = 0;
  static_assert(sizeof value == sizeof bits);
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

double from_text(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// ---------------------------------------------------------------------------
// The reference itself.

TEST(ReferenceSelfCheck, AgreesWithHandWorkedCases) {
  struct Case {
    double value;
    int width;
    int decimals;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {12.135, 8, 2, "   12.14"},
      {2.675, 8, 2, "    2.67"},
      {0.995, 8, 2, "    1.00"},
      {10.005, 8, 2, "   10.01"},
      {-0.004, 8, 0, "      -0"},
      {-0.0, 8, 2, "    0.00"},
      {1e5, 8, 2, "100000.00"},
      {1e22, 0, 0, "10000000000000000000000"},
      {1e300, 0, 0, "10000000000000001" + std::string(284, '0')},
      {5e-324, 8, 2, "    0.00"},
      {-std::numeric_limits<double>::infinity(), 2, 0, "-inf"},
      // Exact ties at the 18th digit go to the even 17th digit.
      {1.00000762939453125, 0, 16, "1.0000076293945312"},  // 1 + 2^-17
      {1.00002288818359375, 0, 16, "1.0000228881835938"},  // 1 + 3 * 2^-17
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reference(c.value, c.width, c.decimals), c.expected) << c.value;
  }
}

// The precision from exact_precision loses no digit that printing every
// digit any double can have (767 significant digits) shows.
TEST(ReferenceSelfCheck, ShortExactPrecisionMatchesTheFullExpansion) {
  std::mt19937_64 random(20240611);
  std::vector<double> values = {DBL_MAX, DBL_MIN, DBL_TRUE_MIN, DBL_MIN - DBL_TRUE_MIN, 1.0, 0.1, 123.45, 0.0};
  for (int i = 0; i < 2000; ++i) {
    values.push_back(std::fabs(from_bits(random())));
  }
  for (const double value : values) {
    if (!std::isfinite(value)) {
      continue;
    }
    ExactDecimal shortened = exact_decimal(value);
    ExactDecimal full = exact_decimal(value, 766);
    const auto significant = [](std::string& digits) {
      const auto last = digits.find_last_not_of('0');
      digits.resize(last == std::string::npos ? 1 : last + 1);
    };
    significant(shortened.digits);
    significant(full.digits);
    ASSERT_EQ(shortened.digits, full.digits) << std::hexfloat << value;
    ASSERT_EQ(shortened.exponent, full.exponent) << std::hexfloat << value;
  }
}

// ---------------------------------------------------------------------------
// The families of values. Each value is also checked negated.

TEST(AppendDecimalAgainstReference, RandomBitPatterns) {
  std::mt19937_64 random(1);
  Comparison comparison;
  for (int i = 0; i < 100'000; ++i) {
    if (!comparison.check(from_bits(random()))) {
      return;
    }
  }
}

TEST(AppendDecimalAgainstReference, SurveyMagnitudes) {
  std::mt19937_64 random(2);
  std::uniform_real_distribution<double> uniform(0.0, 1e6);
  std::uniform_real_distribution<double> small(0.0, 100.0);
  Comparison comparison;
  for (int i = 0; i < 100'000; ++i) {
    if (!comparison.check(uniform(random)) || !comparison.check(small(random))) {
      return;
    }
  }
}

// Values typed with three decimals, in particular halves at the second
// decimal, and their neighbours on both sides.
TEST(AppendDecimalAgainstReference, DecimalTextAndNeighbours) {
  std::vector<std::string> texts = {"12.125", "11.875", "12.135", "0.995", "2.675", "1.005", "9.995",
                                    "10.005", "0.005",  "0.015",  "0.5",   "2.5",   "999.995"};
  std::mt19937_64 random(3);
  std::uniform_int_distribution<int> digits_before_point(0, 6);
  std::uniform_int_distribution<int> thousandths(0, 999);
  std::uniform_int_distribution<int> hundredths(0, 99);
  for (int i = 0; i < 25'000; ++i) {
    const int digits = digits_before_point(random);
    std::uniform_int_distribution<long> whole(0, digits == 0 ? 0 : static_cast<long>(std::pow(10, digits)) - 1);
    char text[64];  // two numbers of at most 7 digits
    std::snprintf(text, sizeof text, "%ld.%03d", whole(random), thousandths(random));
    texts.emplace_back(text);
    std::snprintf(text, sizeof text, "%ld.%02d5", whole(random), hundredths(random));
    texts.emplace_back(text);
  }
  Comparison comparison;
  for (const std::string& text : texts) {
    const double value = from_text(text);
    const double inf = std::numeric_limits<double>::infinity();
    if (!comparison.check(value) || !comparison.check(std::nextafter(value, inf)) ||
        !comparison.check(std::nextafter(value, -inf))) {
      return;
    }
  }
}

// 10^k, 5 * 10^k and a few neighbours of each.
TEST(AppendDecimalAgainstReference, NearPowersOfTen) {
  std::vector<int> powers;
  for (int k = -30; k <= 30; ++k) {
    powers.push_back(k);
  }
  for (int k = 290; k <= 308; ++k) {
    powers.push_back(k);
  }
  Comparison comparison;
  for (const int k : powers) {
    for (const char* mantissa : {"1", "5"}) {
      const double centre = from_text(std::string(mantissa) + "e" + std::to_string(k));
      double up = centre;
      double down = centre;
      if (!comparison.check(centre)) {
        return;
      }
      for (int step = 0; step < 8; ++step) {
        up = std::nextafter(up, DBL_MAX);
        down = std::nextafter(down, 0.0);
        if (!comparison.check(up) || !comparison.check(down)) {
          return;
        }
      }
    }
  }
}

// The largest and smallest magnitudes, and the values that are not finite.
TEST(AppendDecimalAgainstReference, ExtremeMagnitudes) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.0, inf, std::nan(""), DBL_MAX, DBL_MIN, DBL_TRUE_MIN};
  double below_max = DBL_MAX;
  double around_min_up = DBL_MIN;
  double around_min_down = DBL_MIN;
  for (int i = 0; i < 1000; ++i) {
    below_max = std::nextafter(below_max, 0.0);
    around_min_up = std::nextafter(around_min_up, inf);
    around_min_down = std::nextafter(around_min_down, 0.0);
    values.insert(values.end(), {below_max, around_min_up, around_min_down, DBL_TRUE_MIN * (i + 2)});
  }
  std::mt19937_64 random(4);
  std::uniform_int_distribution<std::uint64_t> huge_exponent(2000, 2046);  // about 1e300 and up
  std::uniform_int_distribution<std::uint64_t> mantissa(0, (std::uint64_t{1} << 52) - 1);
  for (int i = 0; i < 4000; ++i) {
    values.push_back(from_bits(huge_exponent(random) << 52 | mantissa(random)));
    values.push_back(from_bits(mantissa(random)));  // subnormal
  }
  Comparison comparison;
  for (const double value : values) {
    if (!comparison.check(value)) {
      return;
    }
  }
}

// Doubles whose exact decimal has exactly 18 significant digits, the last a
// 5: m * 2^-q with m odd has the digits of m * 5^q, which ends in 5. With
// m < 2^53 that number has 18 digits only for 2 <= q <= 25.
TEST(AppendDecimalAgainstReference, ExactTiesAtTheEighteenthDigit) {
  std::mt19937_64 random(5);
  std::vector<double> values = {1.00000762939453125};
  std::uint64_t five_to_q = 5;
  for (int q = 2; q <= 25; ++q) {
    five_to_q *= 5;
    const std::uint64_t low = (100'000'000'000'000'000 + five_to_q - 1) / five_to_q;
    const std::uint64_t high = std::min<std::uint64_t>(999'999'999'999'999'999 / five_to_q, std::uint64_t{1} << 53);
    std::uniform_int_distribution<std::uint64_t> m(low, high);
    for (int i = 0; i < 1000; ++i) {
      const std::uint64_t odd = m(random) | 1;
      if (odd > high) {
        continue;
      }
      values.push_back(std::ldexp(static_cast<double>(odd), -q));
    }
  }
  Comparison comparison;
  for (const double value : values) {
    const ExactDecimal exact = exact_decimal(value);
    const auto last = exact.digits.find_last_not_of('0');
    ASSERT_EQ(last, 17u) << "not a tie: " << std::hexfloat << value;
    ASSERT_EQ(exact.digits[17], '5') << "not a tie: " << std::hexfloat << value;
    if (!comparison.check(value)) {
      return;
    }
  }
}

// Decimal counts other than 0 and 2 up to the largest allowed.
TEST(AppendDecimalAgainstReference, OtherDecimalCounts) {
  std::mt19937_64 random(6);
  std::uniform_real_distribution<double> survey(-1e6, 1e6);
  std::uniform_int_distribution<int> decimals(1, 40);
  Comparison comparison;
  for (int i = 0; i < 20'000; ++i) {
    const int d = decimals(random);
    if (!comparison.check_with(survey(random), 8, d) || !comparison.check_with(from_bits(random()), 8, d)) {
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// The direct way of deciding a field against the way by digits.

constexpr int kDirectDecimals = 22;  // the largest count the direct way takes

// Values where the direct way is at its limits, for `decimals`: the doubles
// nearest to halves (k + 0.5) / 10^decimals and their neighbours, values a
// few times the near-half margin (2^-49 of the scaled value) either side of
// those halves, and the top of the direct range, 2^52 / 10^decimals.
std::vector<double> direct_edges(int decimals, std::mt19937_64& random) {
  const double scale = from_text("1e" + std::to_string(decimals));
  const double top = 0x1p52 / scale;
  std::vector<double> values;
  const auto with_neighbours = [&values](double centre, int steps) {
    values.push_back(centre);
    double up = centre;
    double down = centre;
    for (int i = 0; i < steps; ++i) {
      up = std::nextafter(up, DBL_MAX);
      down = std::nextafter(down, 0.0);
      values.insert(values.end(), {up, down});
    }
  };
  with_neighbours(top, 16);
  std::uniform_real_distribution<double> exponent(-8.0, std::log10(top));
  for (int i = 0; i < 200; ++i) {
    const double k = std::floor(std::pow(10.0, exponent(random)) * scale);
    const double half = (k + 0.5) / scale;
    with_neighbours(half, 4);
    for (const double j : {-40.0, -20.0, -17.0, -1.0, 1.0, 17.0, 20.0, 40.0}) {
      values.push_back(half * (1 + j * 0x1p-53));
    }
  }
  return values;
}

// The exact halves: the direct way must leave every one of them to the way
// by digits, and so it must a value out of its range.
TEST(DecimalPaths, DirectDeclinesHalvesAndValuesOutOfItsRange) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    double value;
    int decimals;
  };
  const std::vector<Case> cases = {
      {0.125, 2},  {12.125, 2},   {-11.875, 2},        {0.5, 0},     {2.5, 0},          {-0.5, 0},
      {0x1p52, 0}, {4.6e13, 2},   {0x1p53 + 2, 0},     {1e300, 2},   {inf, 2},          {-inf, 0},
      {NAN, 2},    {1.0, 23},     {1.0, -1},           {0.0625, 3},  {0.03125, 4},      {DBL_MAX, 0},
  };
  for (const Case& c : cases) {
    std::string out = "keep";
    EXPECT_FALSE(append_decimal_direct(out, c.value, 8, c.decimals)) << std::hexfloat << c.value << " " << c.decimals;
    EXPECT_EQ(out, "keep") << "a declined field appends nothing";
  }
}

// Wherever the direct way decides, it writes what the way by digits writes.
TEST(DecimalPaths, DirectAgreesWithDigitsWhereverItDecides) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> survey(0.0, 1e5);
  std::uniform_int_distribution<std::uint64_t> small_exponent(900, 1075);  // about 1e-37 to 2^52
  std::uniform_int_distribution<std::uint64_t> mantissa(0, (std::uint64_t{1} << 52) - 1);
  int mismatches = 0;
  std::uint64_t tried = 0;
  std::uint64_t decided = 0;
  for (int decimals = 0; decimals <= kDirectDecimals && mismatches < kMaxReportedMismatches; ++decimals) {
    std::vector<double> values = direct_edges(decimals, random);
    for (int i = 0; i < 2000; ++i) {
      values.push_back(survey(random));
      values.push_back(from_bits(small_exponent(random) << 52 | mantissa(random)));
      values.push_back(from_bits(mantissa(random)));  // subnormal
    }
    values.insert(values.end(), {0.0, DBL_TRUE_MIN, DBL_MIN});
    for (const double value : values) {
      for (const double signed_value : {value, -value}) {
        for (const int width : {0, 6, 8, 30}) {
          std::string direct;
          ++tried;
          if (!append_decimal_direct(direct, signed_value, width, decimals)) continue;
          ++decided;
          std::string digits;
          append_decimal_by_digits(digits, signed_value, width, decimals);
          if (direct != digits && ++mismatches <= kMaxReportedMismatches) {
            ADD_FAILURE() << std::hexfloat << signed_value << " width " << width << " decimals " << decimals
                          << "\n  direct:    \"" << direct << "\"\n  by digits: \"" << digits << "\"";
          }
        }
      }
    }
  }
  // Most of these values lie inside the direct range and away from halves.
  EXPECT_GT(decided, tried / 2);
}

// The fields of a survey (coordinates typed with two to four decimals, and
// station thousandths) are nearly all decided directly.
TEST(DecimalPaths, DirectDecidesTypicalSurveyFields) {
  std::mt19937_64 random(8);
  std::uniform_int_distribution<int> whole(-99, 9999);
  std::uniform_int_distribution<int> fraction(0, 9999);
  int decided = 0;
  constexpr int kFields = 10'000;
  for (int i = 0; i < kFields; ++i) {
    char text[32];  // at most "-99.9999" or "9999.9999"
    std::snprintf(text, sizeof text, "%d.%04d", whole(random), fraction(random));
    const double coordinate = from_text(text);
    const double thousandths = (coordinate - std::trunc(coordinate)) * 1000;
    std::string out;
    decided += append_decimal_direct(out, coordinate, 8, 2) ? 1 : 0;
    decided += append_decimal_direct(out, thousandths, 8, 0) ? 1 : 0;
  }
  EXPECT_GT(decided, 2 * kFields * 99 / 100);
}

// The fields around halves and the top of the direct range, every decimal
// count the direct way takes, against the reference.
TEST(AppendDecimalAgainstReference, AroundHalvesAndTheDirectRange) {
  std::mt19937_64 random(9);
  Comparison comparison;
  for (int decimals = 0; decimals <= kDirectDecimals; ++decimals) {
    for (const double value : direct_edges(decimals, random)) {
      if (!comparison.check_with(value, 8, decimals) || !comparison.check_with(-value, 6, decimals)) {
        return;
      }
    }
  }
}

}  // namespace
}  // namespace kirvel::records
