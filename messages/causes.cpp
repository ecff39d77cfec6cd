/*
 * Turns the error codes of the platform functions into Korean text in code page 949.
 * platform::error_kind sorts a code into an ErrorKind, and cause_words gives the fixed sentence
 * for that kind. Where there is none, cause_text falls back on the system's own text with the
 * number after it, or on the number alone. say_cause adds the result to a message already begun.
 * An empty view from cause_words is the signal for the fallback, so a kind with words must not
 * return one.
 */
#include "messages/causes.h"

#include <charconv>

#include "messages/cp949.h"
#include "messages/phrases.h"
#include "platform/files.h"

namespace kirvel::messages {

// The views point at static storage and stay valid for the whole run. The switch has no default
// label, so a compiler that checks switches over an enum can warn when a new ErrorKind has no
// words here.
std::string_view cause_words(platform::ErrorKind kind) {
  switch (kind) {
    case platform::ErrorKind::other: break;
    case platform::ErrorKind::no_such_file: return cp949::text<"그런 화일이나 폴더가 없습니다">;
    case platform::ErrorKind::no_permission: return cp949::text<"접근 권한이 없습니다">;
    case platform::ErrorKind::is_a_folder: return cp949::text<"화일이 아니라 폴더입니다">;
    case platform::ErrorKind::not_a_folder: return cp949::text<"경로 중간에 폴더가 아닌 화일이 있습니다">;
    case platform::ErrorKind::bad_folder_name: return cp949::text<"폴더 이름이 올바르지 않습니다">;
    case platform::ErrorKind::too_long_name: return cp949::text<"화일명이 너무 깁니다">;
    case platform::ErrorKind::invalid_name: return cp949::text<"화일명이 올바르지 않습니다">;
    case platform::ErrorKind::invalid_request: return cp949::text<"화일명이 올바르지 않거나 할 수 없는 작업입니다">;
    case platform::ErrorKind::not_characters: return cp949::text<"화일명에 문자로 읽을 수 없는 바이트가 있습니다">;
    case platform::ErrorKind::too_many_links: return cp949::text<"심볼릭 링크를 따라가는 단계가 너무 많습니다">;
    case platform::ErrorKind::already_exists: return cp949::text<"같은 이름의 화일이 이미 있습니다">;
    case platform::ErrorKind::disk_full: return cp949::text<"디스크에 남은 공간이 없습니다">;
    case platform::ErrorKind::quota_exceeded: return cp949::text<"디스크 사용 한도를 넘었습니다">;
    case platform::ErrorKind::read_only: return cp949::text<"읽기 전용 화일 시스템입니다">;
    case platform::ErrorKind::write_protected: return cp949::text<"쓰기가 금지된 매체입니다">;
    case platform::ErrorKind::file_too_large: return cp949::text<"화일이 너무 큽니다">;
    case platform::ErrorKind::input_output: return cp949::text<"입출력 오류가 났습니다">;
    case platform::ErrorKind::try_again: return cp949::text<"자원을 잠시 쓸 수 없습니다">;
    case platform::ErrorKind::too_many_open: return cp949::text<"열린 화일이 너무 많습니다">;
    case platform::ErrorKind::too_many_open_system: return cp949::text<"시스템 전체에 열린 화일이 너무 많습니다">;
    case platform::ErrorKind::out_of_memory: return cp949::text<"메모리가 부족합니다">;
    case platform::ErrorKind::pipe_closed: return cp949::text<"파이프의 읽는 쪽이 닫혔습니다">;
    case platform::ErrorKind::program_running: return cp949::text<"실행 중인 프로그램 화일입니다">;
    case platform::ErrorKind::busy: return cp949::text<"장치나 자원이 사용 중입니다">;
    case platform::ErrorKind::in_use: return cp949::text<"다른 프로그램이 쓰고 있는 화일입니다">;
    case platform::ErrorKind::locked: return cp949::text<"다른 프로그램이 화일의 일부를 잠가 두었습니다">;
    case platform::ErrorKind::no_device: return cp949::text<"장치가 없거나 연결되어 있지 않습니다">;
    case platform::ErrorKind::not_ready: return cp949::text<"장치가 준비되지 않았습니다">;
    case platform::ErrorKind::no_drive: return cp949::text<"그런 드라이브가 없습니다">;
    case platform::ErrorKind::not_open_for_it: return cp949::text<"읽기나 쓰기용으로 열려 있지 않습니다">;
    case platform::ErrorKind::not_supported: return cp949::text<"이 화일 시스템에서는 할 수 없는 작업입니다">;
    case platform::ErrorKind::network_gone: return cp949::text<"네트워크 연결이 끊겼습니다">;
    case platform::ErrorKind::no_network_path: return cp949::text<"네트워크 경로를 찾을 수 없습니다">;
    case platform::ErrorKind::stale: return cp949::text<"네트워크 화일 시스템에서 화일이 사라졌습니다">;
    case platform::ErrorKind::being_deleted: return cp949::text<"지우는 중인 화일입니다">;
  }
  // Reached by ErrorKind::other, and by a kind added without a case above; cause_text then uses
  // the system's text.
  return {};
}

std::string cause_text(int code) {
  if (const std::string_view own = cause_words(platform::error_kind(code)); !own.empty()) return std::string(own);
  constexpr std::string_view kCode = cp949::text<"오류 코드 ">;
  // Room for any 64-bit integer, which takes at most 20 characters with its sign. to_chars writes
  // no terminating zero, so the length is taken from the pointer it returns.
  char digits[24];
  const char* const end = std::to_chars(digits, digits + sizeof digits, platform::error_number(code)).ptr;
  const std::string_view number(digits, static_cast<std::size_t>(end - digits));
  std::string text = platform::error_text(code);
  // With no system text the number stands by itself, without the parentheses that set it off after
  // a text: 오류 코드 18.
  if (text.empty()) return std::string(kCode).append(number);
  return text.append(" (").append(kCode).append(number).append(")");
}

void say_cause(Words& words, int code) {
  // Returns before kCause is said, so that no heading is left without a cause after it.
  if (code == 0) return;
  words.text(kCause);
  words.text(cause_text(code));
}

}  // namespace kirvel::messages
