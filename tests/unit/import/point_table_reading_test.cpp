/*
 * Reads point tables held in memory and checks the cross-sections or the failure that come out.
 * read_table returns what the reader gives, table_failure the error that stopped it, and
 * expect_sections compares values exactly, with no tolerance. The first tests vary how a survey is
 * written, the next ones its columns, units, stations and errors, and the last take the banks from
 * a second table that is read in step with the points.
 */
#include "import/point_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/program.h"
#include "tests/unit/import/import_fixtures.h"

namespace kirvel::import {
namespace {

using testing::cp949;

std::vector<Section> read_table(const std::string& text, TableOptions options = {}, std::size_t chunk = input::kWhole) {
  return read_all<PointTable>(text, std::move(options), chunk);
}

Failure table_failure(const std::string& text, TableOptions options = {}) {
  return failure_of([&] { read_table(text, std::move(options)); });
}

struct Expected {
  double station;
  std::vector<input::Point> points;
  double left;
  double right;
};

// An empty optional equals no number, so a bank that was not read fails the comparison without
// being dereferenced. The assertions end only this helper, not the test that called it.
void expect_sections(const std::vector<Section>& got, const std::vector<Expected>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t s = 0; s < got.size(); ++s) {
    SCOPED_TRACE("cross-section " + std::to_string(s + 1));
    EXPECT_EQ(got[s].station, expected[s].station);
    ASSERT_EQ(got[s].points.size(), expected[s].points.size());
    for (std::size_t p = 0; p < got[s].points.size(); ++p) {
      EXPECT_EQ(got[s].points[p].x, expected[s].points[p].x);
      EXPECT_EQ(got[s].points[p].y, expected[s].points[p].y);
    }
    EXPECT_EQ(got[s].left, expected[s].left);
    EXPECT_EQ(got[s].right, expected[s].right);
  }
}

// Two cross-sections, written each of the ways a table comes: every one
// reads as the same survey.
TEST(PointTable, EveryWayOfWritingTheSameSurvey) {
  const std::vector<Expected> survey = {
      {3.2, {{0, 45}, {3.81, 44.55}, {7.62, 42.53}}, 0, 7.62},
      {3.32, {{0, 45.07}, {3.43, 44.6}}, 0, 3.43},
  };
  struct Case {
    const char* name;
    std::string text;
  };
  // The forms differ but must meet: 3+200 is 3.2, an empty station cell keeps the station above
  // it, a row of bare commas is skipped, and bank values may stand below the first row of their
  // section. A marker makes its row's offset the bank, so 우안 at 7.62 gives a right bank of 7.62.
  const std::vector<Case> cases = {
      {"code page 949, CR LF, bank columns on the first row",
       cp949("측점,거리,표고,좌안,우안\r\n3.200,0.00,45.00,0,7.62\r\n3.200,3.81,44.55,,\r\n3.200,7.62,42.53,,\r\n"
             "3.320,0,45.07,0,3.43\r\n3.320,3.43,44.60,,\r\n")},
      {"UTF-8 with a byte order mark, banks as markers",
       "\xEF\xBB\xBF측점,거리,표고,비고\n3+200,0,45,좌안\n3+200,3.81,44.55,\n3+200,7.62,42.53,우안\n"
       "3+320,0,45.07,좌\n3+320,3.43,44.60,R\n"},
      {"UTF-8 without a mark, station once, blank rows, bank columns lower",
       "Station , Offset,Elevation,LB,RB\n\n3.200,0,45,,\n,3.81,44.55,0,\n,7.62,42.53,,7.62\n,,,,\n"
       "3.32,0,45.07,0,3.43\n,3.43,44.6,,\n"},
      {"tabs, header names in other cases",
       "STA\tX\tZ\tLeft\tRight\n3.2\t0\t45\t0\t7.62\n3.2\t3.81\t44.55\t\t\n3.2\t7.62\t42.53\t\t\n"
       "3.32\t0\t45.07\t0\t3.43\n3.32\t3.43\t44.6\t\t\n"},
      {"blank-separated",
       "측점 거리 표고 좌측법선 우측법선\n3.200 0 45 0 7.62\n3.200 3.81 44.55\n3.200 7.62 42.53\n3.320 0 45.07 0 3.43\n"
       "3.320 3.43 44.6\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In chunks of one byte, the two-byte characters of code page 949 and each CR LF are split
    // between reads.
    for (const std::size_t chunk : {std::size_t{1}, input::kWhole}) expect_sections(read_table(c.text, {}, chunk), survey);
  }
}

// As a spreadsheet writes them where the comma is the decimal mark.
TEST(PointTable, SemicolonTablesReadDecimalCommasInValues) {
  // With semicolons between the cells, 45,5 is 45.5, and quotes change nothing. The quoted and the
  // bare 3.2 are one station, so both rows make one cross-section.
  expect_sections(read_table("측점;거리;표고;좌안;우안\n\"3.2\";0;45,5;0;\"1,25\"\n3.2;1,25;44;;\n"),
                  {{3.2, {{0, 45.5}, {1.25, 44}}, 0, 1.25}});
}

TEST(PointTable, ColumnsGivenByNameOrNumber) {
  // Numbers count from 1, and the header row is still passed over rather than read as points.
  // Names match whatever their case and the blanks around them.
  const std::string text = "a,b,c,d,e\n3.2,0,45,0,1\n3.2,1,44,,\n";
  const Expected expected{3.2, {{0, 45}, {1, 44}}, 0, 1};
  TableOptions by_number;
  by_number.columns = "1,2,3,4,5";
  expect_sections(read_table(text, by_number), {expected});
  TableOptions by_name;
  by_name.columns = "A, b,c,D,e";
  expect_sections(read_table(text, by_name), {expected});
  TableOptions absent;
  absent.columns = "a,b,f,d,e";
  const Failure failure = table_failure(text, absent);
  EXPECT_EQ(failure.problem, Problem::column_not_found);
  EXPECT_EQ(failure.cell, "f");
}

TEST(PointTable, AHeaderNotMappedListsItsNamesAndThoseLookedFor) {
  const Failure failure = table_failure(cp949("\n측점,폭,높이\n3.2,0,45\n"));
  EXPECT_EQ(failure.problem, Problem::header_unmapped);
  EXPECT_EQ(failure.where.line, 2u);
  // The table's names decoded, whatever its encoding.
  EXPECT_EQ(failure.names, (std::vector<std::string>{"측점", "폭", "높이"}));
  EXPECT_EQ(failure.wanted, (std::vector<std::string>{"거리, 횡거리, offset, x", "표고, 지반고, elevation, elev, y, z"}));
}

TEST(PointTable, UnitsFeetConvertOffsetsElevationsAndBanks) {
  // Banks are offsets and are converted with them; the station stays 1.5.
  TableOptions feet;
  feet.scale = kMetresPerFoot;
  expect_sections(read_table("sta,x,z,lb,rb\n1.5,10,100,10,20\n1.5,20,90,,\n", feet),
                  {{1.5, {{10 * 0.3048, 100 * 0.3048}, {20 * 0.3048, 90 * 0.3048}}, 10 * 0.3048, 20 * 0.3048}});
}

TEST(PointTable, NumberedStationsTakeTheInterval) {
  TableOptions twenty;
  twenty.interval = 20.0;
  // With 20 m between numbers, No.1 is 20 m or 0.02 km, and NO.1+10 is 30 m or 0.03 km. Without an
  // interval the same form stops the read.
  const std::vector<Section> sections = read_table("측점,거리,표고,비고\nNo.1,0,5,L\nNo.1,1,4,R\nNO.1+10,0,5,L\nNO.1+10,2,4,R\n", twenty);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_EQ(sections[0].station, 0.02);
  EXPECT_EQ(sections[1].station, 0.03);
  const Failure failure = table_failure("측점,거리,표고\n\nNo.1,0,5\n");
  EXPECT_EQ(failure.problem, Problem::station_interval);
  EXPECT_EQ(failure.where.line, 3u);
  EXPECT_EQ(failure.where.column, 1u);
  EXPECT_EQ(failure.cell, "No.1");
}

// Each error names the line and the cell to fix.
TEST(PointTable, ErrorsNameTheLineAndTheCell) {
  struct Case {
    const char* name;
    std::string text;
    Problem problem;
    std::size_t line;
    std::size_t column;
    std::string cell;
    std::size_t count = 0;
  };
  const std::string header = "측점,거리,표고,좌안,우안,비고\n";
  // Columns count cells from 1, so the marker is in 6. For a missing value, count 0 is the offset
  // and 1 the elevation; for banks, 1 is the left, 2 the right and 3 both. A missing bank is
  // placed on the first row of its section, although it is known only when the section ends, since
  // rows further down may still give it.
  const std::vector<Case> cases = {
      {"not a number", header + "3.2,0,45,0,1,\n3.2,1,4x,,,\n", Problem::not_a_number, 3, 3, "4x"},
      {"a bank not a number", header + "3.2,0,45,O,1,\n", Problem::not_a_number, 2, 4, "O"},
      {"a station form not read", header + "12+34,0,45,0,1,\n", Problem::station_form, 2, 1, "12+34"},
      {"an elevation missing", header + "3.2,0,45,0,1,\n3.2,1,,,,\n", Problem::value_missing, 3, 3, "", 1},
      {"an offset missing", header + "3.2,,45,0,1,\n", Problem::value_missing, 2, 2, "", 0},
      {"a marker without its offset", header + "3.2,0,45,0,,\n3.2,,,,,R\n", Problem::value_missing, 3, 2, "", 0},
      {"the first station empty", header + ",0,45,0,1,\n", Problem::no_station, 2, 1, ""},
      {"the right bank missing", header + "3.2,0,45,0,,\n3.2,1,44,,,\n3.3,0,45,0,1,\n", Problem::bank_missing, 2, 1,
       "3.2", 2},
      {"both banks missing", header + "3.2,0,45,0,1,\n3.3,0,45,,,\n", Problem::bank_missing, 3, 1, "3.3", 3},
      {"a bank marked twice", header + "3.2,0,45,,,L\n3.2,1,44,,,R\n3.2,2,44,,,left\n", Problem::bank_twice, 4, 6,
       "3.2", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Failure failure = table_failure(c.text);
    EXPECT_EQ(failure.problem, c.problem);
    EXPECT_EQ(failure.where.line, c.line);
    EXPECT_EQ(failure.where.column, c.column);
    EXPECT_EQ(failure.cell, c.cell);
    EXPECT_EQ(failure.count, c.count);
  }
}

TEST(PointTable, TheSameStationLaterIsACrossSectionOfItsOwn) {
  const std::vector<Section> sections =
      read_table("측점,거리,표고,좌안,우안\n3.2,0,1,0,0\n3.3,0,1,0,0\n3.2,0,1,0,0\n3.2,5,1,,\n");
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[2].points.size(), 2u);
  EXPECT_EQ(sections[2].where.line, 4u);
}

TEST(MarkOf, WhatAMarkerCellSays) {
  struct Case {
    std::string text;
    Encoding encoding;
    Mark mark;
  };
  // A leading letter is not enough, or Levee and rock would be banks, but dots, case and an added
  // word such as "bank" are allowed for.
  const std::vector<Case> cases = {
      {"좌안", Encoding::utf8, Mark::left},        {cp949("좌측 법선"), Encoding::cp949, Mark::left},
      {"좌", Encoding::utf8, Mark::left},          {"L", Encoding::utf8, Mark::left},
      {"L.B.", Encoding::utf8, Mark::left},        {"lb", Encoding::utf8, Mark::left},
      {"Left bank", Encoding::utf8, Mark::left},   {"우안", Encoding::utf8, Mark::right},
      {cp949("우"), Encoding::cp949, Mark::right}, {"RB", Encoding::utf8, Mark::right},
      {"right", Encoding::utf8, Mark::right},      {"Levee", Encoding::utf8, Mark::none},
      {"rock", Encoding::utf8, Mark::none},        {"", Encoding::utf8, Mark::none},
      {"기준점", Encoding::utf8, Mark::none},       {"좌안", Encoding::cp949, Mark::none},  // UTF-8 bytes in a code page 949 table
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(mark_of(c.text, c.encoding), c.mark);
  }
}

TEST(BankTable, BanksFromATableOfTheirOwn) {
  // Its rows pair with the sections in order, and stations are compared as numbers: 3+300 answers
  // to 3.3. The options hold only a pointer, so this table has to outlive the read.
  BankTable banks(bytes_of(cp949("측점,좌안,우안\r\n3.200,1,9\r\n3+300,2,8\r\n")), std::nullopt);
  TableOptions options;
  options.banks = &banks;
  expect_sections(read_table("측점,거리,표고\n3.2,0,5\n3.2,10,5\n3.3,0,5\n", options),
                  {{3.2, {{0, 5}, {10, 5}}, 1, 9}, {3.3, {{0, 5}}, 2, 8}});
}

TEST(BankTable, ItsErrorsNameItsOwnLines) {
  struct Case {
    const char* name;
    std::string banks;
    Problem problem;
    std::size_t line;
  };
  // The first three go wrong when 3.3 asks for its banks, after 3.2 has had its own. A table that
  // ends too early is reported on the line after its last, so 3 for a table of two lines.
  const std::vector<Case> cases = {
      {"it ends first", "측점,좌안,우안\n3.2,1,9\n", Problem::bank_table_ended, 3},
      {"another station", "측점,좌안,우안\n3.2,1,9\n3.4,1,9\n", Problem::bank_table_station, 3},
      {"not a number", "측점,좌안,우안\n3.2,1,9\n3.3,x,9\n", Problem::not_a_number, 3},
      {"its header", "측점,왼쪽,우안\n", Problem::header_unmapped, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built outside table_failure, yet the bad header is caught inside it: the header is read
    // during the read of the points, not on construction.
    BankTable banks(bytes_of(c.banks), std::nullopt);
    TableOptions options;
    options.banks = &banks;
    const Failure failure = table_failure("측점,거리,표고\n3.2,0,5\n3.3,0,5\n", options);
    EXPECT_EQ(failure.problem, c.problem);
    EXPECT_EQ(failure.where.line, c.line);
    EXPECT_TRUE(failure.bank_table);
  }
}

}  // namespace
}  // namespace kirvel::import
