// The reading rules against independent references over large generated sets:
// every real against what strtod gives for the same characters (with the
// program's rules at the ends of the double range), every integer against
// the straightforward model of the integer rule in tests/reading_reference.h.
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "input/source.h"
#include "tests/support/memory_stream.h"
#include "tests/reference/reading_reference.h"

namespace kirvel::input {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

class Generator {
 public:
  explicit Generator(std::uint64_t seed) : random_(seed) {}

  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return below(100) < percent; }
  std::uint64_t bits() { return random_(); }

  std::string digits(int n, const char* alphabet = "0123456789") {
    const int size = static_cast<int>(std::char_traits<char>::length(alphabet));
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(alphabet[below(size)]);
    return s;
  }

  // How many digits: mostly a few, sometimes many, now and then hundreds.
  int digit_count() {
    if (chance(5)) return 100 + below(900);
    if (chance(20)) return 18 + below(30);
    return 1 + below(17);
  }

  std::string sign() {
    const int s = below(3);
    return s == 0 ? "" : s == 1 ? "+" : "-";
  }

 private:
  std::mt19937_64 random_;
};

// A real of any shape the rule allows: a sign, leading zeros, digits with the
// point anywhere (also first or last) or nowhere, and an exponent with or
// without a sign, leading zeros and many digits.
std::string any_shape(Generator& g) {
  std::string text = g.sign();
  if (g.chance(20)) text += std::string(static_cast<std::size_t>(g.chance(10) ? 50 + g.below(100) : 1 + g.below(5)), '0');
  const std::string mantissa = g.digits(g.digit_count());
  switch (g.below(4)) {
    case 0: text += mantissa; break;
    case 1: text += std::string(".") + mantissa; break;
    case 2: text += mantissa + "."; break;
    default: {
      const auto at = static_cast<std::size_t>(g.below(static_cast<int>(mantissa.size()) + 1));
      text += mantissa.substr(0, at) + "." + mantissa.substr(at);
    }
  }
  if (g.chance(60)) {
    text += g.chance(50) ? "e" : "E";
    text += g.sign();
    if (g.chance(15)) text += std::string(static_cast<std::size_t>(1 + g.below(20)), '0');
    const int size = g.chance(10) ? 5 + g.below(20) : 1 + g.below(3);
    text += g.digits(size);
  }
  return text;
}

