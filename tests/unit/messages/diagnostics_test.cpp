// The rules behind the diagnostics, driven directly: the words of a
// system error, and the last handler that nothing thrown gets past.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "messages/diagnostics.h"
#include "platform/files.h"
#include "records/record_writer.h"
#include "tests/support/string_sink.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <iconv.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>
#endif

namespace kirvel::messages {
namespace {

// UTF-8 test text as the program's code page 949, by the system's own converter.
std::string cp949(std::string_view utf8) {
#if defined(_WIN32)
  std::wstring wide(utf8.size(), L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), static_cast<int>(wide.size()))));
  std::string bytes(wide.size() * 2, '\0');
  bytes.resize(static_cast<std::size_t>(WideCharToMultiByte(949, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                                                            static_cast<int>(bytes.size()), nullptr, nullptr)));
  return bytes;
#else
  iconv_t cd = iconv_open("CP949", "UTF-8");
  std::string bytes(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* out = bytes.data();
  std::size_t out_left = bytes.size();
  iconv(cd, &in, &in_left, &out, &out_left);
  iconv_close(cd);
  bytes.resize(bytes.size() - out_left);
  return bytes;
#endif
}

// A cause is said in the program's own Korean for every code it can meet,
// whatever the system's language; any other code in the system's words with
// the code after them.
TEST(Causes, TheProgramsOwnWordsForEveryCodeItCanMeet) {
  struct Case {
    int code;
    const char* words;  // UTF-8
  };
#if defined(_WIN32)
  const std::vector<Case> cases = {
      {ERROR_FILE_NOT_FOUND, "그런 화일이나 폴더가 없습니다"},
      {ERROR_PATH_NOT_FOUND, "그런 화일이나 폴더가 없습니다"},
      {ERROR_ACCESS_DENIED, "접근 권한이 없습니다"},
      {336, "화일이 아니라 폴더입니다"},  // ERROR_DIRECTORY_NOT_SUPPORTED
      {ERROR_DIRECTORY, "폴더 이름이 올바르지 않습니다"},
      {ERROR_FILENAME_EXCED_RANGE, "화일명이 너무 깁니다"},
      {ERROR_INVALID_NAME, "화일명이 올바르지 않습니다"},
      {ERROR_BAD_PATHNAME, "화일명이 올바르지 않습니다"},
      {ERROR_INVALID_PARAMETER, "화일명이 올바르지 않거나 할 수 없는 작업입니다"},
      {ERROR_NO_UNICODE_TRANSLATION, "화일명에 문자로 읽을 수 없는 바이트가 있습니다"},
      {ERROR_CANT_RESOLVE_FILENAME, "심볼릭 링크를 따라가는 단계가 너무 많습니다"},
      {ERROR_FILE_EXISTS, "같은 이름의 화일이 이미 있습니다"},
      {ERROR_ALREADY_EXISTS, "같은 이름의 화일이 이미 있습니다"},
      {ERROR_DISK_FULL, "디스크에 남은 공간이 없습니다"},
      {ERROR_HANDLE_DISK_FULL, "디스크에 남은 공간이 없습니다"},
      {1295, "디스크 사용 한도를 넘었습니다"},  // ERROR_DISK_QUOTA_EXCEEDED
      {ERROR_WRITE_PROTECT, "쓰기가 금지된 매체입니다"},
      {ERROR_FILE_TOO_LARGE, "화일이 너무 큽니다"},
      {ERROR_IO_DEVICE, "입출력 오류가 났습니다"},
      {ERROR_READ_FAULT, "입출력 오류가 났습니다"},
      {ERROR_WRITE_FAULT, "입출력 오류가 났습니다"},
      {ERROR_CRC, "입출력 오류가 났습니다"},
      {ERROR_TOO_MANY_OPEN_FILES, "열린 화일이 너무 많습니다"},
      {ERROR_NOT_ENOUGH_MEMORY, "메모리가 부족합니다"},
      {ERROR_OUTOFMEMORY, "메모리가 부족합니다"},
      {ERROR_BROKEN_PIPE, "파이프의 읽는 쪽이 닫혔습니다"},
      {ERROR_NO_DATA, "파이프의 읽는 쪽이 닫혔습니다"},
      {ERROR_PIPE_NOT_CONNECTED, "파이프의 읽는 쪽이 닫혔습니다"},
      {ERROR_SHARING_VIOLATION, "다른 프로그램이 쓰고 있는 화일입니다"},
      {ERROR_LOCK_VIOLATION, "다른 프로그램이 화일의 일부를 잠가 두었습니다"},
      {ERROR_BUSY, "장치나 자원이 사용 중입니다"},
      {ERROR_NOT_READY, "장치가 준비되지 않았습니다"},
      {ERROR_DEV_NOT_EXIST, "장치가 없거나 연결되어 있지 않습니다"},
      {ERROR_INVALID_DRIVE, "그런 드라이브가 없습니다"},
      {ERROR_INVALID_HANDLE, "읽기나 쓰기용으로 열려 있지 않습니다"},
      {ERROR_NOT_SUPPORTED, "이 화일 시스템에서는 할 수 없는 작업입니다"},
      {ERROR_NETNAME_DELETED, "네트워크 연결이 끊겼습니다"},
      {ERROR_BAD_NETPATH, "네트워크 경로를 찾을 수 없습니다"},
      {ERROR_DELETE_PENDING, "지우는 중인 화일입니다"},
  };
  const int other = ERROR_INVALID_FUNCTION;
  const int unknown = 0x2ABCDEF;  // no text of the system's
#else
  const std::vector<Case> cases = {
      {ENOENT, "그런 화일이나 폴더가 없습니다"},
      {EACCES, "접근 권한이 없습니다"},
      {EPERM, "접근 권한이 없습니다"},
      {EISDIR, "화일이 아니라 폴더입니다"},
      {ENOTDIR, "경로 중간에 폴더가 아닌 화일이 있습니다"},
      {ENAMETOOLONG, "화일명이 너무 깁니다"},
      {ELOOP, "심볼릭 링크를 따라가는 단계가 너무 많습니다"},
      {EINVAL, "화일명이 올바르지 않거나 할 수 없는 작업입니다"},
      {EEXIST, "같은 이름의 화일이 이미 있습니다"},
      {ENOSPC, "디스크에 남은 공간이 없습니다"},
      {EDQUOT, "디스크 사용 한도를 넘었습니다"},
      {EROFS, "읽기 전용 화일 시스템입니다"},
      {EFBIG, "화일이 너무 큽니다"},
      {EOVERFLOW, "화일이 너무 큽니다"},
      {EIO, "입출력 오류가 났습니다"},
      {EAGAIN, "자원을 잠시 쓸 수 없습니다"},
      {EWOULDBLOCK, "자원을 잠시 쓸 수 없습니다"},
      {EMFILE, "열린 화일이 너무 많습니다"},
      {ENFILE, "시스템 전체에 열린 화일이 너무 많습니다"},
      {ENOMEM, "메모리가 부족합니다"},
      {EPIPE, "파이프의 읽는 쪽이 닫혔습니다"},
      {ETXTBSY, "실행 중인 프로그램 화일입니다"},
      {EBUSY, "장치나 자원이 사용 중입니다"},
      {ENXIO, "장치가 없거나 연결되어 있지 않습니다"},
      {ENODEV, "장치가 없거나 연결되어 있지 않습니다"},
      {EBADF, "읽기나 쓰기용으로 열려 있지 않습니다"},
      {ENOTSUP, "이 화일 시스템에서는 할 수 없는 작업입니다"},
      {EOPNOTSUPP, "이 화일 시스템에서는 할 수 없는 작업입니다"},
      {ESTALE, "네트워크 화일 시스템에서 화일이 사라졌습니다"},
      {ECONNRESET, "네트워크 연결이 끊겼습니다"},
  };
  const int other = EXDEV;
  const int unknown = -1;  // strerror still has words for it
#endif
  for (const Case& c : cases) EXPECT_EQ(cause_text(c.code), cp949(c.words)) << c.code;

  // The system's words, then the code: "… (오류 코드 18)".
  const std::string other_text = cause_text(other);
  const std::string code = cp949(" (오류 코드 " + std::to_string(other) + ")");
  ASSERT_GT(other_text.size(), code.size());
  EXPECT_TRUE(other_text.ends_with(code)) << other_text;
#if defined(_WIN32)
  EXPECT_EQ(cause_text(unknown), cp949("오류 코드 " + std::to_string(unknown)));
#else
  EXPECT_EQ(cause_text(unknown), std::strerror(unknown) + cp949(" (오류 코드 -1)"));
  EXPECT_EQ(other_text, std::strerror(other) + code);
#endif
}

