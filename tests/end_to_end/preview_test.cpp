// kirvel --preview, end to end: the page beside the record file, what it
// says, the files it never touches, and its diagnostics. The page as a person
// sees it is checked in a browser (preview_browser_test).
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "preview/page.h"
#include "tests/support/program.h"

namespace kirvel::testing {
namespace {

namespace fs = std::filesystem;

// Three cross-sections; the second's right bank lies beyond its ground points.
constexpr std::string_view kCoordinates =
    "0.5 3 0 10 5 9 10 10\r\n0.525 2 0 11 8 11\r\n0.55 7 0 12.5 1.25 12.125 3 11.875 4.5 10 6 9.995 7.5 10.005 12.345 12\r\n";
constexpr std::string_view kNormals = "0 2.5 0 7.5\r\n0 1 0 12\r\n0 3.5 0 9\r\n";

class Preview : public ProgramTest {
 protected:
  // A record file of `sections` cross-sections of twelve points each, the
  // stations rising by a metre.
  static std::string record_file(int sections) {
    std::string bytes = headers(std::to_string((sections + 2) / 3));
    for (int k = 0; k < sections; ++k) {
      const std::string thousandths = std::to_string(k % 1000);
      bytes += "X1" + std::string(6 - std::to_string(k / 1000).size(), ' ') + std::to_string(k / 1000) +
               std::string(8 - thousandths.size(), ' ') + thousandths + "    1.00   11.00      12       0\r\n";
      for (int i = 0; i < 12; ++i) {
        bytes += i % 5 == 0 ? "GR" : "";
        const std::string x = std::to_string(i) + ".00", y = std::to_string(10 + (i * 7 + k) % 9) + ".50";
        bytes += std::string((i % 5 == 0 ? 6 : 8) - x.size(), ' ') + x + std::string(8 - y.size(), ' ') + y;
        if (i % 5 == 4 || i == 11) bytes += "\r\n";
      }
    }
    return bytes + "ED";
  }

  // The record file the program writes for the survey above.
  std::string make_records(const std::string& name = "out.txt") {
    write("c.txt", kCoordinates);
    write("n.txt", kNormals);
    const Outcome made = run("c.txt n.txt " + name + "\n3\n");
    EXPECT_EQ(made.status, 0);
    return read(name);
  }

  // The names in the folder, as stored.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(path("c.txt").parent_path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Runs kirvel with standard input empty and ends it if it has not ended
  // within kDeadlineSeconds: a program that waits on a pipe or reads a
  // device without end fails the test instead of holding it up.
  Outcome run_within_deadline(const std::vector<std::string>& arguments) const {
    constexpr unsigned kDeadlineSeconds = 20;
    const fs::path folder = path("c.txt").parent_path();
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      const int fds[3] = {open("/dev/null", O_RDONLY), open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644),
                          open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644)};
      for (int i = 0; i < 3; ++i) {
        if (fds[i] < 0 || dup2(fds[i], i) < 0) _exit(126);
        close(fds[i]);
      }
      alarm(kDeadlineSeconds);  // kept across exec
      set_program_locale();
      exec_program(arguments);
    }
    Outcome outcome;
    int status = 0;
    EXPECT_EQ(waitpid(child, &status, 0), child);
    if (WIFEXITED(status)) outcome.status = WEXITSTATUS(status);
    std::string command = "kirvel";
    for (const std::string& argument : arguments) command += " " + argument;
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)
        << command << " did not end within " << kDeadlineSeconds << " s";
    outcome.out = read(".stdout");
    outcome.err = read(".stderr");
    fs::remove(folder / ".stdout");
    fs::remove(folder / ".stderr");
    return outcome;
  }

  static std::string written(std::string_view page, int findings) {
    std::string line = cp949("단면 3개의 미리보기를 '") + std::string(page) + cp949("'에 썼습니다");
    if (findings > 0) line += cp949(" (검사 결과 ") + std::to_string(findings) + cp949("건)");
    return line + "\r\n";
  }
};

TEST_F(Preview, WritesThePageBesideTheRecordFileAndSaysWhere) {
  const std::string records = make_records();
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
  EXPECT_EQ(files(), (std::vector<std::string>{"c.txt", "n.txt", "out.html", "out.txt"}));
}

