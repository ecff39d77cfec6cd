// The preview page as text: one figure per cross-section carrying its record
// fields, the findings where they belong, nothing from outside the page, and
// every text escaped. How it looks is checked in a browser (preview_browser_test).
#include "preview/page.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/preview_command.h"
#include "records/record_reader.h"

namespace kirvel::preview {
namespace {

const std::string kRecords =
    "TN  XX\xC3\xB5          DEZEZA     RUZ\r\n"
    "INSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\nHS    25     790      25\r\nVS    25     560      25\r\n"
    "SN     1       3       1\r\nVH   100     300\r\n"
    "X1     1     250    3.50   42.25       7       0\r\n"
    "GR  0.00   12.50    1.25   12.13    3.00   11.88    4.50   10.00    6.00    9.99\r\n"
    "GR  7.50   10.01   12.35   12.00\r\n"
    "X1     1     250   50.00    2.00       3       0\r\n"
    "GR  0.00   10.00    5.00    9.00    4.00100000.00\r\n"
    "X1     1     300    0.00    0.00      -3       0\r\nGR\r\n"
    "X1     1     100    1.00    9.00       2       0\r\nGR  1.00    5.00    9.00    5.00\r\n"
    "ED";

records::RecordContents contents() {
  records::ReadResult read = records::read_records(kRecords);
  EXPECT_FALSE(read.problem);
  return read.contents;
}

std::vector<std::string> all(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1].str());
  }
  return found;
}

