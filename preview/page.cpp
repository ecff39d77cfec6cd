#include "preview/page.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "records/field.h"

namespace kirvel::preview {
namespace {

using namespace std::string_view_literals;

using records::ReadSection;

// Shown as they are written in a page: anything else of the text is escaped.
// Text as valid UTF-8: U+FFFD for each byte that starts no character, and
// for control characters but tab and line feed. With `markup`, the
// characters that are markup in a page as their references.
void append_valid(std::string& out, std::string_view text, bool markup) {
  for (std::size_t i = 0; i < text.size();) {
    // A run of printable ASCII that needs no escape goes at once.
    std::size_t plain = i;
    while (plain < text.size()) {
      const auto b = static_cast<unsigned char>(text[plain]);
      if (b < 0x20 || b >= 0x7F || (markup && (b == '&' || b == '<' || b == '>' || b == '"' || b == '\''))) break;
      ++plain;
    }
    if (plain > i) {
      out.append(text, i, plain - i);
      i = plain;
      continue;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    switch (markup ? c : 0) {
      case '&': out += "&amp;"; ++i; continue;
      case '<': out += "&lt;"; ++i; continue;
      case '>': out += "&gt;"; ++i; continue;
      case '"': out += "&quot;"; ++i; continue;
      case '\'': out += "&#39;"; ++i; continue;
      default: break;
    }
    // A UTF-8 character, or U+FFFD for a byte that starts none.
    std::size_t length = c < 0x80 ? 1 : c >= 0xC2 && c <= 0xDF ? 2 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
    bool valid = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    if (valid && length >= 3) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      // No overlong forms, no surrogates, nothing above U+10FFFF.
      if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
          (c == 0xF4 && second > 0x8F)) {
        valid = false;
      }
    }
    // Control characters but tab and line feed would make the page invalid.
    if (valid && length == 1 && c < 0x20 && c != '\t' && c != '\n') valid = false;
    if (valid && length == 1 && c == 0x7F) valid = false;
    if (!valid) {
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    out.append(text, i, length);
    i += length;
  }
}

void append_escaped(std::string& out, std::string_view text) { append_valid(out, text, true); }

void append_number(std::string& out, std::int64_t value) {
  std::array<char, 24> digits;
  out.append(digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
}

// A count with a comma between each three digits: 1,234.
void append_grouped(std::string& out, std::int64_t value) {
  std::string digits;
  append_number(digits, value);
  const std::size_t sign = value < 0 ? 1 : 0;
  out.append(digits, 0, sign);
  for (std::size_t i = sign; i < digits.size(); ++i) {
    if (i > sign && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
}

// A coordinate of the drawing, to a tenth of a unit: as tenths, an integer,
// which is quicker to write than a real.
void append_coordinate(std::string& out, double value) {
  const auto tenths = static_cast<std::int64_t>(std::llround(std::clamp(value, -1e7, 1e7) * 10));
  const std::int64_t magnitude = tenths < 0 ? -tenths : tenths;
  std::array<char, 24> text;
  char* at = text.data();
  if (tenths < 0) *at++ = '-';
  at = std::to_chars(at, text.data() + text.size() - 2, magnitude / 10).ptr;
  if (magnitude % 10 != 0) {
    *at++ = '.';
    *at++ = static_cast<char>('0' + magnitude % 10);
  }
  out.append(text.data(), at);
}

// A value in metres as the record file writes it.
std::string metres(double value, int decimals) {
  std::string text;
  records::append_decimal(text, value, 0, decimals);
  return text;
}

std::string_view unit_of(Units units) { return units == Units::feet ? "ft" : "m"; }

// A tick spacing of 1, 2 or 5 times a power of ten, about `span / count`.
double tick_step(double span, int count) {
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double f : {1.0, 2.0, 5.0}) {
    if (raw <= f * power) return f * power;
  }
  return 10 * power;
}

int tick_decimals(double step) { return step >= 1 ? 0 : step >= 0.1 ? 1 : 2; }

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

Frame frame_of(const ReadSection& s, const Drawing& drawing) {
  Range xs, ys;
  for (const input::Point& p : s.points) {
    xs.add(p.x);
    ys.add(p.y);
  }
  xs.add(s.left);
  xs.add(s.right);
  return {Axis::of(xs, 10, 0.02, drawing.width), Axis::of(ys, 5, 0.08, drawing.height)};
}

void attribute(std::string& out, std::string_view name, std::string_view value) {
  out += ' ';
  out += name;
  out += "=\"";
  append_escaped(out, value);
  out += '"';
}

// A finding as the page says it, in its figure and at the top alike: the
// words of the console's warning, its code as a tooltip.
void finding_words(std::string& out, const Finding& finding) {
  out += "<span"sv;
  attribute(out, "title", finding.code);
  out += ">"sv;
  append_escaped(out, finding.text);
  out += "</span>"sv;
}

void line(std::string& out, std::string_view css, double x1, double y1, double x2, double y2) {
  out += "<line class=\"";
  out += css;
  out += "\" x1=\"";
  append_coordinate(out, x1);
  out += "\" y1=\"";
  append_coordinate(out, y1);
  out += "\" x2=\"";
  append_coordinate(out, x2);
  out += "\" y2=\"";
  append_coordinate(out, y2);
  out += "\"/>";
}

void text(std::string& out, std::string_view css, double x, double y, std::string_view anchor, std::string_view words) {
  out += "<text class=\"";
  out += css;
  out += "\" x=\"";
  append_coordinate(out, x);
  out += "\" y=\"";
  append_coordinate(out, y);
  out += "\" text-anchor=\"";
  out += anchor;
  out += "\">";
  append_escaped(out, words);
  out += "</text>"sv;
}

void circle(std::string& out, std::string_view css, double x, double y, double r) {
  out += "<circle"sv;
  if (!css.empty()) {
    out += " class=\"";
    out += css;
    out += '"';
  }
  out += " cx=\"";
  append_coordinate(out, x);
  out += "\" cy=\"";
  append_coordinate(out, y);
  out += "\" r=\"";
  append_coordinate(out, r);
  out += "\"/>";
}

void title(std::string& out, std::string_view words) {
  out += "<title>"sv;
  append_escaped(out, words);
  out += "</title>"sv;
}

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
void axes(std::string& out, const Frame& f, std::string_view x_title, std::string_view y_title,
          int across_decimals) {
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
    move(marks, f.left - 4, py);
    marks += "h4"sv;
    label(up, f.left - 6, py + 4, t, tick_decimals(f.y.step));
  });
  out += "<g class=\"axes\">";
  if (!grid.empty()) {
    out += "<path class=\"grid\" d=\"";
    out += grid;
    out += "\"/><path class=\"tick\" d=\"";
    out += marks;
    out += "\"/>";
  }
  out += "<rect class=\"plot\" x=\"";
  append_coordinate(out, f.left);
  out += "\" y=\"";
  append_coordinate(out, f.top);
  out += "\" width=\"";
  append_coordinate(out, f.width);
  out += "\" height=\"";
  append_coordinate(out, f.height);
  out += "\"/><g text-anchor=\"middle\">";
  out += across;
  out += "</g><g text-anchor=\"end\">";
  out += up;
  out += "</g>"sv;
  text(out, "axis-title", f.left + f.width / 2, f.bottom() + 34, "middle", x_title);
  text(out, "axis-title", 12, f.top - 10, "start", y_title);
  out += "</g>"sv;
}

// The values of a point, as the record file writes them.
std::string point_words(std::size_t i, const std::array<std::string_view, 2>& texts, std::string_view unit) {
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
  std::string earth, dots;
  double first_x = 0, last_x = 0;
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    const input::Point& p = s.points[i];
    if (!f.inside(p)) continue;  // infinite or NaN: nowhere to draw it
    if (earth.empty()) first_x = f.to_x(p.x);
    last_x = f.to_x(p.x);
    // Each coordinate made once, for the line and for the point.
    earth += ' ';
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
  out += "<polyline class=\"ground\" data-xy=\"";
  for (std::size_t i = 0; i < s.point_texts.size(); ++i) {
    if (i > 0) out += ' ';
    append_escaped(out, s.point_texts[i][0]);
    out += ',';
    append_escaped(out, s.point_texts[i][1]);
  }
  out += "\" points=\"";
  if (!earth.empty()) out.append(earth, 1);
  out += "\"/><g class=\"points\">";
  out += dots;
  out += "</g>"sv;
}

// The left and right positions as vertical lines labelled 좌 and 우, and
// where each meets the ground line, its elevation.
void banks(std::string& out, const ReadSection& s, const SectionMarks& marks, const Frame& f, std::string_view unit) {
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
    if (!side.ground || !f.inside(*side.ground, f.y)) continue;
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
  const std::string_view y = s.point_texts[i][1];
  out += "<g class=\"thalweg\"";
  attribute(out, "data-y", y);
  out += '>';
  title(out, "최저점 (" + point_words(i, s.point_texts[i], unit) + ")");
  const double px = f.to_x(s.points[i].x), py = f.to_y(s.points[i].y);
  out += "<path d=\"M";
  append_coordinate(out, px);
  out += ' ';
  append_coordinate(out, py + 4);
  out += "l-5 9h10z\"/>";
  text(out, "low", px + 8, std::min(py + 14, f.bottom() - 3), "start", "최저 " + std::string(y));
  out += "</g>"sv;
}

// A finding's place in the drawing: a ring about its point or a bank
// marked, or, when it concerns the whole section, a frame about the plot.
void mark(std::string& out, const Finding& finding, const ReadSection& s, const Frame& f) {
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
    case Finding::Mark::section:
      out += "<rect class=\"marked-plot\" x=\"";
      append_coordinate(out, f.left);
      out += "\" y=\"";
      append_coordinate(out, f.top);
      out += "\" width=\"";
      append_coordinate(out, f.width);
      out += "\" height=\"";
      append_coordinate(out, f.height);
      out += "\"/>";
      break;
  }
  out += "</g>"sv;
}

void section_link(std::string& out, std::string_view page, std::int32_t number, std::string_view station) {
  out += "<a href=\"";
  append_escaped(out, page);
  out += "#section-"sv;
  append_number(out, number);
  out += "\">단면 ";
  append_grouped(out, number);
  out += " (측점 "sv;
  out += station;
  out += ")</a>"sv;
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
  axes(out, f, "거리" + unit_words, "표고" + unit_words,
       tick_decimals(f.x.step));
  ground(out, s, f);
  const SectionMarks marks = marks_of(s);
  banks(out, s, marks, f, unit);
  thalweg(out, s, marks, f, unit);
  for (const Finding& finding : own) mark(out, finding, s, f);
  out += "</svg>\n";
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

void row(std::string& out, std::int32_t number, const ReadSection& s, std::span<const Finding> own) {
  Range ys;
  for (const input::Point& p : s.points) ys.add(p.y);
  out += own.empty() ? "<tr><td>" : "<tr class=\"has-findings\"><td>";
  out += "<a href=\"#section-";
  append_number(out, number);
  out += "\">";
  append_number(out, number);
  out += "</a></td><td>"sv;
  out += station_text(s);
  out += "</td><td>"sv;
  append_escaped(out, s.x1_texts[4]);
  out += "</td><td>"sv;
  append_escaped(out, s.x1_texts[2]);
  out += "</td><td>"sv;
  append_escaped(out, s.x1_texts[3]);
  out += "</td><td>"sv;
  out += ys.empty ? std::string("–") : metres(ys.low, 2);
  out += "</td><td>"sv;
  out += ys.empty ? std::string("–") : metres(ys.high, 2);
  out += "</td><td class=\"codes\">";
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (i > 0) out += ", "sv;
    out += "<span"sv;
    attribute(out, "title", own[i].code);
    out += ">"sv;
    append_escaped(out, own[i].name);
    out += "</span>"sv;
  }
  out += "</td></tr>\n";
}

// What the longitudinal profile shows of a cross-section.
struct ProfilePoint {
  std::int32_t number = 0;
  double station = 0;
  std::string station_text;
  std::optional<double> low, left, right;  // the thalweg, the ground at each bank
  std::string low_text;                     // the thalweg's elevation as the record file writes it
};

ProfilePoint profile_point(std::int32_t number, const ReadSection& s) {
  const SectionMarks marks = marks_of(s);
  ProfilePoint p{number, s.station(), station_text(s), std::nullopt, marks.left_ground, marks.right_ground, {}};
  if (marks.thalweg) {
    p.low = s.points[*marks.thalweg].y;
    p.low_text = s.point_texts[*marks.thalweg][1];
  }
  return p;
}

// The longitudinal profile: the thalweg and the ground at each bank along
// the stations, each a path, with marks linked to the figures. The paths go
// through the lowest value of each of a fixed number of slices of the
// stations, so that their size is bounded whatever the number of points.
class Profile {
 public:
  Profile(const Range& stations, const Range& elevations, Units units) : unit_(unit_of(units)) {
    frame_.x = Axis::of(stations, 12, 0.01);
    frame_.y = Axis::of(elevations, 4, 0.08);
    frame_.left = 62;
    frame_.top = 22;
    frame_.width = 884;
    frame_.height = 150;
    for (auto& series : lowest_) series.assign(kSlices, std::numeric_limits<double>::quiet_NaN());
  }

