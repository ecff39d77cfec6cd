// The scanners over a window of text: tables of what each takes, and for
// every text and every window cut short, either `cut` or what the whole
// window gives.
#include "input/scan.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace kirvel::input {
namespace {

// Integers beyond these limits are still taken with status ok, and their value is clamped to the
// nearer limit.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr double kInf = std::numeric_limits<double>::infinity();

// What one scan of the whole text must give. at_end tells whether the scan ran into the end of the
// data, not merely whether the text was used up: "12" sets it, while 15 zeros do not, because the
// length limit ended them first.
struct IntegerCase {
  std::string_view text;  // the whole data
  ScanStatus status;
  std::size_t taken;      // characters before ptr
  std::int32_t value;
  bool at_end;
};

// A leading 0 selects octal and 0x hexadecimal, so "010" is 8. The sign and the prefix count
// towards the 15 characters: "-0x7fffffffffff" uses exactly 15, and "0x0000000000000F1" stops
// before its F1 and gives 0.
const IntegerCase kIntegers[] = {
    {"12 ", ScanStatus::ok, 2, 12, false},
    {"12", ScanStatus::ok, 2, 12, true},
    {"-7x", ScanStatus::ok, 2, -7, false},
    {"+0", ScanStatus::ok, 2, 0, true},
    {"010", ScanStatus::ok, 3, 8, true},
    {"08", ScanStatus::ok, 1, 0, false},  // ended by the 8
    {"0x1F,", ScanStatus::ok, 4, 31, false},
    {"0XaBg", ScanStatus::ok, 4, 0xAB, false},
    {"0x", ScanStatus::no_value, 2, 0, true},
    {"0xg", ScanStatus::no_value, 2, 0, false},
    {"-", ScanStatus::no_value, 1, 0, true},
    {"+-1", ScanStatus::no_value, 1, 0, false},
    {"x1", ScanStatus::no_value, 0, 0, false},
    {".5", ScanStatus::no_value, 0, 0, false},
    {"2147483647", ScanStatus::ok, 10, kMax, true},
    {"2147483648", ScanStatus::ok, 10, kMax, true},
    {"-2147483649", ScanStatus::ok, 11, kMin, true},
    {"123456789012345678", ScanStatus::ok, 15, kMax, false},  // 15 characters at most
    {"000000000000000", ScanStatus::ok, 15, 0, false},       // all 15, at the end: not ended by it
    {"0x0000000000000F1", ScanStatus::ok, 15, 0, false},
    {"-0x7fffffffffff", ScanStatus::ok, 15, kMin, false},
    {"12\n", ScanStatus::ok, 2, 12, false},
};

TEST(ScanInteger, TakesWhatTheRuleTakes) {
  for (const IntegerCase& c : kIntegers) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    // Both scans start from this same pointer, so their end pointers can be compared directly.
    const char* const first = c.text.data();
    const IntegerScan whole = scan_integer(first, first + c.text.size(), true);
    EXPECT_EQ(whole.status, c.status);
    EXPECT_EQ(whole.ptr - first, static_cast<std::ptrdiff_t>(c.taken));
    EXPECT_EQ(whole.value, c.value);
    EXPECT_EQ(whole.at_end, c.at_end);
    // The same text with the data going on past the window.
    for (std::size_t size = 0; size <= c.text.size(); ++size) {
      SCOPED_TRACE("window " + std::to_string(size));
      const IntegerScan part = scan_integer(first, first + size, false);
      if (part.status == ScanStatus::cut) {
        // A cut scan consumes nothing, so the same token can be scanned again from its start once
        // the window is longer.
        EXPECT_EQ(part.ptr, first);
        // Cut is right only while another character could still change the result. "12" in a
        // window of 2 may go on as "123", but in "12 " the blank settles it at 3. A window of
        // kIntegerChars is enough for any integer, so it may not be cut.
        EXPECT_TRUE(size < kIntegerChars && (size < c.text.size() || c.at_end));
        continue;
      }
      EXPECT_EQ(part.status, whole.status);
      EXPECT_EQ(part.ptr, whole.ptr);
      EXPECT_EQ(part.value, whole.value);
      // The window was passed as not the last of the data, so no result may claim to have met the
      // end.
      EXPECT_FALSE(part.at_end);
    }
  }
}

// A declined text is expected to leave ptr at its start and the value at positive zero, hence
// taken 0 and value 0.0 in those cases.
struct RealCase {
  std::string_view text;
  ScanStatus status;
  std::size_t taken;
  double value;
};

// Only a written zero keeps its minus sign: "-0" gives -0.0, while "-1e-310" becomes positive 0.0.
const RealCase kReals[] = {
    {"1.5 ", ScanStatus::ok, 3, 1.5},
    {"1.5", ScanStatus::ok, 3, 1.5},
    {"+2.25\n", ScanStatus::ok, 5, 2.25},
    {"-0", ScanStatus::ok, 2, -0.0},
    {".5x", ScanStatus::ok, 2, 0.5},
    {"5.", ScanStatus::ok, 2, 5.0},
    {"1e3,", ScanStatus::ok, 3, 1000.0},
    {"-1.5E-2", ScanStatus::ok, 7, -0.015},
    {"0.1", ScanStatus::ok, 3, 0.1},
    {"1e-310", ScanStatus::ok, 6, 0.0},  // below the smallest normal double
    {"-1e-310", ScanStatus::ok, 7, 0.0},
    {"1e", ScanStatus::declined, 0, 0.0},    // an exponent letter without digits
    {"1e+", ScanStatus::declined, 0, 0.0},
    {"1e5e", ScanStatus::declined, 0, 0.0},  // a second one
    {"1e999", ScanStatus::declined, 0, 0.0},  // out of range
    {"e5", ScanStatus::declined, 0, 0.0},
    {"-", ScanStatus::declined, 0, 0.0},
    {"+x", ScanStatus::declined, 0, 0.0},
    {"inf", ScanStatus::declined, 0, 0.0},
    {"nan", ScanStatus::declined, 0, 0.0},
    {"", ScanStatus::declined, 0, 0.0},
};

