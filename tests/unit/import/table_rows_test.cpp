/*
 * Checks how delimited text becomes rows of cells, from single functions up to a whole stream.
 * split_row and separator_of are tried on one text at a time; read_rows then sends a text in
 * chunks of a chosen size through Lines and TableRows and gathers rows, line numbers, blank count
 * and encoding in a Read for comparison. Inputs that must fail run inside failure_of, which hands
 * back the problem and, where it applies, its place or system error code. The conversions between
 * UTF-8 and code page 949 are checked on their own.
 */
#include "import/table_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/lines.h"
#include "tests/unit/import/import_fixtures.h"

namespace kirvel::import {
namespace {

std::vector<std::string> texts(const std::vector<Cell>& cells) {
  std::vector<std::string> out;
  for (const Cell& cell : cells) out.push_back(cell.text);
  return out;
}

TEST(SplitRow, CellsAsSpreadsheetsWriteThem) {
  struct Case {
    const char* name;
    const char* line;
    Separator separator;
    std::vector<std::string> cells;
  };
  const std::vector<Case> cases = {
      {"plain", "3.200,0.00,45.00", Separator::comma, {"3.200", "0.00", "45.00"}},
      {"blanks around cells", " 3.200 , 0.00 ,45", Separator::comma, {"3.200", "0.00", "45"}},
      {"empty cells kept", "3.200,,,", Separator::comma, {"3.200", "", "", ""}},
      {"a quoted comma", "\"No.1, left\",5", Separator::comma, {"No.1, left", "5"}},
      {"doubled quotes", "\"say \"\"L\"\"\",5", Separator::comma, {"say \"L\"", "5"}},
      {"a quote inside a plain cell stays", "5\"x,6", Separator::comma, {"5\"x", "6"}},
      {"semicolons", "3.200;0,5;45", Separator::semicolon, {"3.200", "0,5", "45"}},
      {"tabs", "3.200\t0.00\t\t45", Separator::tab, {"3.200", "0.00", "", "45"}},
      {"blanks", "  3.200   0.00\t45  ", Separator::blanks, {"3.200", "0.00", "45"}},
      {"quoted blanks", "\"No 12+15.5\" 0 45", Separator::blanks, {"No 12+15.5", "0", "45"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Cell> cells;
    EXPECT_TRUE(split_row(c.line, c.separator, cells));
    EXPECT_EQ(texts(cells), c.cells);
    // Columns count cells from 1, not characters, and empty cells count too: "3.200,,," gives four
    // cells with columns 1 to 4.
    for (std::size_t at = 0; at < cells.size(); ++at) EXPECT_EQ(cells[at].column, at + 1);
  }
}

TEST(SplitRow, AnOpenQuoteAsksForTheNextLine) {
  std::vector<Cell> cells;
  EXPECT_FALSE(split_row("3.200,\"first line", Separator::comma, cells));
  // The second call gets the row again from its start, not just the added line, and the same
  // vector: exactly three cells may come out, with no leftovers of the first call.
  EXPECT_TRUE(split_row("3.200,\"first line\nsecond\",5", Separator::comma, cells));
  EXPECT_EQ(texts(cells), (std::vector<std::string>{"3.200", "first line\nsecond", "5"}));
}

TEST(SeparatorOf, TheMostFrequentOutsideQuotes) {
  EXPECT_EQ(separator_of("a,b,c"), Separator::comma);
  EXPECT_EQ(separator_of("a;b;c"), Separator::semicolon);
  EXPECT_EQ(separator_of("a\tb,c\td"), Separator::tab);
  // Commas inside the quotes do not count, so two semicolons stand against no comma.
  EXPECT_EQ(separator_of("\"a,b,c\";d;e"), Separator::semicolon);
  EXPECT_EQ(separator_of("station offset elevation"), Separator::blanks);
}

struct Read {
  std::vector<std::vector<std::string>> rows;
  // lines[i] is the line on which rows[i] starts; read_rows fills both in step.
  std::vector<std::size_t> lines;
  std::size_t blank = 0;
  Encoding encoding = Encoding::utf8;
};

Read read_rows(const std::string& text, std::size_t chunk) {
  Lines lines(bytes_of(text, chunk));
  TableRows rows(lines);
  Read read;
  Row row;
  while (rows.next(row)) {
    read.rows.push_back(texts(row.cells));
    read.lines.push_back(row.line);
  }
  // Asked only once next() has returned false, so that the count covers the whole text.
  read.blank = rows.blank_rows();
  read.encoding = rows.encoding();
  return read;
}

TEST(TableRows, LineEndsMarksAndBlankRows) {
  // Chunks of 1 cut the mark and each \r\n apart; chunks of 3 deliver the mark whole but cut the
  // second \r\n.
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{3}, input::kWhole}) {
    SCOPED_TRACE(chunk);
    const Read read = read_rows("\xEF\xBB\xBF" "a,b\r\n\r\n1,2\r\n,,\r\n\"3\r\n4\",5\n6,7", chunk);
    EXPECT_EQ(read.rows, (std::vector<std::vector<std::string>>{{"a", "b"}, {"1", "2"}, {"3\n4", "5"}, {"6", "7"}}));
    EXPECT_EQ(read.lines, (std::vector<std::size_t>{1, 3, 5, 7}));
    EXPECT_EQ(read.blank, 2u);
    EXPECT_EQ(read.encoding, Encoding::utf8);
  }
}

TEST(TableRows, TheHeaderRowTellsTheEncoding) {
  EXPECT_EQ(read_rows("\xEF\xBB\xBF\xC3\xB8,b\n", input::kWhole).encoding, Encoding::utf8);
  EXPECT_EQ(read_rows("\xEC\xB8\xA1\xEC\xA0\x90,b\n", input::kWhole).encoding, Encoding::utf8);  // 측점 in UTF-8
  EXPECT_EQ(read_rows("\xC3\xF8\xC1\xA1,b\n", input::kWhole).encoding, Encoding::cp949);  // 측점 in code page 949
  EXPECT_EQ(read_rows("station,b\n", input::kWhole).encoding, Encoding::utf8);
}

TEST(TableText, CodePage949TextsAreShownInUtf8) {
  EXPECT_EQ(as_utf8("\xC3\xF8\xC1\xA1 3+200", Encoding::cp949), "측점 3+200");
  EXPECT_EQ(as_utf8("\xC3\xF8\xFF", Encoding::cp949), "측\xFF");  // a byte it does not decode stays
  EXPECT_EQ(as_utf8("\xC3\xF8", Encoding::utf8), "\xC3\xF8");
  EXPECT_EQ(as_cp949("측점"), "\xC3\xF8\xC1\xA1");
  EXPECT_EQ(as_cp949("\xC3\xF8"), "\xC3\xF8");  // not UTF-8: as it is
  EXPECT_EQ(encoded("측점", Encoding::cp949), "\xC3\xF8\xC1\xA1");
  EXPECT_EQ(encoded("\u00E9", Encoding::cp949), "");  // é: code page 949 has no bytes for it
}

TEST(TableRows, AQuoteLeftOpenNamesItsRow) {
  const Failure failure = failure_of([] { read_rows("a,b\n1,2\n3,\"open\n4,5\n", input::kWhole); });
  EXPECT_EQ(failure.problem, Problem::quote_not_closed);
  EXPECT_EQ(failure.where.line, 3u);
  // The column is that of the cell, the second in its row, not the character position of the
  // quote.
  EXPECT_EQ(failure.where.column, 2u);
}

TEST(Lines, ALineLongerThanTheBoundStops) {
  std::string text = "a,b\n" + std::string(kMaxLineBytes + 1, 'x');
  const Failure failure = failure_of([&] { read_rows(text, 1 << 16); });
  EXPECT_EQ(failure.problem, Problem::line_too_long);
  EXPECT_EQ(failure.where.line, 2u);
}

TEST(Lines, AReadErrorStopsWithTheSystemsCode) {
  Lines lines(std::make_unique<input::MemoryStream>("a\nb\nc", 1, 3, EIO));
  std::string line;
  EXPECT_TRUE(lines.next(line));
  // The line before the error must still be delivered; the loop leaves open which later call
  // reports the failure.
  const Failure failure = failure_of([&] { while (lines.next(line)) {} });
  EXPECT_EQ(failure.problem, Problem::read_failed);
  EXPECT_EQ(failure.error, EIO);
}

}  // namespace
}  // namespace kirvel::import
