/*
 * Checks TextSource, which turns a stream of bytes into words, integers and reals, against exact
 * tables of input and outcome. Most tables are lists of scripts: run builds a source over a
 * MemoryStream, expect_step makes one read for each step and compares the return value and the
 * target, and the state of the source is checked after the last step. The tables are repeated with
 * several chunk sizes, because a token cut by a chunk boundary must read the same as a whole one.
 * Other tests cover the record of the first failure, rounding of very long reals, the sizes of the
 * requests made to the stream, and the queries about lines and following values. Once a source has
 * failed, later reads return false and leave their targets alone, so the order of the steps
 * matters.
 */
#include "input/source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "tests/support/memory_stream.h"

namespace kirvel::input {
namespace {

// Overflowing reals are expected as infinity, whereas integers saturate at the two int32 limits
// below.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Chunk sizes every table is run with.
constexpr std::size_t kChunkSizes[] = {1, 2, 3, 5, kWhole};

// Targets start with these values, so a read that leaves its target alone is
// told apart from one that stores something.
const std::string kUntouchedWord = "<untouched>";
constexpr std::int32_t kUntouchedInteger = 777;
constexpr double kUntouchedReal = 777.25;

// One read and what it must give: the kind of read follows from the type of
// the expected target value.
using Value = std::variant<std::string, std::int32_t, double>;
// The expected value is what the target holds after the read, even when ok is false. A failed read
// is therefore checked for what it did to its target as well as for its return value.
struct Step {
  Value expected;
  bool ok;
};

Step word(std::string w) { return {std::move(w), true}; }
Step integer(std::int32_t v) { return {v, true}; }
Step real(double v) { return {v, true}; }
Step word_untouched() { return {kUntouchedWord, false}; }
// An integer read leaves its target alone when the data ends before a character of the value, or
// when the source has already failed.
Step integer_untouched() { return {kUntouchedInteger, false}; }
// When a character is there but no integer can be made of it, the target becomes 0. This covers a
// letter, a lone sign and "0x" without a hex digit.
Step integer_zeroed() { return {std::int32_t{0}, false}; }
// Unlike an integer, a real that meets a character which cannot begin one, such as the x of "x",
// leaves its target alone.
Step real_untouched() { return {kUntouchedReal, false}; }
// A real becomes +0.0 when it has taken a sign, a point or an exponent letter but found no
// mantissa digit, as in "-", "." or "e5".
Step real_zeroed() { return {0.0, false}; }

std::string describe(const Value& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return "word " + testing::PrintToString(*s);
  if (const auto* i = std::get_if<std::int32_t>(&v)) return "integer " + std::to_string(*i);
  char text[64];
  // The %a form shows the exact bits, so two neighbouring doubles can be told apart in a failure
  // message; the decimal form is for the reader.
  std::snprintf(text, sizeof text, "real %a (%.17g)", std::get<double>(v), std::get<double>(v));
  return text;
}

// Reals compare by their bits, so -0.0 and +0.0 differ.
bool same(const Value& a, const Value& b) {
  // Different types are never the same, and std::get<double>(b) below would throw if b held
  // another alternative.
  if (a.index() != b.index()) return false;
  if (const auto* d = std::get_if<double>(&a)) {
    return std::bit_cast<std::uint64_t>(*d) == std::bit_cast<std::uint64_t>(std::get<double>(b));
  }
  return a == b;
}

// Picks the read by the type of the expected value and gives it a target preset to the untouched
// marker. The target is compared after failed reads too, since that is where untouched and zeroed
// differ.
void expect_step(TextSource& source, const Step& step) {
  Value got;
  bool ok = false;
  // The case numbers are the positions in Value: 0 is the word, 1 the integer, and the rest the
  // real. Reordering the alternatives of the variant means reordering these cases.
  switch (step.expected.index()) {
    case 0: {
      std::string target = kUntouchedWord;
      ok = source.read_word(target);
      got = target;
      break;
    }
    case 1: {
      std::int32_t target = kUntouchedInteger;
      ok = source.read_integer(target);
      got = target;
      break;
    }
    default: {
      double target = kUntouchedReal;
      ok = source.read_real(target);
      got = target;
      break;
    }
  }
  EXPECT_EQ(ok, step.ok) << describe(step.expected);
  EXPECT_TRUE(same(got, step.expected)) << "got " << describe(got) << ", expected " << describe(step.expected);
}

// The two flags are independent. "abc" read as one word is at the end without having failed, while
// a letter read as an integer fails before the end.
struct Script {
  const char* name;
  std::string input;
  std::vector<Step> steps;
  bool at_end;  // after all steps
  bool failed;
};

// Each run builds a new source, so a failure in one script cannot silence the next.
void run(const Script& script, std::size_t chunk) {
  SCOPED_TRACE(std::string(script.name) + ", chunk " + chunk_name(chunk));
  TextSource source(std::make_unique<MemoryStream>(script.input, chunk));
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i + 1));
    expect_step(source, script.steps[i]);
  }
  EXPECT_EQ(source.at_end(), script.at_end);
  EXPECT_EQ(source.failed(), script.failed);
  // The stop record and failed() must agree, also in scripts where no read fails.
  EXPECT_EQ(source.stop().happened, script.failed);
}

