// Both readers of the import on arbitrary bytes: they must not crash or
// leak; they stop with an ImportError whose line lies within the input, or
// give cross-sections; read in chunks of 1 to 256 bytes they give the same
// as the bytes at once; and the two files written from what they give read
// back, value for value, through the conversion's own readers.
//
// Input: byte 0 picks the options (bit 0 feet, bit 1 a station interval of
// 20 m, bits 2-3 the reach: none, "all", "B", "A,B"; bits 4-7 the chunk size
// as 1 + 16 x that); the rest is the source.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "import/failure.h"
#include "import/geometry.h"
#include "import/lines.h"
#include "import/point_table.h"
#include "import/survey_writer.h"
#include "input/sections.h"
#include "input/source.h"
#include "tests/support/memory_stream.h"

namespace {

using namespace kirvel;

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "import_fuzz: %s\n", what);
  std::abort();
}

struct Result {
  std::optional<import::Failure> failure;
  std::vector<import::Section> sections;
};

Result read(std::string_view bytes, std::uint8_t options, std::size_t chunk) {
  import::Lines lines(std::make_unique<input::MemoryStream>(std::string(bytes), chunk));
  const double scale = (options & 1) != 0 ? import::kMetresPerFoot : 1.0;
  Result result;
  try {
    import::Section section;
    if (import::looks_like_geometry(lines.peek(4096))) {
      static const std::optional<std::string> kReaches[] = {std::nullopt, "all", "B", "A,B"};
      import::GeometryFile reader(lines, {kReaches[(options >> 2) & 3], 0.001, scale});
      while (reader.next(section)) result.sections.push_back(section);
    } else {
      const std::optional<double> interval = (options & 2) != 0 ? std::optional<double>(20.0) : std::nullopt;
      import::PointTable reader(lines, {std::nullopt, interval, scale, nullptr});
      while (reader.next(section)) result.sections.push_back(section);
    }
  } catch (const import::ImportError& error) {
    result.failure = error.failure();
  }
  return result;
}

bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same(const Result& a, const Result& b) {
  if (a.failure.has_value() != b.failure.has_value() || a.sections.size() != b.sections.size()) return false;
  if (a.failure && (a.failure->problem != b.failure->problem || a.failure->where.line != b.failure->where.line ||
                    a.failure->where.column != b.failure->where.column)) {
    return false;
  }
  for (std::size_t s = 0; s < a.sections.size(); ++s) {
    const auto& x = a.sections[s];
    const auto& y = b.sections[s];
    if (!same(x.station, y.station) || x.points.size() != y.points.size()) return false;
  }
  return true;
}

std::unique_ptr<input::MemoryStream> stream(std::string text) {
  return std::make_unique<input::MemoryStream>(std::move(text), input::kWhole);
}

// The survey writer's digits are std::to_chars's shortest, however found.
void check_shortest(double value) {
  std::string written;
  import::append_value(written, value);
  char digits[32];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  if (written != std::string_view(digits, static_cast<std::size_t>(end - digits))) fault("a value written otherwise than to_chars");
}

// What the survey writer wrote reads back as the values it was given.
void check_round_trip(const std::vector<import::Section>& sections) {
  std::string coordinates;
  std::string normals;
  for (const import::Section& section : sections) import::append_section(section, coordinates, normals);
  input::TextSource coordinate_source(stream(coordinates));
  input::TextSource normal_source(stream(normals));
  input::CrossSection read;
  input::NormalPositions banks;
  for (const import::Section& section : sections) {
    check_shortest(section.station);
    for (const input::Point& point : section.points) check_shortest(point.x), check_shortest(point.y);
    if (input::read_cross_section(coordinate_source, read)) fault("a coordinate data file that does not read back");
    if (input::read_normal_positions(normal_source, banks)) fault("a normal-position file that does not read back");
    if (!same(read.station, section.station)) fault("a station read back as another");
    if (read.points().size() != section.points.size()) fault("a point count read back as another");
    for (std::size_t i = 0; i < section.points.size(); ++i) {
      if (!same(read.points()[i].x, section.points[i].x) || !same(read.points()[i].y, section.points[i].y)) {
        fault("a point read back as another");
      }
    }
    if (!same(banks.left, section.left.value_or(0.0)) || !same(banks.right, section.right.value_or(0.0))) {
      fault("a bank read back as another");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t options = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Result whole = read(bytes, options, input::kWhole);
  const Result chunked = read(bytes, options, 1 + 16 * static_cast<std::size_t>(options >> 4));
  if (!same(whole, chunked)) fault("read in chunks, the source reads as something else");
  std::size_t lines = 1;
  for (const char c : bytes) lines += c == '\n' ? 1 : 0;
  if (whole.failure && whole.failure->where.line > lines) fault("a failure beyond the last line");
  check_round_trip(whole.sections);
  return 0;
}
