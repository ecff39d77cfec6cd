// The preview's files on Windows: the wide-character file functions, with the
// names of the command line, which come as UTF-8.
#include "platform/platform_win32.h"

#include <shellapi.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/console.h"
#include "platform/preview_files.h"

namespace kirvel::platform {
namespace {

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

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// A name of the command line for the wide file functions: a zero byte would
// cut it, and bytes that are no UTF-8 would name some other file.
std::optional<std::wstring> file_name(const std::string& name, int& error) {
  if (name.find('\0') != std::string::npos) {
    error = ERROR_INVALID_NAME;
    return std::nullopt;
  }
  std::optional<std::wstring> wide = widen(CP_UTF8, name, true);
  if (!wide) error = last_error();
  return wide;
}

}  // namespace

namespace {

class HandleRecordInput final : public RecordInput {
 public:
  explicit HandleRecordInput(HANDLE handle) : handle_(handle) {}
  ~HandleRecordInput() override { CloseHandle(handle_); }
  HandleRecordInput(const HandleRecordInput&) = delete;
  HandleRecordInput& operator=(const HandleRecordInput&) = delete;

  Chunk read(std::span<char> buffer) override {
    DWORD n = 0;
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 30));
    if (ReadFile(handle_, buffer.data(), size, &n, nullptr) == 0) return {0, last_error()};
    return {n, 0};
  }
  int rewind() override {
    LARGE_INTEGER start{};
    return SetFilePointerEx(handle_, start, nullptr, FILE_BEGIN) != 0 ? 0 : last_error();
  }
  std::optional<FileStamp> stamp() override {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle_, &info) == 0) return std::nullopt;
    const auto join = [](DWORD high, DWORD low) { return (static_cast<std::uint64_t>(high) << 32) | low; };
    return FileStamp{join(info.nFileSizeHigh, info.nFileSizeLow),
                     join(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime), 0};
  }

 private:
  HANDLE handle_;
};

// Opens `name` for reading only when it is a file on a disk: a folder is
// told by its attributes and never opened, and what opens as a pipe, a
// console or another device is closed unread. INVALID_HANDLE_VALUE with
// `error`, or with `not_regular` set.
HANDLE open_regular(const std::string& name, bool& not_regular, int& error) {
  not_regular = false;
  const std::optional<std::wstring> wide = file_name(name, error);
  if (!wide) return INVALID_HANDLE_VALUE;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    not_regular = true;
    return INVALID_HANDLE_VALUE;
  }
  const HANDLE handle =
      CreateFileW(wide->c_str(), GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    error = last_error();
    return handle;
  }
  if (GetFileType(handle) != FILE_TYPE_DISK) {
    not_regular = true;
    CloseHandle(handle);
    return INVALID_HANDLE_VALUE;
  }
  return handle;
}

}  // namespace

OpenedRecord open_record_input(const std::string& name) {
  OpenedRecord record;
  const HANDLE handle = open_regular(name, record.not_regular, record.error);
  if (handle == INVALID_HANDLE_VALUE) return record;
  if (const std::optional<FileIdentity> identity = identity_of(handle)) record.identity = *identity;
  record.file = std::make_unique<HandleRecordInput>(handle);
  return record;
}

bool begins_with(const std::string& name, std::string_view start) {
  bool not_regular = false;
  int error = 0;
  const HANDLE handle = open_regular(name, not_regular, error);
  if (handle == INVALID_HANDLE_VALUE) return false;
  std::string first;
  error = first_bytes(handle, start.size(), first);
  CloseHandle(handle);
  return error == 0 && first == start;
}

bool page_is_other_file(const std::string& name, std::string_view start, const FileIdentity& keep) {
  int error = 0;
  const std::optional<std::wstring> wide = file_name(name, error);
  if (!wide) return false;
  const DWORD attributes = GetFileAttributesW(wide->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return true;
  const HANDLE handle =
      CreateFileW(wide->c_str(), GENERIC_READ, kShareReadWrite, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const std::optional<FileIdentity> identity = identity_of(handle);
  std::string first;
  const bool other = GetFileType(handle) != FILE_TYPE_DISK || !identity || *identity == keep ||
                     first_bytes(handle, start.size(), first) != 0 || first != start;
  CloseHandle(handle);
  return other;
}

PageFile open_page_file(const std::string& name, std::string_view start, const FileIdentity& keep) {
  PageFile file;
  const std::optional<std::wstring> wide = file_name(name, file.error);
  if (!wide) return file;
  HANDLE handle =
      CreateFileW(wide->c_str(), GENERIC_WRITE, kShareReadWrite, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    file.sink = handle_sink(handle);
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
  const auto starts_as_page = [&] {
    std::string first;
    first_bytes(handle, start.size(), first);  // what cannot be read is no page
    return first == start;
  };
  if (GetFileType(handle) != FILE_TYPE_DISK || !identity || *identity == keep || !starts_as_page()) {
    file.is_other_file = true;
    CloseHandle(handle);
    return file;
  }
  if (SetFilePointer(handle, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || SetEndOfFile(handle) == 0) {
    file.error = last_error();
    CloseHandle(handle);
    return file;
  }
  file.sink = handle_sink(handle);
  return file;
}

int remove_page_file(const std::string& name, std::string_view start, const FileIdentity& keep) {
  if (page_is_other_file(name, start, keep) || !begins_with(name, start)) return -1;
  int error = 0;
  const std::optional<std::wstring> wide = file_name(name, error);
  if (!wide) return error;
  return DeleteFileW(wide->c_str()) != 0 ? 0 : last_error();
}

std::string utf8_from_cp949(std::string_view text) {
  // Not strict: a byte that is no character becomes U+FFFD.
  const std::optional<std::wstring> wide = widen(949, text, false);
  return wide ? narrow_utf8(*wide) : std::string();
}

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

}  // namespace kirvel::platform