void run_at_all_chunk_sizes(const std::vector<Script>& scripts) {
  for (const Script& script : scripts) {
    for (const std::size_t chunk : kChunkSizes) run(script, chunk);
  }
}

// CR LF acts as a line end, a lone CR as a blank, and 0x1A as the end of the data. In "abc\r" the
// word ends at the CR, so the end has not been met and at_end() is false; after plain "abc" it is
// true. Some literals are split because a hex escape takes as many hex digits as follow: "\x1A56"
// would be a single escape.
TEST(TextSource, TextMode) {
  run_at_all_chunk_sizes({
      {"CR LF ends a line", "a\r\nb\r\n", {word("a"), word("b"), word_untouched()}, true, true},
      {"a lone CR is a blank", "a\rb\r", {word("a"), word("b"), word_untouched()}, true, true},
      {"CR pairs and lone CRs mixed", "\r\r\n1\r\r2\r\n\r", {integer(1), integer(2), integer_untouched()}, true, true},
      {"0x1A ends the data", "12 34\x1A"
                             "56 78",
       {integer(12), integer(34), integer_untouched()}, true, true},
      {"0x1A cuts a word", "ab\x1A"
                           "cd",
       {word("ab"), word_untouched()}, true, true},
      {"CR right before 0x1A", "a\r\x1A"
                               "b",
       {word("a")}, false, false},
      {"a CR at the end of the bytes", "abc\r", {word("abc")}, false, false},
      {"0x1A first", "\x1A"
                     "1",
       {real_untouched()}, true, true},
      {"all six blanks", " \t1\n\v2\f\r3\r\n 4\t", {integer(1), real(2.0), word("3"), integer(4), word_untouched()},
       true, true},
      {"bytes 0x80-0xFF are no blanks", "\xA0"
                                        "1\x85\xFF"
                                        "2 \xC7\xD1\xB1\xDB",
       {word("\xA0"
             "1\x85\xFF"
             "2"),
        word("\xC7\xD1\xB1\xDB")},
       true, false},
      {"a high byte is no integer digit", "\xB3", {integer_zeroed()}, false, true},
      {"a high byte cannot start a real", "1\xB3", {real(1.0), real_untouched()}, false, true},
  });
}

// A word runs to the next blank or the end of the data, so "12-5" is one word although it would be
// two integers. An integer read that stops inside a token leaves the rest: "12abc" gives 12 and
// then the word "abc".
TEST(TextSource, Words) {
  run_at_all_chunk_sizes({
      {"words and then the end", "abc def\n", {word("abc"), word("def"), word_untouched(), word_untouched()}, true,
       true},
      {"a word cut off by the end is complete", "abc", {word("abc")}, true, false},
      {"only the read after it fails", "abc", {word("abc"), integer_untouched()}, true, true},
      {"only blanks", " \n\t ", {word_untouched()}, true, true},
      {"numbers are words too", "12-5 1.5.3 -x", {word("12-5"), word("1.5.3"), word("-x")}, true, false},
      {"a word after a number", "12abc 7", {integer(12), word("abc"), integer(7)}, true, false},
  });
}