TEST_F(Preview, ReplacesOnlyAPageWrittenBefore) {
  make_records();
  ASSERT_EQ(run("", {"--preview", "out.txt", "p.html"}).status, 0);
  const std::string page = read("p.html");
  write("p.html", std::string(preview::kPageStart) + "an older page");
  Outcome run = this->run("", {"--preview", "out.txt", "p.html"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, written("p.html", 1));
  EXPECT_EQ(read("p.html"), page);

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
      {"x.txt", records.substr(0, records.find("X1")) + "X2", " 7번째 줄: X1 레코드나 ED 레코드가 와야 합니다" + check},
      {"x.txt", records + "\r\nX1", " 14번째 줄: ED 레코드 뒤에 내용이 더 있습니다" + check},
  };
  for (const Case& c : cases) {
    if (!c.bytes.empty()) write(c.name, c.bytes);
    const std::vector<std::string> before = files();
    const Outcome run = this->run("", {"--preview", c.name});
    EXPECT_EQ(run.status, 1) << c.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '" + c.name + "'" + c.err));
    EXPECT_EQ(files(), before) << c.err;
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
  EXPECT_NE(run.status, 0);
  EXPECT_FALSE(exists("c.html"));
}

// A pipe would be waited on and a device read without end: neither is
// opened for reading, and what is no regular file is said at once.
TEST_F(Preview, RefusesAPipeADeviceOrAFolderAtOnce) {
  fs::create_directory(path("folder"));
  std::vector<std::string> names = {"folder"};
  if (!windows_build()) {  // a named pipe and /dev/zero are POSIX files
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    names.insert(names.end(), {"fifo", "/dev/zero"});
  }
  const std::vector<std::string> before = files();
  for (const std::string& name : names) {
    const Outcome run = run_within_deadline({"--preview", name, "p.html"});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_EQ(run.out, "") << name;
    EXPECT_EQ(run.err, cp949("kirvel: 출력화일 '" + name + "'이(가) 일반 화일이 아니어서 미리보기를 만들지 않았습니다. 일반 화일로"
                             " 저장된 출력화일을 주십시오\r\n"));
    EXPECT_EQ(files(), before) << name;
  }
}

// Alone, a name is taken for a record file by its first bytes, and only a
// regular file is looked at: anything else is a conversion missing its
// other names, said at once, without reading the file through.
TEST_F(Preview, AnythingButARecordFileAloneIsAConversionWithoutItsOtherNames) {
  const std::string missing = cp949("kirvel: 좌우측 법선위치 입력화일명이 없습니다. 도움말: kirvel --help\r\n");
  write("c.txt", kCoordinates);
  const Outcome small = run("", {"c.txt"});
  EXPECT_EQ(small.status, 2);
  EXPECT_EQ(small.err, missing);
  if (!windows_build()) {
    ASSERT_EQ(mkfifo(path("fifo").c_str(), 0600), 0);
    for (const std::string name : {"fifo", "/dev/zero"}) {
      const Outcome run = run_within_deadline({name});
      EXPECT_EQ(run.status, 2) << name;
      EXPECT_EQ(run.err, missing) << name;
    }
  }
  // Coordinates of 100 MB: only their first bytes are read.
  {
    std::ofstream big(path("big.txt"), std::ios::binary);
    const std::string block = std::string(kCoordinates) + std::string(1 << 20, ' ') + "\r\n";
    for (std::size_t size = 0; size < 100'000'000; size += block.size()) big << block;
  }
  const Outcome large = run("", {"big.txt"});
  EXPECT_EQ(large.status, 2);
  EXPECT_EQ(large.err, missing);
  std::printf("peak resident set: %ld KiB for a small file alone, %ld KiB for 100 MB\n", small.peak_kib,
              large.peak_kib);
  if (!windows_build()) {  // under Wine the figure would be Wine's
    EXPECT_LT(large.peak_kib - small.peak_kib, 16 * 1024);
  }
}

// A conversion that was stopped leaves a record file cut short, anywhere: it
// is no one else's file but one to convert again, and what it holds is drawn,
// with a notice of where it ends.
TEST_F(Preview, ARecordFileCutShortIsDrawnAsFarAsItGoesAndSaidToBe) {
  const std::string records = make_records();
  const std::size_t third = records.rfind("X1");
  struct Case {
    std::string bytes;
    std::string where;
    int drawn;  // whole cross-sections
    std::string count;  // as the page's head says it
  };
  std::string many = headers("412");
  for (int k = 1; k <= 1234; ++k) {
    const std::string whole = std::to_string(k);
    many += "X1" + std::string(6 - whole.size(), ' ') + whole + "       0    0.00    1.00       0       0\r\n";
  }
  const std::vector<Case> cases = {
      {records.substr(0, records.size() - 2), "단면 3 (측점 0.550) 뒤에서", 3, "3"},  // all but ED
      {records.substr(0, records.size() - 8), "단면 2 (측점 0.525) 뒤에서", 2, "2"},  // inside the last GR record
      {records.substr(0, third + 30), "단면 2 (측점 0.525) 뒤에서", 2, "2"},          // inside an X1 record
      {records.substr(0, third), "단면 2 (측점 0.525) 뒤에서", 2, "2"},               // after a whole cross-section
      {records.substr(0, records.find("X1")), "머리 레코드 뒤에서", 0, "0"},          // after the header records
      {records.substr(0, records.find("SN") + 10), "머리 레코드에서", 0, "0"},        // inside them
      {records.substr(0, records.find("VS") + 1), "머리 레코드에서", 0, "0"},
      {many, "단면 1,234 (측점 1234.000) 뒤에서", 1234, "1,234"},
  };
  for (const Case& c : cases) {
    write("cut.txt", c.bytes);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--preview", "cut.txt"}, std::vector<std::string>{"cut.txt"}}) {
      const Outcome run = this->run("", arguments);
      EXPECT_EQ(run.status, 1) << c.where;
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(run.err, cp949("kirvel: 출력화일 'cut.txt'은(는) 변환이 끝나지 않은 화일입니다: " + c.where +
                               " 끊겼습니다. 그 앞까지 그린 미리보기를 'cut.html'에 썼습니다. 다시 변환한 뒤 미리보기를 "
                               "다시 만드십시오\r\n"));
      const std::string page = read("cut.html");
      EXPECT_TRUE(page.starts_with(preview::kPageStart));
      EXPECT_TRUE(page.ends_with("</html>\n"));
      EXPECT_NE(page.find(">이 출력화일은 변환이 끝나지 않았습니다: " + c.where +
                          " 끊겼습니다. 그 앞까지만 그렸습니다. 다시 변환한 뒤 미리보기를 다시 만드십시오.</p>"),
                std::string::npos)
          << c.where;
      EXPECT_NE(page.find("<dd class=\"section-count\">" + c.count + "</dd>"), std::string::npos);
      // More than a part's cross-sections are drawn in part pages, each with the notice.
      std::size_t figures = 0;
      std::vector<std::string> pages = {page};
      for (int part = 1; exists("cut-00" + std::to_string(part) + ".html"); ++part) {
        pages.push_back(read("cut-00" + std::to_string(part) + ".html"));
        EXPECT_NE(pages.back().find(">이 출력화일은 변환이 끝나지 않았습니다: " + c.where), std::string::npos);
      }
      for (const std::string& each : pages) {
        for (std::size_t at = each.find("<figure"); at != std::string::npos; at = each.find("<figure", at + 1)) ++figures;
      }
      EXPECT_EQ(figures, static_cast<std::size_t>(c.drawn)) << c.where;
    }
    EXPECT_EQ(read("cut.txt"), c.bytes);
  }
  // Where the page cannot be written, both are said.
  fs::remove(path("cut.html"));
  const Outcome run = this->run("", {"--preview", "cut.txt", "no/such/page.html"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with(cp949("kirvel: 출력화일 'cut.txt'은(는) 변환이 끝나지 않은 화일입니다: 단면 1,234 "
                                        "(측점 1234.000) 뒤에서 끊겼습니다. 다시 변환한 뒤 미리보기를 만드십시오\r\n"
                                        "kirvel: 미리보기 화일 'no/such/page.html'을(를) 만들 수 없어 미리보기를 쓰지 "
                                        "않았습니다. 원인: ")))
      << run.err;
}

// Names reach the terminal as every diagnostic shows them: no byte of them
// can act on it.
TEST_F(Preview, ShowsNamesWithTheirControlBytesEscaped) {
  const std::string name = "nofile\x1b]2;X\x07.txt";
  Outcome run = this->run("", {"--preview", name});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with(cp949("kirvel: 출력화일 'nofile\\x1b]2;X\\x07.txt'을(를) 읽을 수 없어 미리보기를 "
                                        "만들지 않았습니다. 원인: ")))
      << run.err;
  EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
  if (windows_build()) return;  // Windows takes no control character in a name
  make_records();
  run = this->run("", {"--preview", "out.txt", "p\x1b[2J.html"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, written("p\\x1b[2J.html", 1));
  EXPECT_TRUE(exists("p\x1b[2J.html"));
}

// A page name that would be refused is refused before the record file is read.
TEST_F(Preview, RefusesThePageNameBeforeReadingTheRecordFile) {
  write("c.txt", kCoordinates);
  write("notes.html", "notes");
  const Outcome run = this->run("", {"--preview", "c.txt", "notes.html"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 미리보기 화일 'notes.html'이(가) 이미 있고 KIRVEL이 쓴 미리보기가 아니므로 그대로 "
                           "두었습니다. 다른 화일명을 지정하십시오\r\n"));
  EXPECT_EQ(read("notes.html"), "notes");
}

// The page of a record file of any size is written as it is made: the
// program holds one cross-section at a time, never the file or the page.
TEST_F(Preview, PeakMemoryDoesNotGrowWithTheRecordFile) {
  write("small.txt", record_file(100));
  write("large.txt", record_file(20'000));
  // AddressSanitizer holds freed memory back for a while (its quarantine),
  // which the peak would count as the program's: these runs have it hold none.
  const char* const sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string options = sanitizer != nullptr ? sanitizer : "";
  setenv("ASAN_OPTIONS", (options + (options.empty() ? "" : ":") + "quarantine_size_mb=0").c_str(), 1);
  const Outcome small = run("", {"--preview", "small.txt"});
  const Outcome large = run("", {"--preview", "large.txt"});
  if (sanitizer != nullptr) setenv("ASAN_OPTIONS", options.c_str(), 1);
  else unsetenv("ASAN_OPTIONS");
  EXPECT_EQ(small.status, 0);
  EXPECT_EQ(large.status, 0);
  EXPECT_EQ(large.err, "");
  EXPECT_TRUE(large.out.starts_with(cp949("단면 20,000개의 미리보기를 'large.html'에 썼습니다"))) << large.out;
  const std::string page = read("large.html");
  EXPECT_TRUE(page.ends_with("</html>\n"));
  EXPECT_NE(read("large-040.html").find("id=\"section-20000\""), std::string::npos);
  std::printf("peak resident set: %ld KiB for 100 cross-sections, %ld KiB for 20,000 (a page of %zu MB)\n",
              small.peak_kib, large.peak_kib, page.size() / 1'000'000);
  if (!windows_build()) {  // under Wine the figure would be Wine's
    EXPECT_LT(large.peak_kib - small.peak_kib, 8 * 1024);
  }
}

TEST_F(Preview, HangulNames) {
  const std::string records = make_records();
  // Names on the command line are the system's: UTF-8 here, and Unicode on Windows.
  const fs::path folder = path("c.txt").parent_path();
  std::ofstream(folder / "한강 구간.txt", std::ios::binary) << records;
  Outcome run = this->run("", {"--preview", "한강 구간.txt"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(run.out.ends_with(cp949("'에 썼습니다 (검사 결과 1건)\r\n"))) << run.out;
  std::ifstream page(folder / "한강 구간.html", std::ios::binary);
  std::string start(preview::kPageStart.size(), '\0');
  page.read(start.data(), static_cast<std::streamsize>(start.size()));
  EXPECT_EQ(start, preview::kPageStart);

  const std::vector<std::string> before = files();
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--preview", "없는 화일.txt"}, std::vector<std::string>{"--preview", "c.txt", "한강.html"},
        std::vector<std::string>{"--preview", "한강 구간.txt", "c.txt"}}) {
    run = this->run("", arguments);
    EXPECT_EQ(run.status, 1) << arguments[1];
    EXPECT_TRUE(run.err.starts_with("kirvel: ")) << run.err;
    EXPECT_TRUE(run.err.ends_with("\r\n") && run.err.find("\r\n") == run.err.size() - 2) << run.err;  // one line
    EXPECT_EQ(files(), before) << arguments[1];
  }
  EXPECT_EQ(read("c.txt"), kCoordinates);
}


std::vector<std::string> all_of(const std::string& text, const std::string& pattern) {
  std::vector<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1].str());
  }
  return found;
}

