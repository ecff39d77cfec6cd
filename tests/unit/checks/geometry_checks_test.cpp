// The survey checks on typed cross-sections, as tables: each case a short
// run of cross-sections and every finding it must give, in order.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "checks/survey_checks.h"

namespace kirvel::checks {
namespace {

// Tables of small cross-sections are run through GeometryChecks, and the findings are compared as
// text. Each case goes from its typed values through run_checks, which feeds the cross-sections in
// order to one checker and lets the findings gather in one list. describe then turns each finding
// into a short line, so a mismatch prints readably and the order counts as much as the content.
// The checker carries the previous station from one cross-section to the next, so a run must share
// an instance and separate runs must not. The last two tests call code_name and leading_zero
// directly, with no checker.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The table fills this by position, so the order of the fields is part of every case: {0, 2, {0,
// 10}, 0, 10} is station, count, offsets, left bank, right bank.
struct Typed {
  double station = 0.0;
  // Kept apart from x.size() so that a case can make the two disagree: a count of -3 with no
  // offsets, or a count of 2 with three offsets, where the range must end at the second one.
  std::int32_t point_count = 0;
  std::vector<double> x;  // offsets; the elevations play no part
  double left = 0.0;
  double right = 0.0;
};

// Without a format or precision, to_chars writes the shortest text that reads back as the same
// double, so 0.3 stays "0.3" in the expected strings. Infinity comes out as "inf" and negative
// zero as "-0". The longest such text is 24 characters, so 40 leave room and the error code need
// not be looked at. No terminating null is written, hence the string is built from the two
// pointers.
std::string number(double value) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return {text, end};
}

// "3 bank-outside 12 10 right 0..10": section, code, [index,] value, other.
std::string describe(const Finding& f) {
  std::string text = std::to_string(f.section);
  text.append(" ").append(code_name(f.code));
  // The "i" keeps the index, which counts from 0, apart from the offset after it: "i3 50 4" is the
  // fourth offset, 50, against 4.
  if (f.code == Code::offsets_backwards) text.append(" i").append(std::to_string(f.index));
  text.append(" ").append(number(f.value)).append(" ").append(number(f.other));
  if (f.reversed) text.append(" reversed");
  if (f.code == Code::bank_outside) {
    // The range is the lowest and highest offset, and the number before the side is the end the
    // bank lies beyond: a left bank at 12 over 0..10 gives "12 10 left 0..10".
    text.append(f.bank == Bank::left ? " left " : " right ").append(number(f.low)).append("..").append(number(f.high));
  }
  return text;
}

// Gives the findings of a whole run as text, in the order the checker added them. A finding starts
// with its cross-section's place in the run, counted from 1.
std::vector<std::string> run_checks(const std::vector<Typed>& run) {
  GeometryChecks checks;
  std::vector<Finding> findings;
  // Hides the function number() inside this body; describe, which needs that function, is outside
  // its reach.
  std::int32_t number = 0;
  for (const Typed& typed : run) {
    std::vector<input::Point> points;
    for (const double x : typed.x) points.push_back({x, 100.0});
    // The count comes from the typed case and not from points.size(), or the cases where the two
    // differ would test nothing.
    const Section section{.number = ++number, .station = typed.station, .point_count = typed.point_count,
                          .points = points, .left = typed.left, .right = typed.right};
    checks.check(section, findings);
  }
  std::vector<std::string> described;
  for (const Finding& f : findings) described.push_back(describe(f));
  return described;
}

// Offsets 0 to count - 1: rising(300) ends at 299, so banks at 1 and 2 lie inside and only the
// count can give a finding.
std::vector<double> rising(int count) {
  std::vector<double> x;
  for (int i = 0; i < count; ++i) x.push_back(i);
  return x;
}

struct Case {
  const char* name;
  std::vector<Typed> run;
  // Empty means that the run must give no finding at all.
  std::vector<std::string> findings;
};

// A sound cross-section at station s: 0..10 with the banks inside.
Typed sound(double s) { return {s, 3, {0, 5, 10}, 2, 8}; }

// Several expectations work together. With one drop between neighbours the later offset is named
// with the one before: 0, 5, 3 gives "i2 3 5". An offset above several later ones is named itself:
// 0, 5, 4, 3, 10 gives "i1 5 4". For stations, the first change sets the direction, and each is
// compared with the one before even if that one was out of order: after 0, 1, 2, 1.5 only 1.5 is
// reported, and 2.5 passes.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"a sound run", {sound(0.5), sound(0.525), sound(1)}, {}},
      {"banks on the ends of the ground", {{0, 2, {0, 10}, 0, 10}}, {}},
      {"one point: too few, and the banks lie beside it",
       {{0, 1, {5}, 4, 6}},
       {"1 too-few-points 1 0", "1 bank-outside 4 5 left 5..5", "1 bank-outside 6 5 right 5..5"}},
      {"one point under both banks", {{0, 1, {5}, 5, 6}}, {"1 too-few-points 1 0", "1 bank-outside 6 5 right 5..5"}},
      {"no points: too few, no bank to compare", {{0, 0, {}, 4, 6}}, {"1 too-few-points 0 0"}},
      {"a negative count", {{0, -3, {}, 4, 6}}, {"1 too-few-points -3 0"}},
      {"the most points the layout holds", {{0, 300, rising(300), 1, 2}}, {}},
      {"one point too many", {{0, 301, rising(301), 1, 2}}, {"1 over-300-points 301 300"}},
      {"equal offsets, a vertical wall", {{0, 4, {0, 5, 5, 10}, 2, 8}}, {}},
      {"offsets backwards: the one that stands above those after it named, with the next",
       {{0, 5, {0, 5, 4, 3, 10}, 2, 8}},
       {"1 offsets-backwards i1 5 4"}},
      {"one offset too large", {{0, 6, {0, 1, 2, 50, 4, 5}, 2, 4}}, {"1 offsets-backwards i3 50 4"}},
      {"one offset too small: named with the one before", {{0, 6, {0, 1, 2, 0.3, 4, 5}, 2, 4}},
       {"1 offsets-backwards i3 0.3 2"}},
      {"the last offset drops", {{0, 3, {0, 5, 3}, 1, 2}}, {"1 offsets-backwards i2 3 5"}},
      {"the first offset stands above the rest", {{0, 4, {9, 1, 2, 3}, 1, 2}}, {"1 offsets-backwards i0 9 1"}},
      {"every offset falls: listed from right to left", {{0, 4, {10, 5, 5, 0}, 8, 2}},
       {"1 offsets-backwards i0 10 0 reversed", "1 banks-reversed 8 2"}},
      {"two points, the second left of the first", {{0, 2, {10, 0}, 2, 8}}, {"1 offsets-backwards i0 10 0 reversed"}},
      {"falling across a NaN", {{0, 3, {10, kNaN, 0}, 2, 8}}, {"1 offsets-backwards i0 10 0 reversed"}},
      {"backwards across a NaN", {{0, 4, {0, 5, kNaN, 4}, 2, 4.5}}, {"1 offsets-backwards i3 4 5"}},
      {"only NaN offsets", {{0, 2, {kNaN, kNaN}, 2, 8}}, {}},
      {"a NaN first: the range is that of the numbers", {{0, 3, {kNaN, 1, 5}, 0.5, 4}},
       {"1 bank-outside 0.5 1 left 1..5"}},
      {"a NaN last", {{0, 3, {1, 5, kNaN}, 2, 6}}, {"1 bank-outside 6 5 right 1..5"}},
      {"backwards from infinity", {{0, 3, {0, kInf, 5}, 2, 4}}, {"1 offsets-backwards i2 5 inf"}},
      {"banks reversed", {{0, 3, {0, 5, 10}, 8, 2}}, {"1 banks-reversed 8 2"}},
      {"banks equal", {{0, 3, {0, 5, 10}, 5, 5}}, {"1 banks-reversed 5 5"}},
      {"banks reversed and both outside",
       {{0, 3, {0, 5, 10}, 12, -1}},
       {"1 banks-reversed 12 -1", "1 bank-outside 12 10 left 0..10", "1 bank-outside -1 0 right 0..10"}},
      {"left bank outside", {{0, 3, {0, 5, 10}, -0.01, 8}}, {"1 bank-outside -0.01 0 left 0..10"}},
      {"right bank outside", {{0, 3, {0, 5, 10}, 2, 10.5}}, {"1 bank-outside 10.5 10 right 0..10"}},
      {"banks at infinity", {{0, 3, {0, 5, 10}, -kInf, kInf}},
       {"1 bank-outside -inf 0 left 0..10", "1 bank-outside inf 10 right 0..10"}},
      {"NaN banks are compared with nothing", {{0, 3, {0, 5, 10}, kNaN, kNaN}}, {}},
      {"the range is that of all points, backwards or not",
       {{0, 3, {5, 0, 10}, 1, 8}},
       {"1 offsets-backwards i1 0 5"}},
      {"only the counted points make the range", {{0, 2, {0, 5, 10}, 2, 8}}, {"1 bank-outside 8 5 right 0..5"}},
      {"a repeated station", {sound(1), sound(1)}, {"2 station-repeated 1 1"}},
      {"repeats set no direction",
       {sound(5), sound(5), sound(5), sound(4), sound(6)},
       {"2 station-repeated 5 5", "3 station-repeated 5 5", "5 station-order 6 4"}},
      {"a rising run that steps back once",
       {sound(0), sound(1), sound(2), sound(1.5), sound(2.5)},
       {"4 station-order 1.5 2"}},
      {"a falling run that rises", {sound(3), sound(2), sound(1), sound(1.5), sound(0.5)}, {"4 station-order 1.5 1"}},
      {"a repeat and a step back", {sound(0), sound(0), sound(1), sound(0.5)},
       {"2 station-repeated 0 0", "4 station-order 0.5 1"}},
      {"a NaN station is passed over", {sound(1), sound(kNaN), sound(1), sound(2)}, {"3 station-repeated 1 1"}},
      {"infinite stations", {sound(kInf), sound(kInf), sound(0)}, {"2 station-repeated inf inf"}},
      {"negative zero repeats zero", {sound(0.0), sound(-0.0)}, {"2 station-repeated -0 0"}},
  };
  return all;
}