// A leading 0 selects octal and 0x selects hex, so "09" is 0 followed by 9. A value takes at most
// 15 characters, counting the sign and the 0x: "1000000000000009" gives fifteen digits, which
// saturate, and then 9, while "-0000000000000017" uses its fifteen on the sign and fourteen zeros
// and leaves 17. Hex values saturate instead of wrapping, so 0xFFFFFFFF is the largest int32 and
// not -1.
TEST(TextSource, Integers) {
  run_at_all_chunk_sizes({
      {"decimal over lines", " 1\n\n-203\r\n+45\t1009", {integer(1), integer(-203), integer(45), integer(1009)}, true,
       false},
      {"a sign does not start another integer", "12-5+3", {integer(12), integer(-5), integer(3)}, true, false},
      {"octal and hex", "010 017 0x1A 0X1a 0xaBcD 0777",
       {integer(8), integer(15), integer(26), integer(26), integer(43981), integer(511)}, true, false},
      {"signed octal and hex", "-010 +017 -0x1A +0x10 -0", {integer(-8), integer(15), integer(-26), integer(16),
                                                           integer(0)},
       true, false},
      {"a non-octal digit after 0 starts the next value", "09 08", {integer(0), integer(9), integer(0), integer(8)},
       true, false},
      {"a later 0 does not pick a base", "00x5", {integer(0), integer_zeroed()}, false, true},
      {"hex zeros", "0x0 0x00", {integer(0), integer(0)}, true, false},
      {"a letter after 0", "0a", {integer(0), integer_zeroed()}, false, true},
      {"a point ends an integer", "12.5", {integer(12), real(0.5)}, true, false},
      {"saturated",
       "99999999999 -99999999999 0xFFFFFFFF 2147483647 2147483648 -2147483648 -2147483649 -0x80000000 "
       "037777777777 0x7fffffff",
       {integer(kInt32Max), integer(kInt32Min), integer(kInt32Max), integer(kInt32Max), integer(kInt32Max),
        integer(kInt32Min), integer(kInt32Min), integer(kInt32Min), integer(kInt32Max), integer(kInt32Max)},
       true, false},
      {"15 digits, the 16th is the next value", "1000000000000009", {integer(kInt32Max), integer(9)}, true, false},
      {"15 characters with the sign", "-00000000000000", {integer(0), integer_untouched()}, true, true},
      {"the sign counts", "-0000000000000017", {integer(0), integer(17)}, true, false},
      {"0x counts", "0x00000000000017", {integer(1), integer(7)}, true, false},
      {"octal cut at 15", "+000000000000017", {integer(1), integer(7)}, true, false},
      {"a letter sets 0 and silences", "5 x 6", {integer(5), integer_zeroed(), integer_untouched()}, false, true},
      {"a lone sign", "- 5", {integer_zeroed(), integer_untouched()}, false, true},
      {"two signs", "+-1", {integer_zeroed()}, false, true},
      {"0x without a hex digit", "0xg", {integer_zeroed(), word_untouched()}, false, true},
      {"0x at the end", "0x", {integer_zeroed()}, true, true},
      {"a lone sign at the end", "-", {integer_zeroed()}, true, true},
      {"an integer at the end", "7", {integer(7), integer_untouched()}, true, true},
      {"an integer before a final line feed", "7\n", {integer(7), integer_untouched()}, true, true},
  });
}

// A real ends at the first character that cannot continue it, so "1.5.3" is 1.5 and 0.3. If no
// digit follows the exponent letter, the value stands without an exponent and the last character
// taken is given back. For "1e " that is the e, which then blocks the next real. For "1e+ x" it is
// only the +, so the next word is "+" and the e is gone.
TEST(TextSource, RealSyntax) {
  run_at_all_chunk_sizes({
      {"a sign starts the next value", "12-5", {real(12.0), real(-5.0)}, true, false},
      {"a second point starts the next value", "1.5.3", {real(1.5), real(0.3)}, true, false},
      {"a sign only first", "0+125.00", {real(0.0), real(125.0)}, true, false},
      {"forms", "1E5 1e-2 -1.5E+3 .5 5. +.5e1 1.e5 1e5.5 007.50",
       {real(1e5), real(1e-2), real(-1.5e3), real(0.5), real(5.0), real(5.0), real(1e5), real(1e5), real(0.5),
        real(7.5)},
       true, false},
      {"a sign after exponent digits starts the next value", "1e5-3", {real(1e5), real(-3.0)}, true, false},
      {"a second exponent starts the next value", "1e5e3", {real(1e5), real_zeroed()}, true, true},
      {"a comma is no point", "1,5", {real(1.0), real_untouched()}, false, true},
      {"d is no exponent letter", "1d5", {real(1.0), real_untouched()}, false, true},
      {"no inf", "inf", {real_untouched()}, false, true},
      {"no nan", "nan", {real_untouched(), real_untouched()}, false, true},
      {"no hex", "0x1p3", {real(0.0), real_untouched()}, false, true},
      {"the exponent letter is given back", "1e ", {real(1.0), real_untouched()}, false, true},
      {"the given-back letter leads the next word", "1e5 2ex", {real(1e5), real(2.0), word("ex")}, true, false},
      {"the exponent sign is given back", "1e+ x", {real(1.0), word("+"), word("x")}, true, false},
      {"the given-back sign starts the next real", "1E-x", {real(1.0), real_zeroed()}, false, true},
      {"an exponent letter at the end", "1e", {real(1.0)}, true, false},
      {"an exponent sign at the end", "1e-", {real(1.0), word_untouched()}, true, true},
      {"a lone sign", "-", {real_zeroed()}, true, true},
      {"a lone point", ". 1", {real_zeroed(), real_untouched()}, false, true},
      {"no mantissa digit", "e5", {real_zeroed()}, true, true},
      {"no mantissa digit with sign and point", "-.e3", {real_zeroed()}, true, true},
      {"two signs", "+-1", {real_zeroed()}, false, true},
      {"a real at the end", "3.25", {real(3.25), real_untouched()}, true, true},
      {"a real before a final line feed", "3.25\r\n", {real(3.25), real_untouched()}, true, true},
      {"an integer and a real share the rules for 12-5", "12-5", {integer(12), real(-5.0)}, true, false},
  });
}