// More than 500 cross-sections: an index page at the name given, and part
// pages of 500 figures beside it that hold every cross-section once, in
// order, linked from the index and to each other.
TEST_F(Preview, ALargeRecordFileIsAnIndexAndPartPages) {
  const struct {
    int sections;
    std::vector<std::string> parts;
  } cases[] = {
      {500, {}},
      {501, {"r-001.html", "r-002.html"}},
      {1'000, {"r-001.html", "r-002.html"}},
      {1'001, {"r-001.html", "r-002.html", "r-003.html"}},
  };
  for (const auto& c : cases) {
    write("r.txt", record_file(c.sections));
    const Outcome run = this->run("", {"--preview", "r.txt"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string count = c.sections < 1000 ? std::to_string(c.sections) : "1," + std::to_string(c.sections).substr(1);
    std::string closing = cp949("단면 " + count + "개의 미리보기를 'r.html'에 썼습니다");
    if (!c.parts.empty()) closing += cp949(" (부분 페이지 " + std::to_string(c.parts.size()) + "개)");
    EXPECT_EQ(run.out, closing + "\r\n");
    const std::string index = read("r.html");
    EXPECT_TRUE(index.starts_with(preview::kPageStart));
    EXPECT_NE(index.find("<dd class=\"section-count\">" + count + "</dd>"), std::string::npos);
    std::vector<std::string> numbers;
    for (int k = 1; k <= c.sections; ++k) numbers.push_back(std::to_string(k));
    if (c.parts.empty()) {
      EXPECT_EQ(all_of(index, "<figure[^>]* data-section=\"([0-9]+)\""), numbers);
      EXPECT_EQ(all_of(index, "<a href=\"#section-[0-9]+\" data-section=\"([0-9]+)\""), numbers);
      EXPECT_FALSE(exists("r-001.html"));
      continue;
    }
    EXPECT_EQ(all_of(index, "<a class=\"part\" href=\"([^\"]+)\""), c.parts);
    EXPECT_EQ(all_of(index, "<figure[^>]*data-section=\"([0-9]+)\""), std::vector<std::string>{});
    std::vector<std::string> figures, marks;
    for (std::size_t k = 0; k < c.parts.size(); ++k) {
      const std::string part = read(c.parts[k]);
      EXPECT_TRUE(part.starts_with(preview::kPageStart)) << c.parts[k];
      EXPECT_TRUE(part.ends_with("</html>\n")) << c.parts[k];
      for (const std::string& n : all_of(part, "<figure[^>]* data-section=\"([0-9]+)\"")) figures.push_back(n);
      for (const std::string& n : all_of(part, "<a href=\"#section-[0-9]+\" data-section=\"([0-9]+)\"")) marks.push_back(n);
      EXPECT_EQ(all_of(part, "<a class=\"index\" href=\"([^\"]+)\""), std::vector<std::string>(2, "r.html"));
      EXPECT_EQ(all_of(part, "<a class=\"previous\" rel=\"prev\" href=\"([^\"]+)\""),
                k == 0 ? std::vector<std::string>{} : std::vector<std::string>(2, c.parts[k - 1]));
      EXPECT_EQ(all_of(part, "<a class=\"next\" rel=\"next\" href=\"([^\"]+)\""),
                k + 1 == c.parts.size() ? std::vector<std::string>{} : std::vector<std::string>(2, c.parts[k + 1]));
    }
    EXPECT_EQ(figures, numbers) << c.sections;
    EXPECT_EQ(marks, numbers) << c.sections;
    EXPECT_FALSE(exists("r-00" + std::to_string(c.parts.size() + 1) + ".html"));
  }
}

// Every page's name is looked at before any is written; the parts of an
// earlier, larger preview of the same name are removed when they are the
// program's pages, and only then.
TEST_F(Preview, PartNamesAreLookedAtFirstAndStalePartsOfOursRemoved) {
  write("r.txt", record_file(1'001));
  write("r-002.html", "my notes");
  Outcome run = this->run("", {"--preview", "r.txt"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, cp949("kirvel: 미리보기 화일 'r-002.html'이(가) 이미 있고 KIRVEL이 쓴 미리보기가 아니므로 그대로 "
                           "두었습니다. 다른 화일명을 지정하십시오\r\n"));
  EXPECT_FALSE(exists("r.html"));
  EXPECT_FALSE(exists("r-001.html"));
  EXPECT_EQ(read("r-002.html"), "my notes");

  fs::remove(path("r-002.html"));
  run = this->run("", {"--preview", "r.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(exists("r-003.html"));
  write("r-004.html", "my notes");  // beside the parts, not one of them
  write("r.txt", record_file(600));
  run = this->run("", {"--preview", "r.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(exists("r-002.html"));
  EXPECT_FALSE(exists("r-003.html"));
  EXPECT_EQ(read("r-004.html"), "my notes");
  write("r.txt", record_file(3));
  run = this->run("", {"--preview", "r.txt"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(exists("r-001.html"));
  EXPECT_FALSE(exists("r-002.html"));
  EXPECT_EQ(read("r-004.html"), "my notes");
}

// The record file's name as the user wrote it: a name in code page 949 (an
// older Korean system's) is shown in Hangul, not as bytes that are no UTF-8.
TEST_F(Preview, ACodePage949NameIsShownInHangul) {
  if (windows_build()) GTEST_SKIP() << "Windows names are Unicode";
  const std::string records = make_records();
  const std::string name = "\xC7\xD1\xB0\xAD.txt";  // 한강.txt
  write(name, records);
  const Outcome run = this->run("", {"--preview", name, "p.html"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page = read("p.html");
  EXPECT_NE(page.find("<dd class=\"record-name\">한강.txt</dd>"), std::string::npos);
  EXPECT_NE(page.find("<title>횡단면 미리보기: 한강.txt</title>"), std::string::npos);
}

// --same-scale draws every figure at the scale of the widest and tallest
// cross-section; --units ft names feet on every axis; other units are refused.
TEST_F(Preview, SameScaleAndUnits) {
  make_records();
  Outcome run = this->run("", {"--preview", "out.txt"});
  ASSERT_EQ(run.status, 0);
  const std::vector<std::string> own = all_of(read("out.html"), "<span class=\"scale\">([^<]*)</span>");
  ASSERT_EQ(own.size(), 3u);
  EXPECT_NE(own[0], own[2]);
  run = this->run("", {"--preview", "out.txt", "--same-scale", "--units", "ft"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, written("out.html", 1));
  const std::string page = read("out.html");
  const std::vector<std::string> same = all_of(page, "<span class=\"scale\">([^<]*)</span>");
  ASSERT_EQ(same.size(), 3u);
  EXPECT_EQ(same[0], same[1]);
  EXPECT_EQ(same[0], same[2]);
  EXPECT_NE(same[0].find(" ft, 세로 눈금 "), std::string::npos) << same[0];
  EXPECT_EQ(all_of(page, ">(거리 \\([a-z]+\\))<"), std::vector<std::string>(3, "거리 (ft)"));
  EXPECT_EQ(page.find("(m)"), std::string::npos);
  run = this->run("", {"--preview", "out.txt", "--units=yd"});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.err, cp949("kirvel: 옵션 '--units'의 값 'yd'은(는) 쓸 수 없습니다. m 또는 ft여야 합니다. 도움말: "
                           "kirvel --help\r\n"));
}

}  // namespace
}  // namespace kirvel::testing
