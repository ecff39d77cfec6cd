// The rules behind the diagnostics and the record file guard, driven
// directly: how quoted text is shown, which existing files may be emptied,
// and the last handler that nothing thrown gets past.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/diagnostics.h"
#include "app/record_file_check.h"
#include "records/record_writer.h"
#include "tests/support/string_sink.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>
#endif

namespace kirvel::app {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text.append(piece);
  return text;
}

const std::string kDan = "\xB4\xDC";  // 단 in code page 949

TEST(ShownInQuotes, EscapesControlBytesAndCutsWhatIsLongerThanALine) {
  struct Case {
    std::string text;
    std::string shown;
    bool cut;
  };
  const std::vector<Case> cases = {
      {"c.txt", "c.txt", false},
      {"", "", false},
      {"\x1b[2J\x07", "\\x1b[2J\\x07", false},
      {std::string("a\0b", 3), "a\\x00b", false},
      {"\t\r\n\x1f\x7f ~", "\\x09\\x0d\\x0a\\x1f\\x7f ~", false},
      {"C:\\data\\x1.txt", "C:\\data\\x1.txt", false},  // a backslash typed stays one
      {"\xB4\xDC\xB8\xE9.txt", "\xB4\xDC\xB8\xE9.txt", false},  // 단면.txt
      {"\x80\xFF\xA1\xA6", "\x80\xFF\xA1\xA6", false},
      {std::string(80, 'a'), std::string(80, 'a'), false},
      {std::string(81, 'a'), std::string(60, 'a'), true},
      // A character across the 60th byte is left out whole.
      {std::string(59, 'a') + repeat(kDan, 11), std::string(59, 'a'), true},
      {std::string(58, 'a') + repeat(kDan, 12), std::string(58, 'a') + kDan, true},
      {repeat(kDan, 41), repeat(kDan, 30), true},
      // A lead byte before a control byte is no character: the control byte is shown escaped.
      {std::string(58, 'a') + "\xB4\x1b" + std::string(30, 'a'), std::string(58, 'a') + "\xB4", true},
      // Control bytes take four columns each.
      {std::string(20, '\x01'), repeat("\\x01", 20), false},
      {std::string(21, '\x01'), repeat("\\x01", 15), true},
      {std::string(1'000'000, '\x1b'), repeat("\\x1b", 15), true},
  };
  for (const Case& c : cases) {
    const Shown shown = shown_in_quotes(c.text);
    EXPECT_EQ(shown.text, c.shown) << ::testing::PrintToString(c.text);
    EXPECT_EQ(shown.cut, c.cut) << ::testing::PrintToString(c.text);
    EXPECT_EQ(shown.length, c.text.size());
  }
}

