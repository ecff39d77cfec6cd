/*
 * Turns cross-sections and their findings into preview pages. Overview totals the whole file in a
 * first pass; PageWriter then collects figures, table rows and profile points for one page, while
 * IndexWriter condenses the same sections into one table row and one profile band per part. Both
 * take the sections one by one in ascending order and need end() to finish the document. The page
 * function runs both passes itself for a single page. Names and numbers for links come from
 * part_name, part_of and link_to, so that index and part pages agree.
 */
#include "preview/page.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "preview/figure.h"
#include "preview/markup.h"
#include "preview/page_head.h"
#include "preview/plot.h"
#include "preview/profile.h"

namespace kirvel::preview {
namespace {

using namespace std::string_view_literals;

using detail::append_escaped;
using detail::append_grouped;
using detail::append_number;
using detail::attribute;
using detail::figure;
using detail::finding_words;
using detail::head;
using detail::metres;
using detail::navigation;
using detail::Profile;
using detail::profile_point;
using detail::ProfilePoint;
using records::ReadSection;

// An empty page gives a link within the same page, as PageWriter uses it; IndexWriter passes the
// address of a part page. The anchor takes the number without commas and the visible words take it
// with them: section 1234 links to #section-1234 and reads 1,234. The station is not escaped, so
// it must be text made by station_text.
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

// The cells must keep the order of the columns in kTableHead. The three x1_texts cells show text
// held in the section and not numbers formatted here, which is why they are escaped.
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
  // The range is also empty when the section has points but none with a finite elevation, and a
  // dash is shown then too.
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

constexpr std::string_view kTableHead =
    "<table class=\"sections\">\n<thead><tr><th>단면</th><th>측점</th><th>점의 개수</th><th>좌측 법선위치</th>"
    "<th>우측 법선위치</th><th>최저 표고</th><th>최고 표고</th><th class=\"codes\">검사 결과</th></tr></thead>\n"
    "<tbody>\n";

}  // namespace

void Range::add(double v) {
  // A NaN or an infinity would spoil every later comparison or the scale of a drawing, so it
  // leaves the range as it was.
  if (!std::isfinite(v)) return;
  // The first value replaces both zeros. Without the test on `empty`, elevations 12 and 15 would
  // give a low of 0.
  low = empty ? v : std::min(low, v);
  high = empty ? v : std::max(high, v);
  empty = false;
}

std::optional<double> ground_at(std::span<const input::Point> points, double x) {
  if (!std::isfinite(x)) return std::nullopt;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const input::Point& a = points[i];
    // A point that is not finite takes out the segments on both sides of it; the ground is not
    // bridged across the gap.
    if (!std::isfinite(a.x) || !std::isfinite(a.y)) continue;
    // Tested before the end-of-list check, so the last point counts as well. On a vertical wall at
    // x the elevation is that of the wall's first point.
    if (a.x == x) return a.y;
    if (i + 1 == points.size()) break;
    const input::Point& b = points[i + 1];
    if (!std::isfinite(b.x) || !std::isfinite(b.y)) continue;
    // Segments may run in either direction. The strict comparisons leave out those with a.x equal
    // to b.x, so the division is never by zero. From (0, 10) to (4, 12), x = 1 gives 10 + 2 * 1 /
    // 4 = 10.5.
    if ((a.x < x && x < b.x) || (b.x < x && x < a.x)) return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
  }
  return std::nullopt;
}

SectionMarks marks_of(const ReadSection& s) {
  SectionMarks marks;
  for (std::size_t i = 0; i < s.points.size(); ++i) {
    const input::Point& p = s.points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    // The strict comparison keeps the first of several equally low points. The mark is an index
    // into s.points, not an elevation, and stays unset when no point is finite.
    if (!marks.thalweg || p.y < s.points[*marks.thalweg].y) marks.thalweg = i;
  }
  marks.left_ground = ground_at(s.points, s.left);
  marks.right_ground = ground_at(s.points, s.right);
  return marks;
}