TEST(PreviewPage, OneFigurePerSectionWithItsRecordFields) {
  const records::RecordContents read = contents();
  const std::string html = page({"XX천 DEZEZA RUZ", "out.txt", read, {}});
  EXPECT_TRUE(html.starts_with(kPageStart));
  EXPECT_EQ(all(html, "<figure class=\"section[^\"]*\" id=\"section-(\\d+)\""),
            (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(all(html, "<figure[^>]* data-section=\"(\\d+)\""), (std::vector<std::string>{"1", "2", "3", "4"}));
  // The profile marks each cross-section once, linked to its figure.
  EXPECT_EQ(all(html, "<a href=\"#section-\\d+\" data-section=\"(\\d+)\""),
            (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(all(html, "data-x1=\"([^\"]*)\""),
            (std::vector<std::string>{"1 250 3.50 42.25 7 0", "1 250 50.00 2.00 3 0", "1 300 0.00 0.00 -3 0",
                                      "1 100 1.00 9.00 2 0"}));
  EXPECT_EQ(all(html, "<polyline class=\"ground\" data-xy=\"([^\"]*)\""),
            (std::vector<std::string>{"0.00,12.50 1.25,12.13 3.00,11.88 4.50,10.00 6.00,9.99 7.50,10.01 12.35,12.00",
                                      "0.00,10.00 5.00,9.00 4.00,100000.00", "", "1.00,5.00 9.00,5.00"}));
  EXPECT_EQ(all(html, "<line class=\"bank (left|right)\"").size(), 8u);
  EXPECT_EQ(all(html, "<text class=\"bank (?:left|right) label\"[^>]*>(.)</text>").size(), 0u);  // one Hangul is three bytes
  EXPECT_EQ(all(html, "<text class=\"bank left label\"[^>]*>([^<]*)</text>"), (std::vector<std::string>(4, "좌")));
  EXPECT_EQ(all(html, "<text class=\"bank right label\"[^>]*>([^<]*)</text>"), (std::vector<std::string>(4, "우")));
  EXPECT_EQ(all(html, "<figcaption>(.*?)</figcaption>")[0],
            "<span class=\"name\">단면 1</span> 측점 1.250 (1+250) · 점 7개 · <span class=\"scale\">가로 눈금 5 m, 세로 눈금 1 m, "
            "수직 과장 4.4배</span>");
  EXPECT_NE(html.find("<h1>XX천 DEZEZA RUZ</h1>"), std::string::npos);
  EXPECT_NE(html.find("<dd class=\"record-name\">out.txt</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dd class=\"section-count\">4</dd>"), std::string::npos);
  EXPECT_EQ(all(html, "<a href=\"#section-(\\d+)\">\\d+</a>"), (std::vector<std::string>{"1", "2", "3", "4"}));
}

// Every element that is opened is closed, in order, but the void ones of
// HTML; SVG elements without content close themselves.
std::string unbalanced(const std::string& html) {
  static const std::regex tag("<(/?)([a-zA-Z][a-zA-Z0-9]*)[^>]*?(/?)>");
  std::vector<std::string> open;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
    const std::string name = (*it)[2].str();
    if ((*it)[3].length() > 0 || name == "meta") continue;
    if ((*it)[1].length() == 0) {
      open.push_back(name);
    } else if (open.empty() || open.back() != name) {
      return "</" + name + "> closes " + (open.empty() ? std::string("nothing") : "<" + open.back() + ">");
    } else {
      open.pop_back();
    }
  }
  return open.empty() ? std::string() : "<" + open.back() + "> is not closed";
}

TEST(PreviewPage, EveryElementIsClosedInOrder) {
  const records::RecordContents read = contents();
  const std::vector<Finding> findings = app::page_findings(read);
  EXPECT_EQ(unbalanced(page({"t", "out.txt", read, findings})), "");
  EXPECT_EQ(unbalanced(page({"t", "out.txt", read, {}})), "");
  EXPECT_EQ(unbalanced("<p><b>x</p></b>"), "</p> closes <b>");  // the check itself
}

TEST(PreviewPage, NeedsNothingFromOutside) {
  const records::RecordContents read = contents();
  const std::string html = page({"", "out.txt", read, {}});
  for (const char* outside : {"<script", "<link", "<img", "src=", "href=\"http", "@import", "@font-face"}) {
    EXPECT_EQ(html.find(outside), std::string::npos) << outside;
  }
  EXPECT_EQ(all(html, "url\\(([^)]*)\\)"), std::vector<std::string>{});
  // Every link stays inside the page.
  EXPECT_EQ(all(html, "href=\"([^#][^\"]*)\""), std::vector<std::string>{});
}

TEST(PreviewPage, FindingsAreListedLinkedAndMarkedInTheirFigure) {
  const records::RecordContents read = contents();
  const std::vector<Finding> findings = app::page_findings(read);
  std::vector<std::string> codes;
  for (const Finding& f : findings) codes.push_back(std::to_string(f.section) + " " + std::string(f.code));
  EXPECT_EQ(codes, (std::vector<std::string>{"1 bank-outside", "2 offsets-backwards", "2 banks-reversed",
                                             "2 bank-outside", "2 station-repeated", "2 field-too-wide", "3 too-few-points",
                                             "3 banks-reversed", "4 station-order"}));
  // In the words of the console's warnings, the values as the record file writes them.
  EXPECT_EQ(findings[0].text,
            "우측 법선위치(42.25)가 점의 x 범위(0.00 ~ 12.35) 밖에 있습니다. 법선위치와 점의 x 값을 확인하십시오.");
  EXPECT_EQ(findings[1].text, "3번째 점의 x(4.00)가 앞 점의 x(5.00)보다 작습니다. 점의 차례와 x 값을 확인하십시오.");
  EXPECT_EQ(findings[1].mark, Finding::Mark::point);
  EXPECT_EQ(findings[1].point, 2);
  EXPECT_EQ(findings[2].text,
            "좌측 법선위치(50.00)가 우측 법선위치(2.00)보다 크거나 같습니다. 좌우측 법선위치 입력화일에서 둘째 값과 "
            "넷째 값이 바뀌지 않았는지 확인하십시오.");
  // An elevation of nine columns in a field of eight, marked at its point.
  EXPECT_EQ(findings[5].text,
            "11번째 줄(GR 레코드)의 값 100000.00이(가) 41~48열의 8칸보다 넓어 그 뒤의 값이 밀려 있습니다. 열의 위치대로 "
            "읽는 프로그램은 이 칸부터 ‘100000.0’(으)로 읽습니다(·은 빈칸). 값이 칸에 들어가게 자릿수를 줄여 다시 "
            "변환하십시오.");
  EXPECT_EQ(findings[5].mark, Finding::Mark::point);
  EXPECT_EQ(findings[5].point, 2);
  EXPECT_EQ(findings[6].text, "점의 개수가 -3입니다. 단면에는 점이 2개 이상 있어야 합니다.");
  EXPECT_EQ(findings[8].text,
            "측점(1.100)이 앞 단면의 측점(1.300)보다 작습니다. 앞의 단면들은 측점이 커지는 차례였으므로, 이 화일에 하천 "
            "구간이 여러 개 들어 있거나 이 단면이 제자리에 있지 않을 수 있습니다. 단면의 차례와 측점을 확인하십시오.");

  const std::string html = page({"", "out.txt", read, findings});
  // The summary links to each figure; each figure lists and marks its own.
  EXPECT_EQ(all(html, "<li><a href=\"#section-(\\d+)\">").size(), findings.size());
  const std::size_t second = html.find("id=\"section-2\""), third = html.find("id=\"section-3\"");
  ASSERT_NE(third, std::string::npos);
  const std::string figure2 = html.substr(second, third - second);
  EXPECT_EQ(all(figure2, "<li class=\"finding\" data-code=\"([^\"]+)\""),
            (std::vector<std::string>{"offsets-backwards", "banks-reversed", "bank-outside", "station-repeated",
                                      "field-too-wide"}));
  EXPECT_EQ(all(figure2, "<g class=\"marker\" data-code=\"([^\"]+)\"").size(), 5u);
  EXPECT_NE(figure2.find("<circle class=\"ring\""), std::string::npos);  // about the point that goes back
  // The table names them in Korean, the code a tooltip.
  EXPECT_NE(html.find("<td class=\"codes\"><span title=\"offsets-backwards\">점의 x가 거꾸로</span>, "
                      "<span title=\"banks-reversed\">좌우측 법선위치가 뒤바뀜</span>, "
                      "<span title=\"bank-outside\">법선위치가 x 범위 밖</span>, "
                      "<span title=\"station-repeated\">앞 단면과 같은 측점</span>, "
                      "<span title=\"field-too-wide\">칸보다 넓은 값</span></td>"),
            std::string::npos);
  EXPECT_EQ(html.find("<code>"), std::string::npos);
  EXPECT_NE(html.find("<dd class=\"finding-count\">9건</dd>"), std::string::npos);
}

TEST(PreviewPage, EscapesTextsAndReplacesWhatIsNoUtf8) {
  const records::RecordContents read = contents();
  const std::string html = page({"<b>&\"'", "a<b>&\"'\xC7\xD1\x01.txt", read, {}});
  EXPECT_NE(html.find("<h1>&lt;b&gt;&amp;&quot;&#39;</h1>"), std::string::npos);
  EXPECT_NE(html.find(">a&lt;b&gt;&amp;&quot;&#39;\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD.txt</dd>"), std::string::npos);
}

// Printed, each sheet's header names the title and the file: written as a
// CSS string, so that no text ends it or the style element it is in.
TEST(PreviewPage, ThePrintedHeaderNamesTheTitleAndTheFile) {
  const records::RecordContents read = contents();
  const std::string html = page({"  a\"b\\c</style>  ", "d\ne.txt", read, {}});
  const std::vector<std::string> headers = all(html, "<style>@page \\{ @top-left \\{ content: \"([^\"]*)\"; ");
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0], "a\\22 b\\5c c\\3c /style\\3e   \\b7  d\\0a e.txt");
  EXPECT_NE(html.find("@bottom-right { content: counter(page) \" / \" counter(pages);"), std::string::npos);
  EXPECT_EQ(all(html, "(</style>)").size(), 2u);  // the page's own two
}

TEST(PreviewPage, DrawsWhatCannotBeDrawnAsAnEmptyFrame) {
  const std::string bytes =
      "TN\r\nINSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\nHS    25     790      25\r\nVS    25     560      25\r\n"
      "SN     1       3       1\r\nVH   100     300\r\n"
      "X1     0       0     nan    -inf       2       0\r\nGR   inf     nan    1.00    2.00\r\n"
      "X1     0       0-100000000000000000000.00100000000000000000000.00       1       0\r\nGR  1.00    2.00\r\n"
      "ED";
  const records::ReadResult read = records::read_records(bytes);
  ASSERT_FALSE(read.problem);
  const std::string html = page({"", "x", read.contents, {}});
  EXPECT_EQ(all(html, "data-xy=\"([^\"]*)\""), (std::vector<std::string>{"inf,nan 1.00,2.00", "1.00,2.00"}));
  // No drawn coordinate is infinite or NaN.
  EXPECT_EQ(all(html, " (?:x1|y1|x2|y2|cx|cy|x|y|points|d)=\"([^\"]*(?:nan|inf)[^\"]*)\""), std::vector<std::string>{});
}

TEST(PreviewPage, DefaultNameReplacesTheExtension) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"out.txt", "out.html"},          {"out", "out.html"},         {"a.b/out", "a.b/out.html"},
      {"a.b\\out", "a.b\\out.html"},    {".survey", ".survey.html"}, {"dir/.survey", "dir/.survey.html"},
      {"out.tar.gz", "out.tar.html"},   {"out.", "out.html"},        {"out.html", "out.html"},
      {"\xC7\xD1\xB0\xAD.dat", "\xC7\xD1\xB0\xAD.html"}};
  for (const auto& [record, page_name] : cases) EXPECT_EQ(app::default_page_name(record), page_name) << record;
}


