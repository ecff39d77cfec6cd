// The preview page as a person sees it: written by the program, valid
// markup (checked by HTML Tidy where it is installed), loaded by
// headless Chromium with no console error, its DOM carrying each X1 record's
// fields and each GR record's pairs, its screenshot not blank, and its print
// three cross-sections to a page. Chromium is found on PATH or in
// KIRVEL_CHROMIUM; without it the tests are skipped, saying so.
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

std::string chromium() {
  if (const char* set = std::getenv("KIRVEL_CHROMIUM"); set != nullptr && *set != '\0') return set;
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    for (const char* name : {"chromium", "chromium-browser", "google-chrome"}) {
      const fs::path candidate = fs::path(folder) / name;
      if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
  }
  return {};
}

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Browsed {
  int status = -1;
  std::string out;
  std::string log;  // standard error, where Chromium logs the page's console
};

// Runs Chromium on one local file with a fresh profile and nothing that
// reaches a network, plus `extra`.
Browsed browse(const fs::path& folder, const fs::path& page, const std::vector<std::string>& extra) {
  const fs::path profile = folder / ".profile";
  fs::create_directories(profile);
  std::vector<std::string> arguments = {"timeout", "120", chromium(), "--headless", "--disable-gpu", "--disable-quic",
                                        "--no-first-run", "--disable-background-networking",
                                        "--disable-component-update", "--disable-sync",
                                        "--user-data-dir=" + profile.string(), "--enable-logging=stderr", "--v=0"};
  // Chromium's sandbox refuses to start as root; a user's run keeps it.
  if (geteuid() == 0) arguments.push_back("--no-sandbox");
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  arguments.push_back("file://" + fs::absolute(page).string());
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path out = folder / ".browser-out", err = folder / ".browser-err";
  const pid_t child = fork();
  if (child == 0) {
    if (!std::freopen(out.c_str(), "wb", stdout) || !std::freopen(err.c_str(), "wb", stderr)) _exit(126);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  Browsed result;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.status = WEXITSTATUS(status);
  result.out = slurp(out);
  result.log = slurp(err);
  fs::remove_all(profile);
  return result;
}

// The page's console messages, as Chromium logs them.
std::vector<std::string> console_lines(const std::string& log) {
  std::vector<std::string> lines;
  std::stringstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.find(":CONSOLE") != std::string::npos) lines.push_back(line);
  }
  return lines;
}

// The share of a PNG's pixels that are not white, or -1 when it is no PNG.
double inked_share(const fs::path& file, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, file.c_str()) == 0) return -1;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return -1;
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  std::size_t inked = 0;
  for (std::size_t i = 0; i + 2 < pixels.size(); i += 3) {
    if (pixels[i] < 235 || pixels[i + 1] < 235 || pixels[i + 2] < 235) ++inked;
  }
  return static_cast<double>(inked) / static_cast<double>(pixels.size() / 3);
}

std::vector<std::string> matches(const std::string& text, const std::string& pattern, std::size_t group = 1) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[group].str());
  }
  return found;
}

// What the record file says, read independently of the program's reader: the
// X1 fields split at blanks (its fields are padded), and the GR values as the
// numbers with two decimals that each line holds, blanks or not between them.
struct Expected {
  std::vector<std::string> x1;
  std::vector<std::string> xy;
};
Expected expected_from(const std::string& records) {
  Expected e;
  std::stringstream in(records);
  for (std::string line; std::getline(in, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with("X1")) {
      std::stringstream fields(line.substr(2));
      std::string joined;
      for (std::string field; fields >> field;) joined += (joined.empty() ? "" : " ") + field;
      e.x1.push_back(joined);
      e.xy.emplace_back();
    } else if (line.starts_with("GR")) {
      const std::vector<std::string> values = matches(line.substr(2), "(-?[0-9]+\\.[0-9][0-9]|-?inf|nan)");
      for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        e.xy.back() += (e.xy.back().empty() ? "" : " ") + values[i] + "," + values[i + 1];
      }
    }
  }
  return e;
}

