// kirvel --preview, end to end: the page beside the record file, what it
// says, the files it never touches, and its diagnostics. The page as a person
// sees it is checked in a browser (preview_browser_test).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "preview/page.h"
#include "tests/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

// Three cross-sections; the second's right bank lies beyond its ground points.
constexpr std::string_view kCoordinates =
    "0.5 3 0 10 5 9 10 10\r\n0.525 2 0 11 8 11\r\n0.55 7 0 12.5 1.25 12.125 3 11.875 4.5 10 6 9.995 7.5 10.005 12.345 12\r\n";
constexpr std::string_view kNormals = "0 2.5 0 7.5\r\n0 1 0 12\r\n0 3.5 0 9\r\n";

class Preview : public ProgramTest {
 protected:
  // The record file the program writes for the survey above.
  std::string make_records(const std::string& name = "out.txt") {
    write("c.txt", kCoordinates);
    write("n.txt", kNormals);
    // The console text answers the prompts: the three file names on one line, then the number of
    // cross-sections, which must match the three lines of the data above.
    const Outcome made = run("c.txt n.txt " + name + "\n3\n");
    // ASSERT_EQ would not compile in a function that returns a value, so after a failed run the
    // test goes on with whatever read() gives.
    EXPECT_EQ(made.status, 0);
    return read(name);
  }

