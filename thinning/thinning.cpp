#include "thinning/thinning.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <utility>

namespace kirvel::thinning {
namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();

// Bisection stops once the tolerance is known this closely, relative to the
// elevations: far below the centimetre a record writes.
constexpr double kPrecision = 1e-9;
// Bisection on the bits of a double ends in at most this many steps.
constexpr int kMostSteps = 64;

// The straight line through two kept points, as each point between them is
// measured against it.
struct Span {
  Point a;
  Point b;
  double slope = 0.0;
  bool upright = false;  // a and b share an offset

  Span(Point from, Point to) : a(from), b(to) {
    const double run = b.offset - a.offset;
    upright = run == 0.0;
    if (!upright) slope = (b.elevation - a.elevation) / run;
  }

  double error(Point p) const {
    double e = 0.0;
    if (!upright) {
      e = std::fabs((p.elevation - a.elevation) - slope * (p.offset - a.offset));
    } else if (p.offset == a.offset) {
      const double low = std::min(a.elevation, b.elevation);
      const double high = std::max(a.elevation, b.elevation);
      e = std::max({0.0, low - p.elevation, p.elevation - high});
    } else {
      e = kInfinite;
    }
    return std::isnan(e) ? kInfinite : e;
  }
};

// The point between `from` and `to` farthest from their line, and how far.
struct Worst {
  std::size_t at = 0;
  double error = 0.0;
};
Worst worst_between(std::span<const Point> points, std::size_t from, std::size_t to) {
  const Span span(points[from], points[to]);
  Worst worst{from, 0.0};
  for (std::size_t k = from + 1; k < to; ++k) {
    const double e = span.error(points[k]);
    if (e > worst.error || worst.at == from) worst = {k, e};
  }
  return worst;
}

// The lines through i that keep every point after it, up to the one being
// looked at, within `tolerance`: an interval of slopes, narrowed point by
// point. Points at i's own offset constrain no slope, only whether the line
// may be sloped at all, or (when every point so far is there) upright.
class Cone {
 public:
  Cone(Point from, double tolerance) : from_(from), tolerance_(tolerance) {}

  // Whether the line from i to `to` keeps every point added within tolerance.
  bool reaches(Point to) const {
    const double run = to.offset - from_.offset;
    if (run != 0.0) {
      const double slope = (to.elevation - from_.elevation) / run;
      return sloped_ && low_ <= slope && slope <= high_;
    }
    if (!upright_) return false;
    const double low = std::min(from_.elevation, to.elevation) - tolerance_;
    const double high = std::max(from_.elevation, to.elevation) + tolerance_;
    return lowest_ >= low && highest_ <= high;
  }

  // Adds a point that the line must pass within tolerance of; false once no
  // line from i can.
  bool add(Point p) {
    const double run = p.offset - from_.offset;
    const double rise = p.elevation - from_.elevation;
    if (run > 0.0) {
      narrow((rise - tolerance_) / run, (rise + tolerance_) / run);
      upright_ = false;
    } else if (run < 0.0) {
      narrow((rise + tolerance_) / run, (rise - tolerance_) / run);
      upright_ = false;
    } else if (run == 0.0) {
      if (!(std::fabs(rise) <= tolerance_)) sloped_ = false;
      if (!(p.elevation >= lowest_)) lowest_ = p.elevation;
      if (!(p.elevation <= highest_)) highest_ = p.elevation;
    } else {
      return false;  // not a number
    }
    return upright_ || (sloped_ && low_ <= high_);
  }

 private:
  // A bound that is not a number leaves no line.
  void narrow(double low, double high) {
    if (!(low <= low_)) low_ = low;
    if (!(high >= high_)) high_ = high;
  }