class PreviewBrowser : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (chromium().empty()) GTEST_SKIP() << "no chromium on PATH and no KIRVEL_CHROMIUM: the page is not shown in a browser";
  }

  fs::path folder() const { return path("c.txt").parent_path(); }

  // Converts the survey, writes its page and looks at it in the browser;
  // the page's DOM as the browser has it, in `dom_out`.
  void check_survey(std::string_view coordinates, std::string_view normals, int sections, const std::string& shot,
                    std::string* dom_out = nullptr) {
    write("c.txt", coordinates);
    write("n.txt", normals);
    run("c.txt n.txt out.txt\n" + std::to_string(sections) + "\n");
    const std::string records = read("out.txt");
    const Outcome made = run("", {"--preview", "out.txt"});
    ASSERT_EQ(made.status, 0) << made.err;

    const Browsed dom = browse(folder(), path("out.html"), {"--dump-dom"});
    ASSERT_EQ(dom.status, 0) << dom.log;
    if (dom_out != nullptr) *dom_out = dom.out;
    EXPECT_EQ(console_lines(dom.log), std::vector<std::string>{});
    const Expected expected = expected_from(records);
    ASSERT_EQ(expected.x1.size(), static_cast<std::size_t>(sections));
    std::vector<std::string> numbers;
    for (int k = 1; k <= sections; ++k) numbers.push_back(std::to_string(k));
    EXPECT_EQ(matches(dom.out, "<figure class=\"section[^\"]*\" id=\"section-([0-9]+)\""), numbers);
    EXPECT_EQ(matches(dom.out, "<figure[^>]* data-section=\"([0-9]+)\""), numbers);
    EXPECT_EQ(matches(dom.out, "<figure[^>]* data-x1=\"([^\"]*)\""), expected.x1);
    EXPECT_EQ(matches(dom.out, "<polyline class=\"ground\" data-xy=\"([^\"]*)\""), expected.xy);
    EXPECT_EQ(matches(dom.out, "<line class=\"bank left\"", 0).size(), static_cast<std::size_t>(sections));
    EXPECT_EQ(matches(dom.out, "<line class=\"bank right\"", 0).size(), static_cast<std::size_t>(sections));

    const Browsed screenshot =
        browse(folder(), path("out.html"), {"--window-size=1000,1400", "--screenshot=" + (folder() / "shot.png").string()});
    ASSERT_EQ(screenshot.status, 0) << screenshot.log;
    EXPECT_EQ(console_lines(screenshot.log), std::vector<std::string>{});
    int width = 0, height = 0;
    const double inked = inked_share(folder() / "shot.png", width, height);
    EXPECT_EQ(width, 1000);
    EXPECT_EQ(height, 1400);
    EXPECT_GT(inked, 0.03) << "the screenshot is blank";
    EXPECT_LT(inked, 0.9) << "the screenshot is filled";
    // Kept for a person to look at.
    fs::copy_file(folder() / "shot.png", fs::path(KIRVEL_SCREENSHOTS) / shot, fs::copy_options::overwrite_existing);

    // Printed: the header and the table first, then three cross-sections a page.
    const Browsed printed = browse(folder(), path("out.html"),
                                   {"--no-pdf-header-footer", "--print-to-pdf=" + (folder() / "out.pdf").string()});
    ASSERT_EQ(printed.status, 0) << printed.log;
    const std::string pdf = slurp(folder() / "out.pdf");
    EXPECT_EQ(matches(pdf, "/Type /Page[^s]", 0).size(), 1 + static_cast<std::size_t>((sections + 2) / 3));
  }
};

