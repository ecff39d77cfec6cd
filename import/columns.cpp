/*
 * Turns a header row into cell indexes, either by searching for known names or by resolving the
 * list given by the user. Both public mappings gather the required columns they could not find and
 * report them in one error. Left and right banks are optional for a point table found by name, but
 * required for a bank table. Names are compared through folded on both sides.
 */
#include "import/columns.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <vector>

#include "import/failure.h"
#include "messages/table_names.h"

namespace kirvel::import {
namespace {

// The order of `names` outranks the order of the cells: for names a, b and a header "b,a" the
// result is 1, the cell of a. Among equal cells the leftmost wins.
std::optional<std::size_t> find_name(const Row& header, Encoding encoding, std::span<const std::string_view> names) {
  for (const std::string_view name : names) {
    const std::string wanted = folded(encoded(name, encoding));
    // A name that encodes to nothing would otherwise equal the first blank header cell.
    const auto found = std::find_if(header.cells.begin(), header.cells.end(),
                                    [&](const Cell& cell) { return !wanted.empty() && folded(cell.text) == wanted; });
    if (found != header.cells.end()) return static_cast<std::size_t>(found - header.cells.begin());
  }
  return std::nullopt;
}

std::string listed(std::span<const std::string_view> names) {
  std::string text;
  for (const std::string_view name : names) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

// `wanted` gets one entry per lacking column, with that column's accepted names joined by commas,
// while `names` gets the header's cells one by one.
[[noreturn]] void unmapped(const Row& header, Encoding encoding, std::vector<std::span<const std::string_view>> lacking) {
  Failure failure{Problem::header_unmapped, {header.line, 1}};
  for (const Cell& cell : header.cells) failure.names.push_back(as_utf8(cell.text, encoding));
  for (const auto names : lacking) failure.wanted.push_back(listed(names));
  fail(std::move(failure));
}

// One name of --columns: a 1-based number or a header name.
std::size_t given_column(const Row& header, Encoding encoding, std::string_view given) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), number);
  // The whole text must be a number: "3" gives index 2, while "3a" and "0" go on to the search by
  // name. A header cell that is itself a plain number from 1 up can thus be chosen only by its
  // position.
  if (error == std::errc() && end == given.data() + given.size() && number >= 1) return number - 1;
  const std::string wanted = folded(given);
  for (std::size_t at = 0; at < header.cells.size(); ++at) {
    // Typed in UTF-8, or in the table's own encoding.
    const std::string& cell = header.cells[at].text;
    if (folded(as_utf8(cell, encoding)) == wanted || folded(cell) == wanted) {
      return at;
    }
  }
  fail({Problem::column_not_found, {header.line, 1}, std::string(given)});
}

// Empty names are kept, so n commas give n + 1 names: "a,,b" yields three and an empty list yields
// one. The caller can therefore judge the count alone. The views point into `list`, whose text
// must outlive them.
std::vector<std::string_view> split_names(std::string_view list) {
  std::vector<std::string_view> names;
  for (;;) {
    const std::size_t comma = list.find(',');
    names.push_back(list.substr(0, comma));
    if (comma == std::string_view::npos) return names;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace

std::string folded(std::string_view name) {
  std::string text;
  for (const char c : name) {
    // Blanks go wherever they stand, not just at the ends: "Left Bank" becomes "leftbank".
    if (c == ' ' || c == '\t') continue;
    text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return text;
}

ColumnMap map_columns(const Row& header, Encoding encoding, std::optional<std::string_view> columns) {
  namespace names = table_names;
  ColumnMap map;
  // Looked up before the branch, so a marker column is also used when the other columns are given
  // explicitly. It stays empty if the header has none.
  map.marker = find_name(header, encoding, names::kMarker);
  if (columns) {
    const std::vector<std::string_view> given = split_names(*columns);
    // The bank columns come as a pair or not at all, so four names are refused.
    if (given.size() != 3 && given.size() != 5) fail({Problem::columns_refused, {header.line, 1}, std::string(*columns)});
    map.station = given_column(header, encoding, given[0]);
    map.offset = given_column(header, encoding, given[1]);
    map.elevation = given_column(header, encoding, given[2]);
    if (given.size() == 5) {
      map.left = given_column(header, encoding, given[3]);
      map.right = given_column(header, encoding, given[4]);
    }
    return map;
  }
  const auto station = find_name(header, encoding, names::kStation);
  const auto offset = find_name(header, encoding, names::kOffset);
  const auto elevation = find_name(header, encoding, names::kElevation);
  std::vector<std::span<const std::string_view>> lacking;
  if (!station) lacking.push_back(names::kStation);
  if (!offset) lacking.push_back(names::kOffset);
  if (!elevation) lacking.push_back(names::kElevation);
  // unmapped does not return, so the three optionals hold values below.
  if (!lacking.empty()) unmapped(header, encoding, std::move(lacking));
  map.station = *station;
  map.offset = *offset;
  map.elevation = *elevation;
  map.left = find_name(header, encoding, names::kLeft);
  map.right = find_name(header, encoding, names::kRight);
  return map;
}

// `offset` and `elevation` keep their default 0 in the result, which says nothing about a bank
// table; use only the station and the two banks.
ColumnMap map_bank_columns(const Row& header, Encoding encoding) {
  namespace names = table_names;
  const auto station = find_name(header, encoding, names::kStation);
  const auto left = find_name(header, encoding, names::kLeft);
  const auto right = find_name(header, encoding, names::kRight);
  std::vector<std::span<const std::string_view>> lacking;
  if (!station) lacking.push_back(names::kStation);
  if (!left) lacking.push_back(names::kLeft);
  if (!right) lacking.push_back(names::kRight);
  if (!lacking.empty()) unmapped(header, encoding, std::move(lacking));
  ColumnMap map;
  map.station = *station;
  map.left = left;
  map.right = right;
  return map;
}

}  // namespace kirvel::import
