/*
 * Writes one cross-section as an HTML figure: a caption, an SVG drawing and, when there are
 * findings, a list of them. Everything is appended to one string, so the order of the calls is the
 * order in the page, and in the drawing what comes later is painted over what came before. One
 * Frame is made per figure and handed to each drawing step, which keeps the axes, ground, banks,
 * lowest point and findings on the same scale. Positions outside the frame are left out of the
 * drawing, while the texts of the points still go into its data attributes.
 */
#include "preview/figure.h"

#include <algorithm>
#include <array>
#include <optional>

#include "preview/markup.h"
#include "preview/plot.h"
#include "records/field.h"

namespace kirvel::preview::detail {
namespace {

using namespace std::string_view_literals;
using records::ReadSection;

// The values of a point, as the record file writes them.
std::string point_words(std::size_t i, const std::array<std::string_view, 2>& texts, std::string_view unit) {
  // Points are counted from 0 in the code and from 1 on the page: index 0 is written as 점 1.
  std::string words = "점 " + std::to_string(i + 1) + ": 거리 ";
  words += texts[0];
  words += ' ';
  words += unit;
  words += ", 표고 ";
  words += texts[1];
  words += ' ';
  words += unit;
  return words;
}

// The ground line through the points in order, the ground below it, and
// each point with its values as a tooltip.
void ground(std::string& out, const ReadSection& s, const Frame& f) {
  // earth collects the pairs as " x,y x,y", each with a space before it, and serves both the
  // polygon and the polyline. dots is kept apart so that the circles can be written after the line
  // and lie on top of it.
  std::string earth, dots;
  double first_x = 0, last_x = 0;
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    const input::Point& p = s.points[i];
    if (!f.inside(p)) continue;  // infinite or NaN: nowhere to draw it
    // earth is still empty only at the first point drawn, which need not be the first of the
    // section.
    if (earth.empty()) first_x = f.to_x(p.x);
    last_x = f.to_x(p.x);
    // Each coordinate made once, for the line and for the point.
    earth += ' ';
    // Places in earth are kept as indexes, since appending may move its buffer. If a pair is
    // written " 60,12", x_at is 1 and x_end is 3: the circle takes two characters from 1 for cx,
    // and all from 4 on for cy. That works only while this pair is the last thing in earth.
    const std::size_t x_at = earth.size();
    append_coordinate(earth, f.to_x(p.x));
    const std::size_t x_end = earth.size();
    earth += ',';
    append_coordinate(earth, f.to_y(p.y));
    dots += "<circle cx=\""sv;
    dots.append(earth, x_at, x_end - x_at);
    dots += "\" cy=\""sv;
    dots.append(earth, x_end + 1);
    // (offset, elevation), as a GR record pairs them; the units are the axes'.
    dots += "\"><title>점 "sv;
    append_number(dots, static_cast<std::int64_t>(i + 1));
    dots += " ("sv;
    append_escaped(dots, s.point_texts[i][0]);
    dots += ", "sv;
    append_escaped(dots, s.point_texts[i][1]);
    dots += ")</title></circle>"sv;
  }
  if (!earth.empty()) {
    // The ground below the line, to the foot of the plot, drawn first.
    out += "<polygon class=\"earth\" points=\"";
    // The outline goes from the foot under the first drawn point, along the ground, to the foot
    // under the last; the polygon closes itself. No space is added before earth, which brings its
    // own.
    append_coordinate(out, first_x);
    out += ',';
    append_coordinate(out, f.bottom());
    out += earth;
    out += ' ';
    append_coordinate(out, last_x);
    out += ',';
    append_coordinate(out, f.bottom());
    out += "\"/>";
  }
  // data-xy lists the texts of all points, also of those not drawn, so it can hold more pairs than
  // the points attribute.
  out += "<polyline class=\"ground\" data-xy=\"";
  for (std::size_t i = 0; i < s.point_texts.size(); ++i) {
    if (i > 0) out += ' ';
    append_escaped(out, s.point_texts[i][0]);
    out += ',';
    append_escaped(out, s.point_texts[i][1]);
  }
  out += "\" points=\"";
  // Skips the leading space. The test is needed: append with position 1 on an empty string throws
  // std::out_of_range.
  if (!earth.empty()) out.append(earth, 1);
  out += "\"/><g class=\"points\">";
  out += dots;
  out += "</g>"sv;
}

// The left and right positions as vertical lines labelled 좌 and 우, and
// where each meets the ground line, its elevation.
void banks(std::string& out, const ReadSection& s, const SectionMarks& marks, const Frame& f, std::string_view unit) {
  // The sign of shift and the anchor belong together: the left label ends 3 units left of its line
  // and the right one starts 3 units right of it, so both run away from the line.
  const struct {
    double x;
    std::optional<double> ground;
    std::string_view side, css, label, anchor, name;
    double shift;
  } sides[] = {{s.left, marks.left_ground, "left", "bank left", "좌", "end", "좌측", -3},
               {s.right, marks.right_ground, "right", "bank right", "우", "start", "우측", 3}};
  for (const auto& side : sides) {
    if (!f.inside(side.x, f.x)) continue;
    const double px = f.to_x(side.x);
    line(out, side.css, px, f.top - 4, px, f.bottom());
    text(out, std::string(side.css) + " label", px + side.shift, f.top - 8, side.anchor, side.label);
    // Without a ground elevation that fits the plot, the bank keeps its line and label and only
    // the mark on the ground is left out.
    if (!side.ground || !f.inside(*side.ground, f.y)) continue;
    // Made once, so that the attribute, the tooltip and the label show the same rounding.
    const std::string elevation = metres(*side.ground, 2);
    out += "<g class=\"bank-ground\"";
    attribute(out, "data-side", side.side);
    attribute(out, "data-y", elevation);
    out += '>';
    title(out, std::string(side.name) + " 법선위치의 지반고 " + elevation + " " + std::string(unit));
    const double py = f.to_y(*side.ground);
    circle(out, "", px, py, 3.5);
    text(out, "elevation", px + side.shift * 2, py - 6, side.anchor, elevation);
    out += "</g>"sv;
  }
}

// The lowest point, ringed and labelled with its elevation.
void thalweg(std::string& out, const ReadSection& s, const SectionMarks& marks, const Frame& f, std::string_view unit) {
  if (!marks.thalweg) return;
  const std::size_t i = *marks.thalweg;
  if (!f.inside(s.points[i])) return;
  // The record's own text, not the number formatted anew, so the label agrees with the file.
  const std::string_view y = s.point_texts[i][1];
  out += "<g class=\"thalweg\"";
  attribute(out, "data-y", y);
  out += '>';
  title(out, "최저점 (" + point_words(i, s.point_texts[i], unit) + ")");
  const double px = f.to_x(s.points[i].x), py = f.to_y(s.points[i].y);
  // A triangle pointing up at the point from below: with py at 100 its tip is at 104 and its base,
  // 10 wide, at 113.
  out += "<path d=\"M";
  append_coordinate(out, px);
  out += ' ';
  append_coordinate(out, py + 4);
  out += "l-5 9h10z\"/>";
  // The label is held 3 units above the foot of the plot: with py at 200 and the foot at 210 it is
  // placed at 207, not 214.
  text(out, "low", px + 8, std::min(py + 14, f.bottom() - 3), "start", "최저 " + std::string(y));
  out += "</g>"sv;
}

// A finding's place in the drawing: a ring about its point or a bank
// marked, or, when it concerns the whole section, a frame about the plot.
void mark(std::string& out, const Finding& finding, const ReadSection& s, const Frame& f) {
  // The group, its code and its title are written even when the place lies outside the plot and no
  // shape follows.
  out += "<g class=\"marker\"";
  attribute(out, "data-code", finding.code);
  out += '>';
  title(out, finding.text);
  const auto bank = [&](double x) {
    if (f.inside(x, f.x)) line(out, "marked-bank", f.to_x(x), f.top - 4, f.to_x(x), f.bottom());
  };
  switch (finding.mark) {
    case Finding::Mark::point: {
      const auto i = static_cast<std::size_t>(finding.point);
      // The sign is tested on finding.point itself, because a negative value has already become a
      // huge i; the bounds are tested before s.points[i] is read.
      if (finding.point >= 0 && i < s.points.size() && f.inside(s.points[i])) {
        circle(out, "ring", f.to_x(s.points[i].x), f.to_y(s.points[i].y), 7);
      }
      break;
    }
    case Finding::Mark::left_bank: bank(s.left); break;
    case Finding::Mark::right_bank: bank(s.right); break;
    case Finding::Mark::both_banks:
      bank(s.left);
      bank(s.right);
      break;
    case Finding::Mark::section: rect(out, "marked-plot", f.left, f.top, f.width, f.height); break;
  }
  out += "</g>"sv;
}

}  // namespace

