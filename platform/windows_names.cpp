#include "platform/windows_names.h"

namespace kirvel::platform {
namespace {

bool same_letters(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool is_drive(std::wstring_view component) {
  return component.size() == 2 && component[1] == L':' &&
         ((component[0] >= L'A' && component[0] <= L'Z') || (component[0] >= L'a' && component[0] <= L'z'));
}

}  // namespace

WindowsName windows_name_kind(std::wstring_view path) {
  // \\.\ and \\?\ lead into the device namespace, and \??\ is handed to the
  // system as it is; / is taken as \ there too.
  const auto separator = [](wchar_t c) { return c == L'\\' || c == L'/'; };
  const bool device_namespace = path.size() >= 4 && separator(path[0]) &&
                                ((separator(path[1]) && (path[2] == L'.' || path[2] == L'?')) ||
                                 (path[1] == L'?' && path[2] == L'?')) &&
                                separator(path[3]);
  if (!device_namespace) return WindowsName::file;
  const std::wstring_view rest = path.substr(4);
  std::size_t end = 0;
  while (end < rest.size() && !separator(rest[end])) ++end;
  const std::wstring_view first = rest.substr(0, end);
  const bool more = end + 1 < rest.size();  // a name inside it follows
  // A file on a drive, a share or a volume, or a named pipe.
  if (more && (is_drive(first) || same_letters(first, L"UNC") || same_letters(first, L"pipe") ||
               (first.size() > 7 && same_letters(first.substr(0, 7), L"Volume{")))) {
    return WindowsName::file;
  }
  if (end == rest.size() &&
      (same_letters(first, L"NUL") || same_letters(first, L"CON") || same_letters(first, L"CONOUT$"))) {
    return WindowsName::null_or_console;
  }
  return WindowsName::device;
}

}  // namespace kirvel::platform
