/*
 * Checks how a geometry file is recognised, how cross-sections are picked by reach and read from
 * fields of eight columns, and where the errors point. The texts are put together by section();
 * read_geometry gives back the cross-sections read from them, and geometry_failure the failure
 * that stopped the read. Several tests share kTwoReaches and depend on its names and counts, so a
 * change to it has to be carried into them.
 */
#include "import/geometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/import/import_fixtures.h"

namespace kirvel::import {
namespace {

std::vector<Section> read_geometry(const std::string& text, GeometryOptions options = {},
                                   std::size_t chunk = input::kWhole) {
  return read_all<GeometryFile>(text, std::move(options), chunk);
}

Failure geometry_failure(const std::string& text, GeometryOptions options = {}) {
  return failure_of([&] { read_geometry(text, std::move(options)); });
}

// A cross-section of `pairs` text (already in fields of 8) and its banks.
std::string section(const std::string& rs, const std::string& count, const std::string& pairs,
                    const std::string& banks = "Bank Sta=0,20") {
  return "Type RM Length L Ch R = 1 ," + rs + "  ,100,100,100\r\nBEGIN DESCRIPTION:\r\nnear the bridge\r\n"
         "END DESCRIPTION:\r\n#Sta/Elev= " + count + "\r\n" + pairs + "#Mann= 3 , 0 , 0\r\n" + banks + "\r\n";
}

const std::string kThreePairs = "       0    10.5      10       8      20    10.5\r\n";

// Three reaches with two, one and one cross-sections, and a structure of type 3 in the first. Two
// rivers have a reach Lower, so that name alone is ambiguous. It must stay below kThreePairs,
// since globals of one source file are initialised in the order of their definitions.
const std::string kTwoReaches = "Geom Title=Two reaches\r\nProgram Version=5.07\r\n"
                                "River Reach=Han River       ,Upper          \r\n" +
                                section("5000", "3", kThreePairs) + section("4900*", "3", kThreePairs) +
                                "Type RM Length L Ch R = 3 ,4850  ,50,50,50\r\n" +
                                "River Reach=Han River       ,Lower          \r\n" + section("3000", "3", kThreePairs) +
                                "River Reach=Tan Stream,Lower\r\n" + section("800", "3", kThreePairs);

// A key counts at the start of a line, so the one behind "note," is refused. A blank line before
// it, or a last line without a line end, does no harm.
TEST(LooksLikeGeometry, ByTheKeysOfItsFirstLines) {
  EXPECT_TRUE(looks_like_geometry("Geom Title=x\r\n"));
  EXPECT_TRUE(looks_like_geometry("\r\nRiver Reach=a,b\r\n"));
  EXPECT_TRUE(looks_like_geometry("Program Version=5.07\nType RM Length L Ch R = 1 ,5"));
  EXPECT_FALSE(looks_like_geometry("측점,거리,표고\n"));
  EXPECT_FALSE(looks_like_geometry("note,River Reach=\n"));
}

TEST(GeometryFile, ReadsTheReachTaken) {
  GeometryOptions upper;
  upper.reach = "han river,upper";
  for (const std::size_t chunk : {std::size_t{1}, input::kWhole}) {
    SCOPED_TRACE(chunk);
    // Built by hand rather than with read_geometry because the two counts checked at the end are
    // asked of the reader itself, once it has run out of sections.
    Lines lines(bytes_of(kTwoReaches, chunk));
    GeometryFile reader(lines, upper);
    std::vector<Section> sections;
    Section one;
    while (reader.next(one)) sections.push_back(one);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].station, 5000 * 0.001);
    EXPECT_EQ(sections[1].station, 4900 * 0.001);  // the * of an interpolated section is no part of its number
    EXPECT_EQ(sections[1].station_text, "4900*");
    EXPECT_EQ(sections[0].points.size(), 3u);
    EXPECT_EQ(sections[0].points[1].x, 10.0);
    EXPECT_EQ(sections[0].points[1].y, 8.0);
    EXPECT_EQ(*sections[0].left, 0.0);
    EXPECT_EQ(*sections[0].right, 20.0);
    EXPECT_EQ(reader.structures(), 1u);
    EXPECT_EQ(reader.other_sections(), 2u);
  }
}

