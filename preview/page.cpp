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

using records::ReadSection;

// The drawing of one cross-section, in the units of its viewBox.
constexpr double kWidth = 720;
constexpr double kHeight = 250;
constexpr double kLeft = 62;    // room for the elevations
constexpr double kRight = 14;
constexpr double kTop = 24;     // room for the bank labels
constexpr double kBottom = 40;  // room for the offsets and the axis title
constexpr double kPlotWidth = kWidth - kLeft - kRight;
constexpr double kPlotHeight = kHeight - kTop - kBottom;
// As the frame and the axis titles are written in axes().
static_assert(kLeft == 62 && kTop == 24 && kPlotWidth == 644 && kPlotHeight == 186 && kHeight == 250);

// Shown as they are written in a page: anything else of the text is escaped.
void append_escaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    switch (c) {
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
  if (tenths < 0) out += '-';
  append_number(out, magnitude / 10);
  if (magnitude % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + magnitude % 10);
  }
}

// A value in metres as the record file writes it.
std::string metres(double value, int decimals) {
  std::string text;
  records::append_decimal(text, value, 0, decimals);
  return text;
}

struct Range {
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void add(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  bool empty() const { return low > high; }
};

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
// margin; and a tick spacing. Nothing drawable gives 0 to 1.
struct Axis {
  double low = 0;
  double high = 1;
  double step = 0.2;