TEST(PreviewPage, ThalwegAndBankGroundsAreFoundOnTheGroundLine) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::vector<input::Point> points;
    double left, right;
    std::optional<std::size_t> thalweg;
    std::optional<double> left_ground, right_ground;
  } cases[] = {
      {{{0, 10}, {4, 6}, {8, 12}}, 2, 8, 1, 8.0, 12.0},          // between two points; at the last one
      {{{0, 10}, {4, 6}, {8, 6}, {12, 10}}, 0, 10, 1, 10.0, 8.0},  // the first of two lowest; at the first point
      {{{0, 10}, {4, 6}}, -1, 5, 1, std::nullopt, std::nullopt},   // banks beyond the ground line
      {{{0, nan}, {4, 6}, {8, 8}}, 2, 6, 1, std::nullopt, 7.0},    // a point that is no number is no ground
      {{}, 0, 1, std::nullopt, std::nullopt, std::nullopt},
      {{{10, 5}, {4, 1}, {12, 9}}, 7, 11, 1, 3.0, 8.0},            // the ground line as the points go, back or forth
      {{{0, 5}, {10, 5}, {4, 1}}, 7, 12, 2, 5.0, std::nullopt},    // on the first segment that spans the bank
  };
  for (const auto& c : cases) {
    records::ReadSection s;
    s.points = c.points;
    s.left = c.left;
    s.right = c.right;
    const SectionMarks marks = marks_of(s);
    EXPECT_EQ(marks.thalweg, c.thalweg) << c.left;
    EXPECT_EQ(marks.left_ground, c.left_ground) << c.left;
    EXPECT_EQ(marks.right_ground, c.right_ground) << c.right;
  }
}