// The markup is checked by HTML Tidy, where it is installed: no error and no
// warning. It knows HTML5 and the SVG elements the page uses.
class PreviewMarkup : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (std::system("tidy -v > /dev/null 2>&1") != 0) GTEST_SKIP() << "no tidy on PATH: the markup is not checked";
  }
  // What tidy says of the file, and whether it found nothing to say. Tidy
  // does not know that SVG's <a> takes href (its HTML <a> always does): that
  // warning alone is left out, the exit status then only telling errors.
  std::string tidy(const std::string& name, bool& clean) const {
    const fs::path said = path(".tidy");
    const std::string command = "tidy -q -e '" + path(name).string() + "' > '" + said.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::stringstream lines(slurp(said));
    std::string kept;
    bool svg_links = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.ends_with("Warning: <a> proprietary attribute \"href\"")) svg_links = true;
      else kept += line + "\n";
    }
    clean = status == 0 || (svg_links && kept.empty() && WIFEXITED(status) && WEXITSTATUS(status) == 1);
    return kept;
  }
};

TEST_F(PreviewMarkup, PagesAreValid) {
  const fs::path examples = fs::path(KIRVEL_SOURCE_DIR) / "examples";
  const fs::path seeds = fs::path(KIRVEL_SOURCE_DIR) / "fuzz" / "corpus" / "record";
  for (const fs::path& records : {examples / "records.txt", seeds / "wide-and-not-numbers", seeds / "zero"}) {
    write("r.txt", slurp(records));
    const Outcome made = run("", {"--preview", "r.txt"});
    ASSERT_EQ(made.status, 0) << records;
    bool clean = false;
    EXPECT_EQ(tidy("r.html", clean), "") << records;
    EXPECT_TRUE(clean) << records;
  }
  // The check itself: markup closed out of order is seen.
  write("bad.html", "<!DOCTYPE html><html lang=\"en\"><head><title>x</title></head><body><p><b>x</p></b></body></html>");
  bool clean = true;
  EXPECT_NE(tidy("bad.html", clean), "");
  EXPECT_FALSE(clean);
}

// The survey of examples/: a dozen cross-sections of a stream.
TEST_F(PreviewBrowser, ExampleSurvey) {
  const fs::path examples = fs::path(KIRVEL_SOURCE_DIR) / "examples";
  const std::string records = slurp(examples / "records.txt");
  const auto sections = static_cast<int>(matches(records, "(^|\n)X1", 0).size());
  ASSERT_GT(sections, 10);
  check_survey(slurp(examples / "coord.txt"), slurp(examples / "normal.txt"), sections, "preview-example.png");
  EXPECT_EQ(read("out.txt"), records);
}

TEST_F(PreviewBrowser, FindingsAndOverflowingFields) {
  const std::string coordinates =
      "0.100 5 0 20 5 15 3 14 9 15 12 20\r\n"                // offsets run back, a bank outside
      "0.100 4 1000 21 1500 18.5 2000 18 3000 21\r\n"       // the same station, an x of 7 columns in 6, banks reversed
      "0.050 1 5 20\r\n"                                       // too few points, both banks outside
      "0.150 6 0 100000 2 -123456.5 4 9 6 8 8 9 10 12\r\n";  // the stations turn back; elevations of 9 and 10 columns
  const std::string normals = "0 2 0 14\r\n0 3000 0 1000\r\n0 1 0 9\r\n0 1 0 9\r\n";
  std::string dom;
  check_survey(coordinates, normals, 4, "preview-findings.png", &dom);
  // The values wider than their fields, each marked on its line in its figure.
  std::vector<std::string> wide;
  for (const std::string& figure : matches(dom, "(<figure[^]*?</figure>)")) {
    const std::vector<std::string> number = matches(figure, "data-section=\"([0-9]+)\"");
    const std::size_t found = matches(figure, "<li class=\"finding\" data-code=\"field-too-wide\"", 0).size();
    if (!number.empty() && found > 0) wide.push_back(number[0] + ":" + std::to_string(found));
  }
  EXPECT_EQ(wide, (std::vector<std::string>{"2:1", "4:1"}));
}

// A generated record file of 150,000 cross-sections of 12 points: an index
// page and 300 part pages, each shown in the browser as a person sees it.
class PreviewBrowserLarge : public PreviewBrowser {
 protected:
  static constexpr int kSections = 150'000;
  static constexpr int kPerPart = 500;

