// Values wider than their fields, found on the lines as the reader reads
// them, and what a reader of fixed columns reads there instead.
#include "records/field_fit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/record_reader.h"

namespace kirvel::records {
namespace {

std::string file(const std::vector<std::string>& lines) {
  // The fixed lines before the ones under test fill their own columns, so a wide value can come
  // only from the lines a case passes in.
  std::string bytes =
      "TN  XX\xC3\xB5          DEZEZA     RUZ\r\nINSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\nHS    25     790      25\r\n"
      "VS    25     560      25\r\nSN     1       3       1\r\nVH   100     300\r\n";
  for (const std::string& line : lines) bytes += line + "\r\n";
  // ED closes the file without a line ending, while the lines before it end in CR LF.
  return bytes + "ED";
}

struct Case {
  std::string x1;
  std::string gr;
  int wide_line;  // 0: the X1 line, 1: the GR line, -1: none
  // Index of the wide field within its line, counted from 0; -1 when the values all fit.
  int field;
  // Counted from 1 at the start of the line, so the first field after the two-letter tag is at
  // column 3 and the second at 3 + 6 = 9.
  std::size_t column;
  int width;
  // What fixed columns give from the wide field onward, without surrounding blanks. For GR1000.00
  // the six columns after the tag hold 1000.0, and the last 0 slides into the next eight, giving
  // "0   45.0".
  std::vector<std::string> strict;
};

TEST(FieldFit, FindsTheFirstValueWiderThanItsFieldAndWhatFixedColumnsRead) {
  const std::string x1 = "X1     3     200    0.00    9.00       2       0";
  const std::vector<Case> cases = {
      {x1, "GR  0.00   45.00    9.00   44.55", -1, -1, 0, 0, {}},
      {x1, "GR999.99   45.00    9.00   44.55", -1, -1, 0, 0, {}},  // the widest first offset that fits
      // 999.995 and -99.995 are written with two decimals in seven columns.
      {x1, "GR1000.00   45.00    9.00   44.55", 1, 0, 3, 6, {"1000.0", "0   45.0", "0    9.0", "0   44.5"}},
      {x1, "GR-100.00   45.00    9.00   44.55", 1, 0, 3, 6, {"-100.0", "0   45.0", "0    9.0", "0   44.5"}},
      // A later value of nine columns in eight: the fields before it are read right.
      {x1, "GR  0.00123456.78    9.00   44.55", 1, 1, 9, 8, {"123456.7", "8    9.0", "0   44.5"}},
      {"X1 12345     200    0.00    9.00       2       0", "GR  0.00   45.00    9.00   44.55", -1, -1, 0, 0, {}},
      {"X11234567     200    0.00    9.00       2       0", "GR  0.00   45.00    9.00   44.55", 0, 0, 3, 6,
       {"123456", "7     20", "0    0.0", "0    9.0", "0", "2"}},
  };
  for (const Case& c : cases) {
    const std::string bytes = file({c.x1, c.gr});
    const ReadResult read = read_records(bytes);
    // A value that is too wide must still be read without a problem; the width is judged only
    // afterwards, on the lines and texts the reader kept.
    ASSERT_FALSE(read.problem) << c.gr;
    ASSERT_EQ(read.contents.sections.size(), 1u);
    const ReadSection& s = read.contents.sections[0];
    ASSERT_EQ(s.lines.size(), 2u);
    EXPECT_EQ(s.lines[0], c.x1);
    EXPECT_EQ(s.lines[1], c.gr);
    const FieldFit on_x1 = field_fit(s.lines[0], kX1Fields, s.x1_texts);
    std::vector<std::string_view> pair_texts;
    // Flattens the pairs to X, Y, X, Y, the order of the four fields from pair_fields(2), so that
    // text and field match by index.
    for (const auto& xy : s.point_texts) pair_texts.insert(pair_texts.end(), xy.begin(), xy.end());
    const FieldFit on_gr = field_fit(s.lines[1], pair_fields(2), pair_texts);
    // With wide_line -1 the GR line lands here and the X1 line in `other`; both are then expected
    // to report -1.
    const FieldFit& wide = c.wide_line == 0 ? on_x1 : on_gr;
    const FieldFit& other = c.wide_line == 0 ? on_gr : on_x1;
    EXPECT_EQ(other.wide, -1) << c.x1 << " / " << c.gr;
    EXPECT_EQ(wide.wide, c.field) << c.x1 << " / " << c.gr;
    EXPECT_EQ(wide.column, c.column) << c.gr;
    EXPECT_EQ(wide.width, c.width) << c.gr;
    EXPECT_EQ(wide.strict, c.strict) << c.x1 << " / " << c.gr;
  }
}

TEST(FieldFit, TextsThatAreNotOfTheLineAreTakenToFit) {
  const std::string line = "GR1000.00   45.00";
  // The characters equal those of the line, and 1000.00 is too wide for six columns, but the views
  // point into another string. Where a text lies decides, not what it says.
  const std::string elsewhere = "1000.00 45.00";
  const std::vector<std::string_view> texts = {std::string_view(elsewhere).substr(0, 7),
                                               std::string_view(elsewhere).substr(8)};
  EXPECT_EQ(field_fit(line, pair_fields(1), texts).wide, -1);
}

TEST(FieldFit, PairFieldsFollowTheLayout) {
  const std::span<const Field> fields = pair_fields(3);
  ASSERT_EQ(fields.size(), 6u);
  EXPECT_EQ(fields[0].width, kFirstX.width);
  // Starts at 1 because the first X has a width of its own, checked above; from there even indexes
  // are X and odd ones Y.
  for (std::size_t k = 1; k < fields.size(); ++k) EXPECT_EQ(fields[k].width, (k % 2 == 0 ? kX : kY).width) << k;
  EXPECT_EQ(pair_fields(kPairsPerLine).size(), 2u * kPairsPerLine);
  EXPECT_EQ(pair_fields(kPairsPerLine + 1).size(), 2u * kPairsPerLine);  // no more than a line holds
  EXPECT_TRUE(pair_fields(0).empty());
}

}  // namespace
}  // namespace kirvel::records