  void add(const ProfilePoint& p) {
    add(0, p.station, p.low);
    add(1, p.station, p.left);
    add(2, p.station, p.right);
  }

  std::string open() const {
    std::string out = "<svg class=\"profile\" viewBox=\"0 0 960 214\" role=\"img\" aria-label=\"종단면\">";
    axes(out, frame_, "측점", "표고 (" + std::string(unit_) + ")", 3);
    out += "<g class=\"marks\">";
    return out;
  }

  // The mark of a cross-section at its thalweg (at the foot of the plot
  // without one), linked to its figure on this page.
  void mark(std::string& out, const ProfilePoint& p) const {
    out += "<a href=\"#section-";
    append_number(out, p.number);
    out += "\" data-section=\"";
    append_number(out, p.number);
    out += "\">";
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

  // The band of the stations of a part page, linked to it.
  void band(std::string& out, std::int32_t part, std::string_view href, const Range& stations,
            std::string_view words) const {
    if (stations.empty) return;
    const double from = x_of(stations.low), to = x_of(stations.high);
    out += "<a class=\"part-band\"";
    attribute(out, "href", href);
    out += " data-part=\"";
    append_number(out, part);
    out += "\"><rect x=\"";
    append_coordinate(out, from - 0.5);
    out += "\" y=\"";
    append_coordinate(out, frame_.top);
    out += "\" width=\"";
    append_coordinate(out, to - from + 1);
    out += "\" height=\"";
    append_coordinate(out, frame_.height);
    out += "\"/>";
    title(out, words);
    out += "</a>"sv;
  }

  std::string close() const {
    std::string out = "</g>";
    static constexpr std::array<std::string_view, 3> kSeries = {"thalweg", "bank-ground left", "bank-ground right"};
    for (std::size_t k = 0; k < kSeries.size(); ++k) {
      out += "<path class=\"";
      out += kSeries[k];
      out += "\" d=\"";
      char command = 'M';
      for (std::size_t i = 0; i < kSlices; ++i) {
        const double y = lowest_[k][i];
        if (std::isnan(y)) continue;
        out += command;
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

 private:
  static constexpr std::size_t kSlices = 1768;  // two to a unit of the plot's width

  double x_of(double station) const {
    return frame_.inside(station, frame_.x) ? frame_.to_x(station) : frame_.left;
  }
  void add(std::size_t series, double station, std::optional<double> y) {
    if (!y || !std::isfinite(*y) || !frame_.inside(station, frame_.x)) return;
    const double at = (station - frame_.x.low) / frame_.x.span() * kSlices;
    const auto slice = std::min(kSlices - 1, static_cast<std::size_t>(std::max(0.0, at)));
    double& lowest = lowest_[series][slice];
    if (std::isnan(lowest) || *y < lowest) lowest = *y;
  }

  std::string_view unit_;
  Frame frame_;
  std::array<std::vector<double>, 3> lowest_;
};

constexpr std::string_view kStyle = R"(<style>
:root { color-scheme: light; }
body { font-family: "Noto Sans CJK KR", "Noto Sans KR", "Malgun Gothic", "Apple SD Gothic Neo", sans-serif;
  margin: 1.5rem; color: #1a1a1a; background: #fff; line-height: 1.45; }
h1 { font-size: 1.45rem; margin: 0 0 .4rem; white-space: pre-wrap; }
h2 { font-size: 1.1rem; margin: 1.2rem 0 .4rem; }
dl.about { display: grid; grid-template-columns: max-content auto; gap: .1rem 1rem; margin: 0; }
dl.about dt { color: #555; }
dl.about dd { margin: 0; }
nav.parts { margin: .6rem 0; display: flex; gap: 1.2rem; }
ul.summary li, ul.findings li { color: #b00020; }
ul.summary a { color: inherit; }
table.sections, table.parts { border-collapse: collapse; font-variant-numeric: tabular-nums; margin-top: .4rem; }
table th, table td { border: 1px solid #c8c8c8; padding: .1rem .5rem; text-align: right; white-space: nowrap; }
table th { background: #f0f0f0; }
table td.codes, table th.codes { text-align: left; color: #b00020; white-space: normal; }
table th.codes { color: inherit; }
p.kind { margin: 0; color: #555; }
table tr.has-findings td:first-child { border-left: 3px solid #b00020; }
.figures { margin-top: 1.2rem; }
figure.section { margin: 0 0 1rem; padding: .3rem .5rem; border: 1px solid #c8c8c8; break-inside: avoid; page-break-inside: avoid; }
figure.section.has-findings { border-color: #b00020; }
@media screen { figure.section { content-visibility: auto; contain-intrinsic-size: auto 22rem; } }
figure.section figcaption { font-size: .95rem; }
figure.section figcaption .name { font-weight: bold; }
figure.section figcaption .scale { color: #555; }
figure.section svg, svg.profile { display: block; width: 100%; max-width: 60rem; height: auto; }
figure.section ul.findings { margin: .1rem 0 0; padding-left: 1.2rem; font-size: .9rem; }
svg text { font-size: 11px; fill: #333; }
svg .axis-title { font-size: 11px; fill: #555; }
svg .plot { fill: none; stroke: #666; stroke-width: 1; }
svg .grid { fill: none; stroke: #e6e6e6; stroke-width: 1; }
svg .tick { fill: none; stroke: #666; stroke-width: 1; }
svg .ground { fill: none; stroke: #6b4a1f; stroke-width: 1.8; stroke-linejoin: round; }
svg .points circle { fill: #6b4a1f; r: 2.5px; }
svg line.bank { stroke-width: 1.4; stroke-dasharray: 6 3; }
svg line.bank.left { stroke: #1f5fbf; }
svg line.bank.right { stroke: #1f8a4c; }
svg .earth { fill: #efe6d6; stroke: none; }
svg text.bank { font-size: 13px; font-weight: bold; }
svg text.bank.left { fill: #1f5fbf; }
svg text.bank.right { fill: #1f8a4c; }
svg .thalweg path { fill: #0b5394; }
svg .thalweg text { fill: #0b5394; font-weight: bold; }
svg .bank-ground circle { fill: #fff; stroke: #333; stroke-width: 1.4; }
svg .bank-ground text { font-size: 10px; }
svg .bank-ground text, svg .thalweg text { paint-order: stroke; stroke: #fff; stroke-width: 3px; stroke-linejoin: round; }
svg .marker .ring { fill: none; stroke: #d00020; stroke-width: 2; }
svg .marker .marked-bank { stroke: #d00020; stroke-width: 3; stroke-opacity: .55; }
svg .marker .marked-plot { fill: none; stroke: #d00020; stroke-width: 3; stroke-opacity: .6; }
svg.profile .marks circle { fill: #0b5394; fill-opacity: .45; }
svg.profile .part-band rect { fill: #0b5394; fill-opacity: 0; }
svg.profile .part-band:hover rect { fill-opacity: .12; }
p.hint { margin: 0 0 .3rem; color: #555; font-size: .9rem; }
svg.profile path.thalweg { fill: none; stroke: #0b5394; stroke-width: 1.6; }
svg.profile path.bank-ground { fill: none; stroke-width: 1.2; }
svg.profile path.bank-ground.left { stroke: #1f5fbf; stroke-dasharray: 5 2; }
svg.profile path.bank-ground.right { stroke: #1f8a4c; stroke-dasharray: 2 2; }
@page { size: A4 portrait; margin: 14mm 10mm 12mm;
  @bottom-right { content: counter(page) " / " counter(pages); font-size: 8pt; color: #555; } }
@media print {
  body { margin: 0; }
  nav.parts { display: none; }
  body { font-size: 9.5pt; }
  h2 { margin: 3mm 0 1.5mm; }
  svg.profile { max-height: 48mm; }
  table th, table td { padding: 0 .4rem; }
  .figures { break-before: page; margin-top: 0; }
  figure.section { height: 86mm; box-sizing: border-box; margin: 0 0 3mm; overflow: hidden; }
  figure.section svg { max-height: 64mm; }
}
</style>
)";

// Text as a CSS string's content: a quote, a backslash, a line end or a
// markup character as its escape, so that nothing ends the string or the
// style element.
void append_css_string(std::string& out, std::string_view text) {
  std::string plain;
  append_valid(plain, text, false);  // no control characters but tab and line feed
  for (const char c : plain) {
    if (c == '"' || c == '\\' || c == '<' || c == '>' || c == '&' || c == '\n' || c == '\t') {
      static constexpr char kHex[] = "0123456789abcdef";
      const auto byte = static_cast<unsigned char>(c);
      out += '\\';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
      out += ' ';
    } else {
      out += c;
    }
  }
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The links to the index and to the parts before and after.
void navigation(std::string& out, const PartPlace& place) {
  if (place.part == 0) return;
  out += "<nav class=\"parts\"><a class=\"index\" href=\"";
  append_escaped(out, place.index);
  out += "\">목록 (종단면과 부분 목록)</a>";
  if (!place.previous.empty()) {
    out += "<a class=\"previous\" rel=\"prev\" href=\"";
    append_escaped(out, place.previous);
    out += "\">← 이전 부분 (";
    append_grouped(out, place.part - 1);
    out += ")</a>";
  }
  if (!place.next.empty()) {
    out += "<a class=\"next\" rel=\"next\" href=\"";
    append_escaped(out, place.next);
    out += "\">다음 부분 (";
    append_grouped(out, place.part + 1);
    out += ") →</a>";
  }
  out += "</nav>\n";
}

// The head of every page, up to the end of its header; `about` adds to the
// list of what the page is.
void head(std::string& out, const Head& h, const PartPlace& place, std::string_view about) {
  out += kPageStart;
  out += "<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += "횡단면 미리보기: ";
  append_escaped(out, h.record_name);
  if (place.part > 0) {
    out += " (부분 ";
    append_grouped(out, place.part);
    out += '/';
    append_grouped(out, place.parts);
    out += ')';
  }
  out += "</title>\n";
  out += kStyle;
  // The running header of the printed pages: the title and the file.
  out += "<style>@page { @top-left { content: \"";
  append_css_string(out, trimmed(h.title));
  out += "  \\b7  ";
  append_css_string(out, h.record_name);
  out += "\"; font-size: 8pt; color: #555; } }</style>\n";
  out += "</head>\n<body>\n<header>\n<p class=\"kind\">횡단면 미리보기</p>\n<h1>";
  append_escaped(out, trimmed(h.title));
  out += "</h1>\n<dl class=\"about\"><dt>출력화일</dt><dd class=\"record-name\">";
  append_escaped(out, h.record_name);
  out += "</dd><dt>단면의 개수</dt><dd class=\"section-count\">";
  append_grouped(out, h.sections);
  out += "</dd><dt>검사 결과</dt><dd class=\"finding-count\">";
  if (h.findings == 0) {
    out += "문제 없음";
  } else {
    append_grouped(out, static_cast<std::int64_t>(h.findings));
    out += "건";
  }
  out += "</dd>";
  out += about;
  out += "</dl>\n";
  if (!h.cut_notice.empty()) {
    out += "<p class=\"cut-short\" style=\"color: #b00020; font-weight: bold;\">";
    append_escaped(out, h.cut_notice);
    out += "</p>\n";
  }
  navigation(out, place);
  out += "</header>\n";
}

constexpr std::string_view kTableHead =
    "<table class=\"sections\">\n<thead><tr><th>단면</th><th>측점</th><th>점의 개수</th><th>좌측 법선위치</th>"
    "<th>우측 법선위치</th><th>최저 표고</th><th>최고 표고</th><th class=\"codes\">검사 결과</th></tr></thead>\n"
    "<tbody>\n";

}  // namespace

void Range::add(double v) {
  if (!std::isfinite(v)) return;
  low = empty ? v : std::min(low, v);
  high = empty ? v : std::max(high, v);
  empty = false;
}

std::optional<double> ground_at(std::span<const input::Point> points, double x) {
  if (!std::isfinite(x)) return std::nullopt;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const input::Point& a = points[i];
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) continue;
    if (a.x == x) return a.y;
    if (i + 1 == points.size()) break;
    const input::Point& b = points[i + 1];
    if (!std::isfinite(b.x) || !std::isfinite(b.y)) continue;
    if ((a.x < x && x < b.x) || (b.x < x && x < a.x)) return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
  return std::nullopt;
}

SectionMarks marks_of(const ReadSection& s) {
  SectionMarks marks;
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    const input::Point& p = s.points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (!marks.thalweg || p.y < s.points[*marks.thalweg].y) marks.thalweg = i;
  }
  marks.left_ground = ground_at(s.points, s.left);
  marks.right_ground = ground_at(s.points, s.right);
  return marks;
}

void Overview::add(std::int32_t number, const ReadSection& s, std::span<const Finding> own) {
  ++sections_;
  findings_ += own.size();
  stations_.add(s.station());
  Range xs, ys;
  for (const input::Point& p : s.points) {
    xs.add(p.x);
    ys.add(p.y);
  }
  xs.add(s.left);
  xs.add(s.right);
  if (!xs.empty && xs.high - xs.low > widest_ && std::isfinite(xs.high - xs.low)) widest_ = xs.high - xs.low;
  if (!ys.empty && ys.high - ys.low > tallest_ && std::isfinite(ys.high - ys.low)) tallest_ = ys.high - ys.low;
  const SectionMarks marks = marks_of(s);
  if (marks.thalweg) elevations_.add(s.points[*marks.thalweg].y);
  if (marks.left_ground) elevations_.add(*marks.left_ground);
  if (marks.right_ground) elevations_.add(*marks.right_ground);
  for (const Finding& f : own) {
    auto found = std::find_if(codes_.begin(), codes_.end(), [&](const Code& c) { return c.code == f.code; });
    if (found == codes_.end()) {
      codes_.push_back({std::string(f.code), std::string(f.name), 0, number, station_text(s)});
      found = codes_.end() - 1;
    }
    ++found->count;
  }
}

std::string station_text(const ReadSection& section) { return metres(section.station(), 3); }

std::string chainage_text(const ReadSection& section) {
  const double metres_in_all = std::round(section.station() * 1000);
  if (!std::isfinite(metres_in_all) || std::fabs(metres_in_all) > 1e15) return {};
  const double whole = std::floor(std::fabs(metres_in_all) / 1000);
  const auto rest = static_cast<int>(std::fabs(metres_in_all) - whole * 1000);
  std::string out = metres_in_all < 0 ? "-" : "";
  out += metres(whole, 0);
  out += '+';
  out += static_cast<char>('0' + rest / 100);
  out += static_cast<char>('0' + rest / 10 % 10);
  out += static_cast<char>('0' + rest % 10);
  return out;
}

std::string part_name(std::string_view page, std::int32_t part) {
  const std::size_t folder_end = page.find_last_of("/\\");
  const std::size_t base = folder_end == std::string_view::npos ? 0 : folder_end + 1;
  const std::size_t dot = page.rfind('.');
  const bool has_extension = dot != std::string_view::npos && dot > base;
  std::string number = std::to_string(part);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return std::string(page.substr(0, has_extension ? dot : page.size())) + "-" + number +
         std::string(has_extension ? page.substr(dot) : std::string_view(".html"));
}

std::int32_t part_of(std::int32_t section) { return (section - 1) / kSectionsPerPart + 1; }

std::string link_to(std::string_view name) {
  const std::size_t folder_end = name.find_last_of("/\\");
  if (folder_end != std::string_view::npos) name.remove_prefix(folder_end + 1);
  std::string out;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) != 0 && byte < 0x80) {
      out += c;
    } else if (c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    }
  }
  return out;
}

struct PageWriter::Made {
  std::vector<ProfilePoint> profile;
  Range stations, elevations;
  std::string findings, rows, figures;
  std::int32_t first = 0, last = 0, count = 0;
  std::size_t found = 0;
};

PageWriter::PageWriter(Drawing drawing, std::function<void(std::string_view)> out)
    : drawing_(drawing), out_(std::move(out)), made_(std::make_unique<Made>()) {}

PageWriter::~PageWriter() = default;

void PageWriter::section(std::int32_t number, const ReadSection& s, std::span<const Finding> own) {
  Made& m = *made_;
  if (m.count == 0) m.figures.reserve(std::size_t{1} << 22);  // a part's figures, grown once or twice
  if (m.count++ == 0) m.first = number;
  m.last = number;
  m.found += own.size();
  m.profile.push_back(profile_point(number, s));
  const ProfilePoint& p = m.profile.back();
  m.stations.add(p.station);
  for (const std::optional<double>& y : {p.low, p.left, p.right}) {
    if (y) m.elevations.add(*y);
  }
  for (const Finding& f : own) {
    m.findings += "<li>";
    section_link(m.findings, {}, number, p.station_text);
    m.findings += ": ";
    finding_words(m.findings, f);
    m.findings += "</li>\n";
  }
  row(m.rows, number, s, own);
  figure(m.figures, number, s, own, drawing_);
}

void PageWriter::end(const Head& h, const PartPlace& place) {
  Made& m = *made_;
  std::string out;
  std::string about;
  if (place.part > 0) {
    about = "<dt>이 페이지</dt><dd class=\"part-range\">부분 ";
    append_grouped(about, place.part);
    about += " / ";
    append_grouped(about, place.parts);
    about += ": 단면 ";
    append_grouped(about, m.first);
    about += " ~ ";
    append_grouped(about, m.last);
    about += "</dd>";
  }
  head(out, h, place, about);
  if (m.found > 0) {
    out += "<section id=\"findings\">\n<h2>검사 결과";
    if (place.part > 0) {
      out += " (이 페이지 ";
      append_grouped(out, static_cast<std::int64_t>(m.found));
      out += "건)";
    }
    out += "</h2>\n<ul class=\"summary\">\n";
    out += m.findings;
    out += "</ul>\n</section>\n";
  }
  if (m.count > 0) {
    out += "<section id=\"profile\">\n<h2>종단면</h2>\n";
    Profile profile(m.stations, m.elevations, drawing_.units);
    out += profile.open();
    for (const ProfilePoint& p : m.profile) {
      profile.add(p);
      profile.mark(out, p);
    }
    out += profile.close();
    out += "</section>\n";
  }
  out += "<section id=\"table\">\n<h2>단면 목록</h2>\n";
  // An empty table would say nothing; a record file of no cross-section says so.
  if (m.count == 0) {
    out += "<p>단면이 없습니다.</p>\n";
  } else {
    out += kTableHead;
    out += m.rows;
    out += "</tbody>\n</table>\n";
  }
  out += "</section>\n<section class=\"figures\">\n";
  out_(out);
  out_(m.figures);
  out.clear();
  out += "</section>\n";
  if (place.part > 0) navigation(out, place);
  out += "</body>\n</html>\n";
  out_(out);
}

struct IndexWriter::Made {
  std::function<void(std::string_view)> out;
  std::string page;  // the index's own name, the parts' names made from it
  Profile profile;
  std::string bands;  // of the parts on the profile
  std::string rows;   // of the table of parts
  struct Part {
    std::int32_t first = 0, last = 0;
    std::string first_station, last_station;
    Range stations, elevations;
    std::size_t findings = 0;
  } part;

  void part_done() {
    if (part.first == 0) return;
    const std::int32_t number = part_of(part.first);
    const std::string href = link_to(part_name(page, number));
    std::string range;
    append_grouped(range, part.first);
    range += " ~ ";
    append_grouped(range, part.last);
    const std::string stations = part.first_station + " ~ " + part.last_station;
    profile.band(bands, number, href, part.stations,
                 "부분 " + std::to_string(number) + ": 단면 " + range + ", 측점 " + stations);
    rows += part.findings > 0 ? "<tr class=\"has-findings\"><td>" : "<tr><td>";
    rows += "<a class=\"part\" href=\"";
    append_escaped(rows, href);
    rows += "\">부분 ";
    append_grouped(rows, number);
    rows += "</a></td><td>";
    rows += range;
    rows += "</td><td>";
    rows += stations;
    rows += "</td><td>";
    rows += part.elevations.empty ? std::string("–") : metres(part.elevations.low, 2);
    rows += "</td><td>";
    rows += part.elevations.empty ? std::string("–") : metres(part.elevations.high, 2);
    rows += "</td><td class=\"codes\">";
    if (part.findings > 0) {
      append_grouped(rows, static_cast<std::int64_t>(part.findings));
      rows += "건";
    }
    rows += "</td></tr>\n";
    part = {};
  }
};

IndexWriter::IndexWriter(const Head& h, const Overview& overview, Drawing drawing, std::string_view page_name,
                         std::function<void(std::string_view)> out)
    : made_(std::make_unique<Made>(Made{std::move(out), std::string(page_name),
                                        Profile(overview.stations(), overview.elevations(), drawing.units), {}, {}, {}})) {
  Made& m = *made_;
  std::string about = "<dt>부분 페이지</dt><dd class=\"part-count\">";
  append_grouped(about, part_of(h.sections));
  about += "개 (한 페이지에 단면 ";
  append_grouped(about, kSectionsPerPart);
  about += "개씩)</dd>";
  std::string made;
  head(made, h, {}, about);
  if (!overview.codes().empty()) {
    made += "<section id=\"findings\">\n<h2>검사 결과</h2>\n<ul class=\"summary\">\n";
    for (const Overview::Code& c : overview.codes()) {
      made += "<li";
      attribute(made, "data-code", c.code);
      made += "><span";
      attribute(made, "title", c.code);
      made += '>';
      append_escaped(made, c.name);
      made += "</span>: ";
      append_grouped(made, static_cast<std::int64_t>(c.count));
      made += "건, 처음은 ";
      section_link(made, link_to(part_name(m.page, part_of(c.first))), c.first, c.first_station);
      made += "</li>\n";
    }
    made += "</ul>\n</section>\n";
  }
  m.out(made);
}

IndexWriter::~IndexWriter() = default;

void IndexWriter::section(std::int32_t number, const ReadSection& s, std::span<const Finding> own) {
  Made& m = *made_;
  if (m.part.first != 0 && part_of(number) != part_of(m.part.first)) m.part_done();
  const ProfilePoint p = profile_point(number, s);
  if (m.part.first == 0) {
    m.part.first = number;
    m.part.first_station = p.station_text;
  }
  m.part.last = number;
  m.part.last_station = p.station_text;
  m.part.stations.add(p.station);
  m.part.findings += own.size();
  for (const input::Point& point : s.points) m.part.elevations.add(point.y);
  m.profile.add(p);
}

void IndexWriter::end() {
  Made& m = *made_;
  m.part_done();
  std::string out = "<section id=\"profile\">\n<h2>종단면</h2>\n<p class=\"hint\">부분 페이지의 측점 구간을 누르면 그 "
                    "페이지가 열리고, 각 부분 페이지의 종단면에서 단면을 누르면 그 단면의 그림으로 갑니다.</p>\n";
  out += m.profile.open();
  out += m.bands;
  out += m.profile.close();
  out += "</section>\n<section id=\"parts\">\n<h2>부분 목록</h2>\n<table class=\"parts\">\n<thead><tr><th>부분</th>"
         "<th>단면</th><th>측점</th><th>최저 표고</th><th>최고 표고</th><th class=\"codes\">검사 결과</th></tr>"
         "</thead>\n<tbody>\n";
  out += m.rows;
  out += "</tbody>\n</table>\n</section>\n</body>\n</html>\n";
  m.out(out);
}

std::string page(const PageSource& source) {
  const auto& sections = source.contents.sections;
  Overview overview;
  std::size_t next = 0;
  const auto own = [&](std::size_t k) {
    while (next < source.findings.size() && source.findings[next].section < static_cast<std::int64_t>(k + 1)) ++next;
    std::size_t end = next;
    while (end < source.findings.size() && source.findings[end].section == static_cast<std::int64_t>(k + 1)) ++end;
    return source.findings.subspan(next, end - next);
  };
  for (std::size_t k = 0; k < sections.size(); ++k) overview.add(static_cast<std::int32_t>(k + 1), sections[k], own(k));
  Drawing drawing{source.units, 0, 0};
  if (source.same_scale) drawing = {source.units, overview.widest(), overview.tallest()};
  std::string out;
  PageWriter writer(drawing, [&](std::string_view bytes) { out += bytes; });
  next = 0;
  for (std::size_t k = 0; k < sections.size(); ++k) writer.section(static_cast<std::int32_t>(k + 1), sections[k], own(k));
  writer.end({source.title, source.record_name, {}, overview.sections(), overview.findings()});
  return out;
}

}  // namespace kirvel::preview
