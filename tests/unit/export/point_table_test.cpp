// The point table of a record file, driven directly: whole tables of small
// record files, the cells of the fields that need more than the shortest
// text, and that the cells read back give the same records again.
#include "export/point_table.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/section_records.h"
#include "tests/support/string_sink.h"

namespace kirvel::exporting {
namespace {

// Puts six fixed opening lines before the caller's lines and closes with ED, which has no line end
// of its own. Each line given gets its CR LF here, so callers pass text without one; an empty list
// gives a file with no cross-section.
std::string records(const std::vector<std::string>& lines) {
  std::string bytes =
      "TN  XX\xC3\xB5          DEZEZA     RUZ\r\nINSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\nHS    25     790      25\r\n"
      "VS    25     560      25\r\nSN     1       3       1\r\nVH   100     300\r\n";
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + "ED";
}

// The table of a record file, as the command writes it.
std::string table_of(const std::string& record_bytes) {
  const records::ReadResult read = records::read_records(record_bytes);
  EXPECT_FALSE(read.problem);
  std::string table(kTableStart);
  for (const records::ReadSection& s : read.contents.sections) append_rows(table, s);
  return table;
}

// Spelled out in bytes rather than taken from kTableStart, so that a change to the mark, the five
// names or the line end shows up as a failure.
constexpr std::string_view kStart = "\xEF\xBB\xBF\xEC\xB8\xA1\xEC\xA0\x90,\xEA\xB1\xB0\xEB\xA6\xAC,\xED\x91\x9C\xEA\xB3\xA0,"
                                    "\xEC\xA2\x8C\xEC\x95\x88,\xEC\x9A\xB0\xEC\x95\x88\r\n";

TEST(PointTable, StartsWithTheByteOrderMarkAndTheHeaderInUtf8) { EXPECT_EQ(kTableStart, kStart); }

TEST(PointTable, WholeTablesOfSmallRecordFiles) {
  struct Case {
    const char* what;
    std::vector<std::string> lines;
    std::string rows;  // after the header row
  };
  // The two whole numbers of X1 are kilometres and thousandths, so 12 and 345 give 12.345; the
  // next two values are the banks. Rows after the first leave both bank cells empty but keep their
  // commas. In the last case no blank parts the values: 123456.78 ends two digits after its point
  // and 12345678.00 begins there.
  const std::vector<Case> cases = {
      {"no cross-section", {}, ""},
      {"one point, banks on its row",
       {"X1     3     200    5.00   23.00       1       0", "GR  0.00   45.00"},
       "3.200,0,45,5,23\r\n"},
      {"six points over two lines, banks on the first row only",
       {"X1     0      20   -1.50   12.25       6       0",
        "GR  0.00   10.10    1.25   10.00    2.50    9.75    5.00    9.50   10.00   10.00",
        "GR 12.50   10.50"},
       "0.020,0,10.1,-1.5,12.25\r\n0.020,1.25,10,,\r\n0.020,2.5,9.75,,\r\n0.020,5,9.5,,\r\n0.020,10,10,,\r\n"
       "0.020,12.5,10.5,,\r\n"},
      {"two cross-sections in file order",
       {"X1    12     345    1.00    2.00       1       0", "GR  1.00    2.00",
        "X1    12     350    0.00    4.00       2       0", "GR  0.00    1.00    4.00    1.00"},
       "12.345,1,2,1,2\r\n12.350,0,1,0,4\r\n12.350,4,1,,\r\n"},
      {"a negative station", {"X1    -2    -500    0.00    1.00       1       0", "GR -3.00   -4.25"},
       "-2.500,-3,-4.25,0,1\r\n"},
      {"no points: one row keeps the cross-section", {"X1     4       0    1.00    9.00       0       0"},
       "4.000,,,1,9\r\n"},
      {"fields written wider than their columns",
       {"X1     1       0123456.78   23.00       1       0", "GR123456.7812345678.00"},
       "1.000,123456.78,12345678,123456.78,23\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table_of(records(c.lines)), std::string(kStart) + c.rows) << c.what;
  }
}

TEST(PointTable, CellsAreTheShortestTextOfTheValueUnlessTheFieldNeedsMore) {
  struct Case {
    std::string_view text;
    double value;
    int decimals;
    std::string cell;
  };
  // The third value is the number of decimals the field is written with. A text of minus zero gets
  // one decimal more, just enough to keep the sign: -0.001 written with two decimals is -0.00
  // again, and -0.1 written with none is -0.
  const std::vector<Case> cases = {
      {"45.00", 45.0, 2, "45"},
      {"3.81", 3.81, 2, "3.81"},
      {"-0.50", -0.5, 2, "-0.5"},
      {"0.00", 0.0, 2, "0"},
      // A small negative value written "-0.00" is no negative zero, which is written "0.00".
      {"-0.00", -0.0, 2, "-0.001"},
      {"-0", -0.0, 0, "-0.1"},
      {"inf", std::numeric_limits<double>::infinity(), 2, "inf"},
  };
  for (const Case& c : cases) EXPECT_EQ(value_cell(c.text, c.value, c.decimals), c.cell) << c.text;
}

TEST(PointTable, StationsInKilometresWithAFourthDecimalWhereThreeLoseTheRecord) {
  struct Case {
    std::string x1;
    std::string cell;
  };
  // A second number of 1000 or -0 is what rounding leaves: 3.9999 is 3 and 999.9 thousandths,
  // which round to 1000, while 4.000 would be written back as 4 and 0. Likewise -0.0001 leaves
  // -0.1 thousandths, written -0. Where the signs disagree, 3 and -1000 thousandths simply add up
  // to 2.000.
  const std::vector<Case> cases = {
      {"X1     3     200    0.00    0.00       0       0", "3.200"},
      {"X1     0       5    0.00    0.00       0       0", "0.005"},
      {"X1     0       0    0.00    0.00       0       0", "0.000"},
      {"X1     3    1000    0.00    0.00       0       0", "3.9999"},
      {"X1    -3   -1000    0.00    0.00       0       0", "-3.9999"},
      {"X1     0   -1000    0.00    0.00       0       0", "-0.9999"},
      {"X1     0      -0    0.00    0.00       0       0", "-0.0001"},
      {"X1    -7      -0    0.00    0.00       0       0", "-7.0001"},
      // Signs that disagree come from no conversion: the value as written.
      {"X1     3      -0    0.00    0.00       0       0", "3.000"},
      {"X1     3   -1000    0.00    0.00       0       0", "2.000"},
      {"X1-2147483648       0    0.00    0.00       0       0", "-2147483648.000"},
  };
  for (const Case& c : cases) {
    const std::string bytes = records({c.x1});  // what is read points into them
    const records::ReadResult read = records::read_records(bytes);
    ASSERT_FALSE(read.problem) << c.x1;
    ASSERT_EQ(read.contents.sections.size(), 1u);
    EXPECT_EQ(station_cell(read.contents.sections[0]), c.cell) << c.x1;
  }
}

// The records of one cross-section, from values as the input files hold them.
std::string section_records(double station, const std::vector<input::Point>& points, double left, double right) {
  std::string bytes;
  records::RecordWriter writer(std::make_unique<testing::StringSink>(bytes));
  records::write_section(writer, {station, static_cast<std::int32_t>(points.size()), points}, {0, left, right, 0});
  // The text reaches bytes through the writer's sink, so the writer is closed before bytes is
  // returned.
  writer.close();
  return bytes;
}

double read_cell(std::string_view cell) {
  double value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  // from_chars stops at the first character it can't use, so the end is checked too: 4x would
  // otherwise pass as 4. An empty cell fails as well.
  EXPECT_TRUE(error == std::errc() && end == cell.data() + cell.size()) << cell;
  return value;
}

std::vector<std::string_view> cells(std::string_view row) {
  std::vector<std::string_view> found;
  for (std::size_t at = 0;;) {
    const std::size_t comma = row.find(',', at);
    // At the last cell comma is npos; the length then runs past the row and substr cuts it at the
    // end. Empty cells are kept, so 0.020,5,9.5,, gives five. The views point into the row's text,
    // which has to outlive them.
    found.push_back(row.substr(at, comma - at));
    if (comma == std::string_view::npos) return found;
    at = comma + 1;
  }
}

// What the table gives back must be written as the record file was: the
// rows read as numbers (as the input files would give them) and written
// again make the same X1 and GR records, byte for byte.
TEST(PointTable, RowsReadBackWriteTheSameRecords) {
  struct Case {
    double station;
    std::vector<input::Point> points;
    double left;
    double right;
  };
  // The values strain the fields: 42.525 has more decimals than are kept, -0.004 and -0.003 are
  // written -0.00, 1e6 is wider than its column, and six points need a second GR line.
  const std::vector<Case> cases = {
      {3.2, {{0, 45}, {3.81, 44.55}, {7.62, 42.525}}, 5, 23},
      {4.58, {{0.004, -0.004}, {-0.001, 12.345}}, -0.003, 1e6},
      {3.99996, {{1, 2}}, 0, 1},           // thousandths rounded to 1000
      {-0.0001, {{1, 2}}, 0, 1},           // thousandths written -0
      {-12.99996, {{1, 2}}, 0, 1},
      {0.0005, {{1e-9, 123456789.125}}, 2.005, 7.995},
      {1234.5675, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}}, 0.1, 0.2},
  };
  for (const Case& c : cases) {
    const std::string written = section_records(c.station, c.points, c.left, c.right);
    // records() adds a line end to what it is given, so the CR LF that closes the last record is
    // taken off first.
    const std::string table = table_of(records({written.substr(0, written.size() - 2)}));
    std::string_view rows = std::string_view(table).substr(kStart.size());
    std::vector<input::Point> points;
    double station = 0, left = 0, right = 0;
    while (!rows.empty()) {
      const std::size_t end = rows.find("\r\n");
      const std::vector<std::string_view> row = cells(rows.substr(0, end));
      rows.remove_prefix(end + 2);
      ASSERT_EQ(row.size(), 5u);
      // Station and banks come from the first row alone: the later rows have empty bank cells,
      // which read_cell would fail on.
      if (points.empty()) {
        station = read_cell(row[0]);
        left = read_cell(row[3]);
        right = read_cell(row[4]);
      }
      points.push_back({read_cell(row[1]), read_cell(row[2])});
    }
    // The records are compared, not the values, because two decimals can't hold a value such as
    // 42.525; the table has to give back what was written, not what went in.
    EXPECT_EQ(section_records(station, points, left, right), written) << table;
  }
}

}  // namespace
}  // namespace kirvel::exporting
