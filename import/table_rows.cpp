/*
 * Turns lines of text into rows of cells. The first line that is not blank settles the separator
 * and the encoding for the whole table; from then on TableRows::next hands its line to split_row,
 * which refills the caller's cells. When split_row reports an open quote, next appends the
 * following line and splits the joined text again from its beginning, as split_row keeps no state
 * between calls. Rows without text are counted and passed over.
 */
#include "import/table_rows.h"

#include <algorithm>
#include <array>

#include "import/failure.h"

namespace kirvel::import {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// Unquoted texts are trimmed already, so empty means blank here; a quoted cell keeps its blanks,
// and one holding a single space makes the row count as filled.
bool all_blank(const std::vector<Cell>& cells) {
  return std::all_of(cells.begin(), cells.end(), [](const Cell& cell) { return cell.text.empty(); });
}

// The space returned for blanks is not used: cell_end looks for blanks itself, because a tab ends
// a cell there too.
char separator_char(Separator separator) {
  switch (separator) {
    case Separator::comma: return ',';
    case Separator::tab: return '\t';
    case Separator::semicolon: return ';';
    case Separator::blanks: break;
  }
  return ' ';
}

}  // namespace

// A row shorter than the header reads as if its last cells were empty. A reference into cells
// holds its text only until the row is filled again.
const std::string& Row::text(std::size_t index) const {
  static const std::string none;
  return index < cells.size() ? cells[index].text : none;
}

namespace {

// The end of the cell that starts at `at`: the next separator or the end.
std::size_t cell_end(std::string_view line, std::size_t at, Separator separator) {
  if (separator != Separator::blanks) return std::min(line.find(separator_char(separator), at), line.size());
  while (at < line.size() && !is_blank(line[at])) ++at;
  return at;
}

// A quoted cell from the quote at `at`; npos when it is still open at the end.
std::size_t quoted_cell(std::string_view line, std::size_t at, std::string& text) {
  ++at;
  for (;;) {
    const std::size_t quote = line.find('"', at);
    if (quote == std::string_view::npos) {
      text.append(line.substr(at));
      return std::string_view::npos;
    }
    text.append(line.substr(at, quote - at));
    // A doubled quote stands for one and the cell goes on: "3""4" gives 3"4.
    if (quote + 1 < line.size() && line[quote + 1] == '"') {
      text += '"';
      at = quote + 2;
      continue;
    }
    return quote + 1;
  }
}

}  // namespace

bool split_row(std::string_view line, Separator separator, std::vector<Cell>& cells) {
  std::size_t count = 0;
  // The cells' strings are kept from row to row, so that a row allocates nothing.
  const auto next_cell = [&]() -> std::string& {
    if (count == cells.size()) cells.emplace_back();
    Cell& cell = cells[count++];
    cell.column = count;
    cell.text.clear();
    return cell.text;
  };
  std::size_t at = 0;
  for (;;) {
    // A run of blanks separates once, and blanks at the line's end open no cell. With the other
    // separators only spaces are skipped, since a tab may itself be the separator and two in a row
    // enclose an empty cell.
    if (separator == Separator::blanks) {
      while (at < line.size() && is_blank(line[at])) ++at;
      if (at == line.size()) break;
    } else {
      while (at < line.size() && line[at] == ' ') ++at;
    }
    std::string& text = next_cell();
    if (at < line.size() && line[at] == '"') {
      at = quoted_cell(line, at, text);
      if (at == std::string_view::npos) {
        // Cut to the open cell, the vector's size is that cell's number, which TableRows::next
        // passes on when it fails.
        cells.resize(count);
        return false;
      }
      // What follows the closing quote up to the separator belongs to the cell.
      const std::size_t end = cell_end(line, at, separator);
      text += trimmed(line.substr(at, end - at));
      at = end;
    } else {
      const std::size_t end = cell_end(line, at, separator);
      text.assign(trimmed(line.substr(at, end - at)));
      at = end;
    }
    if (at == line.size()) break;
    ++at;  // the separator
    if (separator != Separator::blanks && at == line.size()) {
      next_cell();
      break;
    }
  }
  cells.resize(count);
  return true;
}

Separator separator_of(std::string_view header) {
  std::array<std::size_t, 3> counts{};  // tab, semicolon, comma
  bool quoted = false;
  for (const char c : header) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\t') ++counts[0];
    if (c == ';') ++counts[1];
    if (c == ',') ++counts[2];
  }
  // max_element takes the first of equals, so a tie goes to the tab, then the semicolon: one
  // semicolon and one comma give semicolon.
  const auto most = std::max_element(counts.begin(), counts.end());
  if (*most == 0) return Separator::blanks;
  constexpr std::array kSeparators = {Separator::tab, Separator::semicolon, Separator::comma};
  return kSeparators[static_cast<std::size_t>(most - counts.begin())];
}

bool TableRows::next(Row& row) {
  for (;;) {
    if (!lines_.next(line_)) return false;
    // Taken before any further line is read, so a row that spans several lines keeps the number of
    // its first.
    const std::size_t first = lines_.number();
    if (!started_) {
      const bool marked = first == 1 && std::string_view(line_).starts_with(kByteOrderMark);
      // Left in place, the mark would become part of the first cell's text.
      if (marked) line_.erase(0, kByteOrderMark.size());
      if (trimmed(line_).empty()) {
        ++blank_rows_;
        continue;
      }
      started_ = true;
      separator_ = separator_of(line_);
      encoding_ = encoding_of(line_, marked);
    }
    // A quoted cell may hold line ends: the row goes on in the lines after.
    while (!split_row(line_, separator_, row.cells)) {
      std::string more;
      if (!lines_.next(more)) fail({Problem::quote_not_closed, {first, row.cells.size()}});
      // Checked before the text grows, so that a quote left open cannot gather the whole rest of
      // the table in memory.
      if (line_.size() + more.size() > kMaxLineBytes) fail({Problem::line_too_long, {first, row.cells.size()}});
      line_ += '\n';
      line_ += more;
    }
    row.line = first;
    if (!all_blank(row.cells)) return true;
    ++blank_rows_;
  }
}

}  // namespace kirvel::import