  Point from_;
  double tolerance_;
  double low_ = -kInfinite;
  double high_ = kInfinite;
  bool sloped_ = true;   // no point at i's offset is out of tolerance
  bool upright_ = true;  // every point so far is at i's offset
  double lowest_ = kInfinite;
  double highest_ = -kInfinite;
};

// The fewest points, the ones to keep among them, with every point within
// `tolerance` of the line: a shortest path from the first point to the last
// whose steps pass no point that must be kept. Fills `path` and returns true
// when that takes at most `most`.
class Paths {
 public:
  Paths(std::span<const Point> points, std::span<const std::size_t> keep) : points_(points) {
    const std::size_t n = points.size();
    must_.assign(n, false);
    for (const std::size_t k : keep) must_[k] = true;
    // How many must be kept after each point: a path that cannot take them
    // all within `most` is not followed.
    after_.assign(n, 0);
    for (std::size_t k = n - 1; k > 0; --k) after_[k - 1] = after_[k] + (must_[k] ? 1 : 0);
    count_.resize(n);
    from_.resize(n);
  }

  bool fewest(double tolerance, std::size_t most, std::vector<std::size_t>& path) {
    const std::size_t n = points_.size();
    std::fill(count_.begin(), count_.end(), std::numeric_limits<std::size_t>::max());
    count_[0] = 1;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      if (count_[i] == std::numeric_limits<std::size_t>::max() || count_[i] + after_[i] > most) continue;
      step_from(i, tolerance);
    }
    if (count_[n - 1] > most) return false;
    path.resize(count_[n - 1]);
    std::size_t at = n - 1;
    for (std::size_t k = path.size(); k-- > 0; at = from_[at]) path[k] = at;
    return true;
  }

 private:
  void step_from(std::size_t i, double tolerance) {
    const std::size_t n = points_.size();
    Cone cone(points_[i], tolerance);
    for (std::size_t j = i + 1; j < n; ++j) {
      if ((j == i + 1 || cone.reaches(points_[j])) && count_[i] + 1 < count_[j]) {
        count_[j] = count_[i] + 1;
        from_[j] = i;
      }
      if (must_[j] || !cone.add(points_[j])) return;
    }
  }

  std::span<const Point> points_;
  std::vector<bool> must_;
  std::vector<std::size_t> after_;
  std::vector<std::size_t> count_;
  std::vector<std::size_t> from_;
};

// Halfway between two non-negative doubles by their bits: in at most 64
// steps any two meet, however far apart (0 and infinity too).
double between(double low, double high) {
  const auto a = std::bit_cast<std::uint64_t>(low);
  const auto b = std::bit_cast<std::uint64_t>(high);
  return std::bit_cast<double>(a + (b - a) / 2);
}

double elevation_scale(std::span<const Point> points) {
  double scale = 1.0;
  for (const Point& p : points) {
    if (std::isfinite(p.elevation)) scale = std::max(scale, std::fabs(p.elevation));
  }
  return scale;
}

// Where a part from `from` to `to` may be split with both halves within
// `limit`: the point farthest from its line that allows it (the first of
// equal ones), or `from` when none does.
std::size_t split_within(std::span<const Point> points, std::size_t from, std::size_t to, double limit) {
  const auto within = [&](std::size_t at) {
    return worst_between(points, from, at).error <= limit && worst_between(points, at, to).error <= limit;
  };
  const std::size_t worst = worst_between(points, from, to).at;
  if (within(worst)) return worst;
  const Span span(points[from], points[to]);
  std::vector<std::pair<double, std::size_t>> by_error;
  for (std::size_t k = from + 1; k < to; ++k) by_error.emplace_back(-span.error(points[k]), k);
  std::sort(by_error.begin(), by_error.end());
  for (const auto& [error, at] : by_error) {
    if (within(at)) return at;
  }
  return from;
}

// The kept points and others added while the largest error stays `limit`:
// each time in the part whose line is farthest from a point, where it can
// be split with both halves within the limit.
std::vector<std::size_t> fill_up(std::span<const Point> points, const std::vector<std::size_t>& kept, double limit,
                                 std::size_t most) {
  struct Part {
    std::size_t from;
    std::size_t to;
    double error;
    bool operator<(const Part& other) const {
      return error < other.error || (error == other.error && from > other.from);
    }
  };
  std::priority_queue<Part> parts;
  const auto add_part = [&](std::size_t from, std::size_t to) {
    if (to > from + 1) parts.push({from, to, worst_between(points, from, to).error});
  };
  for (std::size_t k = 0; k + 1 < kept.size(); ++k) add_part(kept[k], kept[k + 1]);
  std::vector<bool> keep(points.size(), false);
  for (const std::size_t k : kept) keep[k] = true;
  std::size_t count = kept.size();
  while (count < most && !parts.empty()) {
    const Part part = parts.top();
    parts.pop();
    const std::size_t at = split_within(points, part.from, part.to, limit);
    if (at == part.from) continue;
    keep[at] = true;
    ++count;
    add_part(part.from, at);
    add_part(at, part.to);
  }
  std::vector<std::size_t> filled;
  filled.reserve(count);
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (keep[k]) filled.push_back(k);
  }
  return filled;
}

