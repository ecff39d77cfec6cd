/*
 * Scales a cross-section's extent to a plot and writes the plot's axes as SVG text. frame_of takes
 * the ranges from extent_of and hands them to Axis::of, which spaces the ticks with tick_step;
 * axes then walks the ticks of both axes and appends one complete group to the page.
 */
#include "preview/plot.h"

#include "preview/markup.h"
#include "records/field.h"

namespace kirvel::preview::detail {

using namespace std::string_view_literals;
using records::ReadSection;

std::string_view unit_of(Units units) { return units == Units::feet ? "ft" : "m"; }

// Takes the first of 1, 2, 5 or 10 times the power of ten that is not below `raw`, so ticks come
// no closer than asked: span 104 with count 10 gives raw 10.4, power 10 and a step of 20. The
// logarithm needs a positive, finite span, which Axis::of ensures.
double tick_step(double span, int count) {
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double f : {1.0, 2.0, 5.0}) {
    if (raw <= f * power) return f * power;
  }
  return 10 * power;
}

int tick_decimals(double step) { return step >= 1 ? 0 : step >= 0.1 ? 1 : 2; }

Extent extent_of(const ReadSection& s) {
  Extent e;
  for (const input::Point& p : s.points) {
    e.across.add(p.x);
    e.up.add(p.y);
  }
  // The banks count too, so that one lying beyond the outermost points still widens the axis.
  e.across.add(s.left);
  e.across.add(s.right);
  return e;
}

Frame frame_of(const ReadSection& s, const Drawing& drawing) {
  const Extent e = extent_of(s);
  return {Axis::of(e.across, 10, 0.02, drawing.width), Axis::of(e.up, 5, 0.08, drawing.height)};
}

void axes(std::string& out, const Frame& f, std::string_view x_title, std::string_view y_title, int across_decimals) {
  std::string grid, marks;
  const auto move = [](std::string& path, double x, double y) {
    path += 'M';
    append_coordinate(path, x);
    path += ' ';
    append_coordinate(path, y);
  };
  std::string across, up;  // the labels under the plot and beside it
  const auto label = [&](std::string& to, double x, double y, double value, int decimals) {
    to += "<text x=\""sv;
    append_coordinate(to, x);
    to += "\" y=\""sv;
    append_coordinate(to, y);
    to += "\">"sv;
    records::append_decimal(to, value, 0, decimals);
    to += "</text>"sv;
  };
  ticks(f.x, [&](double t) {
    const double px = f.to_x(t);
    move(grid, px, f.top);
    grid += "V"sv;
    append_coordinate(grid, f.bottom());
    move(marks, px, f.bottom());
    marks += "v4"sv;
    label(across, px, f.bottom() + 15, t, across_decimals);
  });
  ticks(f.y, [&](double t) {
    const double py = f.to_y(t);
    move(grid, f.left, py);
    grid += "H"sv;
    append_coordinate(grid, f.right());
    // Starts 4 units left of the frame, so the relative h4 ends on its edge.
    move(marks, f.left - 4, py);
    marks += "h4"sv;
    label(up, f.left - 6, py + 4, t, tick_decimals(f.y.step));
  });
  out += "<g class=\"axes\">";
  // When neither axis yields a tick both paths are left out, but the frame and titles are still
  // written.
  if (!grid.empty()) {
    out += "<path class=\"grid\" d=\"";
    out += grid;
    out += "\"/><path class=\"tick\" d=\"";
    out += marks;
    out += "\"/>";
  }
  rect(out, "plot", f.left, f.top, f.width, f.height);
  out += "<g text-anchor=\"middle\">";
  out += across;
  out += "</g><g text-anchor=\"end\">";
  out += up;
  out += "</g>"sv;
  text(out, "axis-title", f.left + f.width / 2, f.bottom() + 34, "middle", x_title);
  text(out, "axis-title", 12, f.top - 10, "start", y_title);
  out += "</g>"sv;
}

}  // namespace kirvel::preview::detail