  // The names in the folder, as stored.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    // The folder itself is private to ProgramTest, so it is reached as the parent of a name in it;
    // c.txt need not exist for that.
    for (const auto& entry : fs::directory_iterator(path("c.txt").parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    // The order of a directory iterator is unspecified; without the sort, two listings of the same
    // folder could differ.
    std::sort(names.begin(), names.end());
    return names;
  }

  // The page name goes in unconverted, so it must be ASCII; with no findings the bracketed part is
  // left out.
  static std::string written(std::string_view page, int findings) {
    std::string line = cp949("단면 3개의 미리보기를 '") + std::string(page) + cp949("'에 썼습니다");
    if (findings > 0) line += cp949(" (점검 결과 ") + std::to_string(findings) + cp949("건)");
    return line + "\r\n";
  }
};

TEST_F(Preview, WritesThePageBesideTheRecordFileAndSaysWhere) {
  const std::string records = make_records();
  // From here on the local variable hides the method of the same name, hence this->.
  const Outcome run = this->run("", {"--preview", "out.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, written("out.html", 1));
  const std::string page = read("out.html");
  EXPECT_TRUE(page.starts_with(preview::kPageStart));
  EXPECT_NE(page.find("<h1>XX천          DEZEZA     RUZ</h1>"), std::string::npos);  // decoded from code page 949
  EXPECT_NE(page.find("<dd class=\"record-name\">out.txt</dd>"), std::string::npos);
  EXPECT_NE(page.find("data-section=\"3\" data-x1=\"0 550 3.50 9.00 7 0\""), std::string::npos);
  EXPECT_NE(page.find("<li class=\"finding\" data-code=\"bank-outside\">"), std::string::npos);
  EXPECT_EQ(read("out.txt"), records);
  // The exact list also shows that no temporary file stays behind.
  EXPECT_EQ(files(), (std::vector<std::string>{"c.txt", "n.txt", "out.html", "out.txt"}));
}

TEST_F(Preview, ReplacesOnlyAPageWrittenBefore) {
  make_records();
  ASSERT_EQ(run("", {"--preview", "out.txt", "p.html"}).status, 0);
  // Kept to compare with below: the same records must give the same bytes again, with nothing left
  // of the older page.
  const std::string page = read("p.html");
  write("p.html", std::string(preview::kPageStart) + "an older page");
  Outcome run = this->run("", {"--preview", "out.txt", "p.html"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, written("p.html", 1));
  EXPECT_EQ(read("p.html"), page);

  // Foreign text, a page start cut off after 20 characters and an empty file are refused alike:
  // only the whole page start marks a page that may be replaced.
  for (const std::string& other : {std::string("notes"), std::string(preview::kPageStart).substr(0, 20), std::string()}) {
    write("p.html", other);
    run = this->run("", {"--preview", "out.txt", "p.html"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, cp949("kirvel: 미리보기 화일 'p.html'이(가) 이미 있고 KIRVEL이 쓴 미리보기가 아니므로 그대로 "
                             "두었습니다. 다른 화일명을 지정하십시오\r\n"));
    EXPECT_EQ(read("p.html"), other);
  }
}

TEST_F(Preview, NeverWritesThePageOverTheRecordFile) {
  const std::string records = make_records("r.html");
  // With no page name given, the record file's extension is changed to .html, so r.html would be
  // its own page; its content lacks the page start, and the refusal for foreign files applies.
  const Outcome run = this->run("", {"--preview", "r.html"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 미리보기 화일 'r.html'이(가) 이미 있고 KIRVEL이 쓴 미리보기가 아니므로 그대로 "
                           "두었습니다. 다른 화일명을 지정하십시오\r\n"));
  EXPECT_EQ(read("r.html"), records);
}

TEST_F(Preview, RefusesWhatIsNoRecordFileAndCreatesNothing) {
  const std::string records = make_records();
  struct Case {
    std::string name;
    std::string bytes;  // empty: the file is not there
    std::string err;    // after "kirvel: 출력화일 'x.txt'"
  };
  const std::string check = ". KIRVEL로 만든 출력화일인지 확인하십시오. 미리보기는 만들지 않았습니다\r\n";
  const std::vector<Case> cases = {
      {"x.txt", "", "을(를) 읽을 수 없어 미리보기를 만들지 않았습니다. 원인: 그런 화일이나 폴더가 없습니다\r\n"},
      {"x.txt", std::string(kCoordinates), " 1번째 줄: 첫 줄이 TN 레코드가 아닙니다" + check},
      {"x.txt", records.substr(0, records.find("VS")) + "VS    25     561      25\r\n",
       " 4번째 줄: VS 레코드가 KIRVEL이 쓰는 머리 레코드와 다릅니다" + check},
      {"x.txt", records.substr(0, records.rfind("X1")) + "X1     0     550    3.50    9.00       7\r\nED",
       " 11번째 줄: X1 레코드의 6번째 칸(41열부터)을 읽을 수 없습니다" + check},
      {"x.txt", records.substr(0, records.rfind("GR")) + "ED",
       " 13번째 줄: 단면 3 (측점 0.550)의 GR 레코드가 점의 개수보다 적습니다" + check},
      {"x.txt", records.substr(0, records.size() - 2), " 13번째 줄: ED 레코드 없이 화일이 끝났습니다" + check},
      {"x.txt", records + "\r\nX1", " 14번째 줄: ED 레코드 뒤에 내용이 더 있습니다" + check},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) write(c.name, c.bytes);
    // Listed after the damaged file is written, so that any difference later is the program's
    // doing.
    const std::vector<std::string> before = files();
    const Outcome run = this->run("", {"--preview", c.name});
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '" + c.name + "'" + c.err));
    EXPECT_EQ(files(), before) << c.err;
    // Does nothing, without throwing, when the case wrote no file.
    fs::remove(path(c.name));
  }
}

TEST_F(Preview, ARecordFileAloneMakesItsPage) {
  make_records();
  Outcome run = this->run("", {"out.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, written("out.html", 1));
  EXPECT_TRUE(read("out.html").starts_with(preview::kPageStart));
  // Any other file alone is no request for a page.
  run = this->run("", {"c.txt"});
  // The console is empty here, so the program has no answers to convert from and must fail.
  EXPECT_NE(run.status, 0);
  EXPECT_FALSE(exists("c.html"));
}

TEST_F(Preview, HangulNames) {
  const std::string records = make_records();
  // Names on the command line are the system's: UTF-8 here, and Unicode on Windows.
  const fs::path folder = path("c.txt").parent_path();
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the program runs.
  std::ofstream(folder / "한강 구간.txt", std::ios::binary) << records;
  Outcome run = this->run("", {"--preview", "한강 구간.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  // Only the end is compared, because written() would insert the Hangul name as UTF-8 into a code
  // page 949 message.
  EXPECT_TRUE(run.out.ends_with(cp949("'에 썼습니다 (점검 결과 1건)\r\n"))) << run.out;
  std::ifstream page(folder / "한강 구간.html", std::ios::binary);
  // If the page is missing or too short, the zeros left in the buffer make the comparison fail.
  std::string start(preview::kPageStart.size(), '\0');
  page.read(start.data(), static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(start, preview::kPageStart);

  const std::vector<std::string> before = files();
  // In turn: a record file that does not exist, coordinates given as a record file, and a page
  // name that belongs to the coordinate file.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--preview", "없는 화일.txt"}, std::vector<std::string>{"--preview", "c.txt", "한강.html"},
        std::vector<std::string>{"--preview", "한강 구간.txt", "c.txt"}}) {
    run = this->run("", arguments);
    EXPECT_EQ(run.status, 1) << arguments[1];
    EXPECT_TRUE(run.err.starts_with("kirvel: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("\r\n") && run.err.find("\r\n") == run.err.size() - 2) << run.err;  // one line
    EXPECT_EQ(files(), before) << arguments[1];
  }
  // The third run above named c.txt as its page; files() compares names only, so the content is
  // checked here.
  EXPECT_EQ(read("c.txt"), kCoordinates);
}

}  // namespace
}  // namespace kirvel::testing