  // The X1 record's fields of cross-section k (from 0), as the page carries them.
  static std::string x1_of(int k) { return std::to_string(k / 1000) + " " + std::to_string(k % 1000) + " 1.00 11.00 12 0"; }

  static std::string record_file() {
    std::string bytes = "TN  XX\xC3\xB5          DEZEZA     RUZ\r\nINSERT DAZUZ NO C:\\VESKA\\DAZUZ\r\n"
                        "HS    25     790      25\r\nVS    25     560      25\r\nSN     1       3   50000\r\n"
                        "VH   100     300\r\n";
    bytes.reserve(static_cast<std::size_t>(kSections) * 300);
    for (int k = 0; k < kSections; ++k) {
      const std::string whole = std::to_string(k / 1000), thousandths = std::to_string(k % 1000);
      bytes += "X1" + std::string(6 - whole.size(), ' ') + whole + std::string(8 - thousandths.size(), ' ') + thousandths +
               "    1.00   11.00      12       0\r\n";
      for (int i = 0; i < 12; ++i) {
        bytes += i % 5 == 0 ? "GR" : "";
        const std::string x = std::to_string(i) + ".00", y = std::to_string(10 + (i * 7 + k) % 9) + ".50";
        bytes += std::string((i % 5 == 0 ? 6 : 8) - x.size(), ' ') + x + std::string(8 - y.size(), ' ') + y;
        if (i % 5 == 4 || i == 11) bytes += "\r\n";
      }
    }
    return bytes + "ED";
  }

  static std::string part_page(int part) {
    std::string number = std::to_string(part);
    return "big-" + std::string(3 - std::min<std::size_t>(3, number.size()), '0') + number + ".html";
  }

  // A screenshot not blank, kept for a person to look at.
  void shot(const fs::path& page, const std::string& name) {
    const Browsed seen =
        browse(folder(), page, {"--window-size=1000,1400", "--screenshot=" + (folder() / "shot.png").string()});
    ASSERT_EQ(seen.status, 0) << seen.log;
    EXPECT_EQ(console_lines(seen.log), std::vector<std::string>{});
    int width = 0, height = 0;
    const double inked = inked_share(folder() / "shot.png", width, height);
    EXPECT_GT(inked, 0.03) << name << ": the screenshot is blank";
    EXPECT_LT(inked, 0.9) << name << ": the screenshot is filled";
    fs::copy_file(folder() / "shot.png", fs::path(KIRVEL_SCREENSHOTS) / name, fs::copy_options::overwrite_existing);
  }
};