// The nearest double, and the program's rules at the ends of the range: too
// large is infinite, below the smallest normal double is +0.0.
TEST(TextSource, RealValues) {
  struct Case {
    std::string text;
    double expected;
  };
  // 9007199254740993 is 2^53 + 1, halfway between two doubles, and goes to the even one below;
  // ...995 goes to the even one above, ...996. A number too small for a normal double loses its
  // sign, so -5e-324 gives +0.0, but a written zero keeps it, so "-0" gives -0.0. The entries with
  // 400 zeros cancel against their exponents to 1, which works only if digits and exponent are
  // combined before the range is judged.
  const std::vector<Case> cases = {
      {"0.1", 0.1},
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740995", 9007199254740996.0},
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
      {"1.00000000000000011102230246251565404236316680908203125", 1.0},
      {"1.00000000000000011102230246251565404236316680908203126", 1.0000000000000002},
      {"1.00000000000000011102230246251565404236316680908203124", 1.0},
      {"2.2250738585072014e-308", DBL_MIN},
      {"2.2250738585072011e-308", 0.0},
      {"1.7976931348623157e308", DBL_MAX},
      {"1.7976931348623158e308", DBL_MAX},
      {"1.7976931348623159e308", kInf},
      {"1e309", kInf},
      {"-1e400", -kInf},
      {"1e999999999999999999999", kInf},
      {"-0.1e999999999999999999999", -kInf},
      {"1e-310", 0.0},
      {"-5e-324", 0.0},
      {"1e-400", 0.0},
      {"-1e-999999999999999999999", 0.0},
      {"4.9406564584124654e-324", 0.0},
      {"-0", -0.0},
      {"-0.000e7", -0.0},
      {"0e999999999999999999999", 0.0},
      {"-00.00", -0.0},
      {"1" + std::string(400, '0') + "e-400", 1.0},
      {"0." + std::string(400, '0') + "1e401", 1.0},
      {"-0.000123e+7", -1230.0},
      {"1e22", 1e22},
      {"1e23", 1e23},
      {"8.98846567431158e307", 8.98846567431158e307},
  };
  std::vector<Script> scripts;
  for (const Case& c : cases) {
    // The name points into the text held by cases, which outlives the scripts. The -2.5 on the
    // next line shows that the long or extreme value was taken up to its last character and no
    // further.
    scripts.push_back({c.text.c_str(), c.text + "\n-2.5", {real(c.expected), real(-2.5)}, true, false});
  }
  run_at_all_chunk_sizes(scripts);
}