TEST(GeometryChecks, FindEveryFindingInOrder) {
  for (const Case& c : cases()) {
    // Comparing whole lists makes a missing, extra or misplaced finding fail, and EXPECT lets the
    // remaining cases run.
    EXPECT_EQ(run_checks(c.run), c.findings) << c.name;
  }
}

// The checks remember only the previous station: one instance per run.
TEST(GeometryChecks, AFreshInstanceKnowsNoPreviousStation) {
  EXPECT_EQ(run_checks({sound(1)}), std::vector<std::string>{});
  // If state outlived the first call, this one would give "1 station-repeated 1 1".
  EXPECT_EQ(run_checks({sound(1)}), std::vector<std::string>{});
}

TEST(GeometryChecks, AppendToWhatIsThere) {
  GeometryChecks checks;
  // A finding of another kind and section, so that clearing or overwriting the list would show.
  std::vector<Finding> findings{{.code = Code::data_left_over, .section = 7}};
  // With no points there is no range to hold the banks against, and they are in order, so the low
  // count is the only finding.
  checks.check({.number = 8, .point_count = 0, .left = 1, .right = 2}, findings);
  // Must be an ASSERT, since findings[1] is read below.
  ASSERT_EQ(findings.size(), 2u);
  EXPECT_EQ(findings[0].code, Code::data_left_over);
  EXPECT_EQ(describe(findings[1]), "8 too-few-points 0 0");
}