  static Axis of(Range r, int ticks, double margin) {
    Axis a;
    if (r.empty()) r = {0, 1};
    double span = r.high - r.low;
    if (!(span > 0)) {
      span = std::max(1.0, std::fabs(r.low) * 1e-3);
      r = {r.low - span / 2, r.high + span / 2};
    }
    if (!std::isfinite(span) || span > 1e15) return a;  // no sensible drawing: the frame alone
    a.low = r.low - span * margin;
    a.high = r.high + span * margin;
    a.step = tick_step(a.high - a.low, ticks);
    return a;
  }
  double span() const { return high - low; }
};

struct Frame {
  Axis x, y;
  double to_x(double v) const { return kLeft + (v - x.low) / x.span() * kPlotWidth; }
  double to_y(double v) const { return kTop + (y.high - v) / y.span() * kPlotHeight; }
  bool inside(double v, const Axis& a) const { return std::isfinite(v) && v >= a.low && v <= a.high; }
};

Frame frame_of(const ReadSection& s) {
  Range xs, ys;
  for (const input::Point& p : s.points) {
    xs.add(p.x);
    ys.add(p.y);
  }
  xs.add(s.left);
  xs.add(s.right);
  return {Axis::of(xs, 10, 0.02), Axis::of(ys, 5, 0.08)};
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
  out += "<span";
  attribute(out, "title", finding.code);
  out += ">";
  append_escaped(out, finding.text);
  out += "</span>";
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
  out += "</text>";
}

// The multiples of the step inside the axis, none when there would be more
// than a drawing can hold.
template <typename Each>
void ticks(const Axis& a, Each&& each) {
  const double first = std::ceil(a.low / a.step), last = std::floor(a.high / a.step);
  if (!(last - first <= 50)) return;
  for (double i = first; i <= last; ++i) each(i == 0 ? 0.0 : i * a.step);
}

// The grid, the ticks and their labels in metres, and the axis titles. The
// grid lines and the ticks are one path each.
void axes(std::string& out, const Frame& f) {
  std::string grid, marks;
  const auto move = [](std::string& path, double x, double y) {
    path += 'M';
    append_coordinate(path, x);
    path += ' ';
    append_coordinate(path, y);
  };
  std::string across, up;  // the labels under the plot and beside it
  const auto label = [&](std::string& to, double x, double y, double value, int decimals) {
    to += "<text x=\"";
    append_coordinate(to, x);
    to += "\" y=\"";
    append_coordinate(to, y);
    to += "\">";
    to += metres(value, decimals);
    to += "</text>";
  };
  ticks(f.x, [&](double t) {
    const double px = f.to_x(t);
    move(grid, px, kTop);
    grid += "V";
    append_coordinate(grid, kTop + kPlotHeight);
    move(marks, px, kTop + kPlotHeight);
    marks += "v4";
    label(across, px, kTop + kPlotHeight + 15, t, tick_decimals(f.x.step));
  });
  ticks(f.y, [&](double t) {
    const double py = f.to_y(t);
    move(grid, kLeft, py);
    grid += "H";
    append_coordinate(grid, kLeft + kPlotWidth);
    move(marks, kLeft - 4, py);
    marks += "h4";
    label(up, kLeft - 6, py + 4, t, tick_decimals(f.y.step));
  });
  out += "<g class=\"axes\">";
  if (!grid.empty()) {
    out += "<path class=\"grid\" d=\"";
    out += grid;
    out += "\"/><path class=\"tick\" d=\"";
    out += marks;
    out += "\"/>";
  }
  out += "<rect class=\"plot\" x=\"62\" y=\"24\" width=\"644\" height=\"186\"/>";
  out += "<g text-anchor=\"middle\">";
  out += across;
  out += "</g><g text-anchor=\"end\">";
  out += up;
  out += "</g>";
  out += "<text class=\"axis-title\" x=\"384\" y=\"244\" text-anchor=\"middle\">거리 (m)</text>"
         "<text class=\"axis-title\" x=\"12\" y=\"14\">표고 (m)</text></g>";
}

// The ground line through the points in order, and the points.
void ground(std::string& out, const ReadSection& s, const Frame& f) {
  const std::size_t ground_start = out.size();
  out += "<polyline class=\"ground\" data-xy=\"";
  for (std::size_t i = 0; i < s.point_texts.size(); ++i) {
    if (i > 0) out += ' ';
    append_escaped(out, s.point_texts[i][0]);
    out += ',';
    append_escaped(out, s.point_texts[i][1]);
  }
  out += "\" points=\"";
  std::string earth;
  double first_x = 0, last_x = 0;
  bool first = true;
  for (const input::Point& p : s.points) {
    if (!f.inside(p.x, f.x) || !f.inside(p.y, f.y)) continue;  // infinite or NaN: nowhere to draw it
    if (!first) out += ' ';
    if (first) first_x = f.to_x(p.x);
    last_x = f.to_x(p.x);
    first = false;
    earth += ' ';
    append_coordinate(earth, f.to_x(p.x));
    earth += ',';
    append_coordinate(earth, f.to_y(p.y));
    append_coordinate(out, f.to_x(p.x));
    out += ',';
    append_coordinate(out, f.to_y(p.y));
  }
  out += "\"/>";
  if (!earth.empty()) {
    // The ground below the line, to the foot of the plot, drawn first.
    std::string fill = "<polygon class=\"earth\" points=\"";
    append_coordinate(fill, first_x);
    fill += ',';
    append_coordinate(fill, kTop + kPlotHeight);
    fill += earth;
    fill += ' ';
    append_coordinate(fill, last_x);
    fill += ',';
    append_coordinate(fill, kTop + kPlotHeight);
    fill += "\"/>";
    out.insert(ground_start, fill);
  }
}

// The left and right positions as vertical lines labelled 좌 and 우.
void banks(std::string& out, const ReadSection& s, const Frame& f) {
  const struct {
    double x;
    std::string_view css, label, anchor;
    double shift;
  } sides[] = {{s.left, "bank left", "좌", "end", -3}, {s.right, "bank right", "우", "start", 3}};
  for (const auto& side : sides) {
    if (!f.inside(side.x, f.x)) continue;
    const double px = f.to_x(side.x);
    line(out, side.css, px, kTop - 4, px, kTop + kPlotHeight);
    text(out, std::string(side.css) + " label", px + side.shift, kTop - 8, side.anchor, side.label);
  }
}

// A finding's place in the drawing: a ring about its point or a bank
// marked, or, when it concerns the whole section, a frame about the plot.
void mark(std::string& out, const Finding& finding, const ReadSection& s, const Frame& f) {
  out += "<g class=\"marker\"";
  attribute(out, "data-code", finding.code);
  out += "><title>";
  append_escaped(out, finding.text);
  out += "</title>";
  const auto bank = [&](double x) {
    if (f.inside(x, f.x)) line(out, "marked-bank", f.to_x(x), kTop - 4, f.to_x(x), kTop + kPlotHeight);
  };
  switch (finding.mark) {
    case Finding::Mark::point: {
      const auto i = static_cast<std::size_t>(finding.point);
      if (finding.point >= 0 && i < s.points.size() && f.inside(s.points[i].x, f.x) && f.inside(s.points[i].y, f.y)) {
        out += "<circle class=\"ring\" cx=\"";
        append_coordinate(out, f.to_x(s.points[i].x));
        out += "\" cy=\"";
        append_coordinate(out, f.to_y(s.points[i].y));
        out += "\" r=\"7\"/>";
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
      append_coordinate(out, kLeft);
      out += "\" y=\"";
      append_coordinate(out, kTop);
      out += "\" width=\"";
      append_coordinate(out, kPlotWidth);
      out += "\" height=\"";
      append_coordinate(out, kPlotHeight);
      out += "\"/>";
      break;
  }
  out += "</g>";
}

void section_link(std::string& out, std::int32_t number, const ReadSection& s) {
  out += "<a href=\"#section-";
  append_number(out, number);
  out += "\">단면 ";
  append_number(out, number);
  out += " (측점 ";
  out += station_text(s);
  out += ")</a>";
}

// Findings by cross-section: the first of each, and where they end.
struct FindingIndex {
  std::vector<std::size_t> first;  // per section (from 0), an index into the findings
  std::vector<std::size_t> end;
  FindingIndex(std::span<const Finding> findings, std::size_t sections) : first(sections, 0), end(sections, 0) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < sections; ++k) {
      while (i < findings.size() && findings[i].section < static_cast<std::int64_t>(k + 1)) ++i;
      first[k] = i;
      while (i < findings.size() && findings[i].section == static_cast<std::int64_t>(k + 1)) ++i;
      end[k] = i;
    }
  }
};

void figure(std::string& out, std::int32_t number, const ReadSection& s, std::span<const Finding> own) {
  const Frame f = frame_of(s);
  out += "<figure class=\"section";
  if (!own.empty()) out += " has-findings";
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
  out += "</span> 측점 ";
  out += station_text(s);
  out += " · 점 ";
  append_number(out, s.point_count);
  out += "개 · <span class=\"scale\">가로 눈금 ";
  out += metres(f.x.step, tick_decimals(f.x.step));
  out += " m, 세로 눈금 ";
  out += metres(f.y.step, tick_decimals(f.y.step));
  out += " m, 수직 과장 ";
  // Metres of ground per unit of drawing, across and up.
  const double exaggeration = (kPlotHeight / f.y.span()) / (kPlotWidth / f.x.span());
  out += metres(exaggeration, exaggeration >= 10 ? 0 : 1);
  out += "배</span></figcaption>\n<svg viewBox=\"0 0 720 250\" role=\"img\" aria-label=\"단면 ";
  append_number(out, number);
  out += "\">";
  axes(out, f);
  ground(out, s, f);
  banks(out, s, f);
  for (const Finding& finding : own) mark(out, finding, s, f);
  out += "</svg>\n";
  if (!own.empty()) {
    out += "<ul class=\"findings\">";
    for (const Finding& finding : own) {
      out += "<li class=\"finding\"";
      attribute(out, "data-code", finding.code);
      out += '>';
      finding_words(out, finding);
      out += "</li>";
    }
    out += "</ul>\n";
  }
  out += "</figure>\n";
}

constexpr std::string_view kStyle = R"(<style>
:root { color-scheme: light; }
body { font-family: "Noto Sans CJK KR", "Noto Sans KR", "Malgun Gothic", "Apple SD Gothic Neo", sans-serif;
  margin: 1.5rem; color: #1a1a1a; background: #fff; line-height: 1.45; }
h1 { font-size: 1.45rem; margin: 0 0 .4rem; white-space: pre-wrap; }
h2 { font-size: 1.1rem; margin: 1.2rem 0 .4rem; }
dl.about { display: grid; grid-template-columns: max-content auto; gap: .1rem 1rem; margin: 0; }
dl.about dt { color: #555; }
dl.about dd { margin: 0; }
ul.summary li, ul.findings li { color: #b00020; }
ul.summary a { color: inherit; }
table.sections { border-collapse: collapse; font-variant-numeric: tabular-nums; margin-top: .4rem; }
table.sections th, table.sections td { border: 1px solid #c8c8c8; padding: .1rem .5rem; text-align: right; white-space: nowrap; }
table.sections th { background: #f0f0f0; }
table.sections td.codes, table.sections th.codes { text-align: left; color: #b00020; white-space: normal; }
table.sections th.codes { color: inherit; }
p.kind { margin: 0; color: #555; }
table.sections tr.has-findings td:first-child { border-left: 3px solid #b00020; }
.figures { margin-top: 1.2rem; }
svg.definitions { position: absolute; }
figure.section { margin: 0 0 1rem; padding: .3rem .5rem; border: 1px solid #c8c8c8; break-inside: avoid; page-break-inside: avoid; }
figure.section.has-findings { border-color: #b00020; }
@media screen { figure.section { content-visibility: auto; contain-intrinsic-size: auto 22rem; } }
figure.section figcaption { font-size: .95rem; }
figure.section figcaption .name { font-weight: bold; }
figure.section figcaption .scale { color: #555; }
figure.section svg { display: block; width: 100%; max-width: 60rem; height: auto; }
figure.section ul.findings { margin: .1rem 0 0; padding-left: 1.2rem; font-size: .9rem; }
svg text { font-size: 11px; fill: #333; }
svg .axis-title { font-size: 11px; fill: #555; }
svg .plot { fill: none; stroke: #666; stroke-width: 1; }
svg .grid { fill: none; stroke: #e6e6e6; stroke-width: 1; }
svg .tick { fill: none; stroke: #666; stroke-width: 1; }
svg .ground { fill: none; stroke: #6b4a1f; stroke-width: 1.8; stroke-linejoin: round; }
svg .ground { marker: url(#point); }
svg #point circle { fill: #6b4a1f; }
svg line.bank { stroke-width: 1.4; stroke-dasharray: 6 3; }
svg line.bank.left { stroke: #1f5fbf; }
svg line.bank.right { stroke: #1f8a4c; }
svg .earth { fill: #efe6d6; stroke: none; }
svg text.bank { font-size: 13px; font-weight: bold; }
svg text.bank.left { fill: #1f5fbf; }
svg text.bank.right { fill: #1f8a4c; }
svg .marker .ring { fill: none; stroke: #d00020; stroke-width: 2; }
svg .marker .marked-bank { stroke: #d00020; stroke-width: 3; stroke-opacity: .55; }
svg .marker .marked-plot { fill: none; stroke: #d00020; stroke-width: 3; stroke-opacity: .6; }
@page { size: A4 portrait; margin: 10mm; }
@media print {
  body { margin: 0; }
  .figures { break-before: page; margin-top: 0; }
  figure.section { height: 88mm; box-sizing: border-box; margin: 0 0 3mm; overflow: hidden; }
  figure.section svg { max-height: 66mm; }
}
</style>
)";

}  // namespace

std::string station_text(const ReadSection& section) { return metres(section.station(), 3); }

PageWriter::PageWriter(std::function<void(std::string_view)> out) : out_(std::move(out)) {}

void PageWriter::flush() {
  if (!buffer_.empty()) out_(buffer_);
  buffer_.clear();
}

void PageWriter::made() {
  if (buffer_.size() >= kFlushBytes) flush();
}

void PageWriter::head(std::string_view record_title, std::string_view record_name, std::size_t sections,
                      std::size_t findings, std::string_view cut_notice) {
  sections_ = sections;
  findings_ = findings;
  std::string& out = buffer_;
  out += kPageStart;
  out += "<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += "횡단면 미리보기: ";
  append_escaped(out, record_name);
  out += "</title>\n";
  out += kStyle;
  out += "</head>\n<body>\n<header>\n<p class=\"kind\">횡단면 미리보기</p>\n<h1>";
  std::string_view title = record_title;
  while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
  while (!title.empty() && title.back() == ' ') title.remove_suffix(1);
  append_escaped(out, title);
  out += "</h1>\n<dl class=\"about\"><dt>출력화일</dt><dd class=\"record-name\">";
  append_escaped(out, record_name);
  out += "</dd><dt>단면의 개수</dt><dd class=\"section-count\">";
  append_grouped(out, static_cast<std::int64_t>(sections));
  out += "</dd><dt>검사 결과</dt><dd class=\"finding-count\">";
  if (findings == 0) {
    out += "문제 없음";
  } else {
    append_grouped(out, static_cast<std::int64_t>(findings));
    out += "건";
  }
  out += "</dd></dl>\n";
  if (!cut_notice.empty()) {
    out += "<p class=\"cut-short\" style=\"color: #b00020; font-weight: bold;\">";
    append_escaped(out, cut_notice);
    out += "</p>\n";
  }
  out += "</header>\n";
  // The dot every ground line puts at its points, defined once for the page.
  out += "<svg class=\"definitions\" width=\"0\" height=\"0\" aria-hidden=\"true\"><defs><marker id=\"point\" "
         "viewBox=\"0 0 6 6\" refX=\"3\" refY=\"3\" markerWidth=\"6\" markerHeight=\"6\" "
         "markerUnits=\"userSpaceOnUse\"><circle cx=\"3\" cy=\"3\" r=\"2.5\"/></marker></defs></svg>\n";
  if (findings > 0) out += "<section id=\"findings\">\n<h2>검사 결과</h2>\n<ul class=\"summary\">\n";
  part_ = Part::findings;
  made();
}

void PageWriter::finding(std::int32_t number, const ReadSection& section, const Finding& finding) {
  std::string& out = buffer_;
  out += "<li>";
  section_link(out, number, section);
  out += ": ";
  finding_words(out, finding);
  out += "</li>\n";
  made();
}

void PageWriter::to_table() {
  if (part_ != Part::findings) return;
  std::string& out = buffer_;
  if (findings_ > 0) out += "</ul>\n</section>\n";
  out += "<section id=\"table\">\n<h2>단면 목록</h2>\n";
  // An empty table would say nothing; a record file of no cross-section says so.
  out += sections_ == 0 ? "<p>단면이 없습니다.</p>\n"
                        : "<table class=\"sections\">\n<thead><tr><th>단면</th><th>측점</th>"
                          "<th>점의 개수</th><th>좌측 법선위치</th><th>우측 법선위치</th><th>최저 표고</th>"
                          "<th>최고 표고</th><th class=\"codes\">검사 결과</th></tr></thead>\n<tbody>\n";
  part_ = Part::table;
}

void PageWriter::row(std::int32_t number, const ReadSection& s, std::span<const Finding> own) {
  to_table();
  std::string& out = buffer_;
  Range ys;
  for (const input::Point& p : s.points) ys.add(p.y);
  out += own.empty() ? "<tr><td>" : "<tr class=\"has-findings\"><td>";
  out += "<a href=\"#section-";
  append_number(out, number);
  out += "\">";
  append_number(out, number);
  out += "</a></td><td>";
  out += station_text(s);
  out += "</td><td>";
  append_escaped(out, s.x1_texts[4]);
  out += "</td><td>";
  append_escaped(out, s.x1_texts[2]);
  out += "</td><td>";
  append_escaped(out, s.x1_texts[3]);
  out += "</td><td>";
  out += ys.empty() ? std::string("–") : metres(ys.low, 2);
  out += "</td><td>";
  out += ys.empty() ? std::string("–") : metres(ys.high, 2);
  out += "</td><td class=\"codes\">";
  for (std::size_t i = 0; i < own.size(); ++i) {
    if (i > 0) out += ", ";
    out += "<span";
    attribute(out, "title", own[i].code);
    out += ">";
    append_escaped(out, own[i].name);
    out += "</span>";
  }
  out += "</td></tr>\n";
  made();
}

void PageWriter::to_figures() {
  to_table();
  if (part_ != Part::table) return;
  if (sections_ > 0) buffer_ += "</tbody>\n</table>\n";
  buffer_ += "</section>\n<section class=\"figures\">\n";
  part_ = Part::figures;
}

void PageWriter::figure(std::int32_t number, const ReadSection& section, std::span<const Finding> own) {
  to_figures();
  preview::figure(buffer_, number, section, own);
  made();
}

void PageWriter::end() {
  to_figures();
  buffer_ += "</section>\n</body>\n</html>\n";
  part_ = Part::done;
  flush();
}

std::string page(const PageSource& source) {
  const auto& sections = source.contents.sections;
  const FindingIndex index(source.findings, sections.size());
  std::string out;
  out.reserve(4096 + sections.size() * 2048);
  PageWriter writer([&](std::string_view bytes) { out += bytes; });
  const auto own = [&](std::size_t k) {
    return source.findings.subspan(index.first[k], index.end[k] - index.first[k]);
  };
  writer.head(source.title, source.record_name, sections.size(), source.findings.size());
  for (const Finding& finding : source.findings) {
    if (finding.section < 1 || static_cast<std::size_t>(finding.section) > sections.size()) continue;
    writer.finding(finding.section, sections[static_cast<std::size_t>(finding.section) - 1], finding);
  }
  for (std::size_t k = 0; k < sections.size(); ++k) writer.row(static_cast<std::int32_t>(k + 1), sections[k], own(k));
  for (std::size_t k = 0; k < sections.size(); ++k) {
    writer.figure(static_cast<std::int32_t>(k + 1), sections[k], own(k));
  }
  writer.end();
  return out;
}

}  // namespace kirvel::preview
