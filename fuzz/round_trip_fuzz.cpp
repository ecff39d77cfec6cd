// The way out and back in on arbitrary coordinate and normal-position data:
// what the conversion writes, exported as a point table, imported from that
// table into the two input files and converted again, must be the same
// record file byte for byte.
//
// Only a record file the table can hold comes back, so these are passed
// over: a conversion that stopped on its data (the record file then holds
// what was never read); one with a field too wide for its columns (the
// conversion reports it); N of 0 (a table without rows is no survey to
// import); a value that is no finite number, written "inf" or "nan" (the
// import reads numbers only); a point count of 0 or below (the table holds no points, and no
// count below 0); and two cross-sections in a row at the same station (the
// table's rows of both are then one cross-section). The title, the SN
// record's page count and the X1 record's last field the conversion writes
// itself, the same both times.
//
// And the values fitted ahead, as `kirvel --import --fit` writes them
// (records::fit_section_values), into two input files that are then
// converted with --fit give the record file that --fit gives from the values
// as they were, counted as it counts them, and none of them changed again
// (each still takes fewer decimals than its field, now without a change):
// for every survey read in full with finite values.
//
// Input: byte 0 gives N (its value % 16), the rest is the coordinate data up
// to the first zero byte and the normal positions after it, up to a second
// zero byte.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "convert/conversion.h"
#include "export/point_table.h"
#include "import/failure.h"
#include "import/lines.h"
#include "import/point_table.h"
#include "import/survey_writer.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/section_records.h"
#include "tests/reference/conversion_reference.h"
#include "tests/support/memory_stream.h"

namespace {

using namespace kirvel;

[[noreturn]] void fault(const char* what, std::string_view text) {
  std::fprintf(stderr, "round_trip_fuzz: %s, in\n%.*s\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

// Point counts of many millions are valid data, but their output takes
// minutes; such inputs are passed over.
constexpr std::int64_t kMaxPairs = 20'000;

// Whether every cross-section, read as the conversion reads it, has points
// the table can hold, and all of them fewer than kMaxPairs.
bool points_to_hold(std::string_view coordinates, std::int32_t sections) {
  input::TextSource source(std::make_unique<input::MemoryStream>(std::string(coordinates), input::kWhole));
  input::CrossSection section;
  std::int64_t pairs = 0;
  for (std::int32_t k = 0; k < sections; ++k) {
    input::read_cross_section(source, section);
    if (section.point_count <= 0) return false;
    pairs += section.point_count;
  }
  return pairs <= kMaxPairs;
}

struct Imported {
  std::string coordinates;
  std::string normals;
  std::int32_t sections = 0;
  records::RecordWriter::Fitted fitted;  // when fitted ahead
};

testing::InMemory converted(std::string_view coordinates, std::string_view normals, std::int32_t sections,
                            bool fit = false) {
  return testing::convert_in_memory(
      coordinates, normals, sections, input::kWhole,
      [fit](input::TextSource& c, input::TextSource& n, std::int32_t count, records::RecordWriter& writer) {
        return convert::convert(c, n, count, writer, {}, {.fit = fit});
      });
}

bool finite(double value) { return std::isfinite(value); }

// The two input files of the survey read in full, its values fitted ahead as
// the import fits them; none when a value fails to be read or is no number.
std::optional<Imported> fitted_ahead(std::string_view coordinates, std::string_view normals, std::int32_t sections) {
  input::TextSource c(std::make_unique<input::MemoryStream>(std::string(coordinates), input::kWhole));
  input::TextSource n(std::make_unique<input::MemoryStream>(std::string(normals), input::kWhole));
  input::CrossSection read;
  input::NormalPositions positions;
  import::Section section;
  Imported files;
  for (std::int32_t k = 0; k < sections; ++k) {
    if (input::read_cross_section(c, read) || input::read_normal_positions(n, positions)) return std::nullopt;
    section.station = read.station;
    section.points.assign(read.points().begin(), read.points().end());
    section.left = positions.left;
    section.right = positions.right;
    if (!finite(read.station) || !finite(positions.left) || !finite(positions.right)) return std::nullopt;
    for (const input::Point& p : section.points) {
      if (!finite(p.x) || !finite(p.y)) return std::nullopt;
    }
    records::fit_section_values(section.points, *section.left, *section.right, files.fitted);
    import::append_section(section, files.coordinates, files.normals);
    ++files.sections;
  }
  return files;
}

// Whether every value of `section` is a number: the import reads no "inf" or "nan".
bool finite(const records::ReadSection& section) {
  if (!std::isfinite(section.left) || !std::isfinite(section.right)) return false;
  for (const input::Point& p : section.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

// The table of `records`, as `kirvel --export` writes it; empty when the
// record file holds what the table cannot.
std::string exported(const std::string& records) {
  const records::ReadResult read = records::read_records(records);
  if (read.problem) fault("a record file the conversion wrote that does not read back", records);
  std::string table(exporting::kTableStart);
  const records::ReadSection* before = nullptr;
  for (const records::ReadSection& section : read.contents.sections) {
    if (section.point_count <= 0 || !finite(section)) return {};
    if (before && before->x1_texts[0] == section.x1_texts[0] && before->x1_texts[1] == section.x1_texts[1]) return {};
    exporting::append_rows(table, section);
    before = &section;
  }
  return table;
}

Imported imported(const std::string& table) {
  import::Lines lines(std::make_unique<input::MemoryStream>(table, input::kWhole));
  import::PointTable reader(lines, {});
  Imported files;
  import::Section section;
  try {
    while (reader.next(section)) {
      import::append_section(section, files.coordinates, files.normals);
      ++files.sections;
    }
  } catch (const import::ImportError&) {
    fault("an exported table the import refuses", table);
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::int32_t sections = data[0] % 16;
  if (sections == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.find('\0');
  const std::string_view coordinates = rest.substr(0, split);
  std::string_view normals = split == std::string_view::npos ? std::string_view{} : rest.substr(split + 1);
  normals = normals.substr(0, normals.find('\0'));

  if (!points_to_hold(coordinates, sections)) return 0;
  if (const std::optional<Imported> ahead = fitted_ahead(coordinates, normals, sections)) {
    const testing::InMemory fitted = converted(coordinates, normals, sections, true);
    const testing::InMemory fitted_again = converted(ahead->coordinates, ahead->normals, sections, true);
    if (fitted_again.records != fitted.records) fault("values fitted ahead that --fit writes otherwise", ahead->coordinates);
    // Counted as the conversion counts them, and with nothing left to change.
    const records::RecordWriter::Fitted& told = fitted.report.fitted;
    if (ahead->fitted.values != told.values || ahead->fitted.largest != told.largest) {
      fault("values fitted ahead counted otherwise than the conversion counts them", ahead->coordinates);
    }
    if (fitted_again.report.fitted.values != told.values || fitted_again.report.fitted.largest != 0.0) {
      fault("values fitted ahead that --fit changes again", ahead->coordinates);
    }
  }
  const testing::InMemory first = converted(coordinates, normals, sections);
  if (first.report.coordinates || first.report.normals || first.overflowed != 0) return 0;
  const std::string table = exported(first.records);
  if (table.empty()) return 0;
  const Imported files = imported(table);
  if (files.sections != sections) fault("an exported table that imports as another number of cross-sections", table);
  const testing::InMemory again = converted(files.coordinates, files.normals, files.sections);
  if (again.records != first.records) fault("a record file that does not come back byte for byte", table);
  return 0;
}