TEST(CodeNames, AreTheBracketedWords) {
  const std::vector<std::pair<Code, std::string_view>> names = {
      {Code::too_few_points, "too-few-points"},     {Code::over_300_points, "over-300-points"},
      {Code::offsets_backwards, "offsets-backwards"}, {Code::banks_reversed, "banks-reversed"},
      {Code::bank_outside, "bank-outside"},         {Code::station_repeated, "station-repeated"},
      {Code::station_order, "station-order"},       {Code::count_leading_zero, "count-leading-zero"},
      {Code::data_left_over, "data-left-over"},     {Code::field_too_wide, "field-too-wide"},
  };
  // Ties the table to kCodes: when that count grows, the test fails until the new code has a row
  // here.
  ASSERT_EQ(names.size(), static_cast<std::size_t>(kCodes));
  for (const auto& [code, name] : names) EXPECT_EQ(code_name(code), name);
}

TEST(LeadingZero, TellsHowTheCountWasRead) {
  struct Written {
    std::string_view text;
    // The character that follows the text read. A plain 0 in the table is the null character, not
    // the digit '0'.
    char next;
    LeadingZero read;
  };
  // A sign does not change the answer. A zero followed by more octal digits is octal, even "00",
  // and 0x or 0X is hexadecimal. A lone zero before 8 or 9 is where octal reading stopped: "08" is
  // read as 0 with the 8 left over. Before a blank or a point the same zero is an ordinary one.
  const Written table[] = {
      {"010", ' ', LeadingZero::octal},       {"00", '\n', LeadingZero::octal},
      {"007", 0, LeadingZero::octal},         {"-010", ' ', LeadingZero::octal},
      {"+017", ' ', LeadingZero::octal},      {"0x10", ' ', LeadingZero::hexadecimal},
      {"0X1f", ' ', LeadingZero::hexadecimal}, {"-0x1", ' ', LeadingZero::hexadecimal},
      {"0", '8', LeadingZero::stopped},       {"0", '9', LeadingZero::stopped},
      {"-0", '8', LeadingZero::stopped},      {"0", ' ', LeadingZero::none},
      {"0", 0, LeadingZero::none},            {"0", '.', LeadingZero::none},
      {"-0", ' ', LeadingZero::none},         {"10", ' ', LeadingZero::none},
      {"8", '0', LeadingZero::none},          {"100", ' ', LeadingZero::none},
      {"-", '0', LeadingZero::none},          {"", '0', LeadingZero::none},
  };
  for (const Written& w : table) {
    // The rows have no names, so the message shows the input; the quotes make an empty text or a
    // blank visible.
    EXPECT_EQ(leading_zero(w.text, w.next), w.read) << "'" << w.text << "' then '" << w.next << "'";
  }
}

}  // namespace
}  // namespace kirvel::checks