TEST(GeometryFile, WhichReachesAreTaken) {
  struct Case {
    const char* reach;
    std::vector<double> stations;
  };
  // Names match whatever their case and the blanks round the comma, though the file pads some of
  // them; "all" gives the sections of every reach in file order.
  const std::vector<Case> cases = {
      {"Han River,Upper", {5.0, 4.9}},
      {"upper", {5.0, 4.9}},  // the reach alone, where it is unique
      {"Tan Stream , Lower", {0.8}},
      {"all", {5.0, 4.9, 3.0, 0.8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reach);
    GeometryOptions options;
    options.reach = c.reach;
    std::vector<double> stations;
    for (const Section& s : read_geometry(kTwoReaches, options)) stations.push_back(s.station);
    EXPECT_EQ(stations, c.stations);
  }
}

TEST(GeometryFile, AReachNotClearListsTheReaches) {
  struct Case {
    std::optional<std::string> reach;
    Problem problem;
  };
  // No reach named where there are three, a name that two rivers share, and a name that none has.
  // Each failure lists the last reach too, so it can't be raised before the headings are read to
  // the end.
  const std::vector<Case> cases = {
      {std::nullopt, Problem::several_reaches},
      {"Lower", Problem::reach_ambiguous},
      {"Middle", Problem::reach_not_found},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reach.value_or("none"));
    GeometryOptions options;
    options.reach = c.reach;
    const Failure failure = geometry_failure(kTwoReaches, options);
    EXPECT_EQ(failure.problem, c.problem);
    ASSERT_EQ(failure.reaches.size(), 3u);
    EXPECT_EQ(failure.reaches[0].river, "Han River");
    EXPECT_EQ(failure.reaches[0].reach, "Upper");
    EXPECT_EQ(failure.reaches[0].sections, 2u);  // the structure is no cross-section
    EXPECT_EQ(failure.reaches[1].sections, 1u);
    EXPECT_EQ(failure.reaches[2].river, "Tan Stream");
  }
}

// Splitting at blanks would run 5835.38, -1234.56 and 12345678 together, so the fields must be cut
// by column. Ten fields make five pairs a line, and 11 pairs are 5 + 5 + 1.
TEST(GeometryFile, FieldsOfEightColumnsMayTouch) {
  // Eleven pairs over three lines, values that fill their fields.
  const std::string pairs = " 5836.26    3.11 5835.38-1234.5612345678    2.75       1       2       3       4\r\n"
                            "       5       6       7       8       9      10      11      12      13      14\r\n"
                            "      15      16\r\n";
  const std::vector<Section> sections = read_geometry("River Reach=A,B\n" + section("1", "11", pairs));
  ASSERT_EQ(sections.size(), 1u);
  const std::vector<input::Point>& p = sections[0].points;
  ASSERT_EQ(p.size(), 11u);
  EXPECT_EQ(p[0].x, 5836.26);
  EXPECT_EQ(p[0].y, 3.11);
  EXPECT_EQ(p[1].x, 5835.38);
  EXPECT_EQ(p[1].y, -1234.56);
  EXPECT_EQ(p[2].x, 12345678.0);
  EXPECT_EQ(p[2].y, 2.75);
  EXPECT_EQ(p[10].x, 15.0);
  EXPECT_EQ(p[10].y, 16.0);
}

// The scale applies to offsets, elevations and banks but not to the station, which has its own: 20
// becomes 6.096 while 2.5 stays 2.5. The expected values are written as products so that they
// round as the reader's do.
TEST(GeometryFile, UnitsAndStationScale) {
  GeometryOptions options;
  options.scale = kMetresPerFoot;
  options.station_scale = 1.0;
  const std::vector<Section> sections = read_geometry("River Reach=A,B\n" + section("2.5", "3", kThreePairs), options);
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].station, 2.5);
  EXPECT_EQ(sections[0].points[2].x, 20 * 0.3048);
  EXPECT_EQ(sections[0].points[2].y, 10.5 * 0.3048);
  EXPECT_EQ(*sections[0].right, 20 * 0.3048);
}

TEST(GeometryFile, ErrorsNameTheLineAndTheColumn) {
  struct Case {
    const char* name;
    std::string text;
    Problem problem;
    std::size_t line;
    std::size_t column;
    std::size_t count = 0;
  };
  const std::string reach = "River Reach=A,B\n";
  // Columns count from 1. A bad pair value is placed at the start of its field, blanks included:
  // 1x fills the third field of eight, hence 17. A missing count is placed just past the 12
  // characters of its line, and missing banks at the station, column 28.
  const std::vector<Case> cases = {
      {"a pair count past its block", reach + section("1", "4", kThreePairs), Problem::pairs_short, 6, 12, 3},
      {"a pair count past the end", reach + "Type RM Length L Ch R = 1 ,1 ,1,1,1\n#Sta/Elev= 2\n       0       1\n",
       Problem::pairs_short, 3, 12, 1},
      {"a value not a number", reach + section("1", "3", "       0    10.5      1x       8      20    10.5\n"),
       Problem::not_a_number, 7, 17},
      {"a pair count missing", reach + "Type RM Length L Ch R = 1 ,1 ,1,1,1\n#Sta/Elev=  \n", Problem::not_a_number, 3,
       13},
      {"a station not a number", reach + section("5a", "3", kThreePairs), Problem::not_a_number, 2, 28},
      {"no banks", reach + section("1", "3", kThreePairs, ""), Problem::bank_missing, 2, 28, 3},
      {"a bank not a number", reach + section("1", "3", kThreePairs, "Bank Sta=0,x"), Problem::not_a_number, 9, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Failure failure = geometry_failure(c.text);
    EXPECT_EQ(failure.problem, c.problem);
    EXPECT_EQ(failure.where.line, c.line);
    EXPECT_EQ(failure.where.column, c.column);
    EXPECT_EQ(failure.count, c.count);
    // The count is of the pairs found: 3 where 4 were announced in the first case, 1 where 2 were
    // in the second.
    if (c.problem == Problem::pairs_short) {
      EXPECT_GT(failure.announced, failure.count);
    }
  }
}

}  // namespace
}  // namespace kirvel::import
