/*
 * Draws the longitudinal profile as an SVG whose size does not grow with the paths' input. The
 * constructor fixes the axes, add folds each cross-section into per-slice minima, and close turns
 * those minima into three paths. The text is assembled by the caller: open first, then marks and
 * bands, then close, with every add made before close.
 */
#include "preview/profile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "preview/markup.h"

namespace kirvel::preview::detail {

using namespace std::string_view_literals;
using records::ReadSection;

ProfilePoint profile_point(std::int32_t number, const ReadSection& s) {
  const SectionMarks marks = marks_of(s);
  ProfilePoint p{number, s.station(), station_text(s), std::nullopt, marks.left_ground, marks.right_ground, {}};
  if (marks.thalweg) {
    // The number and its text come from the same point, index 1 of the texts being the elevation;
    // without a thalweg both stay empty.
    p.low = s.points[*marks.thalweg].y;
    p.low_text = s.point_texts[*marks.thalweg][1];
  }
  return p;
}

Profile::Profile(const Range& stations, const Range& elevations, Units units) : unit_(unit_of(units)) {
  frame_.x = Axis::of(stations, 12, 0.01);
  frame_.y = Axis::of(elevations, 4, 0.08);
  frame_.left = 62;
  frame_.top = 22;
  frame_.width = 884;
  frame_.height = 150;
  // NaN stands for a slice that has no value yet; add and close both test for it.
  for (auto& series : lowest_) series.assign(kSlices, std::numeric_limits<double>::quiet_NaN());
}

void Profile::add(const ProfilePoint& p) {
  // The series indices 0, 1 and 2 must keep the order of kSeries and kNames in close.
  add(0, p.station, p.low);
  add(1, p.station, p.left);
  add(2, p.station, p.right);
}

std::string Profile::open() const {
  std::string out = "<svg class=\"profile\" viewBox=\"0 0 960 214\" role=\"img\" aria-label=\"종단면\">";
  axes(out, frame_, "측점", "표고 (" + std::string(unit_) + ")", 3);
  // This group stays open for the marks and bands; close begins by ending it.
  out += "<g class=\"marks\">";
  return out;
}

void Profile::mark(std::string& out, const ProfilePoint& p) const {
  out += "<a href=\"#section-";
  append_number(out, p.number);
  out += "\" data-section=\"";
  append_number(out, p.number);
  out += "\">";
  // A thalweg off the axis puts the circle at the foot of the plot, yet the title below still
  // gives its elevation.
  const bool drawn = p.low && frame_.inside(*p.low, frame_.y);
  circle(out, "", x_of(p.station), drawn ? frame_.to_y(*p.low) : frame_.bottom(), 2.2);
  out += "<title>단면 "sv;
  append_grouped(out, p.number);
  out += " · 측점 "sv;
  out += p.station_text;
  if (p.low) {
    out += " · 최저 "sv;
    append_escaped(out, p.low_text);
    out += ' ';
    out += unit_;
  }
  out += "</title></a>"sv;
}

void Profile::band(std::string& out, std::int32_t part, std::string_view href, const Range& stations,
                   std::string_view words) const {
  if (stations.empty) return;
  const double from = x_of(stations.low), to = x_of(stations.high);
  out += "<a class=\"part-band\"";
  attribute(out, "href", href);
  out += " data-part=\"";
  append_number(out, part);
  out += "\">";
  // Half a unit is added on each side, so a part with a single station still gets a band one unit
  // wide.
  rect(out, "", from - 0.5, frame_.top, to - from + 1, frame_.height);
  title(out, words);
  out += "</a>"sv;
}

std::string Profile::close() const {
  std::string out = "</g>";
  static constexpr std::array<std::string_view, 3> kSeries = {"thalweg", "bank-ground left", "bank-ground right"};
  for (std::size_t k = 0; k < kSeries.size(); ++k) {
    out += "<path class=\"";
    out += kSeries[k];
    out += "\" d=\"";
    char command = 'M';
    for (std::size_t i = 0; i < kSlices; ++i) {
      const double y = lowest_[k][i];
      // Empty slices are skipped without a new 'M', so the line runs straight across a gap.
      if (std::isnan(y)) continue;
      out += command;
      // Each value is drawn at the middle of its slice, whatever its exact station: slice 0 lies
      // at 62 + 0.5 / 1768 * 884 = 62.25.
      append_coordinate(out, frame_.left + (static_cast<double>(i) + 0.5) / kSlices * frame_.width);
      out += ' ';
      append_coordinate(out, frame_.to_y(std::clamp(y, frame_.y.low, frame_.y.high)));
      command = 'L';
    }
    out += "\"/>";
  }
  out += "<g class=\"legend\">";
  static constexpr std::array<std::string_view, 3> kNames = {"최저 하상고", "좌측 법선 지반고", "우측 법선 지반고"};
  for (std::size_t k = 0; k < kSeries.size(); ++k) {
    const double x = frame_.left + 8 + 150.0 * static_cast<double>(k);
    out += "<path class=\"";
    out += kSeries[k];
    out += "\" d=\"M";
    append_coordinate(out, x);
    out += " 12h18\"/>";
    text(out, "legend", x + 22, 16, "start", kNames[k]);
  }
  out += "</g></svg>\n";
  return out;
}

// A station off the axis, or not finite, falls back to the left edge, so a coordinate is still
// written.
double Profile::x_of(double station) const {
  return frame_.inside(station, frame_.x) ? frame_.to_x(station) : frame_.left;
}

void Profile::add(std::size_t series, double station, std::optional<double> y) {
  if (!y || !std::isfinite(*y) || !frame_.inside(station, frame_.x)) return;
  // On an axis from 0 to 100, station 25 gives 0.25 * 1768 = 442. A station at the very end gives
  // 1768, one past the last slice, hence the min below. The inside test above has already turned
  // away NaN, which could not be cast to an index.
  const double at = (station - frame_.x.low) / frame_.x.span() * kSlices;
  const auto slice = std::min(kSlices - 1, static_cast<std::size_t>(std::max(0.0, at)));
  double& lowest = lowest_[series][slice];
  if (std::isnan(lowest) || *y < lowest) lowest = *y;
}

}  // namespace kirvel::preview::detail