// The bank's point: at its offset, else the first pair around it, else the nearest.
void keep_for_bank(std::span<const Point> points, double bank, std::vector<std::size_t>& keep) {
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (points[k].offset == bank) return keep.push_back(k);
  }
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const double a = points[k].offset;
    const double b = points[k + 1].offset;
    if ((a < bank && bank < b) || (b < bank && bank < a)) {
      keep.push_back(k);
      keep.push_back(k + 1);
      return;
    }
  }
  std::size_t nearest = 0;
  double distance = kInfinite;
  for (std::size_t k = 0; k < points.size(); ++k) {
    const double d = std::fabs(points[k].offset - bank);
    if (d < distance) {
      nearest = k;
      distance = d;
    }
  }
  keep.push_back(nearest);
}

}  // namespace

std::vector<std::size_t> points_to_keep(std::span<const Point> points, std::span<const double> banks) {
  std::vector<std::size_t> keep;
  if (points.empty()) return keep;
  std::size_t lowest = 0;
  for (std::size_t k = 1; k < points.size(); ++k) {
    if (points[k].elevation < points[lowest].elevation || std::isnan(points[lowest].elevation)) lowest = k;
  }
  keep = {0, points.size() - 1, lowest};
  for (const double bank : banks) {
    if (std::isfinite(bank)) keep_for_bank(points, bank, keep);
  }
  std::sort(keep.begin(), keep.end());
  keep.erase(std::unique(keep.begin(), keep.end()), keep.end());
  return keep;
}

double largest_error(std::span<const Point> points, std::span<const std::size_t> kept) {
  double largest = 0.0;
  for (std::size_t k = 0; k + 1 < kept.size(); ++k) {
    largest = std::max(largest, worst_between(points, kept[k], kept[k + 1]).error);
  }
  return largest;
}

namespace {

// Makes `best` the least error found by bisecting the tolerance between one
// known to be too small (`low`, at first 0) and one met (`high`, at first
// best's own), each tried by the fewest points within it.
void bisect(std::span<const Point> points, std::span<const std::size_t> keep, std::size_t most, Thinned& best) {
  Paths paths(points, keep);
  const double precision = kPrecision * elevation_scale(points);
  double low = 0.0;
  double high = best.largest_error;
  std::vector<std::size_t> path;
  for (int step = 0; step < kMostSteps && high - low > precision; ++step) {
    const double tolerance = between(low, high);
    if (!paths.fewest(tolerance, most, path)) {
      low = tolerance;
      continue;
    }
    const double error = largest_error(points, path);
    if (error < best.largest_error) {
      best.kept = path;
      best.largest_error = error;
    }
    high = std::min(tolerance, best.largest_error);
  }
}

}  // namespace

Thinned thin(std::span<const Point> points, std::span<const double> banks, std::size_t most) {
  Thinned best;
  if (points.size() <= most) {
    best.kept.resize(points.size());
    for (std::size_t k = 0; k < points.size(); ++k) best.kept[k] = k;
    return best;
  }
  const std::vector<std::size_t> keep = points_to_keep(points, banks);
  best = {keep, largest_error(points, keep), keep.size() <= most};
  if (!best.fits) return best;
  // The line refined where it is farthest from a point starts the search
  // close to the best, so that no tolerance tried lets a part reach far.
  std::vector<std::size_t> refined = fill_up(points, keep, kInfinite, most);
  const double refined_error = largest_error(points, refined);
  if (refined_error < best.largest_error) best = {std::move(refined), refined_error, true};
  bisect(points, keep, most, best);
  best.kept = fill_up(points, best.kept, best.largest_error, most);
  return best;
}

}  // namespace kirvel::thinning
