// Thinning a cross-section to the number of points a reading program takes:
// which of its ground points to keep so that the line drawn through them
// stays as close to the survey as the count allows. Pure: it sees the values
// and nothing else, so that any writer of records can call it.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace kirvel::thinning {

struct Point {
  double offset = 0.0;
  double elevation = 0.0;
};

// The least and most points a cross-section may be thinned to.
inline constexpr std::size_t kLeastPoints = 2;
inline constexpr std::size_t kMostPoints = 300;

// The points every thinning keeps, in increasing order: the first and the
// last; the lowest (the first of equal lowest, so that the deepest point of
// the channel keeps its place); and for each bank position the point at its
// offset, or else the two points on either side of it (the first pair in
// order whose offsets enclose it), or else, for a bank beyond every offset,
// the point nearest it. A bank that is not a finite number has no point.
std::vector<std::size_t> points_to_keep(std::span<const Point> points, std::span<const double> banks);

// The largest vertical distance between a point and the line drawn through
// the points kept (`kept`: increasing, with the first and last point): each
// point is measured against the straight line through the two kept points
// around it, at its own offset. Where those two share an offset, a point at
// that offset is measured to the nearer end of their elevations and any
// other is infinitely far; a distance that is not a number counts as
// infinite.
double largest_error(std::span<const Point> points, std::span<const std::size_t> kept);

struct Thinned {
  std::vector<std::size_t> kept;  // the indices of the points kept, increasing
  double largest_error = 0.0;     // of the points left out, as largest_error() measures it
  // False when the points that must be kept are more than `most`: then
  // `kept` holds those alone.
  bool fits = true;
};

// Thins `points` to at most `most` (kLeastPoints to kMostPoints): all of them
// when they are no more; else the points_to_keep() and as many others as
// make the largest error least. The least error is searched for by
// bisection, each tolerance tried by the shortest path through the points
// with every part within it, so the result is within a billionth of the
// elevations' scale of the best any choice of points can do (and never worse
// than taking points away one at a time). Then points are added back while
// the largest error stays as it is, up to `most`: fewer remain only when no
// other point can be added without making the line worse.
Thinned thin(std::span<const Point> points, std::span<const double> banks, std::size_t most);

}  // namespace kirvel::thinning
