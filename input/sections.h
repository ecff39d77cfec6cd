// The two input files: the coordinate data file (per cross-section a
// station, a point count and that many x y pairs) and the normal-position
// file (four values per cross-section, the second the left position and the
// fourth the right). Only the order of the values matters, never the lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "input/source.h"

namespace kirvel::input {

// The value a read was expecting when its source went silent.
struct Expected {
  enum class Value { station, point_count, x, y, first, left, third, right };
  Value value;
  std::int32_t point = 0;  // 1-based pair number for x and y
};

struct Point {
  double x = 0.0;
  double y = 0.0;
};

// One instance serves the whole run: a value that fails to be read keeps what
// the previous cross-section left in it, and values never read are 0.
class CrossSection {
 public:
  double station = 0.0;
  std::int32_t point_count = 0;

  // Pair i as last read; a pair never read is (0, 0).
  Point point(std::int64_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < points_.size() ? points_[static_cast<std::size_t>(i)] : Point{};
  }
  // The pairs of this cross-section that were read: at most the point count.
  std::span<const Point> points() const {
    const auto count = static_cast<std::size_t>(point_count > 0 ? point_count : 0);
    return std::span<const Point>(points_).first(count < points_.size() ? count : points_.size());
  }
  // The line where pair i's x was last read; 0 for a pair never read.
  std::size_t line_of(std::int64_t i) const {
    return i >= 0 && static_cast<std::size_t>(i) < lines_.size() ? lines_[static_cast<std::size_t>(i)] : 0;
  }

 private:
  friend std::optional<Expected> read_cross_section(TextSource& source, CrossSection& section,
                                                   std::size_t* station_line);
  // Grows only as pairs are actually read, so storage is bounded by the data
  // and reused from one cross-section to the next.
  std::vector<Point> points_;
  std::vector<std::size_t> lines_;  // beside points_, one per pair
};

struct NormalPositions {
  double first = 0.0;  // read and not used
  double left = 0.0;
  double third = 0.0;  // read and not used
  double right = 0.0;
};

// Reads station, point count and the pairs. Returns the first value that
// failed, if any did in this call. With `station_line`, stores there the line
// where the station was read (0 when it was not); the point count's text is
// then source.integer_text() if it was read.
std::optional<Expected> read_cross_section(TextSource& source, CrossSection& section,
                                           std::size_t* station_line = nullptr);

// The lines where a cross-section's normal positions were read: 0 for one
// that was not.
struct PositionLines {
  std::size_t first = 0;
  std::size_t left = 0;
  std::size_t right = 0;
};

// With `lines`, stores there where the values were read.
std::optional<Expected> read_normal_positions(TextSource& source, NormalPositions& positions,
                                              PositionLines* lines = nullptr);

}  // namespace kirvel::input
