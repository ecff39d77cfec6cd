#include "input/sections.h"

namespace kirvel::input {

// Once a read fails the source is silent for good, so the remaining reads of
// the call would leave their targets unchanged: they are skipped.
std::optional<Expected> read_cross_section(TextSource& source, CrossSection& section, std::size_t* station_line) {
  using V = Expected::Value;
  const bool station = source.read_real(section.station);
  if (station_line != nullptr) *station_line = station ? source.value_line() : 0;
  if (!station) return Expected{V::station};
  if (!source.read_integer(section.point_count)) return Expected{V::point_count};
  auto& points = section.points_;
  for (std::int32_t i = 0; i < section.point_count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    if (index == points.size()) points.emplace_back();
    if (!source.read_real(points[index].x)) return Expected{V::x, i + 1};
    if (!source.read_real(points[index].y)) return Expected{V::y, i + 1};
  }
  return std::nullopt;
}

std::optional<Expected> read_normal_positions(TextSource& source, NormalPositions& positions,
                                              std::size_t* first_line) {
  using V = Expected::Value;
  const bool first = source.read_real(positions.first);
  if (first_line != nullptr) *first_line = first ? source.value_line() : 0;
  if (!first) return Expected{V::first};
  if (!source.read_real(positions.left)) return Expected{V::left};
  if (!source.read_real(positions.third)) return Expected{V::third};
  if (!source.read_real(positions.right)) return Expected{V::right};
  return std::nullopt;
}

}  // namespace kirvel::input