void finding_words(std::string& out, const Finding& finding) {
  out += "<span"sv;
  attribute(out, "title", finding.code);
  out += ">"sv;
  append_escaped(out, finding.text);
  out += "</span>"sv;
}

void figure(std::string& out, std::int32_t number, const ReadSection& s, std::span<const Finding> own,
            const Drawing& drawing) {
  const Frame f = frame_of(s, drawing);
  const std::string_view unit = unit_of(drawing.units);
  out += "<figure class=\"section";
  if (!own.empty()) out += " has-findings"sv;
  out += "\" id=\"section-";
  append_number(out, number);
  out += "\" data-section=\"";
  append_number(out, number);
  out += "\" data-x1=\"";
  for (std::size_t k = 0; k < s.x1_texts.size(); ++k) {
    if (k > 0) out += ' ';
    append_escaped(out, s.x1_texts[k]);
  }
  out += "\">\n<figcaption><span class=\"name\">단면 ";
  append_number(out, number);
  out += "</span> 측점 "sv;
  out += station_text(s);
  const std::string chainage = chainage_text(s);
  if (!chainage.empty()) out += " (" + chainage + ")";
  out += " · 점 "sv;
  // The section's own count, not the number of points drawn.
  append_number(out, s.point_count);
  out += "개 · <span class=\"scale\">가로 눈금 ";
  out += metres(f.x.step, tick_decimals(f.x.step));
  out += ' ';
  out += unit;
  out += ", 세로 눈금 "sv;
  out += metres(f.y.step, tick_decimals(f.y.step));
  out += ' ';
  out += unit;
  out += ", 수직 과장 "sv;
  // Units of ground per unit of drawing, across and up.
  const double exaggeration = (f.height / f.y.span()) / (f.width / f.x.span());
  out += metres(exaggeration, exaggeration >= 10 ? 0 : 1);
  out += "배</span></figcaption>\n<svg viewBox=\"0 0 720 250\" role=\"img\" aria-label=\"단면 ";
  append_number(out, number);
  out += "\">";
  const std::string unit_words = " (" + std::string(unit) + ")";
  axes(out, f, "거리" + unit_words, "표고" + unit_words, tick_decimals(f.x.step));
  ground(out, s, f);
  const SectionMarks marks = marks_of(s);
  banks(out, s, marks, f, unit);
  thalweg(out, s, marks, f, unit);
  // Marked last, so that the rings and frames lie over the ground, the banks and the lowest point.
  for (const Finding& finding : own) mark(out, finding, s, f);
  out += "</svg>\n";
  // An empty list is not written; the has-findings class above follows the same test.
  if (!own.empty()) {
    out += "<ul class=\"findings\">";
    for (const Finding& finding : own) {
      out += "<li class=\"finding\"";
      attribute(out, "data-code", finding.code);
      out += '>';
      finding_words(out, finding);
      out += "</li>"sv;
    }
    out += "</ul>\n";
  }
  out += "</figure>\n";
}

}  // namespace kirvel::preview::detail
