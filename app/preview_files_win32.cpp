// The preview's files on Windows: the wide-character file functions, with the
// names of the command line, which come as UTF-8.
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "app/console.h"
#include "app/preview_files.h"

namespace kirvel::app {
namespace {

int last_error() { return static_cast<int>(GetLastError()); }

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

std::optional<std::wstring> widen(UINT code_page, std::string_view bytes, DWORD flags) {
  std::wstring wide;
  if (bytes.empty()) return wide;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(code_page, flags, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  wide.resize(static_cast<std::size_t>(length));
  if (MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), length) != length) return std::nullopt;
  return wide;
}

std::string narrow_utf8(std::wstring_view wide) {
  std::string bytes;
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX) / 4) return bytes;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return bytes;
  bytes.resize(static_cast<std::size_t>(length));
  if (WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr) != length) {
    bytes.clear();
  }
  return bytes;
}

// A name of the command line for the wide file functions: a zero byte would
// cut it, and bytes that are no UTF-8 would name some other file.
std::optional<std::wstring> file_name(const std::string& name, int& error) {
  if (name.find('\0') != std::string::npos) {
    error = ERROR_INVALID_NAME;
    return std::nullopt;
  }
  std::optional<std::wstring> wide = widen(CP_UTF8, name, MB_ERR_INVALID_CHARS);
  if (!wide) error = last_error();
  return wide;
}

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

std::optional<FileIdentity> identity_of(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

class PageSink final : public records::ByteSink {
 public:
  explicit PageSink(HANDLE handle) : handle_(handle) {}
  ~PageSink() override { close(); }
  PageSink(const PageSink&) = delete;
  PageSink& operator=(const PageSink&) = delete;

  int write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
      DWORD written = 0;
      if (WriteFile(handle_, bytes.data(), size, &written, nullptr) == 0) return last_error();
      if (written == 0) return ERROR_WRITE_FAULT;
      bytes.remove_prefix(written);
    }
    return 0;
  }
  int close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return 0;
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != 0 ? 0 : last_error();
  }

 private:
  HANDLE handle_;
};

// Up to `size` bytes from the start; fewer only at the end of the file.
std::string first_bytes(HANDLE handle, std::size_t size) {
  std::string bytes(size, '\0');
  std::size_t got = 0;
  while (got < size) {
    DWORD n = 0;
    if (ReadFile(handle, bytes.data() + got, static_cast<DWORD>(size - got), &n, nullptr) == 0 || n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace

WholeFile read_whole_file(const std::string& name) {
  WholeFile file;
  const std::optional<std::wstring> wide = file_name(name, file.error);
  if (!wide) return file;
  const HANDLE handle =
      CreateFileW(wide->c_str(), GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    file.error = last_error();
    return file;
  }
  if (const std::optional<FileIdentity> identity = identity_of(handle)) file.identity = *identity;
  char buffer[65536];
  for (;;) {
    DWORD n = 0;
    if (ReadFile(handle, buffer, sizeof buffer, &n, nullptr) == 0) {
      file.error = last_error();
      file.bytes.clear();
      break;
    }
    if (n == 0) break;
    file.bytes.append(buffer, n);
  }
  CloseHandle(handle);
  return file;
}

PageFile open_page_file(const std::string& name, std::string_view start, const FileIdentity& keep) {
  PageFile file;
  const std::optional<std::wstring> wide = file_name(name, file.error);
  if (!wide) return file;
  HANDLE handle =
      CreateFileW(wide->c_str(), GENERIC_WRITE, kShareReadWrite, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    file.sink = std::make_unique<PageSink>(handle);
    return file;
  }
  if (GetLastError() != ERROR_FILE_EXISTS) {
    file.error = last_error();
    return file;
  }
  // It exists: it is replaced only when it is a page written before, looked
  // at on the opened file itself, before anything in it is touched.
  handle = CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    file.error = last_error();
    return file;
  }
  const std::optional<FileIdentity> identity = identity_of(handle);
  if (GetFileType(handle) != FILE_TYPE_DISK || !identity || *identity == keep ||
      first_bytes(handle, start.size()) != start) {
    file.is_other_file = true;
    CloseHandle(handle);
    return file;
  }
  if (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || SetEndOfFile(handle) == 0) {
    file.error = last_error();
    CloseHandle(handle);
    return file;
  }
  file.sink = std::make_unique<PageSink>(handle);
  return file;
}

std::string utf8_from_cp949(std::string_view text) {
  // Without MB_ERR_INVALID_CHARS a byte that is no character becomes U+FFFD.
  const std::optional<std::wstring> wide = widen(949, text, 0);
  return wide ? narrow_utf8(*wide) : std::string();
}

std::string utf8_name(const std::string& name) { return name; }

// Only when the window would close with the program, as after a record file
// was dropped on it; from a prompt, the line on standard output says where the page is.
void show_page(const std::string& name) {
  DWORD processes[2];
  const DWORD count = GetConsoleProcessList(processes, 2);
  if (!console_closes_with_program(count, is_console(GetStdHandle(STD_INPUT_HANDLE)),
                                   is_console(GetStdHandle(STD_OUTPUT_HANDLE)))) {
    return;
  }
  int error = 0;
  const std::optional<std::wstring> wide = file_name(name, error);
  if (wide) ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace kirvel::app
