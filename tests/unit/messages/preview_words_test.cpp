// The diagnostics and the closing line of a preview, byte for byte. Names
// typed by the user are marked {…} here, to show they go out as typed. The
// system's error 2 is a missing file on POSIX systems and on Windows alike.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "messages/preview_words.h"
#include "tests/support/program.h"

namespace kirvel::messages {
namespace {

using kirvel::testing::cp949;
using records::ReadProblem;

// Records one message as a single string. The say_ functions hand over fixed words and names in
// pieces, and appending them in call order lets the test compare the message whole.
class MarkedWords final : public Words {
 public:
  void text(std::string_view cp949_text) override { bytes.append(cp949_text); }
  // The braces hold exactly what one call passed, so a name sent through text() instead, or a
  // quote mark sent along with the name, fails the comparison.
  void typed(std::string_view typed_bytes) override { bytes.append("{").append(typed_bytes).append("}"); }
  std::string bytes;
};

TEST(PreviewWords, SayWhatHappenedToWhichFileAndWhatToDo) {
  ReadProblem cut;
  cut.kind = ReadProblem::Kind::no_end_record;
  cut.line = 40;
  cut.section = 1234;
  cut.station = 4.58;
  // Keeps the default kind, which the case below expects to read as a first line that is no TN
  // record.
  ReadProblem no_tn;
  no_tn.line = 1;
  const std::string drawn = "r.html";
  struct Case {
    const char* what;
    std::function<void(Words&)> say;
    std::string expected;  // UTF-8, as a reader reads it
  };
  // The lambdas with [&] refer to cut, no_tn and drawn, so these must live as long as the table is
  // used. An error number of ENOENT adds the cause to the message, 0 leaves it out.
  const std::vector<Case> cases = {
      {"no regular file", [](Words& w) { say_preview_not_regular(w, "r.txt"); },
       "출력화일 '{r.txt}'이(가) 일반 화일이 아니어서 미리보기를 만들지 않았습니다. 일반 화일로 저장된 출력화일을 "
       "주십시오"},
      {"unreadable, with a cause", [](Words& w) { say_preview_unreadable(w, "r.txt", ENOENT); },
       "출력화일 '{r.txt}'을(를) 읽을 수 없어 미리보기를 만들지 않았습니다. 원인: 그런 화일이나 폴더가 없습니다"},
      {"unreadable, no cause known", [](Words& w) { say_preview_unreadable(w, "r.txt", 0); },
       "출력화일 '{r.txt}'을(를) 읽을 수 없어 미리보기를 만들지 않았습니다"},
      {"none of the program's", [&](Words& w) { say_preview_record_problem(w, "r.txt", no_tn); },
       "출력화일 '{r.txt}' 1번째 줄: 첫 줄이 TN 레코드가 아닙니다. KIRVEL로 만든 출력화일인지 확인하십시오. "
       "미리보기는 만들지 않았습니다"},
      {"cut short, nothing drawn", [&](Words& w) { say_preview_record_problem(w, "r.txt", cut); },
       "출력화일 '{r.txt}'은(는) 변환이 끝나지 않은 화일입니다: 단면 1,234 (측점 4.580) 뒤에서 끊겼습니다. 다시 "
       "변환한 뒤 미리보기를 만드십시오"},
      {"cut short, drawn before", [&](Words& w) { say_preview_record_problem(w, "r.txt", cut, &drawn); },
       "출력화일 '{r.txt}'은(는) 변환이 끝나지 않은 화일입니다: 단면 1,234 (측점 4.580) 뒤에서 끊겼습니다. 그 "
       "앞까지 그린 미리보기를 '{r.html}'에 썼습니다. 다시 변환한 뒤 미리보기를 다시 만드십시오"},
      {"changed while drawn", [](Words& w) { say_record_changed(w, "r.txt", "r.html"); },
       "출력화일 '{r.txt}'이(가) 미리보기를 만드는 동안 바뀌어서 미리보기 화일 '{r.html}'이(가) 불완전합니다. 변환이 "
       "끝난 뒤 다시 만드십시오"},
      {"page taken", [](Words& w) { say_page_taken(w, "r.html"); },
       "미리보기 화일 '{r.html}'이(가) 이미 있고 KIRVEL이 쓴 미리보기가 아니므로 그대로 두었습니다. 다른 화일명을 "
       "지정하십시오"},
      {"page not created", [](Words& w) { say_page_not_created(w, "r.html", ENOENT); },
       "미리보기 화일 '{r.html}'을(를) 만들 수 없어 미리보기를 쓰지 않았습니다. 원인: 그런 화일이나 폴더가 없습니다"},
      {"page incomplete", [](Words& w) { say_page_incomplete(w, "r.html", 0); },
       "미리보기 화일 '{r.html}'에 다 쓰지 못해 화일이 불완전하니 다시 만드십시오"},
      {"closing line, one page", [](Words& w) { say_previewed(w, 12, "r.html", 0, 0); },
       "단면 12개의 미리보기를 '{r.html}'에 썼습니다\n"},
      {"closing line, parts and findings", [](Words& w) { say_previewed(w, 150000, "r.html", 300, 1878); },
       "단면 150,000개의 미리보기를 '{r.html}'에 썼습니다 (부분 페이지 300개) (검사 결과 1,878건)\n"},
  };
  for (const Case& c : cases) {
    // A new recorder for each case, since bytes only grows and would carry the previous message
    // along.
    MarkedWords words;
    c.say(words);
    // The words arrive in code page 949, so the UTF-8 expectation is converted first; the braces
    // are ASCII and come through unchanged.
    EXPECT_EQ(words.bytes, cp949(c.expected)) << c.what;
  }
}

}  // namespace
}  // namespace kirvel::messages
