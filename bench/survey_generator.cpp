// Writes a large, realistic survey: the coordinate data file and the
// normal-position file of N cross-sections, CR LF lines.
//
//   survey_generator N SEED COORDINATES NORMALS [TABLE]
//
// With TABLE, also the same survey as a point table, as `kirvel --import`
// reads it: a header row, then a CSV row per point (station, offset,
// elevation), the banks on the first row of each cross-section.
//
// Stations run like a kilometre chainage (12.345); offsets increase across
// each section and stay below 1000 so that every field fits its columns;
// elevations follow a channel profile that varies smoothly from section to
// section. Coordinates are written in columns of ten with four decimals, as
// survey instruments export them.
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <system_error>

#include "bench/survey_shape.h"

namespace {

using kirvel::bench::Random;

// Appends `value` with `decimals` decimals, right-aligned in `width` columns.
void append_fixed(std::string& out, double value, int width, int decimals) {
  std::array<char, 64> text;
  const auto [end, error] =
      std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
  if (error != std::errc{}) std::abort();
  const auto length = static_cast<int>(end - text.data());
  if (length < width) out.append(static_cast<std::size_t>(width - length), ' ');
  out.append(text.data(), end);
}

void append_integer(std::string& out, int value) {
  std::array<char, 16> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  out.append(text.data(), end);
}

bool put(std::FILE* file, std::string& text) {
  const bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  text.clear();
  return ok;
}

// The rows of one cross-section from its point lines as written above: the
// same digits, so that the table and the two files hold the same values.
void append_rows(std::string& out, const std::string& points, double start, double width, double station) {
  std::size_t at = 0;
  bool first = true;
  while (at < points.size()) {
    const std::size_t end = points.find("\r\n", at);
    const std::string line = points.substr(at, end - at);
    const std::size_t x = line.find_first_not_of(' ');
    const std::size_t gap = line.find(' ', x);
    const std::size_t y = line.find_first_not_of(' ', gap);
    append_fixed(out, station, 0, 3);
    out += ',';
    out.append(line, x, gap - x);
    out += ',';
    out.append(line, y, std::string::npos);
    out += ',';
    if (first) append_fixed(out, start + 0.1 * width, 0, 3);
    out += ',';
    if (first) append_fixed(out, start + 0.9 * width, 0, 3);
    out += "\r\n";
    first = false;
    at = end + 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5 && argc != 6) {
    std::fprintf(stderr, "usage: survey_generator N SEED COORDINATES NORMALS [TABLE]\n");
    return 2;
  }
  const long sections = std::strtol(argv[1], nullptr, 10);
  const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
  std::FILE* coordinates = std::fopen(argv[3], "wb");
  std::FILE* normals = std::fopen(argv[4], "wb");
  std::FILE* table = argc == 6 ? std::fopen(argv[5], "wb") : nullptr;
  if (sections < 0 || coordinates == nullptr || normals == nullptr || (argc == 6 && table == nullptr)) {
    std::fprintf(stderr, "survey_generator: cannot write the survey\n");
    return 1;
  }

  Random random(seed);
  double station = 0.0;      // kilometres
  double bed = 150.0;        // river bed elevation, falling downstream
  double width = 300.0;      // section width, varying slowly
  std::string coordinate_text;
  std::string normal_text;
  std::string table_text = "station,offset,elevation,left,right\r\n";
  bool ok = true;
  for (long k = 0; k < sections; ++k) {
    const int n = kirvel::bench::point_count(seed, static_cast<std::uint64_t>(k));
    station += 0.005 * static_cast<double>(4 + random.next() % 17);
    bed -= 0.0005 + 0.001 * random.uniform();
    width = std::fmin(900.0, std::fmax(60.0, width + 20.0 * (random.uniform() - 0.5)));
    const double start = 50.0 * random.uniform();
    const double depth = 3.0 + 5.0 * random.uniform();

    append_fixed(coordinate_text, station, 0, 3);
    coordinate_text += ' ';
    append_integer(coordinate_text, n);
    coordinate_text += "\r\n";
    const std::size_t first_point = coordinate_text.size();
    for (int i = 0; i < n; ++i) {
      const double across = static_cast<double>(i) / (n - 1);
      const double x = start + width * across + 0.2 * random.uniform();
      const double y = bed + depth * (1.0 - std::sin(std::numbers::pi * across)) + 0.05 * random.uniform();
      append_fixed(coordinate_text, x, 10, 4);
      coordinate_text += ' ';
      append_fixed(coordinate_text, y, 10, 4);
      coordinate_text += "\r\n";
    }
    append_fixed(normal_text, station, 0, 3);
    normal_text += ' ';
    append_fixed(normal_text, start + 0.1 * width, 0, 3);
    normal_text += " 0 ";
    append_fixed(normal_text, start + 0.9 * width, 0, 3);
    normal_text += "\r\n";
    if (table != nullptr) append_rows(table_text, coordinate_text.substr(first_point), start, width, station);
    if (coordinate_text.size() > (1 << 20)) {
      ok = put(coordinates, coordinate_text) && put(normals, normal_text) && ok;
      if (table != nullptr) ok = put(table, table_text) && ok;
    }
  }
  ok = put(coordinates, coordinate_text) && put(normals, normal_text) && ok;
  if (table != nullptr) ok = put(table, table_text) && std::fclose(table) == 0 && ok;
  ok = std::fclose(coordinates) == 0 && ok;
  ok = std::fclose(normals) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "survey_generator: cannot write the survey\n");
    return 1;
  }
  return 0;
}