// To be called once for each cross-section, in ascending order, since the first call that brings a
// code fixes the section and station its summary links to.
void Overview::add(std::int32_t number, const ReadSection& s, std::span<const Finding> own) {
  ++sections_;
  findings_ += own.size();
  stations_.add(s.station());
  const auto [xs, ys] = detail::extent_of(s);
  // Two finite ends can still differ by more than a double holds, so the difference is tested too;
  // an infinite extent would make the common scale useless.
  if (!xs.empty && xs.high - xs.low > widest_ && std::isfinite(xs.high - xs.low)) widest_ = xs.high - xs.low;
  if (!ys.empty && ys.high - ys.low > tallest_ && std::isfinite(ys.high - ys.low)) tallest_ = ys.high - ys.low;
  const SectionMarks marks = marks_of(s);
  // Only the lowest point and the ground at the banks count here, not every point, so a high slope
  // beyond the banks does not stretch the profile's range.
  if (marks.thalweg) elevations_.add(s.points[*marks.thalweg].y);
  if (marks.left_ground) elevations_.add(*marks.left_ground);
  if (marks.right_ground) elevations_.add(*marks.right_ground);
  for (const Finding& f : own) {
    auto found = std::find_if(codes_.begin(), codes_.end(), [&](const Code& c) { return c.code == f.code; });
    if (found == codes_.end()) {
      // The strings are copied because a Finding only views its code and name. The count starts at
      // 0 and is raised below, as for a code already known.
      codes_.push_back({std::string(f.code), std::string(f.name), 0, number, station_text(s)});
      // push_back may move the vector's storage, so the iterator has to be taken again.
      found = codes_.end() - 1;
    }
    ++found->count;
  }
}

std::string station_text(const ReadSection& section) { return metres(section.station(), 3); }

std::string chainage_text(const ReadSection& section) {
  // The value is in thousandths of the station's unit. Rounding comes before the split so that a
  // carry reaches the whole part: 1.9996 becomes 2000 and gives 2+000.
  const double metres_in_all = std::round(section.station() * 1000);
  // Up to 1e15 a double holds every whole number exactly, so the remainder taken below is exact.
  // Beyond that, or for a value that is not finite, the result is an empty string.
  if (!std::isfinite(metres_in_all) || std::fabs(metres_in_all) > 1e15) return {};
  const double whole = std::floor(std::fabs(metres_in_all) / 1000);
  const auto rest = static_cast<int>(std::fabs(metres_in_all) - whole * 1000);
  // The sign is written apart because the whole part may be 0: -0.005 becomes -5 and gives -0+005.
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
  // A dot in a folder name or at the very start of the file name begins no extension. So
  // dir.v2/out gives dir.v2/out-001.html, with .html supplied.
  const bool has_extension = dot != std::string_view::npos && dot > base;
  std::string number = std::to_string(part);
  // Three digits keep the files in order when sorted by name; a larger number such as 1000 is
  // written whole.
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return std::string(page.substr(0, has_extension ? dot : page.size())) + "-" + number +
         std::string(has_extension ? page.substr(dot) : std::string_view(".html"));
}

// Sections count from 1, so 500 is still in part 1 and 501 opens part 2. Given the number of
// sections in the file, it also yields the number of parts.
std::int32_t part_of(std::int32_t section) { return (section - 1) / kSectionsPerPart + 1; }

std::string link_to(std::string_view name) {
  const std::size_t folder_end = name.find_last_of("/\\");
  if (folder_end != std::string_view::npos) name.remove_prefix(folder_end + 1);
  std::string out;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // isalnum depends on the locale, so the test on 0x80 keeps bytes of UTF-8 characters out.
    // These are encoded byte by byte: é is C3 A9 and gives %C3%A9. Characters such as # and ? are
    // encoded too, as they would otherwise end the file name in the address.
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

// What one page gathers until end(). The profile points are kept because the profile's axes need
// the ranges of the whole page, known only after the last section.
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
  // The reference holds for the rest of this call; the next push_back may invalidate it.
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

// Call it once, after the last section: the buffers are not emptied, so a writer makes a single
// page. Head counts the findings of the whole file, while m.found counts those of this page.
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
      // Each point is both added to the profile and marked in the page; close() has to wait until
      // the last point has been added.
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
  // The figures, by far the bulk of a page, are handed over directly instead of being copied into
  // `out` first.
  out_(m.figures);
  out.clear();
  out += "</section>\n";
  if (place.part > 0) navigation(out, place);
  out += "</body>\n</html>\n";
  out_(out);
}