TEST(PreviewPage, EachFigureMarksItsThalwegAndBankGrounds) {
  const records::RecordContents read = contents();
  const std::string html = page({"", "out.txt", read, {}});
  EXPECT_EQ(all(html, "<g class=\"thalweg\" data-y=\"([^\"]*)\""),
            (std::vector<std::string>{"9.99", "9.00", "5.00"}));  // a cross-section without points has none
  EXPECT_EQ(all(html, "<g class=\"bank-ground\" data-side=\"(left|right)\""),
            (std::vector<std::string>{"left", "right", "left", "right"}));  // where a bank meets the ground line
  EXPECT_EQ(all(html, "<g class=\"bank-ground\" data-side=\"[a-z]+\" data-y=\"([^\"]*)\""),
            (std::vector<std::string>{"11.25", "9.60", "5.00", "5.00"}));
  // Each point's values, as the record file writes them, as its tooltip.
  EXPECT_EQ(all(html, "<circle cx=\"[^\"]*\" cy=\"[^\"]*\"><title>([^<]*)</title>")[1], "점 2 (1.25, 12.13)");
}

TEST(PreviewPage, StationsAsChainages) {
  const struct {
    std::int32_t whole;
    double thousandths;
    std::string chainage;
  } cases[] = {{3, 200, "3+200"}, {0, 50, "0+050"}, {12, 345, "12+345"}, {0, 0, "0+000"},
               {1234, 0, "1234+000"}, {0, -500, "-0+500"}, {2, 999.6, "3+000"}, {0, 1e300, ""}};
  for (const auto& c : cases) {
    records::ReadSection s;
    s.whole = c.whole;
    s.thousandths = c.thousandths;
    EXPECT_EQ(chainage_text(s), c.chainage) << c.whole << " " << c.thousandths;
  }
}

