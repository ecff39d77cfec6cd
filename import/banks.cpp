/*
 * Tells left and right bank markers apart, and reads a separate table of banks in step with the
 * caller's cross-sections. BankTable::next wraps read, which maps the header on the first call and
 * then takes one row per call, checking its station against the caller's. Calls must therefore
 * come in the table's own order. The banks are returned as written, and scaling them is left to
 * the caller.
 */
#include "import/banks.h"

#include <span>

#include "import/failure.h"
#include "import/stations.h"
#include "import/values.h"
#include "messages/table_names.h"

namespace kirvel::import {
namespace {

bool is_latin_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Korean marks match as a bare prefix, in the table's own bytes. A Latin mark must also end there
// or be followed by a non-letter, so with the mark "l" the text "L1" matches and "Low" does not.
bool marks(std::string_view text, Encoding encoding, std::span<const std::string_view> korean,
           std::span<const std::string_view> latin) {
  for (const std::string_view mark : korean) {
    const std::string bytes = encoded(mark, encoding);
    // An empty string is a prefix of every text, so without the first test a mark that encodes to
    // nothing would match any cell.
    if (!bytes.empty() && text.starts_with(bytes)) return true;
  }
  const std::string lower = folded(text.substr(0, 8));
  for (const std::string_view mark : latin) {
    // Folding never lengthens a text, so once the prefix matches and the sizes differ, the index
    // is within `text`.
    if (lower.starts_with(mark) && (text.size() == mark.size() || !is_latin_letter(text[mark.size()]))) return true;
  }
  return false;
}

}  // namespace

Mark mark_of(std::string_view text, Encoding encoding) {
  namespace names = table_names;
  if (marks(text, encoding, names::kLeftMarks, names::kLeftLatinMarks)) return Mark::left;
  if (marks(text, encoding, names::kRightMarks, names::kRightLatinMarks)) return Mark::right;
  return Mark::none;
}

BankTable::BankTable(std::unique_ptr<input::ByteStream> bytes, std::optional<double> interval)
    : lines_(std::move(bytes)), rows_(lines_), interval_(interval) {}

Banks BankTable::next(double kilometres, const std::string& station) {
  try {
    return read(kilometres, station);
  } catch (ImportError& error) {
    // The error is caught by reference and rethrown as the same object, so the flag travels with
    // it.
    error.failure().bank_table = true;
    throw;
  }
}

Banks BankTable::read(double kilometres, const std::string& station) {
  if (!map_) {
    if (!rows_.next(row_)) fail({Problem::bank_table_ended, {lines_.number() + 1, 1}, station});
    map_ = map_bank_columns(row_, rows_.encoding());
  }
  if (!rows_.next(row_)) fail({Problem::bank_table_ended, {lines_.number() + 1, 1}, station});
  const auto cell = [&](std::size_t index) -> const Cell& {
    // Static because the lambda returns a reference; a row shorter than the header then reads as
    // having empty cells.
    static const Cell none;
    return index < row_.cells.size() ? row_.cells[index] : none;
  };
  const Cell& written = cell(map_->station);
  const StationRead read = read_station(written.text, interval_);
  // The kilometres are compared exactly, with no tolerance: a skipped, extra or reordered row
  // stops the import here.
  if (read.outcome != StationRead::Outcome::read || read.kilometres != kilometres) {
    fail({Problem::bank_table_station, {row_.line, map_->station + 1}, station,
          {as_utf8(written.text, rows_.encoding())}});
  }
  Banks banks;
  const bool comma = rows_.separator() == Separator::semicolon;
  // Both optionals hold a value, since map_bank_columns throws when either column is lacking.
  for (const auto& [index, into] : {std::pair{*map_->left, &banks.left}, std::pair{*map_->right, &banks.right}}) {
    const std::optional<double> value = read_value(cell(index).text, comma);
    if (!value) fail({Problem::not_a_number, {row_.line, index + 1}, as_utf8(cell(index).text, rows_.encoding())});
    *into = *value;
  }
  return banks;
}

}  // namespace kirvel::import
