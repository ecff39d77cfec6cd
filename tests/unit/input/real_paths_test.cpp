// A real held whole in the read buffer is taken in one pass with from_chars;
// a long one cut off by the end of the buffer is read character by character
// into 800 significant digits. The two must agree on every text. Leading
// zeros change neither the value nor what is left unread, and a real padded
// with 200 of them, delivered in chunks of at most 64 bytes, is always cut
// off by the end of the buffer: so padding sends a text through the reading
// by character while the text itself is read in one pass (completed across
// chunks when a chunk cuts it).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "input/source.h"
#include "tests/support/memory_stream.h"

namespace kirvel::input {
namespace {

constexpr double kUntouched = 777.25;

// The zeros go after the sign, so "-.5e3" becomes "-000...0.5e3". A text
// without a mantissa digit is no real, and zeros would make it one: such
// texts are read by character anyway.
std::string padded(const std::string& text) {
  const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
  std::string out = text.substr(0, sign);
  out.append(200, '0');
  out.append(text, sign);
  return out;
}

// What reading a real and then a word gives.
struct Outcome {
  bool real_ok = false;
  std::uint64_t real_bits = 0;
  bool word_ok = false;
  std::string word;
  bool at_end = false;
  bool failed = false;
  Stop stop;
};

Outcome read(const std::string& bytes, std::size_t chunk) {
  TextSource source(std::make_unique<MemoryStream>(bytes, chunk));
  Outcome o;
  double real = kUntouched;
  o.real_ok = source.read_real(real);
  o.real_bits = std::bit_cast<std::uint64_t>(real);
  o.word = "<untouched>";
  o.word_ok = source.read_word(o.word);
  o.at_end = source.at_end();
  o.failed = source.failed();
  o.stop = source.stop();
  return o;
}

void expect_same(const std::string& text, const std::string& rest) {
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
    const Outcome a = read(text + rest, chunk);
    const Outcome b = read(padded(text) + rest, chunk);
    std::string trace = "text ";
    trace.append(text).append(" then ").append(testing::PrintToString(rest)).append(", chunk ");
    SCOPED_TRACE(trace.append(chunk_name(chunk)));
    EXPECT_EQ(a.real_ok, b.real_ok);
    EXPECT_EQ(a.real_bits, b.real_bits) << std::hexfloat << std::bit_cast<double>(a.real_bits) << " vs "
                                        << std::bit_cast<double>(b.real_bits);
    EXPECT_EQ(a.word_ok, b.word_ok);
    EXPECT_EQ(a.word, b.word);
    EXPECT_EQ(a.at_end, b.at_end);
    EXPECT_EQ(a.failed, b.failed);
    EXPECT_EQ(a.stop.line, b.stop.line);
    EXPECT_EQ(a.stop.end_of_data, b.stop.end_of_data);
  }
}

TEST(RealPaths, AgreeOnShapesAndWhatIsLeft) {
  const std::vector<std::string> texts = {
      "0",      "-0",     "+0",      "5",       "5.",     ".5",      "-.5",    "+.5e-3",  "12.345", "1e5",
      "1E+5",   "1e-5",   "1e",      "1e+",     "1e-",    "2.5e",    "-3.E+",  "1.5.3",   "12-5",   "0+125.00",
      "7e0",    "1e400",  "-1e400",  "1e-400",  "-1e-400", "4.9e-324", "2.2250738585072014e-308",
      "2.2250738585072011e-308", "1.7976931348623157e308", "1.7976931348623159e308", "9007199254740993",
      "0.1",    "155.2639", "22.3705", "-99.99",  "123456789012345678901234567890",
      "1e99999999999999999999", "1e-99999999999999999999", "0e99999999999999999999",
  };
  const std::vector<std::string> rests = {"", " x", "\r\n42", "x", "+7", ".5", "e9", "\x1A" "9", std::string("\0" "5", 2)};
  for (const std::string& text : texts) {
    for (const std::string& rest : rests) expect_same(text, rest);
  }
}

// Random reals of every shape the rules take, and neighbours of doubles.
TEST(RealPaths, AgreeOnRandomReals) {
  std::mt19937_64 random(11);
  std::uniform_int_distribution<int> length(0, 20);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> exponent(-330, 330);
  std::uniform_int_distribution<int> pick(0, 3);
  const auto digits = [&](int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>('0' + digit(random)));
    return s;
  };
  for (int i = 0; i < 3000; ++i) {
    std::string text = pick(random) == 0 ? "-" : pick(random) == 0 ? "+" : "";
    text += digits(length(random));
    if (pick(random) != 0) text.append(".").append(digits(length(random)));
    if (text.find_first_of("0123456789") == std::string::npos) continue;
    if (pick(random) == 0) text.append(pick(random) == 0 ? "E" : "e").append(std::to_string(exponent(random)));
    expect_same(text, " 1");
  }
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 1000; ++i) {
    const double value = std::bit_cast<double>(bits(random));
    if (!std::isfinite(value)) continue;  // "nan" and "inf" are no reals to the reading rules
    char text[64];  // "%.17e" of any double fits
    std::snprintf(text, sizeof text, "%.17e", value);
    expect_same(text, "\n");
  }
}

}  // namespace
}  // namespace kirvel::input