std::string printed(const char* format, long double value) {
  char text[256];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Decimal texts at and near the exact midpoint between two neighbouring
// doubles, where rounding is hardest: the midpoint itself (a tie, to even),
// and the midpoint cut to 17 to 25 significant digits or moved one unit in
// its last digit.
void near_halfway(Generator& g, std::vector<std::string>& texts) {
  // Magnitudes whose midpoints a long double holds and %.100Le prints exactly.
  const double lower = std::ldexp(1.0 + static_cast<double>(g.bits() >> 12) * 0x1p-52, g.below(100) - 17);
  const long double midpoint = (static_cast<long double>(lower) + std::nextafter(lower, kInf)) / 2;
  std::string exact = printed("%.100Le", midpoint);
  const std::size_t e = exact.find('e');
  std::string digits = exact.substr(0, e);
  const std::string exponent = exact.substr(e);
  digits.erase(digits.find_last_not_of('0') + 1);
  texts.push_back(digits + exponent);
  for (int cut = 17; cut <= 25; cut += 4) texts.push_back(digits.substr(0, static_cast<std::size_t>(cut) + 1) + exponent);
  std::string up = digits, down = digits;
  up += "1";
  if (down.back() != '.' && down.back() != '0') {
    --down.back();
    down += "9999";
    texts.push_back(down + exponent);
  }
  texts.push_back(up + exponent);
}

// Values at the ends of the double range: around the largest double and the
// overflow threshold, the smallest normal double, and subnormals.
void range_edges(Generator& g, std::vector<std::string>& texts) {
  const double edges[] = {DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 0x1.fffffffffffffp-1023};
  for (const double edge : edges) {
    double value = edge;
    const int steps = g.below(20);
    for (int i = 0; i < steps; ++i) value = g.chance(50) ? std::nextafter(value, kInf) : std::nextafter(value, 0.0);
    if (!std::isfinite(value)) value = DBL_MAX;
    const int precision = 15 + g.below(12);
    std::string text = printed(std::string("%.").append(std::to_string(precision)).append("Le").c_str(), value);
    if (g.chance(30)) text.insert(text.find('e'), g.digits(1 + g.below(30)));
    texts.push_back(g.sign() + text);
  }
  // The overflow threshold DBL_MAX + ulp/2 and its neighbourhood.
  const std::string threshold = "1.797693134862315807937289714053034150799341327710731";
  texts.push_back(g.sign() + threshold + g.digits(g.below(4)) + "e308");
  texts.push_back(g.sign() + "2.225073858507201" + g.digits(1 + g.below(25)) + "e-308");
  texts.push_back(g.sign() + "0." + std::string(static_cast<std::size_t>(300 + g.below(30)), '0') + g.digits(g.digit_count()));
}

TEST(RealReading, MatchesStrtodOverGeneratedTokens) {
  Generator g(20261218);
  std::vector<std::string> tokens;
  for (int i = 0; i < 60'000; ++i) tokens.push_back(any_shape(g));
  for (int i = 0; i < 6'000; ++i) near_halfway(g, tokens);
  for (int i = 0; i < 3'000; ++i) range_edges(g, tokens);

  // One text, values separated by every kind of blank.
  const char* blanks[] = {" ", "\t", "\n", "\r\n", "\v", "\f", "  \r\n\t"};
  std::string text;
  for (const std::string& token : tokens) text += token + blanks[g.below(static_cast<int>(std::size(blanks)))];

  for (const std::size_t chunk : {std::size_t{7}, kWhole}) {
    SCOPED_TRACE("chunk " + chunk_name(chunk));
    TextSource source(std::make_unique<MemoryStream>(text, chunk));
    int mismatches = 0;
    for (const std::string& token : tokens) {
      double value = 777.25;
      ASSERT_TRUE(source.read_real(value)) << token;
      const double expected = reference::real_value(token);
      if (std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(expected)) {
        ADD_FAILURE() << token.substr(0, 120) << ": read " << std::hexfloat << value << ", strtod " << expected;
        ASSERT_LT(++mismatches, 10);
      }
    }
    double after = 777.25;
    EXPECT_FALSE(source.read_real(after));
    EXPECT_EQ(after, 777.25);
    EXPECT_TRUE(source.at_end());
  }
}

// Integers of every form the rule knows, each followed by something that
// may or may not continue it, read until the source fails and compared read
// by read with the model: value, result, end and failed state.
std::string integer_token(Generator& g) {
  std::string text = g.sign();
  switch (g.below(5)) {
    case 0: text += g.digits(1 + g.below(20)); break;
    case 1: text += std::string("0") + g.digits(g.below(16), "0123456789"); break;  // octal, 8 and 9 stop it
    case 2: text += std::string(g.chance(50) ? "0x" : "0X") + g.digits(g.below(16), "0123456789abcdefABCDEF"); break;
    case 3: {
      // At the edges of the 32-bit range, in each base.
      const char* edges[] = {"2147483647", "2147483648", "2147483646", "017777777777", "020000000000",
                             "0x7fffffff", "0x80000000", "0x7FFFFFFF", "0xffffffff", "99999999999",
                             "000000000000001", "0x000000000001", "00000000000000012"};
      text += edges[g.below(static_cast<int>(std::size(edges)))];
      break;
    }
    default: text += std::string(static_cast<std::size_t>(g.below(16)), '0') + g.digits(1 + g.below(10)); break;
  }
  const char* after[] = {"", " ", "\n", ".5", "x", "9", "-3", "e", "\x1A" "5", "\r\n", "a"};
  return text + after[g.below(static_cast<int>(std::size(after)))] + " 7";
}

TEST(IntegerReading, MatchesTheStraightforwardRule) {
  Generator g(4);
  for (int i = 0; i < 20'000; ++i) {
    const std::string text = integer_token(g);
    TextSource source(std::make_unique<MemoryStream>(text, 1 + static_cast<std::size_t>(g.below(5))));
    reference::Reader model(text);
    for (int read = 0; read < 6; ++read) {
      std::int32_t got = 777, expected = 777;
      const bool ok = source.read_integer(got);
      ASSERT_EQ(ok, model.read_integer(expected)) << testing::PrintToString(text) << " read " << read;
      ASSERT_EQ(got, expected) << testing::PrintToString(text) << " read " << read;
      ASSERT_EQ(source.at_end(), model.at_end()) << testing::PrintToString(text) << " read " << read;
      ASSERT_EQ(source.failed(), model.failed()) << testing::PrintToString(text) << " read " << read;
    }
  }
}

// The model itself, on the cases the rule spells out.
TEST(ReadingReference, FollowsTheWrittenRules) {
  struct Case {
    const char* text;
    std::vector<std::int32_t> integers;
  };
  for (const Case& c : {Case{"0x1A 017 08", {26, 15, 0, 8}}, Case{"1234567890123456", {2147483647, 6}},
                        Case{"99999999999 -99999999999", {2147483647, -2147483648}}, Case{"12.5", {12}},
                        Case{"-0x80000001 0X", {-2147483648}}}) {
    reference::Reader model(c.text);
    for (const std::int32_t expected : c.integers) {
      std::int32_t value = 777;
      EXPECT_TRUE(model.read_integer(value)) << c.text;
      EXPECT_EQ(value, expected) << c.text;
    }
    std::int32_t value = 777;
    EXPECT_FALSE(model.read_integer(value)) << c.text;
  }
  EXPECT_EQ(reference::real_value("-0.0e5"), -0.0);
  EXPECT_TRUE(std::signbit(reference::real_value("-0")));
  EXPECT_FALSE(std::signbit(reference::real_value("-1e-400")));
  EXPECT_EQ(reference::real_value("-5e-324"), 0.0);
  EXPECT_EQ(reference::real_value("1e309"), kInf);
  EXPECT_EQ(reference::real_value("2.2250738585072014e-308"), DBL_MIN);
}

}  // namespace
}  // namespace kirvel::input
