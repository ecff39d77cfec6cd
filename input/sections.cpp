/*
 * Fills the caller's reused records from a text source, one value at a time in file order. Each
 * reader stops at the first value that fails and returns which one it was; an empty result means
 * everything was read.
 */
#include "input/sections.h"

namespace kirvel::input {

// Once a read fails the source is silent for good, so the remaining reads of
// the call would leave their targets unchanged: they are skipped.
std::optional<Expected> read_cross_section(TextSource& source, CrossSection& section, std::size_t* station_line) {
  using V = Expected::Value;
  const bool station = source.read_real(section.station);
  if (station_line != nullptr) *station_line = station ? source.value_line() : 0;
  if (!station) return Expected{V::station};
  // Text that is no integer sets the count to 0; a source already at its end leaves the previous
  // count.
  if (!source.read_integer(section.point_count)) return Expected{V::point_count};
  auto& points = section.points_;
  for (std::int32_t i = 0; i < section.point_count; ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Slots from earlier sections are overwritten first: with 2 stored and a count of 3, only i =
    // 2 appends.
    if (index == points.size()) {
      points.emplace_back();
      section.lines_.emplace_back();
    }
    if (!source.read_real(points[index].x)) return Expected{V::x, i + 1};
    // Taken before y is read, which would move value_line() on.
    section.lines_[index] = source.value_line();
    if (!source.read_real(points[index].y)) return Expected{V::y, i + 1};
  }
  return std::nullopt;
}

std::optional<Expected> read_normal_positions(TextSource& source, NormalPositions& positions,
                                              PositionLines* lines) {
  using V = Expected::Value;
  PositionLines read;
  const auto value = [&](double& into, std::size_t* line) {
    if (!source.read_real(into)) return false;
    if (line != nullptr) *line = source.value_line();
    return true;
  };
  std::optional<Expected> stop;
  if (!value(positions.first, &read.first)) stop = Expected{V::first};
  else if (!value(positions.left, &read.left)) stop = Expected{V::left};
  else if (!value(positions.third, nullptr)) stop = Expected{V::third};
  else if (!value(positions.right, &read.right)) stop = Expected{V::right};
  if (lines != nullptr) *lines = read;
  return stop;
}

}  // namespace kirvel::input