TEST(MayBeEmptied, OnlyAFileThatBeginsAsARecordFile) {
  struct Case {
    std::string first_bytes;
    bool may;
  };
  const std::vector<Case> cases = {
      {"", true},
      {"T", true},
      {"TN  XX\xC3", true},  // cut short inside 천
      {"TN  XX\xC3\xB5", true},
      {"TN  XX\xC3\xB5     ", true},
      {"TN  XX\xC3\xB6", false},
      {"TN  XY", false},
      {"tn  xx\xC3\xB5", false},
      {"\xEF\xBB\xBFTN  XX", false},
      {" TN  XX\xC3", false},
      {"TN\tXX", false},
      {std::string("\0", 1), false},
      {"0.5 3 0 10", false},
      {"x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(may_be_emptied(c.first_bytes), c.may) << ::testing::PrintToString(c.first_bytes);
}

// What the record writer writes first is what the rule takes, at every length.
TEST(MayBeEmptied, EveryStartOfWhatTheWriterWrites) {
  std::string written;
  records::RecordWriter writer(std::make_unique<kirvel::testing::StringSink>(written));
  writer.header_records(3);
  writer.end_record();
  writer.close();
  ASSERT_GE(written.size(), kRecordFileStartBytes);
  for (std::size_t n = 0; n <= kRecordFileStartBytes; ++n) EXPECT_TRUE(may_be_emptied(written.substr(0, n))) << n;
}

#if !defined(_WIN32)
// What the last handler writes to standard error for each kind of failure.
TEST(Guarded, AnythingThrownIsSaidAndExitsWithOne) {
  struct Case {
    const char* what;
    int (*body)();
    int status;
    std::string err;
  };
  const std::string may_be_incomplete =
      ". \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xD2 \xBC\xF6 \xC0\xD6\xC0\xB8\xB4\xCF "
      "\xBB\xE7\xBF\xEB\xC7\xCF\xC1\xF6 \xB8\xB6\xBD\xCA\xBD\xC3\xBF\xC0\r\n";  // 출력화일이 불완전할 수 있으니 사용하지 마십시오
  const std::string unexpected =
      "kirvel: \xBF\xB9\xBB\xF3\xC7\xCF\xC1\xF6 \xB8\xF8\xC7\xD1 \xBF\xC0\xB7\xF9\xB7\xCE \xBD\xC7\xC7\xE0\xC0\xBB "
      "\xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 예상하지 못한 오류로 실행을 멈췄습니다
  const std::vector<Case> cases = {
      {"nothing", [] { return 0; }, 0, ""},
      {"a status", [] { return 2; }, 2, ""},
      {"bad_alloc", []() -> int { throw std::bad_alloc(); }, 1,
       "kirvel: \xB8\xDE\xB8\xF0\xB8\xAE\xB0\xA1 \xBA\xCE\xC1\xB7\xC7\xCF\xBF\xA9 \xBD\xC7\xC7\xE0\xC0\xBB "
       "\xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9" +  // 메모리가 부족하여 실행을 멈췄습니다
           may_be_incomplete},
      {"out_of_range", []() -> int { throw std::out_of_range("cross-section 3 of 2\x1b[2J"); }, 1,
       unexpected + ": 'cross-section 3 of 2\\x1b[2J'" + may_be_incomplete},
      {"an int", []() -> int { throw 42; }, 1, unexpected + may_be_incomplete},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    const int saved = dup(STDERR_FILENO);
    ASSERT_GE(dup2(fileno(captured), STDERR_FILENO), 0);
    const int status = guarded(c.body);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string err;
    std::rewind(captured);
    for (int ch; (ch = std::fgetc(captured)) != EOF;) err.push_back(static_cast<char>(ch));
    std::fclose(captured);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(err, c.err);
  }
}

// A run stopped by a signal: the cross-section's number with a comma between
// thousands, its station to the metre; none written yet; no record file.
TEST(Interrupted, SaysHowFarTheRecordFileWasWritten) {
  struct Case {
    std::optional<std::string_view> name;
    std::int32_t sections;
    double station;
    std::string said;  // after "kirvel: 중단 신호를 받아 "
  };
  const std::string file = "\xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF 'out.txt'";  // 출력화일 'out.txt'
  const std::string object = "\xC0\xBB(\xB8\xA6) \xB4\xDC\xB8\xE9 ";      // 을(를) 단면
  const std::string up_to =
      "\xB1\xEE\xC1\xF6\xB8\xB8 \xBD\xE8\xBD\xC0\xB4\xCF\xB4\xD9. \xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC"
      "\xC7\xCF\xB4\xCF \xB4\xD9\xBD\xC3 \xBA\xAF\xC8\xAF\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0";  // 까지만 썼습니다. 화일이 불완전하니 다시 변환하십시오
  const std::string station = " (\xC3\xF8\xC1\xA1 ";  //  (측점
  const std::vector<Case> cases = {
      {"out.txt", 1, 3.2, file + object + "1" + station + "3.200)" + up_to},
      {"out.txt", 999, 0.0005, file + object + "999" + station + "0.001)" + up_to},
      {"out.txt", 1000, -1.25, file + object + "1,000" + station + "-1.250)" + up_to},
      {"out.txt", 1234567, 12345.678, file + object + "1,234,567" + station + "12345.678)" + up_to},
      {"out.txt", 2147483647, 1.0, file + object + "2,147,483,647" + station + "1.000)" + up_to},
      {"out.txt", 0, 0.0,
       file + "\xBF\xA1 \xB4\xDC\xB8\xE9\xC0\xBB \xC7\xCF\xB3\xAA\xB5\xB5 \xBE\xB2\xC1\xF6 \xB8\xF8\xC7\xDF\xBD\xC0\xB4\xCF\xB4\xD9. " +
           "\xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xCF\xB4\xCF \xB4\xD9\xBD\xC3 \xBA\xAF\xC8\xAF\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0"},  // 에 단면을 하나도 쓰지 못했습니다. …
      {std::nullopt, 12, 1.0,
       "\xBA\xAF\xC8\xAF\xC0\xBB \xB8\xB6\xC4\xA1\xC1\xF6 \xB8\xF8\xC7\xCF\xB0\xED \xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9"},  // 변환을 마치지 못하고 멈췄습니다
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sections);
    std::FILE* captured = std::tmpfile();
    ASSERT_NE(captured, nullptr);
    const int saved = dup(STDERR_FILENO);
    ASSERT_GE(dup2(fileno(captured), STDERR_FILENO), 0);
    {
      ConsoleStream out(StandardStream::output);
      ConsoleStream err(StandardStream::error);
      Diagnostics diagnostics(out, err);
      diagnostics.interrupted(c.name, c.sections, c.station);
      EXPECT_TRUE(diagnostics.any());
    }
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string err;
    std::rewind(captured);
    for (int ch; (ch = std::fgetc(captured)) != EOF;) err.push_back(static_cast<char>(ch));
    std::fclose(captured);
    EXPECT_EQ(err, "kirvel: \xC1\xDF\xB4\xDC \xBD\xC5\xC8\xA3\xB8\xA6 \xB9\xDE\xBE\xC6 " + c.said + "\r\n");
  }
}

// An exception that leaves a thread cannot be caught: the terminate handler
// says it and ends the run with exit status 1, not an abort.
TEST(Guarded, ExceptionLeavingAThreadIsSaidAndExitsWithOne) {
  std::FILE* captured = std::tmpfile();
  ASSERT_NE(captured, nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (dup2(fileno(captured), STDERR_FILENO) < 0) _exit(126);
    std::set_terminate(terminate_with_diagnostic);
    std::thread([] { throw std::length_error("ring"); }).join();
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::string err;
  std::rewind(captured);
  for (int ch; (ch = std::fgetc(captured)) != EOF;) err.push_back(static_cast<char>(ch));
  std::fclose(captured);
  EXPECT_EQ(err,
            "kirvel: \xBF\xB9\xBB\xF3\xC7\xCF\xC1\xF6 \xB8\xF8\xC7\xD1 \xBF\xC0\xB7\xF9\xB7\xCE \xBD\xC7\xC7\xE0\xC0\xBB "
            "\xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9: 'ring'. \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xD2 "
            "\xBC\xF6 \xC0\xD6\xC0\xB8\xB4\xCF \xBB\xE7\xBF\xEB\xC7\xCF\xC1\xF6 \xB8\xB6\xBD\xCA\xBD\xC3\xBF\xC0\r\n");
}
#endif

}  // namespace
}  // namespace kirvel::app
