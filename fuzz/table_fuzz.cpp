// The point table of arbitrary cross-sections: the records written for any
// values (raw doubles, so also the widest, the smallest, infinities and NaN)
// read back and made into table rows must give, read as numbers and written
// again, the same records byte for byte, as a table made into input files
// gives them; and a cross-section must take one row per point.
//
// Input: 8 bytes each for the station, the left and the right bank, then
// pairs of 8 bytes (x, y) for the points, at most 12 of them.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/point_table.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/section_records.h"
#include "tests/support/string_sink.h"

namespace {

[[noreturn]] void fault(const char* what, std::string_view table) {
  std::fprintf(stderr, "table_fuzz: %s in\n%.*s\n", what, static_cast<int>(table.size()), table.data());
  std::abort();
}

constexpr std::string_view kHeaders =
    "TN  XX\xC3\xB5          DEZEZA     RUZ\r\nINSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\nHS    25     790      25\r\n"
    "VS    25     560      25\r\nSN     1       3       1\r\nVH   100     300\r\n";

std::string section_records(double station, const std::vector<kirvel::input::Point>& points, double left,
                            double right) {
  std::string bytes;
  kirvel::records::RecordWriter writer(std::make_unique<kirvel::testing::StringSink>(bytes));
  kirvel::records::write_section(writer, {station, static_cast<std::int32_t>(points.size()), points},
                                 {0, left, right, 0});
  writer.close();
  return bytes;
}

double number(std::string_view cell, std::string_view table) {
  double value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (error != std::errc() || end != cell.data() + cell.size()) fault("a cell that reads as no number", table);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 24) return 0;
  const auto value = [&](std::size_t k) {
    double v;
    std::memcpy(&v, data + 8 * k, sizeof v);
    return v;
  };
  std::vector<kirvel::input::Point> points;
  for (std::size_t k = 3; 8 * (k + 2) <= size && points.size() < 12; k += 2) points.push_back({value(k), value(k + 1)});
  if (points.empty()) return 0;  // a point count of 0 writes a row of empty cells, read back by no number
  const std::string written = section_records(value(0), points, value(1), value(2));

  const std::string record_file = std::string(kHeaders) + written + "ED";  // what is read points into it
  const kirvel::records::ReadResult read = kirvel::records::read_records(record_file);
  if (read.problem || read.contents.sections.size() != 1) fault("records that do not read back", written);
  std::string table;
  kirvel::exporting::append_rows(table, read.contents.sections[0]);

  std::vector<kirvel::input::Point> again;
  double station = 0, left = 0, right = 0;
  std::string_view rows = table;
  while (!rows.empty()) {
    const std::size_t end = rows.find("\r\n");
    if (end == std::string_view::npos) fault("a row without its line end", table);
    std::string_view row = rows.substr(0, end);
    rows.remove_prefix(end + 2);
    std::vector<std::string_view> cells;
    for (std::size_t comma; (comma = row.find(',')) != std::string_view::npos; row.remove_prefix(comma + 1)) {
      cells.push_back(row.substr(0, comma));
    }
    cells.push_back(row);
    if (cells.size() != 5) fault("a row of another number of cells", table);
    if (again.empty()) {
      station = number(cells[0], table);
      left = number(cells[3], table);
      right = number(cells[4], table);
    } else if (!cells[3].empty() || !cells[4].empty()) {
      fault("banks on a row after the first", table);
    }
    again.push_back({number(cells[1], table), number(cells[2], table)});
  }
  if (again.size() != points.size()) fault("another number of rows than points", table);
  if (section_records(station, again, left, right) != written) fault("other records from the rows read back", table);
  return 0;
}
