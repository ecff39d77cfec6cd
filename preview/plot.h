// Inside the preview library: the plot of a drawing. Its extent on each
// axis with a tick spacing, where a value lands in the drawing, and the
// grid, ticks and axis titles.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "preview/page.h"

namespace kirvel::preview::detail {

std::string_view unit_of(Units units);

// A tick spacing of 1, 2 or 5 times a power of ten, about `span / count`.
double tick_step(double span, int count);
// The decimals a tick's label takes.
int tick_decimals(double step);

// The extent drawn: the values, widened where they have none, with a
// margin, or `span` about their middle when one is given; and a tick
// spacing. Nothing drawable gives 0 to 1.
struct Axis {
  double low = 0;
  double high = 1;
  double step = 0.2;

  static Axis of(Range r, int ticks, double margin, double span = 0) {
    Axis a;
    if (r.empty) r = {0, 1, false};
    double own = r.high - r.low;
    if (span > own && std::isfinite(span)) {
      const double middle = r.low / 2 + r.high / 2;
      r = {middle - span / 2, middle + span / 2, false};
      own = span;
    }
    if (!(own > 0)) {
      own = std::max(1.0, std::fabs(r.low) * 1e-3);
      r = {r.low - own / 2, r.high + own / 2, false};
    }
    if (!std::isfinite(own) || own > 1e15) return a;  // no sensible drawing: the frame alone
    a.low = r.low - own * margin;
    a.high = r.high + own * margin;
    a.step = tick_step(a.high - a.low, ticks);
    return a;
  }
  double span() const { return high - low; }
};

// A plot inside a drawing of `width` by `height` units.
struct Frame {
  Axis x, y;
  double left = 62, top = 24, width = 644, height = 186;
  double to_x(double v) const { return left + (v - x.low) / x.span() * width; }
  double to_y(double v) const { return top + (y.high - v) / y.span() * height; }
  double bottom() const { return top + height; }
  double right() const { return left + width; }
  bool inside(double v, const Axis& a) const { return std::isfinite(v) && v >= a.low && v <= a.high; }
  bool inside(const input::Point& p) const { return inside(p.x, x) && inside(p.y, y); }
};

// What a cross-section spans: its points' offsets with its banks, and their
// elevations.
struct Extent {
  Range across, up;
};
Extent extent_of(const records::ReadSection& s);

// A cross-section's plot: its extent, or the common one of `drawing` when it
// has one.
Frame frame_of(const records::ReadSection& s, const Drawing& drawing);

// The multiples of the step inside the axis, none when there would be more
// than a drawing can hold.
template <typename Each>
void ticks(const Axis& a, Each&& each) {
  const double first = std::ceil(a.low / a.step), last = std::floor(a.high / a.step);
  if (!(last - first <= 50)) return;
  for (double i = first; i <= last; ++i) each(i == 0 ? 0.0 : i * a.step);
}

// The grid, the ticks and their labels, and the axis titles. The grid lines
// and the ticks are one path each; `across` labels the ticks under the plot.
void axes(std::string& out, const Frame& f, std::string_view x_title, std::string_view y_title, int across_decimals);

}  // namespace kirvel::preview::detail