// Every kind of failure the platform tells apart has words, and the platform
// itself gives only the system's text: the words are the messages'.
TEST(Causes, EveryKindHasWordsAndThePlatformSaysNone) {
  for (int kind = static_cast<int>(platform::ErrorKind::no_such_file);
       kind <= static_cast<int>(platform::ErrorKind::being_deleted); ++kind) {
    EXPECT_FALSE(cause_words(static_cast<platform::ErrorKind>(kind)).empty()) << kind;
  }
  EXPECT_TRUE(cause_words(platform::ErrorKind::other).empty());
#if !defined(_WIN32)
  EXPECT_EQ(platform::error_kind(ENOENT), platform::ErrorKind::no_such_file);
  EXPECT_EQ(platform::error_kind(EXDEV), platform::ErrorKind::other);
  EXPECT_EQ(platform::error_text(ENOENT), std::strerror(ENOENT));
  EXPECT_EQ(cause_text(ENOENT), cp949("그런 화일이나 폴더가 없습니다"));
#endif
}

#if !defined(_WIN32)
// What the last handler writes to standard error for each kind of failure,
// and what it says of what the run in progress may have left unfinished:
// the record file, the listing of a check, the preview page, or nothing.
TEST(Guarded, AnythingThrownIsSaidAndExitsWithOne) {
  setenv("LC_ALL", "C", 1);  // standard error into a file: code page 949, as in the C locale
  struct Case {
    const char* what;
    int (*body)();
    int status;
    std::string err;  // before what the run left unfinished
  };
  const std::string out_of_memory =
      "kirvel: \xB8\xDE\xB8\xF0\xB8\xAE\xB0\xA1 \xBA\xCE\xC1\xB7\xC7\xCF\xBF\xA9 \xBD\xC7\xC7\xE0\xC0\xBB "
      "\xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 메모리가 부족하여 실행을 멈췄습니다
  const std::string unexpected =
      "kirvel: \xBF\xB9\xBB\xF3\xC7\xCF\xC1\xF6 \xB8\xF8\xC7\xD1 \xBF\xC0\xB7\xF9\xB7\xCE \xBD\xC7\xC7\xE0\xC0\xBB "
      "\xB8\xD8\xC3\xE8\xBD\xC0\xB4\xCF\xB4\xD9";  // 예상하지 못한 오류로 실행을 멈췄습니다
  const std::vector<Case> cases = {
      {"nothing", [] { return 0; }, 0, ""},
      {"a status", [] { return 2; }, 2, ""},
      {"bad_alloc", []() -> int { throw std::bad_alloc(); }, 1, out_of_memory},
      {"out_of_range", []() -> int { throw std::out_of_range("cross-section 3 of 2\x1b[2J"); }, 1,
       unexpected + ": 'cross-section 3 of 2\\x1b[2J'"},
      {"an int", []() -> int { throw 42; }, 1, unexpected},
  };
  struct Run {
    Running running;
    std::string unfinished;
  };
  const std::vector<Run> runs = {
      // . 출력화일이 불완전할 수 있으니 사용하지 마십시오
      {Running::conversion,
       ". \xC3\xE2\xB7\xC2\xC8\xAD\xC0\xCF\xC0\xCC \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xD2 \xBC\xF6 \xC0\xD6\xC0\xB8\xB4\xCF "
       "\xBB\xE7\xBF\xEB\xC7\xCF\xC1\xF6 \xB8\xB6\xBD\xCA\xBD\xC3\xBF\xC0\r\n"},
      // . 검사 결과가 다 나오지 않았을 수 있으니 다시 검사하십시오
      {Running::check,
       ". \xB0\xCB\xBB\xE7 \xB0\xE1\xB0\xFA\xB0\xA1 \xB4\xD9 \xB3\xAA\xBF\xC0\xC1\xF6 \xBE\xCA\xBE\xD2\xC0\xBB \xBC\xF6 "
       "\xC0\xD6\xC0\xB8\xB4\xCF \xB4\xD9\xBD\xC3 \xB0\xCB\xBB\xE7\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0\r\n"},
      // . 미리보기 화일이 만들어지지 않았거나 불완전할 수 있으니 다시 만드십시오
      {Running::preview,
       ". \xB9\xCC\xB8\xAE\xBA\xB8\xB1\xE2 \xC8\xAD\xC0\xCF\xC0\xCC \xB8\xB8\xB5\xE9\xBE\xEE\xC1\xF6\xC1\xF6 "
       "\xBE\xCA\xBE\xD2\xB0\xC5\xB3\xAA \xBA\xD2\xBF\xCF\xC0\xFC\xC7\xD2 \xBC\xF6 \xC0\xD6\xC0\xB8\xB4\xCF "
       "\xB4\xD9\xBD\xC3 \xB8\xB8\xB5\xE5\xBD\xCA\xBD\xC3\xBF\xC0\r\n"},
      // . 표는 만들지 못했으니 다시 만드십시오
      {Running::table,
       ". \xC7\xA5\xB4\xC2 \xB8\xB8\xB5\xE9\xC1\xF6 \xB8\xF8\xC7\xDF\xC0\xB8\xB4\xCF \xB4\xD9\xBD\xC3 "
       "\xB8\xB8\xB5\xE5\xBD\xCA\xBD\xC3\xBF\xC0\r\n"},
      // . 다시 실행하십시오
      {Running::other, ". \xB4\xD9\xBD\xC3 \xBD\xC7\xC7\xE0\xC7\xCF\xBD\xCA\xBD\xC3\xBF\xC0\r\n"},
  };
  for (const Run& r : runs) {
    set_running(r.running);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", running " + std::to_string(static_cast<int>(r.running)));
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
      EXPECT_EQ(err, c.err.empty() ? "" : c.err + r.unfinished);
    }
  }
  set_running(Running::other);
}

// A run stopped by a signal: the cross-section's number with a comma between
// thousands, its station to the metre; none written yet; no record file.
TEST(Interrupted, SaysHowFarTheRecordFileWasWritten) {
  setenv("LC_ALL", "C", 1);  // standard error into a file: code page 949, as in the C locale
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
      platform::ConsoleStream out(platform::StandardStream::output);
      platform::ConsoleStream err(platform::StandardStream::error);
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
    setenv("LC_ALL", "C", 1);  // code page 949 into the file, as in the C locale
    set_running(Running::conversion);  // the lines are made on a thread of their own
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
}  // namespace kirvel::messages