// The constructor fills the members by position in a braced list, so their order here must match
// the order there.
struct IndexWriter::Made {
  std::function<void(std::string_view)> out;
  std::string page;  // the index's own name, the parts' names made from it
  Profile profile;
  std::string bands;  // of the parts on the profile
  std::string rows;   // of the table of parts
  // The part being gathered. A `first` of 0 means that none is open, which works because sections
  // count from 1.
  struct Part {
    std::int32_t first = 0, last = 0;
    std::string first_station, last_station;
    Range stations, elevations;
    std::size_t findings = 0;
  } part;

  // Turns the open part into a band on the profile and a row of the table, then resets it. With no
  // part open it does nothing, so end() may call it for a file without sections.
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

// Writes the head and the summary of findings straight away, so the overview and the counts in the
// head must be complete before this is constructed. The summary gives each code one line, however
// often it occurs.
IndexWriter::IndexWriter(const Head& h, const Overview& overview, Drawing drawing, std::string_view page_name,
                         std::function<void(std::string_view)> out)
    : made_(std::make_unique<Made>(Made{std::move(out), std::string(page_name),
                                        Profile(overview.stations(), overview.elevations(), drawing.units), {}, {}, {}})) {
  Made& m = *made_;
  std::string about = "<dt>부분 페이지</dt><dd class=\"part-count\">";
  // With 1001 sections this is 1000 / 500 + 1 = 3 parts.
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
      // For a first occurrence in section 1203 and a page named out.html, the link is
      // out-003.html#section-1203.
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
  // The old part is closed before anything of the new section is added; otherwise its first
  // figures would be counted in the wrong row. Sections out of order would split a part into
  // several rows.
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
  // The table shows the range over all points, so it can be wider than the elevations on the
  // profile's axis.
  for (const input::Point& point : s.points) m.part.elevations.add(point.y);
  m.profile.add(p);
}

void IndexWriter::end() {
  Made& m = *made_;
  // The last part has no following section to close it.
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
  // Gives the findings of section k + 1 as a slice, by a cursor that only moves forward; it needs
  // the findings sorted and k ascending. With findings for sections 2, 2 and 5, section 2 gets
  // two, section 3 gets an empty slice and section 5 gets one.
  const auto own = [&](std::size_t k) {
    while (next < source.findings.size() && source.findings[next].section < static_cast<std::int64_t>(k + 1)) ++next;
    std::size_t end = next;
    while (end < source.findings.size() && source.findings[end].section == static_cast<std::int64_t>(k + 1)) ++end;
    return source.findings.subspan(next, end - next);
  };
  for (std::size_t k = 0; k < sections.size(); ++k) overview.add(static_cast<std::int32_t>(k + 1), sections[k], own(k));
  Drawing drawing{source.units, 0, 0};
  // The common scale needs the widest and tallest section before the first figure is drawn, one
  // reason for the separate first pass.
  if (source.same_scale) drawing = {source.units, overview.widest(), overview.tallest()};
  std::string out;
  PageWriter writer(drawing, [&](std::string_view bytes) { out += bytes; });
  // The second pass starts from the first finding again. Left where it was, the cursor would stand
  // at the end of the list and the early sections would lose their findings.
  next = 0;
  for (std::size_t k = 0; k < sections.size(); ++k) writer.section(static_cast<std::int32_t>(k + 1), sections[k], own(k));
  writer.end({source.title, source.record_name, {}, overview.sections(), overview.findings()});
  return out;
}

}  // namespace kirvel::preview