// Decimal texts of the exact midpoint between two neighbouring doubles, written
// with 1000 significant digits: a tie goes to the even neighbour, anything
// above to the upper and anything below to the lower one. The long double
// holds the midpoint exactly and printf writes its exact decimal expansion.
TEST(TextSource, RealMidpointsOfAThousandDigits) {
  // The midpoint of two neighbouring doubles needs 54 bits, one more than a double holds. Where
  // long double is no wider than double, the test must not compile, because the midpoint would
  // already be rounded.
  static_assert(std::numeric_limits<long double>::digits >= 64);
  // The list mixes lower neighbours with even and odd last bits, so ties are seen going down as
  // well as up. It also covers the smallest normal double and a pair whose upper neighbour is
  // DBL_MAX.
  const double lowers[] = {DBL_MIN, std::nextafter(DBL_MIN, kInf), 1.0, std::nextafter(1.0, kInf),
                           0x1.23456789abcdep-700, 1e300, std::nextafter(DBL_MAX, 0.0)};
  std::vector<std::string> texts;
  std::vector<Script> scripts;
  for (const double lower : lowers) {
    const double upper = std::nextafter(lower, kInf);
    const long double midpoint = (static_cast<long double>(lower) + static_cast<long double>(upper)) / 2;
    // Room for 1000 digits, the point, the exponent and the closing null; "%.999Le" prints one
    // digit before the point and 999 after it.
    std::vector<char> buffer(1100);
    std::snprintf(buffer.data(), buffer.size(), "%.999Le", midpoint);
    const std::string exact = buffer.data();
    // The mantissa is split from the exponent so that further digits can be added at its end,
    // which changes the value only slightly.
    const std::size_t e = exact.find('e');
    ASSERT_NE(e, std::string::npos);
    const std::string digits = exact.substr(0, e);
    const std::string exponent = exact.substr(e);
    ASSERT_EQ(digits.size(), 1001u);  // 1000 digits and the point

    // Makes a number just under the midpoint by lowering its last nonzero digit by one and adding
    // nines further on: 1.250 would become 1.240 and then 1.2409999. As that digit is at least 1,
    // nothing has to be borrowed from the digits before it.
    std::string below = digits;
    const std::size_t last = below.find_last_not_of('0');
    // Makes sure that the character to be lowered is a digit and not the point, as it would be for
    // 1.000.
    ASSERT_TRUE(last != std::string::npos && below[last] != '.');
    --below[last];
    // The lowest bit of the representation is the last bit of the mantissa, so 0 means that lower
    // is the even neighbour and wins the tie.
    const bool lower_even = (std::bit_cast<std::uint64_t>(lower) & 1) == 0;

    // The second text differs from the tie only in its 1004th digit, yet it has to round up. A
    // reader that dropped digits after the first thousand would treat it as the tie and fail
    // wherever lower is even.
    const std::pair<std::string, double> variants[] = {
        {digits + exponent, lower_even ? lower : upper},
        {digits + "0001" + exponent, upper},
        {below + "9999" + exponent, lower},
    };
    for (const auto& [text, expected] : variants) {
      texts.push_back(text);
      scripts.push_back({"", text + " 4", {real(expected), integer(4)}, true, false});
    }
  }
  // The names are set only once texts is complete. Growing the vector moves its strings, and a
  // c_str() taken earlier could then point to freed memory.
  for (std::size_t i = 0; i < scripts.size(); ++i) scripts[i].name = texts[i].c_str();
  run_at_all_chunk_sizes(scripts);
}

