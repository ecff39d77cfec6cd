// Reading record files back: fields by their columns, fields written wider
// than their columns, the lines a point count takes, every file the
// conversion writes, and where a file that is no record file goes wrong.
#include "records/record_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/reference/conversion_reference.h"
#include "tests/support/memory_stream.h"
#include "tests/reference/round_trip.h"

namespace kirvel::records {
namespace {

using Kind = ReadProblem::Kind;

std::string headers(std::string_view pages = "       1") {
  return std::string("TN  XX\xC3\xB5          DEZEZA     RUZ\r\n"
                     "INSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\n"
                     "HS    25     790      25\r\n"
                     "VS    25     560      25\r\n"
                     "SN     1       3") +
         std::string(pages) + "\r\nVH   100     300\r\n";
}

std::string file(const std::vector<std::string>& lines, std::string_view pages = "       1") {
  std::string bytes = headers(pages);
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes + "ED";
}

TEST(RecordReader, ReadsTheWorkedExample) {
  const std::string bytes = file({"X1     1     250    3.50   42.25       7       0",
                                             "GR  0.00   12.50    1.25   12.13    3.00   11.88    4.50   10.00    6.00    9.99",
                                  "GR  7.50   10.01   12.35   12.00"});
  const ReadResult read = read_records(bytes);  // its texts point into `bytes`
  ASSERT_FALSE(read.problem);
  EXPECT_EQ(read.contents.title, "  XX\xC3\xB5          DEZEZA     RUZ");
  EXPECT_EQ(read.contents.pages, 1);
  ASSERT_EQ(read.contents.sections.size(), 1u);
  const ReadSection& s = read.contents.sections[0];
  EXPECT_EQ(s.line, 7u);
  EXPECT_EQ(s.whole, 1);
  EXPECT_EQ(s.thousandths, 250);
  // The station is put together from its two fields: 1 + 250 / 1000 = 1.25.
  EXPECT_EQ(s.station(), 1.25);
  EXPECT_EQ(s.left, 3.5);
  EXPECT_EQ(s.right, 42.25);
  EXPECT_EQ(s.point_count, 7);
  EXPECT_EQ(s.last, 0);
  // The six texts are the fields without their padding blanks, in record order: whole part,
  // thousandths, left, right, point count, last. They keep the digits as written, so "3.50" stays
  // "3.50" although its value compares equal to 3.5.
  const std::array<std::string_view, 6> x1{"1", "250", "3.50", "42.25", "7", "0"};
  EXPECT_EQ(s.x1_texts, x1);
  ASSERT_EQ(s.points.size(), 7u);
  ASSERT_EQ(s.point_texts.size(), 7u);
  EXPECT_EQ(s.points[1].y, 12.13);
  EXPECT_EQ(s.points[6].x, 12.35);
  // A GR line holds five points, so index 5 is the first point of the second GR line; the seven
  // points are split 5 and 2.
  EXPECT_EQ(s.point_texts[5][0], "7.50");
  EXPECT_EQ(s.point_texts[5][1], "10.01");
}

// One GR line after an X1 record of that many points, and what it reads as.
struct PairLine {
  const char* line;
  // The offset and elevation texts of each point. Their number also becomes the point count of the
  // X1 record, so a case needs no count of its own.
  std::vector<std::array<std::string_view, 2>> texts;
};

TEST(RecordReader, ReadsFieldsWiderThanTheirColumns) {
  // The first offset of a GR line has 6 columns and the values after it have 8. A wider value
  // pushes the rest to the right, so fixed columns no longer find the fields; the two decimals
  // show where a value ends. In "123456.78123456.78" the first text stops after ".78" and the next
  // begins at once. The words nan and inf have no decimals and are read from their padded columns.
  const std::vector<PairLine> cases = {
      {"GR1000.00    5.00", {{"1000.00", "5.00"}}},
      {"GR100000.00-123456.50", {{"100000.00", "-123456.50"}}},
      {"GR-999.99-9999.99", {{"-999.99", "-9999.99"}}},  // exactly full: no blank between
      {"GR123456.78123456.78  -12.50    1.00", {{"123456.78", "123456.78"}, {"-12.50", "1.00"}}},
      {"GR  0.00   -0.001000000.00     nan     inf    -inf", {{"0.00", "-0.00"}, {"1000000.00", "nan"}, {"inf", "-inf"}}},
  };
  for (const PairLine& c : cases) {
    // The count is padded with blanks to the 8 columns of its field. Without them the X1 record
    // itself would be misread, and the GR line would never be tested.
    const std::string count = std::to_string(c.texts.size());
    const std::string bytes =
        file({"X1     1       0    0.00    0.00" + std::string(8 - count.size(), ' ') + count + "       0", c.line});
    const ReadResult read = read_records(bytes);
    ASSERT_FALSE(read.problem) << c.line;
    ASSERT_EQ(read.contents.sections.size(), 1u);
    EXPECT_EQ(read.contents.sections[0].point_texts, c.texts) << c.line;
  }
}

TEST(RecordReader, ReadsTheValuesOfTheTexts) {
  // The string that file() returns is gone after this statement, and the texts of a result point
  // into the bytes that were read. This test may therefore look at numbers only; to compare texts,
  // keep the bytes in a variable first. The first record has a negative count that is no multiple
  // of five, so one bare GR line follows it.
  const ReadResult read = read_records(file({"X1-2147483648    -250   -0.00100000.00-2147483648       0", "GR",
                                             "X1     0       0     nan    -inf       2       0",
                                             "GR123456.78   -0.00     inf     nan"}));
  ASSERT_FALSE(read.problem);
  ASSERT_EQ(read.contents.sections.size(), 2u);
  const ReadSection& a = read.contents.sections[0];
  // Written as a difference because 2147483648 does not fit in a 32-bit int, so the smallest value
  // has no plain int literal.
  EXPECT_EQ(a.whole, -2147483647 - 1);
  EXPECT_EQ(a.thousandths, -250);
  // Negative zero compares equal to zero, so the sign has to be asked for separately.
  EXPECT_TRUE(a.left == 0 && std::signbit(a.left));
  EXPECT_EQ(a.right, 100000);
  EXPECT_EQ(a.point_count, -2147483647 - 1);
  EXPECT_TRUE(a.points.empty());
  const ReadSection& b = read.contents.sections[1];
  // NaN is unequal to itself, so a plain comparison would fail even for a correct read.
  EXPECT_TRUE(std::isnan(b.left));
  EXPECT_EQ(b.right, -INFINITY);
  ASSERT_EQ(b.points.size(), 2u);
  EXPECT_EQ(b.points[0].x, 123456.78);
  EXPECT_TRUE(std::signbit(b.points[0].y));
  EXPECT_EQ(b.points[1].x, INFINITY);
  EXPECT_TRUE(std::isnan(b.points[1].y));
}

TEST(RecordReader, ReadsValuesOfThreeHundredDigits) {
  // This is 1, 308 zeros and two decimals, 312 characters in a field of 8 columns. Its value,
  // 1e308, is still below the largest double, so it must be read as a finite number and its text
  // kept in full.
  const std::string huge = "1" + std::string(308, '0') + ".00";
  const std::string bytes = file({"X1     0       0" + huge + "    0.00       0       0"});
  const ReadResult read = read_records(bytes);
  ASSERT_FALSE(read.problem);
  EXPECT_EQ(read.contents.sections[0].left, 1e308);
  EXPECT_EQ(read.contents.sections[0].x1_texts[2], huge);
}

TEST(RecordReader, PointCountGivesTheLinesThatFollow) {
  struct Case {
    std::int32_t count;
    std::vector<std::string> lines;  // after the X1 record
  };
  const std::string five = "GR  1.00    1.00    2.00    2.00    3.00    3.00    4.00    4.00    5.00    5.00";
  // A positive count takes one GR line for every five points begun: 5 gives one line, 6 gives two.
  // A negative count has no points, but still takes one bare GR line unless it is a multiple of
  // five: -3 % 5 is -3 and -7 % 5 is -2, both not zero, while -5 % 5 is 0 and takes no line.
  const std::vector<Case> cases = {
      {0, {}}, {5, {five}}, {6, {five, "GR  6.00    6.00"}}, {-3, {"GR"}}, {-5, {}}, {-7, {"GR"}}};
  for (const Case& c : cases) {
    const std::string count = std::to_string(c.count);
    std::vector<std::string> lines{"X1     1       0    0.00    0.00" + std::string(8 - count.size(), ' ') + count +
                                   "       0"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    // The second cross-section shows that the right number of lines was taken. One line too few or
    // too many would leave the reader on a GR line, or past this record, when it looks for X1.
    lines.push_back("X1     2       0    0.00    0.00       0       0");
    const ReadResult read = read_records(file(lines));
    ASSERT_FALSE(read.problem) << c.count;
    ASSERT_EQ(read.contents.sections.size(), 2u) << c.count;
    EXPECT_EQ(read.contents.sections[0].points.size(), c.count > 0 ? static_cast<std::size_t>(c.count) : 0u);
    EXPECT_EQ(read.contents.sections[1].line, 8 + c.lines.size());
  }
}

TEST(RecordReader, TakesLineFeedsAloneAndOneLineEndAfterTheEnd) {
  std::string bytes = file({"X1     1       0    0.00    0.00       1       0", "GR  1.00    2.00"});
  // Three endings must read alike: CR LF after ED, a line feed after ED, and a file whose every CR
  // is taken out, so that its header and records end in line feeds alone and ED ends the file. A
  // second line end after ED is a problem of its own, after_end.
  for (const std::string& variant : {bytes + "\r\n", bytes + "\n", [&] {
                                       std::string lf;
                                       for (const char c : bytes) {
                                         if (c != '\r') lf += c;
                                       }
                                       return lf;
                                     }()}) {
    const ReadResult read = read_records(variant);
    EXPECT_FALSE(read.problem);
    ASSERT_EQ(read.contents.sections.size(), 1u);
    EXPECT_EQ(read.contents.sections[0].points[0].y, 2.0);
  }
}

TEST(RecordReader, ReportsWhereAFileIsNoRecordFile) {
  struct Case {
    std::string bytes;
    Kind kind;
    std::size_t line;
    std::string_view record;
    // Counted from 1 after the record's two letters, with offset and elevation as separate fields,
    // so field 3 of a GR line is the offset of its second point. It is 0 when the problem concerns
    // the whole record.
    int field;
    // The column where the field starts, counted from 1, or 0 along with field 0. With a first
    // field of 6 columns and 8 for the others, fields start at 3, 9, 17, 25, 33 and 41, and
    // anything after the sixth X1 field is at 49.
    std::size_t column;
  };
  const std::string x1 = "X1     1       0    0.00    0.00       2       0";
  const std::string h = headers();
  // The unreadable fields each break one rule. A value must end in the last column of its field,
  // so "   0.00 " fails though its digits are fine. Integers take no point or exponent, decimals
  // need both decimals, a tab is no padding, and 12345678901 is beyond 32 bits. A lone CR ends no
  // line, so "\rED" counts as fields left over.
  const std::vector<Case> cases = {
      {"", Kind::not_a_record_file, 1, "TN", 0, 0},
      {"0.5 3 0 10 5 9 10 10\r\n", Kind::not_a_record_file, 1, "TN", 0, 0},
      {"TN\r\nINSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\nHS    25     790      26\r\n", Kind::header_differs, 3, "HS", 0, 0},
      {"TN\r\nINSERT\r\n", Kind::header_differs, 2, "INSERT", 0, 0},
      {h.substr(0, h.find("SN")) + "SN     1       3      1x\r\n", Kind::header_differs, 5, "SN", 0, 0},
      {h.substr(0, h.find("VH")), Kind::no_end_record, 5, "", 0, 0},
      {h, Kind::no_end_record, 6, "", 0, 0},
      {h + "ED\r\nX1", Kind::after_end, 7, "", 0, 0},
      {h + "ED\r\n\r\n", Kind::after_end, 7, "", 0, 0},
      {h + "XX\r\nED", Kind::expected_section, 7, "X1", 0, 0},
      {h + "X1     1\r\nED", Kind::field_unreadable, 7, "X1", 2, 9},
      {h + "X1     1       0    0.00    0.00       2\r\nED", Kind::field_unreadable, 7, "X1", 6, 41},
      {h + "X1    1.       0    0.00    0.00       0       0\r\nED", Kind::field_unreadable, 7, "X1", 1, 3},
      {h + "X1     1     0.5    0.00    0.00       0       0\r\nED", Kind::field_unreadable, 7, "X1", 2, 9},
      {h + "X1     1       0     0.0    0.00       0       0\r\nED", Kind::field_unreadable, 7, "X1", 3, 17},
      {h + "X1     1       0    0.00   0.00        0       0\r\nED", Kind::field_unreadable, 7, "X1", 4, 25},
      {h + "X1     1       0    0.00    0.00  2.5e1       0\r\nED", Kind::field_unreadable, 7, "X1", 5, 33},
      {h + "X1     1       0    0.00    0.0012345678901       0\r\nED", Kind::field_unreadable, 7, "X1", 5, 33},
      {h + "X1     1       0    0.00    0.00       0       0 \r\nED", Kind::fields_left_over, 7, "X1", 7, 49},
      {h + x1 + "\r\nED", Kind::expected_points, 8, "GR", 0, 0},
      {h + x1 + "\r\nGR  1.00    2.00\r\nED", Kind::field_unreadable, 8, "GR", 3, 17},
      {h + x1 + "\r\nGR  1.00    2.00    3.00    4.00    5.00    6.00\r\nED", Kind::fields_left_over, 8, "GR", 5, 33},
      {h + x1 + "\r\nGR  1.00    2.00    3.00    4.\r\nED", Kind::field_unreadable, 8, "GR", 4, 25},
      {h + x1 + "\r\nGR  1.00\t   2.00    3.00    4.00\r\nED", Kind::field_unreadable, 8, "GR", 2, 9},
      {h + x1 + "\r\nGR  1.00    2.00    3.00    4.00\rED", Kind::fields_left_over, 8, "GR", 5, 33},
      {h + x1 + "\r\nGR  1.00    2.00    3.00    4.00", Kind::no_end_record, 8, "", 0, 0},
  };
  for (const Case& c : cases) {
    const ReadResult read = read_records(c.bytes);
    ASSERT_TRUE(read.problem) << c.bytes;
    EXPECT_EQ(read.problem->kind, c.kind) << c.bytes;
    EXPECT_EQ(read.problem->line, c.line) << c.bytes;
    EXPECT_EQ(read.problem->record, c.record) << c.bytes;
    EXPECT_EQ(read.problem->field, c.field) << c.bytes;
    EXPECT_EQ(read.problem->column, c.column) << c.bytes;
    // The section is checked here because its X1 record was read and its points were not: the
    // number is that of the cross-section being read, counted from 1.
    if (c.kind == Kind::expected_points) {
      EXPECT_EQ(read.problem->section, 1) << c.bytes;
    }
  }
}

// The conversion's own cases, and every seed of the conversion fuzzer.
struct Conversion {
  std::string name;
  std::string coordinates;
  std::string normals;
  // The number of cross-sections asked for, which need not match what the texts hold; zero and
  // negative numbers are among the cases.
  std::int32_t sections;
};

// Joins eleven fixed cases with one case for each seed file that is not empty. The order of the
// seeds is whatever the directory gives, so a failure has to be traced by the case's name, which
// for a seed is its file name.
std::vector<Conversion> conversions() {
  std::vector<Conversion> cases = {
      {"typical", "0.5 3 0 10 5 9 10 10 0.525 2 0 11 8 11", "0 2.5 0 7.5 0 1 0 8", 2},
      {"worked example", "1.25 7 0 12.5 1.25 12.125 3 11.875 4.5 10 6 9.995 7.5 10.005 12.345 12\n", "0 3.5 0 42.25\n", 1},
      {"five a line", "1 0\n2 5 1 1 2 2 3 3 4 4 5 5\n3 6 1 1 2 2 3 3 4 4 5 5 6 6\n", "0 1 0 2 0 1 0 2 0 1 0 2", 3},
      {"negative counts", "1 -3 2 -5 3 -7", "0 0 0 0 0 0 0 0 0 0 0 0", 3},
      {"stations", "12.3456 0 1.0005 0 3.1415 0 0.0005 0 -0.25 0", "0 1 0 2 0 1 0 2 0 1 0 2 0 1 0 2 0 1 0 2", 5},
      {"octal count", "5 08 0", "0 1 0 2 0 1 0 2", 2},
      {"short coordinates", "0.5 3 0 10 5 9 10 10\n0.525 2 0 11\n", "0 2.5 0 7.5 0 1 0 8 0 3 0 9", 3},
      {"wider than the fields", "1 1 1000 5 2 1 100000 -123456.5", "0 1 0 2 0 1 0 2", 2},
      {"huge values", "1e300 2 -1e300 1e20 1e-300 -1e19 3e9 1 1e400 -1e400", "1e308 -1e308 1 1e400 0 0 0 0", 2},
      {"no sections", "1 1 1 1", "0 0 0 0", 0},
      {"negative N", "1 1 1 1", "0 0 0 0", -4},
  };
  for (const auto& entry : std::filesystem::directory_iterator(KIRVEL_CONVERSION_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string seed = bytes.str();
    // An empty seed has no first byte to take N from, and substr(1) on an empty string throws.
    if (seed.empty()) continue;
    // As the fuzzer reads it: N, then the coordinates up to a zero byte, then the normal positions.
    const std::string rest = seed.substr(1);
    // Without a zero byte, split is npos: the coordinates then take the whole rest and the normal
    // positions are empty. That case needs its own branch, since npos + 1 wraps to 0 and would
    // hand over the coordinates a second time. N is taken from the byte as unsigned: 0xF3 gives
    // 243 % 16 = 3, where a signed char would give a negative number.
    const std::size_t split = rest.find('\0');
    cases.push_back({entry.path().filename().string(), rest.substr(0, split),
                     split == std::string::npos ? std::string() : rest.substr(split + 1),
                     static_cast<unsigned char>(seed[0]) % 16});
  }
  return cases;
}

TEST(RecordReader, ReadsBackEveryConversionFieldForField) {
  const std::vector<Conversion> cases = conversions();
  // The eleven fixed cases alone cannot pass this, so at least ten seeds must have been read.
  ASSERT_GT(cases.size(), 20u);  // the seeds were found
  for (const Conversion& c : cases) {
    const testing::InMemory written =
        testing::convert_in_memory(c.coordinates, c.normals, c.sections, input::kWhole, testing::reference_convert);
    // An empty string means that nothing differs; otherwise the text names the place, which the
    // failure message then shows.
    EXPECT_EQ(testing::round_trip_mismatch(c.coordinates, c.normals, c.sections, written.records), "") << c.name;
  }
}

// What a read gives, as text: each cross-section's fields and points, then
// the problem, so that two reads can be compared whole.
std::string outline(RecordStream& stream) {
  std::ostringstream out;
  // The header has to be read before the first cross-section. If it fails, title and sections are
  // passed over, but the problem, the count and the error are still written, so failed reads can
  // be compared too.
  if (stream.header()) {
    out << "title " << stream.title() << " pages " << stream.pages() << '\n';
    // A null pointer ends the loop both at a good end and at a problem, so only the problem and
    // the error written below tell the two apart.
    while (const ReadSection* s = stream.next()) {
      out << s->line << ':';
      for (const std::string_view text : s->x1_texts) out << ' ' << text;
      for (const auto& [x, y] : s->point_texts) out << ' ' << x << ',' << y;
      out << '\n';
    }
  }
  if (const std::optional<ReadProblem>& p = stream.problem()) {
    out << "problem " << static_cast<int>(p->kind) << " line " << p->line << ' ' << p->record << " field " << p->field
        << " column " << p->column << " section " << p->section << " station " << p->station << " header "
        << p->in_header;
  }
  out << " sections " << stream.sections() << " error " << stream.error();
  return out.str();
}

// The outline is a string of its own, so it outlives the stream made here. Reading straight from
// bytes is the yardstick for the chunked reads.
std::string outline_of_bytes(std::string_view bytes) {
  RecordStream stream(bytes);
  return outline(stream);
}

TEST(RecordReader, ReadsAStreamInChunksAsItReadsBytes) {
  std::vector<std::string> files;
  for (const Conversion& c : conversions()) {
    files.push_back(testing::convert_in_memory(c.coordinates, c.normals, c.sections, input::kWhole,
                                               testing::reference_convert)
                        .records);
  }
  const std::string x1 = "X1     1       0    0.00    0.00       2       0";
  const std::string h = headers();
  // These files stop the reader in different places: before any header, after ED, at an unknown
  // record, inside a field, at a lone CR, inside the header, and after an X1 record whose points
  // are missing. The header is 162 bytes long, so a cut at 100 falls in its fourth record, VS.
  for (const std::string& bad : {std::string(), h + "ED\r\n\r\n", h + "XX\r\nED", h + x1 + "\r\nGR  1.00\t   2.00\r\nED",
                                 h + x1 + "\r\nGR  1.00    2.00    3.00    4.00\rED", h.substr(0, 100), h + x1}) {
    files.push_back(bad);
  }
  for (const std::string& bytes : files) {
    const std::string expected = outline_of_bytes(bytes);
    // Chunks of one byte part every CR from its LF and every field from its neighbours; 7 and 80
    // break lines at shifting places.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{80}, input::kWhole}) {
      input::MemoryStream memory(bytes, chunk);
      RecordStream stream(memory);
      EXPECT_EQ(outline(stream), expected) << "chunks of " << input::chunk_name(chunk) << ":\n" << bytes;
    }
  }
}

TEST(RecordReader, SaysWhereAFailedReadStopped) {
  const std::string bytes = file({"X1     1       0    0.00    0.00       1       0", "GR  1.00    2.00"});
  // The header takes 162 bytes and the X1 record runs to byte 210, so a read that fails at 200
  // leaves a good header and a cross-section that cannot be finished.
  input::MemoryStream memory(bytes, 16, 200, EIO);
  RecordStream stream(memory);
  ASSERT_TRUE(stream.header());
  EXPECT_EQ(stream.next(), nullptr);
  EXPECT_EQ(stream.error(), EIO);
}

// A conversion that was stopped leaves its record file cut short anywhere,
// even inside a field or a line end: every such file reads as one that ends
// before ED, after its last whole cross-section, and no other problem.
TEST(RecordReader, EveryCutOfARecordFileReadsAsCutShort) {
  // The three cross-sections differ on purpose: points over two GR lines, no points at all, and
  // one point whose two values touch, so cuts fall in each kind of record.
  const std::string bytes = file({"X1     1     250    3.50   42.25       7       0",
                                  "GR  0.00   12.50    1.25   12.13    3.00   11.88    4.50   10.00    6.00    9.99",
                                  "GR  7.50   10.01   12.35   12.00", "X1     1     300 1000.50   -2.00       0       0",
                                  "X1     2       0    0.00    0.00       1       0", "GR-999.99-9999.99"});
  const std::size_t header_end = headers().size();
  const std::size_t second = bytes.find("X1     1     300"), third = bytes.find("X1     2"), end = bytes.rfind("ED");
  ASSERT_EQ(read_records(bytes).problem, std::nullopt);
  // Starts once the TN letters are there, since an empty file is reported as not_a_record_file.
  // The longest cut lacks only the last byte, so ED is never complete.
  for (std::size_t size = 2; size < bytes.size(); ++size) {
    const std::string cut = bytes.substr(0, size);
    const ReadResult read = read_records(cut);
    ASSERT_TRUE(read.problem) << cut;
    EXPECT_EQ(read.problem->kind, Kind::no_end_record) << cut;
    EXPECT_EQ(read.problem->line, static_cast<std::size_t>(std::count(cut.begin(), cut.end(), '\n') +
                                                              (cut.ends_with('\n') ? 0 : 1)))
        << cut;
    // A record is whole once its last character is there, with or without its line end.
    const auto whole_before = [&](std::size_t next) { return size + 2 >= next; };
    // Each position is where the next record starts, two bytes after the last character of the one
    // before. The header, for example, is whole from size 160 on, although the next record starts
    // at 162. The latest position is asked first, because a cut that reaches it has reached the
    // earlier ones too.
    const std::int32_t sections = whole_before(end) ? 3 : whole_before(third) ? 2 : whole_before(second) ? 1 : 0;
    EXPECT_EQ(read.problem->section, sections) << cut;
    // Indexed by the number of whole cross-sections, with 0 when there is none. The comparison is
    // exact, so the values are computed from whole part and thousandths as the fields give them.
    const double stations[] = {0.0, 1 + 250.0 / 1000, 1 + 300.0 / 1000, 2.0};
    EXPECT_EQ(read.problem->station, stations[sections]) << cut;
    EXPECT_EQ(read.problem->in_header, !whole_before(header_end)) << cut;
    // The outline writes the kind as a number, so this check rests on no_end_record having the
    // value 6; a change to the order of Kind has to be carried over here.
    EXPECT_EQ(outline_of_bytes(cut).find("problem 6"), outline_of_bytes(cut).find("problem")) << cut;
  }
}

// A file counts as cut short only while its last line could still grow into a right one. "X" may
// become X1, but a final 26 can never become 25, and in "GR  1.00  2.00" the second value is
// complete at column 14 although its field ends at 16. An ED followed by a lone CR is past its end
// already.
TEST(RecordReader, AFileNotCutShortIsNotTakenForOne) {
  const std::string x1 = "X1     1       0    0.00    0.00       2       0";
  const std::string h = headers();
  struct Case {
    std::string bytes;
    Kind kind;
  };
  // Each ends without ED, but where no record file was ever cut.
  const std::vector<Case> cases = {
      {h.substr(0, h.find("HS")) + "HS    25     790      26", Kind::header_differs},
      {h.substr(0, h.find("HS")) + "HS    25     790      25 ", Kind::header_differs},
      {h.substr(0, h.find("SN")) + "SN     1       3      1x", Kind::header_differs},
      {h + "XX", Kind::expected_section},
      {h + "X1     1       0    0.0x", Kind::field_unreadable},
      {h + "X1    1.", Kind::field_unreadable},
      {h + "X1     1       0    0.00    0.00       2       0 ", Kind::fields_left_over},
      {h + x1 + "\r\nGR  1.00    2.00x", Kind::field_unreadable},
      {h + x1 + "\r\nGR  1.00  2.00", Kind::field_unreadable},
      {h + x1 + "\r\nX1", Kind::expected_points},
      {h + "X1     1       0    0.00    0.00       1       0\r\nGR  1.00    2.00\r\nGR", Kind::expected_section},
      {h + "ED\r", Kind::after_end},
      {h + "X1     1       0    0.00    0.00       0       0\r\nX", Kind::no_end_record},  // the only one cut
  };
  for (const Case& c : cases) {
    const ReadResult read = read_records(c.bytes);
    ASSERT_TRUE(read.problem) << c.bytes;
    EXPECT_EQ(read.problem->kind, c.kind) << c.bytes;
  }
}

TEST(RecordReader, KeepsOnlyTheStartOfALineTooLong) {
  const std::string x1 = "X1     1       0    0.00    0.00       1       0";
  // The pair of values is well formed but lies beyond the part of the line that is kept, so the
  // reader sees blanks alone and reports the first field, at column 3.
  const std::string wide = "GR" + std::string(kMaxLineBytes, ' ') + "  1.00    2.00";
  struct Case {
    std::string bytes;
    Kind kind;
    std::size_t line;
    std::size_t column;
  };
  // A title may otherwise be any text, yet one too long makes the header differ. In the last case
  // "GR  1.00" and its blanks make exactly kMaxLineBytes, so the 2.00 is dropped and field 2, at
  // column 9, is what cannot be read. Blanks after a complete pair are still left over, at column
  // 17.
  const std::vector<Case> cases = {
      {"TN" + std::string(kMaxLineBytes, 'x') + "\r\n", Kind::header_differs, 1, 0},
      {headers() + x1 + "\r\n" + wide + "\r\nED", Kind::field_unreadable, 8, 3},
      {headers() + "X1" + std::string(kMaxLineBytes, '1') + "\r\nED", Kind::field_unreadable, 7, 3},
      {headers() + x1 + "\r\nGR  1.00    2.00" + std::string(kMaxLineBytes, ' ') + "\r\nED", Kind::fields_left_over, 8, 17},
      {headers() + x1 + "\r\nGR  1.00" + std::string(kMaxLineBytes - 8, ' ') + "    2.00\r\nED",
       Kind::field_unreadable, 8, 9},
  };
  for (const Case& c : cases) {
    const ReadResult read = read_records(c.bytes);
    ASSERT_TRUE(read.problem) << c.line;
    EXPECT_EQ(read.problem->kind, c.kind) << c.line;
    EXPECT_EQ(read.problem->line, c.line);
    EXPECT_EQ(read.problem->column, c.column) << c.line;
    // Where a long line is broken off must not depend on how the reads divide it.
    for (const std::size_t chunk : {std::size_t{1000}, input::kWhole}) {
      input::MemoryStream memory(c.bytes, chunk);
      RecordStream stream(memory);
      EXPECT_EQ(outline(stream), outline_of_bytes(c.bytes)) << c.line;
    }
  }
}

TEST(RecordReader, RoundTripNoticesAFieldThatDiffers) {
  const std::string coordinates = "0.5 3 0 10 5 9 10 10", normals = "0 2.5 0 7.5";
  std::string records = testing::convert_in_memory(coordinates, normals, 1, input::kWhole, testing::reference_convert).records;
  // The untouched records must match first, or the difference found below could come from
  // something else.
  ASSERT_EQ(testing::round_trip_mismatch(coordinates, normals, 1, records), "");
  // The elevation of the second point, 9, is the first place where "9.00" occurs. The new text has
  // the same length, so no column moves and just one field differs.
  records.replace(records.find("9.00"), 4, "9.01");
  EXPECT_EQ(testing::round_trip_mismatch(coordinates, normals, 1, records), "section 1: point 2 texts");
}

}  // namespace
}  // namespace kirvel::records