TEST_F(PreviewBrowserLarge, AnIndexAndPartPagesThatHoldEveryCrossSectionOnce) {
  write("big.txt", record_file());
  const Outcome made = run("", {"--preview", "big.txt"});
  ASSERT_EQ(made.status, 0) << made.err;
  const int parts = kSections / kPerPart;

  // The index, in the browser: every part linked once, in order, and the profile.
  const Browsed index = browse(folder(), path("big.html"), {"--dump-dom"});
  ASSERT_EQ(index.status, 0) << index.log;
  EXPECT_EQ(console_lines(index.log), std::vector<std::string>{});
  std::vector<std::string> links;
  for (int part = 1; part <= parts; ++part) links.push_back(part_page(part));
  EXPECT_EQ(matches(index.out, "<a class=\"part\" href=\"([^\"]+)\""), links);
  EXPECT_EQ(matches(index.out, "<svg class=\"profile\"", 0).size(), 1u);
  EXPECT_EQ(matches(index.out, "<a class=\"part-band\" href=\"([^\"]+)\""), links);
  EXPECT_EQ(matches(index.out, "<path class=\"thalweg\" d=\"M[^\"]*L", 0).size(), 1u);  // not the legend's
  EXPECT_NE(index.out.find("<dd class=\"section-count\">150,000</dd>"), std::string::npos);
  shot(path("big.html"), "preview-index.png");

  // The parts together, as written: every cross-section once, in order.
  int next = 1;
  for (int part = 1; part <= parts; ++part) {
    const std::string page = slurp(path(part_page(part)));
    const std::string tag = "<figure class=\"section\" id=\"section-";
    for (std::size_t at = page.find(tag); at != std::string::npos; at = page.find(tag, at + 1)) {
      const int number = std::atoi(page.c_str() + at + tag.size());
      ASSERT_EQ(number, next) << part_page(part);
      ++next;
    }
  }
  EXPECT_EQ(next, kSections + 1);
  EXPECT_FALSE(fs::exists(path(part_page(parts + 1))));

  // The first, a middle and the last part, in the browser: the figures of
  // the part with their records' fields, a profile mark for each, the links.
  for (const int part : {1, parts / 2, parts}) {
    const Browsed dom = browse(folder(), path(part_page(part)), {"--dump-dom"});
    ASSERT_EQ(dom.status, 0) << dom.log;
    EXPECT_EQ(console_lines(dom.log), std::vector<std::string>{});
    std::vector<std::string> numbers, x1;
    for (int k = (part - 1) * kPerPart; k < part * kPerPart; ++k) {
      numbers.push_back(std::to_string(k + 1));
      x1.push_back(x1_of(k));
    }
    EXPECT_EQ(matches(dom.out, "<figure[^>]* data-section=\"([0-9]+)\""), numbers) << part;
    EXPECT_EQ(matches(dom.out, "<figure[^>]* data-x1=\"([^\"]*)\""), x1) << part;
    EXPECT_EQ(matches(dom.out, "<svg class=\"profile\"", 0).size(), 1u);
    EXPECT_EQ(matches(dom.out, "<a href=\"#section-[0-9]+\" data-section=\"([0-9]+)\""), numbers) << part;
    EXPECT_EQ(matches(dom.out, "<g class=\"thalweg\" data-y=\"", 0).size(), static_cast<std::size_t>(kPerPart));
    EXPECT_EQ(matches(dom.out, "<a class=\"index\" href=\"([^\"]+)\""), std::vector<std::string>(2, "big.html"));
    EXPECT_EQ(matches(dom.out, "<a class=\"previous\" rel=\"prev\" href=\"([^\"]+)\"").size(), part > 1 ? 2u : 0u);
    EXPECT_EQ(matches(dom.out, "<a class=\"next\" rel=\"next\" href=\"([^\"]+)\"").size(), part < parts ? 2u : 0u);
  }
  shot(path(part_page(parts / 2)), "preview-part.png");

  // A part printed: its head, profile and table first, then three figures to a sheet.
  const Browsed printed = browse(folder(), path(part_page(parts / 2)),
                                 {"--no-pdf-header-footer", "--print-to-pdf=" + (folder() / "part.pdf").string()});
  ASSERT_EQ(printed.status, 0) << printed.log;
  const std::size_t sheets = matches(slurp(folder() / "part.pdf"), "/Type /Page[^s]", 0).size();
  const std::size_t figure_sheets = (kPerPart + 2) / 3;
  EXPECT_GT(sheets, figure_sheets);
  EXPECT_LE(sheets, figure_sheets + 20) << "the table of 500 rows takes a few sheets, no more";
}

TEST_F(PreviewBrowser, ConsoleErrorsAreSeen) {
  // The check above would see a page's console error.
  write("bad.html", "<!DOCTYPE html><html lang=\"en\"><title>x</title><script>console.error('seen')</script></html>");
  const Browsed dom = browse(folder(), path("bad.html"), {"--dump-dom"});
  ASSERT_EQ(dom.status, 0) << dom.log;
  ASSERT_EQ(console_lines(dom.log).size(), 1u) << dom.log;
  EXPECT_NE(console_lines(dom.log)[0].find("seen"), std::string::npos);
}

}  // namespace
}  // namespace kirvel::testing
