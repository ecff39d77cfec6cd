/*
 * Writes the part that opens each page: the document start, the style sheet, the running header
 * for print, and the visible header with the counts for the whole file. The head function leaves
 * the body element open, and the page writers add their sections and close it. The navigation
 * function writes the links between part pages; head calls it for the top of the page and
 * PageWriter::end calls it again for the bottom.
 */
#include "preview/page_head.h"

#include "preview/markup.h"

namespace kirvel::preview::detail {
namespace {

// The class names here must match those the page code writes, such as has-findings, codes and
// parts. In print a figure takes 86mm and a 3mm margin, so three need 267mm of the 271mm that A4
// leaves between the page margins; a change to any of these sizes can push the third to the next
// sheet. Part bands have zero opacity and not `fill: none`, so they still react to the pointer. A
// closing parenthesis directly before a double quote would end this literal, so the space after
// counter(page) has to stay.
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

// Removes spaces only, not tabs or line feeds, and returns a view into the same text. The heading
// is styled pre-wrap, which would show padding around the title; spaces inside it are kept. Text
// of spaces alone becomes empty.
std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

void navigation(std::string& out, const PartPlace& place) {
  // Part 0 stands for a page that is no part, so head can call this without a check for the single
  // page and the index.
  if (place.part == 0) return;
  out += "<nav class=\"parts\"><a class=\"index\" href=\"";
  // The names are escaped for the markup but not percent-encoded here, so the caller has to supply
  // them as finished link addresses, as link_to makes them.
  append_escaped(out, place.index);
  out += "\">목록 (종단면과 부분 목록)</a>";
  // The first part has no previous name and the last has no next one; an empty name leaves the
  // link out. The numbers shown are simply one less and one more than this part's own.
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

// `about` is markup and goes in unescaped, inside the description list, so it must consist of
// complete dt and dd elements with any text in them already escaped.
void head(std::string& out, const Head& h, const PartPlace& place, std::string_view about) {
  // This has to come before anything else is added, since a page is recognised by its first bytes.
  out += kPageStart;
  out += "<html lang=\"ko\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  out += "횡단면 미리보기: ";
  append_escaped(out, h.record_name);
  // Part 2 of 7 gets (부분 2/7) after the file name, which tells browser tabs of the same record
  // file apart.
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
  // A style element does not decode character references, so the text needs CSS escapes here and
  // not append_escaped. This @page rule adds the top left box to the page margins and number set
  // in kStyle.
  append_css_string(out, trimmed(h.title));
  // The escape stands for a middle dot. The first space after it only ends the escape; the second
  // is the one that separates the dot from the file name.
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
  // No findings are put in words instead of as a zero. Otherwise the count covers the whole record
  // file, on a part page too, where the heading over the findings gives the page's own count.
  if (h.findings == 0) {
    out += "문제 없음";
  } else {
    append_grouped(out, static_cast<std::int64_t>(h.findings));
    out += "건";
  }
  out += "</dd>";
  out += about;
  out += "</dl>\n";
  // An empty notice means the file was not reported as cut short, and no paragraph is written.
  if (!h.cut_notice.empty()) {
    out += "<p class=\"cut-short\" style=\"color: #b00020; font-weight: bold;\">";
    append_escaped(out, h.cut_notice);
    out += "</p>\n";
  }
  navigation(out, place);
  out += "</header>\n";
}

}  // namespace kirvel::preview::detail