// Very long reals read as one value, correctly rounded, and the next value
// follows; std::strtod of the same text is the reference.
TEST(TextSource, LongRealsMatchStrtod) {
  // A fixed seed gives the same digits on each run, so a failure can be repeated.
  std::uint32_t state = 12345;
  const auto digits = [&state](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
      // The unsigned arithmetic wraps modulo 2^32, which is well defined. The digit comes from the
      // upper bits because the low bits of such a generator repeat after a short period.
      state = state * 1103515245u + 12345u;
      s.push_back(static_cast<char>('0' + (state >> 16) % 10));
    }
    return s;
  };
  // Exactly 1 + 2^-53, halfway between 1 and the next double. Followed by 100,000 zeros it stays a
  // tie and gives 1, but a single 1 after those zeros must push it up to the next double.
  const std::string tie = "1.00000000000000011102230246251565404236316680908203125";
  const std::string texts[] = {
      "0." + digits(100'000),
      "1" + digits(99'999) + "e-99990",
      "-" + digits(50'000) + "." + digits(50'000) + "E-49990",
      "0." + std::string(100'000, '0') + digits(1000) + "e+100010",
      tie + std::string(100'000, '0'),
      tie + std::string(100'000, '0') + "1",
      std::string(100'000, '9') + "e-100000",
      "+" + std::string(99'000, '0') + "2.5" + digits(1000),
  };
  for (const std::string& text : texts) {
    const double reference = std::strtod(text.c_str(), nullptr);
    // The comparison holds only for normal results: below DBL_MIN strtod may return a subnormal
    // number, while read_real gives 0. The exponents in the texts offset the number of digits so
    // that the results stay in the normal range.
    ASSERT_TRUE(std::isnormal(reference)) << text.substr(0, 40);
    for (const std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE(text.substr(0, 40) + "..., chunk " + chunk_name(chunk));
      TextSource source(std::make_unique<MemoryStream>(text + "\n42", chunk));
      expect_step(source, real(reference));
      // The 42 would come out wrong if part of the long real were left in the source or too much
      // of it were taken.
      expect_step(source, integer(42));
      EXPECT_FALSE(source.failed());
    }
  }
}

TEST(TextSource, LongWord) {
  std::string long_word;
  // The eight repeated bytes are letters, high bytes, a digit, a sign and a point, none of which
  // may end a word. The word has to come back whole, so kMaxWordBytes must leave room for 100,000
  // bytes.
  for (std::size_t i = 0; i < 100'000; ++i) long_word.push_back("ab\xB0\xA1z9-."[i % 8]);
  for (const std::size_t chunk : kChunkSizes) {
    SCOPED_TRACE("chunk " + chunk_name(chunk));
    TextSource source(std::make_unique<MemoryStream>(long_word + "\r\nnext", chunk));
    expect_step(source, word(long_word));
    expect_step(source, word("next"));
    EXPECT_FALSE(source.failed());
  }
}

// A word beyond the bound is kept one byte past it and says it is too long,
// so that it is never taken for a shorter name; the rest of it is read past
// and the next word follows, not too long.
TEST(TextSource, WordBeyondTheBoundIsKeptOneBytePastIt) {
  // With 0 extra bytes the word just fits. With 1 it is kept whole and still counts as too long,
  // with 2 the first byte is dropped, and with 100,000 a long rest has to be read past.
  for (const std::size_t extra : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{100'000}}) {
    SCOPED_TRACE("extra " + std::to_string(extra));
    const std::string word_text = std::string(kMaxWordBytes, 'w') + std::string(extra, 'x');
    TextSource source(std::make_unique<MemoryStream>(word_text + "\tnext", 4096));
    std::string kept;
    // A word that is too long is still a successful read. Only word_too_long() tells it apart, so
    // a caller that needs the exact name has to ask.
    ASSERT_TRUE(source.read_word(kept));
    // For a word of exactly kMaxWordBytes, substr stops at the end of the text and gives the whole
    // word, so one expression serves the four lengths.
    EXPECT_EQ(kept, word_text.substr(0, kMaxWordBytes + 1));
    EXPECT_EQ(source.word_too_long(), extra > 0);
    expect_step(source, word("next"));
    // The flag describes the latest word only and must be cleared by the next one.
    EXPECT_FALSE(source.word_too_long());
  }
}

// A source without a stream has failed from the start but is not at the end of data, and its reads
// leave their targets alone.
TEST(TextSource, WithoutBytesStartsFailed) {
  TextSource source(nullptr);
  EXPECT_TRUE(source.failed());
  EXPECT_FALSE(source.at_end());
  for (const Step& step : {word_untouched(), integer_untouched(), real_untouched()}) expect_step(source, step);
}

// What the diagnostics report about the first failure.
TEST(TextSource, Stop) {
  // The expected record of the first failure. found holds the text that could not be read, and
  // end_of_data is true only when the data ended with no such text.
  struct Case {
    const char* name;
    std::string input;
    std::optional<std::size_t> error_at;  // bytes delivered before a read error
    std::string reads;                    // w word, i integer, r real
    bool end_of_data;
    int error;
    std::size_t line;
    std::string found;
  };
  const std::vector<Case> cases = {
      {"at the end after a final line feed", "1 2\n", {}, "iii", true, 0, 1, ""},
      {"an empty source", "", {}, "r", true, 0, 1, ""},
      {"letters for an integer", "1 2\nabc def", {}, "iii", false, 0, 2, "abc"},
      {"letters for a real", "1 2\nabc def", {}, "rrr", false, 0, 2, "abc"},
      {"a sign and a letter for a real", "-x", {}, "r", false, 0, 1, "-x"},
      {"a lone sign cut off by the end", "1 -", {}, "rr", false, 0, 1, "-"},
      {"a lone 0x cut off by the end", "1 0x", {}, "ii", false, 0, 1, "0x"},
      {"what an integer collected is given back", "7 -0xZq", {}, "ii", false, 0, 1, "-0xZq"},
      {"a given-back exponent letter", "1enext", {}, "rr", false, 0, 1, "enext"},
      {"a given-back exponent sign", "2e+x", {}, "rr", false, 0, 1, "+x"},
      {"a real without a mantissa digit", "  +.e-7 ", {}, "r", false, 0, 1, "+.e-7"},
      {"an exponent letter given back just after more bytes came", "-.ex", {}, "r", false, 0, 1, "-.ex"},
      {"the same on a later line", "1\n-.ex", {}, "rr", false, 0, 2, "-.ex"},
      {"a lone sign on the last line", "1\n+", {}, "ii", false, 0, 2, "+"},
      {"a lone 0x on the last line", "1\n\n0x", {}, "ii", false, 0, 3, "0x"},
      {"at most 16 bytes", "x abcdefghijklmnopqrstuvwxyz", {}, "wi", false, 0, 1, "abcdefghijklmnop"},
      {"up to a blank", "abc\tdef", {}, "i", false, 0, 1, "abc"},
      {"up to the end", "1 abc", {}, "ii", false, 0, 1, "abc"},
      {"high bytes", "1 \xB0\xA1", {}, "ii", false, 0, 1, "\xB0\xA1"},
      {"after an integer and a real", "12.5x", {}, "iri", false, 0, 1, "x"},
      {"later failures keep the first", "1\n-x\ny\n", {}, "irwir", false, 0, 2, "-x"},
      {"CR LF counts one line", "1\r\n2\r\n\r\nx", {}, "iii", false, 0, 4, "x"},
      {"a lone CR is no line end", "1\r2\rx", {}, "iii", false, 0, 1, "x"},
      {"the last line without a line feed", "1\n2", {}, "iii", true, 0, 2, ""},
      {"a word cut off by the end", "abc", {}, "ww", true, 0, 1, ""},
      {"a read error at the end", "1 2", 3, "iii", true, EIO, 1, ""},
      {"a read error before any byte", "", 0, "w", true, EIO, 1, ""},
      {"a read error after a line feed", "1\n2\n", 4, "iii", true, EIO, 2, ""},
      {"a read error within a value", "12 345", 5, "iii", true, EIO, 1, ""},
      {"a read error after the offending text", "1 abc", 5, "ii", false, 0, 1, "abc"},
      {"nothing after 0x1A is read", "5\x1A 6", 4, "ii", true, 0, 1, ""},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE(std::string(c.name) + ", chunk " + chunk_name(chunk));
      // The optional third argument makes the stream report a read error after that many bytes
      // instead of a normal end.
      TextSource source(std::make_unique<MemoryStream>(c.input, chunk, c.error_at));
      for (const char kind : c.reads) {
        std::string w;
        std::int32_t i = 0;
        double r = 0.0;
        if (kind == 'w') source.read_word(w);
        if (kind == 'i') source.read_integer(i);
        if (kind == 'r') source.read_real(r);
      }
      const Stop& stop = source.stop();
      EXPECT_TRUE(stop.happened);
      EXPECT_EQ(stop.end_of_data, c.end_of_data);
      EXPECT_EQ(stop.error, c.error);
      EXPECT_EQ(stop.line, c.line);
      EXPECT_EQ(stop.found, c.found);
    }
  }
}

// Whether the text a stop found is all the rest of its line: what tells a
// line of two cells (3.200,3) from a decimal comma among other values.
TEST(TextSource, StopTellsWhetherItsTextRunsToTheEndOfItsLine) {
  struct Case {
    std::string input;
    bool ends_line;
  };
  // In the last entry the text after the 5 has 19 characters, but only 16 are kept. The line does
  // end there, yet the answer is false because the stop cannot see that far.
  const std::vector<Case> cases = {
      {"3.200,3\r\n0 45", true},
      {"3.200,3\n0 45", true},
      {"3.200,3", true},           // the end of the data
      {"3.200,3\x1A 4", true},     // the end of the data by 0x1A
      {"5,5 6", false},
      {"5,5\t6", false},
      {"5,123456789012345678\n", false},  // cut at 16 bytes: not known
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : kChunkSizes) {
      SCOPED_TRACE(c.input + ", chunk " + chunk_name(chunk));
      TextSource source(std::make_unique<MemoryStream>(c.input, chunk));
      double r = 0.0;
      // The first read takes the number before the comma, such as 3.200, and the second stops at
      // the comma, so the found text is ",3".
      source.read_real(r);
      source.read_real(r);
      ASSERT_TRUE(source.stop().happened);
      EXPECT_EQ(source.stop().found_ends_line, c.ends_line);
    }
  }
}


// A memory stream that notes how much each read asked for.
class AskedSizes final : public ByteStream {
 public:
  // Keeps a reference to the caller's list, because the source takes ownership of the stream and
  // the test could not reach the sizes otherwise. The list must outlive the source.
  AskedSizes(std::string bytes, std::vector<std::size_t>& asked) : bytes_(std::move(bytes), kWhole), asked_(asked) {}
  Chunk read(std::span<char> buffer) override {
    // Notes the size of the buffer offered, which may be more than the bytes that come back.
    asked_.push_back(buffer.size());
    return bytes_.read(buffer);
  }

 private:
  MemoryStream bytes_;
  std::vector<std::size_t>& asked_;
};

// A small survey touches a few pages of the window; a large one is read in
// large chunks once it has proved large. Every value arrives either way.
TEST(TextSourceReads, AskForLittleUntilTheSourceProvesLarge) {
  // 100,000 lines of 7 bytes make 700,000 bytes, well beyond the 256 KiB at which the check below
  // expects larger requests.
  std::string text;
  for (int i = 0; i < 100'000; ++i) text += "123.25\n";
  std::vector<std::size_t> asked;
  TextSource source(std::make_unique<AskedSizes>(text, asked));
  double value = 0.0;
  // Counting stops at the first read that fails or gives another value, so reaching 100,000 shows
  // that no value was lost or damaged when the request size changed.
  int values = 0;
  while (source.read_real(value) && value == 123.25) ++values;
  EXPECT_EQ(values, 100'000);

  // The check of asked[0] needs at least one entry, so a list that is too short ends the test
  // here.
  ASSERT_GE(asked.size(), 3U);
  EXPECT_LE(asked[0], 4U * 1024);
  std::size_t before = 0;  // bytes handed over before each read
  std::size_t largest_early = 0;
  std::size_t largest_late = 0;
  for (const std::size_t size : asked) {
    // Sorts each request by how much had been handed over before it. Requests made within the
    // first 256 KiB may be at most 16 KiB, and at least one later request must reach 60 KiB.
    std::size_t& largest = before < 256 * 1024 ? largest_early : largest_late;
    largest = std::max(largest, size);
    // Counts the bytes a request could deliver, limited to what is left of the text. The limit
    // also keeps the subtraction from wrapping, since before never passes the size of the text.
    before += std::min(size, text.size() - before);
  }
  EXPECT_LE(largest_early, 16U * 1024);
  EXPECT_GE(largest_late, 60U * 1024);
}

}  // namespace
}  // namespace kirvel::input

namespace kirvel::input {
namespace {

// Where each value began, and the text of each integer, for checks of the
// survey; every chunk size.
TEST(TextSource, TellsTheLineOfEachValueAndTheTextOfEachInteger) {
  for (const std::size_t chunk : kChunkSizes) {
    TextSource source(std::make_unique<MemoryStream>("\n\n  1.5\r\n010 -0x1F\n\n08 +7", chunk));
    double real = 0;
    std::int32_t integer = 0;
    const std::string where = "chunk " + chunk_name(chunk);
    ASSERT_TRUE(source.read_real(real)) << where;
    EXPECT_EQ(source.value_line(), 3u) << where;
    struct Integer {
      std::string text;
      // The character right after the integer, or a null character when the data ends there.
      char after;
      std::size_t line;
    };
    // 08 appears as two integers: "0" followed directly by '8', then "8" followed by a blank. The
    // text keeps the sign and the prefix as written, so "-0x1F" is not reduced to its value.
    const std::vector<Integer> integers = {
        {"010", ' ', 4}, {"-0x1F", '\n', 4}, {"0", '8', 6}, {"8", ' ', 6}, {"+7", '\0', 6}};
    for (const auto& [text, after, line] : integers) {
      ASSERT_TRUE(source.read_integer(integer)) << where << ", " << text;
      EXPECT_EQ(source.integer_text(), text) << where;
      EXPECT_EQ(source.after_integer(), after) << where << ", " << text;
      EXPECT_EQ(source.value_line(), line) << where << ", " << text;
    }
  }
}

// Whether a value follows: asked at any point, it reads past blanks only,
// so the reads after it and the stop they end in are those without it.
TEST(TextSource, TellsWhetherAnotherValueFollowsWithoutChangingWhatFollows) {
  struct Case {
    std::string text;
    int reals;                          // read before asking
    std::optional<std::size_t> next;    // line of the next value
  };
  const std::vector<Case> cases = {
      {"1 2\n\n  3 \n", 2, 3},
      {"1 2\n\n  3 \n", 3, std::nullopt},
      {"1 2 \x1A 3", 2, std::nullopt},
      {"1\n\n", 1, std::nullopt},
      {"1\n abc", 1, 2},
      {"1 abc", 2, std::nullopt},  // failed: its stop tells what it found
      {"", 0, std::nullopt},
      {" \r\n\t7", 0, 2},
  };
  for (const Case& c : cases) {
    for (const std::size_t chunk : kChunkSizes) {
      const std::string where = testing::PrintToString(c.text) + ", chunk " + chunk_name(chunk);
      // Two sources over the same text make the same reads, but only the first is asked about the
      // next value, so any difference comes from asking.
      TextSource asked(std::make_unique<MemoryStream>(c.text, chunk));
      TextSource plain(std::make_unique<MemoryStream>(c.text, chunk));
      double a = 0;
      double p = 0;
      for (int i = 0; i < c.reals; ++i) {
        asked.read_real(a);
        plain.read_real(p);
      }
      EXPECT_EQ(asked.next_value_line(), c.next) << where;
      // The second answer must equal the first, which shows that asking does not use up the value
      // it found.
      EXPECT_EQ(asked.next_value_line(), c.next) << where << ", asked again";
      // Three more reads take each case past its last value into a failure, so the stops compared
      // below are filled in.
      for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(asked.read_real(a), plain.read_real(p)) << where;
        // Compared after failed reads as well, so asking must not change whether a target is left
        // alone or set to 0.
        EXPECT_EQ(a, p) << where;
      }
      EXPECT_EQ(asked.stop().line, plain.stop().line) << where;
      EXPECT_EQ(asked.stop().found, plain.stop().found) << where;
      EXPECT_EQ(asked.stop().end_of_data, plain.stop().end_of_data) << where;
    }
  }
}

}  // namespace
}  // namespace kirvel::input