TEST(ScanReal, TakesWhatTheQuickRuleTakes) {
  for (const RealCase& c : kReals) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    const char* const first = c.text.data();
    const RealScan whole = scan_real(first, first + c.text.size(), true);
    EXPECT_EQ(whole.status, c.status);
    EXPECT_EQ(whole.ptr - first, static_cast<std::ptrdiff_t>(c.taken));
    // Compared as bits because -0.0 == 0.0 holds, and a lost or stray sign would go unnoticed.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(whole.value), std::bit_cast<std::uint64_t>(c.value));
    for (std::size_t size = 0; size <= c.text.size(); ++size) {
      SCOPED_TRACE("window " + std::to_string(size));
      const RealScan part = scan_real(first, first + size, false);
      if (part.status == ScanStatus::cut) {
        EXPECT_EQ(part.ptr, first);
        continue;
      }
      // Declined early (a sign alone, an empty window) or as the whole is.
      if (part.status == ScanStatus::declined && whole.status == ScanStatus::ok) {
        // Longer windows have to answer cut instead. "-1.5E" out of "-1.5E-2" looks like an
        // exponent without digits, but declining it would be wrong, since the digits are still to
        // come.
        EXPECT_LE(size, 1U);
        continue;
      }
      // This also catches a value given too early: "1e5" out of "1e5e" may not be ok, because the
      // whole text is declined.
      EXPECT_EQ(part.status, whole.status);
      EXPECT_EQ(part.ptr, whole.ptr);
      EXPECT_EQ(std::bit_cast<std::uint64_t>(part.value), std::bit_cast<std::uint64_t>(whole.value));
    }
  }
}

TEST(ScanReal, InfinityIsLeftToTheGeneralRule) {
  const std::string_view text = "1e400 ";
  EXPECT_EQ(scan_real(text.data(), text.data() + text.size(), true).status, ScanStatus::declined);
  // and a large finite one is taken
  const std::string_view large = "1.7976931348623157e308 ";
  const RealScan scan = scan_real(large.data(), large.data() + large.size(), true);
  EXPECT_EQ(scan.status, ScanStatus::ok);
  EXPECT_LT(scan.value, kInf);
}

}  // namespace
}  // namespace kirvel::input

namespace kirvel::input {
namespace {

// The quick way with plain decimals gives from_chars's double, bit for bit,
// up to the edges where it hands over: 2^53, 19 digits, 22 decimals.
TEST(ScanReal, PlainDecimalsGiveWhatFromCharsGives) {
  // Values on both sides of each edge. 9007199254740993 is 2^53 + 1, which no double holds, and
  // 900719925474099.3 has the same digits with a point among them. The last text is long only
  // through its leading zeros.
  std::vector<std::string> texts = {"9007199254740992 ", "9007199254740993 ", "900719925474099.3 ",
                                    "0.0000000000000000000001 ", "0.00000000000000000000001 ",
                                    "1234567890123456789 ", "12345678901234567890 ", "-0.000 ", "00000000000000000001.5 "};
  // The fixed start makes each run test the same texts; the unsigned arithmetic wraps modulo 2^64
  // by definition.
  std::uint64_t state = 12345;
  const auto next = [&state] {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    // The low bits of such a generator repeat after short periods, the lowest one simply
    // alternating, so only the upper 31 bits are used.
    return state >> 33;
  };
  for (int k = 0; k < 20000; ++k) {
    const std::size_t digits = 1 + next() % 19;
    std::string figures;
    for (std::size_t d = 0; d < digits; ++d) figures.push_back(static_cast<char>('0' + next() % 10));
    // With the figures "1234", point 0 gives ".1234", 1 gives "1.234" and 4 gives "1234".
    const std::size_t point = next() % (digits + 1);  // the digits before it; all: no point
    // Only a minus is generated, since std::from_chars does not accept a leading plus.
    std::string text(next() % 2 ? 1 : 0, '-');
    text.append(figures, 0, point);
    if (point < digits) text.append(1, '.').append(figures, point, std::string::npos);
    texts.push_back(text.append(1, ' '));
  }
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    double expected = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
    // No text here comes near the ends of the double range, where scan_real differs from
    // from_chars on purpose: the smallest nonzero random value is 1e-19.
    ASSERT_EQ(error, std::errc{});
    const RealScan scan = scan_real(text.data(), text.data() + text.size(), true);
    ASSERT_EQ(scan.status, ScanStatus::ok);
    // Each text ends in a blank, so both must stop in front of it rather than at the end of the
    // window.
    EXPECT_EQ(scan.ptr, end);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(scan.value), std::bit_cast<std::uint64_t>(expected));
  }
}

}  // namespace
}  // namespace kirvel::input