TEST(PreviewPage, PartNamesAndLinks) {
  const std::vector<std::pair<std::string, std::string>> names = {
      {"out.html", "out-001.html"}, {"a.b/out", "a.b/out-001.html"}, {"dir\\out.htm", "dir\\out-001.htm"},
      {".html", ".html-001.html"}};
  for (const auto& [page_name, part] : names) EXPECT_EQ(part_name(page_name, 1), part) << page_name;
  EXPECT_EQ(part_name("out.html", 42), "out-042.html");
  EXPECT_EQ(part_name("out.html", 1234), "out-1234.html");
  EXPECT_EQ(part_of(1), 1);
  EXPECT_EQ(part_of(kSectionsPerPart), 1);
  EXPECT_EQ(part_of(kSectionsPerPart + 1), 2);
  // The last part of a name, every byte but the unreserved ones percent-encoded.
  EXPECT_EQ(link_to("dir/my survey#2.html"), "my%20survey%232.html");
  EXPECT_EQ(link_to("a\\b%c.html"), "b%25c.html");
  EXPECT_EQ(link_to("\xED\x95\x9C-_.~"), "%ED%95%9C-_.~");
}

// The index of a record file in parts: the findings by kind, linked to the
// first of each in its part; a band per part on the profile of the whole
// file; a row per part; no figure and no mark of a single cross-section.
TEST(PreviewPage, TheIndexLinksThePartsAndTheFindings) {
  const records::RecordContents read = contents();
  const std::vector<Finding> findings = app::page_findings(read);
  Overview overview;
  const std::int32_t sections = 2 * kSectionsPerPart + 1;
  const auto own = [&](std::int32_t number) {
    // The fixture's findings, of its four cross-sections, on the cross-sections 1, 2, 3 and 1,001.
    const std::int32_t of = number <= 3 ? number : number == sections ? 4 : 0;
    std::vector<Finding> mine;
    for (Finding f : findings) {
      if (f.section == of) mine.push_back((f.section = number, f));
    }
    return mine;
  };
  const auto section = [&](std::int32_t number) -> const records::ReadSection& {
    return read.sections[static_cast<std::size_t>(std::min(number, 4)) - 1];
  };
  for (std::int32_t k = 1; k <= sections; ++k) overview.add(k, section(k), own(k));
  std::string html;
  IndexWriter index({"t", "out.txt", {}, sections, overview.findings()}, overview, {}, "dir/out.html",
                    [&](std::string_view bytes) { html += bytes; });
  for (std::int32_t k = 1; k <= sections; ++k) index.section(k, section(k), own(k));
  index.end();
  EXPECT_TRUE(html.starts_with(kPageStart));
  EXPECT_EQ(unbalanced(html), "");
  EXPECT_EQ(all(html, "<a class=\"part\" href=\"([^\"]*)\""),
            (std::vector<std::string>{"out-001.html", "out-002.html", "out-003.html"}));
  EXPECT_EQ(all(html, "<a class=\"part-band\" href=\"([^\"]*)\""),
            (std::vector<std::string>{"out-001.html", "out-002.html", "out-003.html"}));
  EXPECT_EQ(all(html, "data-section=\"(\\d+)\"").size(), 0u);
  EXPECT_EQ(all(html, "<figure").size(), 0u);
  EXPECT_NE(html.find("<dd class=\"section-count\">1,001</dd>"), std::string::npos);
  EXPECT_NE(html.find("<dd class=\"part-count\">3개"), std::string::npos);
  EXPECT_EQ(all(html, "<li data-code=\"([^\"]+)\""),
            (std::vector<std::string>{"bank-outside", "offsets-backwards", "banks-reversed", "station-repeated",
                                      "field-too-wide", "too-few-points", "station-order"}));
  EXPECT_NE(html.find("점의 x가 거꾸로</span>: 1건, 처음은 <a href=\"out-001.html#section-2\">단면 2 (측점 1.250)</a>"),
            std::string::npos);
  EXPECT_NE(html.find("측점의 차례가 바뀜</span>: 1건, 처음은 <a href=\"out-003.html#section-1001\">단면 1,001 (측점 "
                      "1.100)</a>"),
            std::string::npos);
}

}  // namespace
}  // namespace kirvel::preview
