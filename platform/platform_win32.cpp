// The platform layer on Windows: Win32 handles and the wide-character file
// and console functions, so that Hangul names and texts work whatever the
// system's ANSI code page is.
#include "platform/platform_win32.h"

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <climits>
#include <iterator>
#include <optional>
#include <string>

#include "platform/console.h"
#include "platform/files.h"
#include "records/line_ends.h"

#include "platform/windows_names.h"
#include "records/layout.h"
#include "platform/stop_signals.h"
#include "platform/system_errors.h"
#include "platform/threads.h"

namespace kirvel::platform {

std::atomic<int> stop_requested{0};

namespace {

constexpr UINT kProgramCodePage = 949;

int error_code(DWORD error) { return static_cast<int>(error); }

// Why `name` could not be opened. Windows opens no folder as a file and says
// only that access is denied; a person needs to hear that it is a folder.
// ERROR_DIRECTORY_NOT_SUPPORTED, which not every SDK's headers name.
constexpr DWORD kErrorIsAFolder = 336;

int open_error(const std::wstring& name) {
  const DWORD error = GetLastError();
  if (error != ERROR_ACCESS_DENIED) return error_code(error);
  const DWORD attributes = GetFileAttributesW(name.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  return error_code(folder ? kErrorIsAFolder : error);
}

// Set once the names come from the wide command line, as UTF-8.
bool names_are_arguments = false;

// Names come in code page 949, typed at a console too (read as characters
// and converted, see ConsoleCharacters), or as UTF-8 from the command line.
UINT typed_code_page() { return names_are_arguments ? CP_UTF8 : kProgramCodePage; }

std::string narrow(UINT code_page, std::wstring_view wide) {
  std::string bytes;
  if (wide.empty() || wide.size() > static_cast<std::size_t>(INT_MAX)) return bytes;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return bytes;
  bytes.resize(static_cast<std::size_t>(length));
  if (WideCharToMultiByte(code_page, 0, wide.data(), size, bytes.data(), length, nullptr, nullptr) != length) {
    bytes.clear();
  }
  return bytes;
}

// The name the user typed, for the wide file functions. A zero byte would cut
// it, and bytes that are no character would name some other file: both fail.
std::optional<std::wstring> file_name(const std::string& typed, int& error) {
  if (typed.find('\0') != std::string::npos) {
    error = error_code(ERROR_INVALID_NAME);
    return std::nullopt;
  }
  std::optional<std::wstring> name = widen(typed_code_page(), typed, true);
  if (!name) error = last_error();
  return name;
}

// Writes all of `bytes`, retrying short writes. Returns 0 or the error code.
int write_all(HANDLE handle, std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
    DWORD written = 0;
    if (WriteFile(handle, bytes.data(), size, &written, nullptr) == 0) return last_error();
    if (written == 0) return error_code(ERROR_WRITE_FAULT);
    bytes.remove_prefix(written);
  }
  return 0;
}

class HandleStream final : public input::ByteStream {
 public:
  HandleStream(HANDLE handle, bool owned) : handle_(handle), owned_(owned) {}
  ~HandleStream() override {
    if (owned_) CloseHandle(handle_);
  }
  HandleStream(const HandleStream&) = delete;
  HandleStream& operator=(const HandleStream&) = delete;

  Chunk read(std::span<char> buffer) override {
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), 1u << 20));
    DWORD got = 0;
    if (ReadFile(handle_, buffer.data(), size, &got, nullptr) != 0) return {got, 0};
    const DWORD error = GetLastError();
    // A pipe whose writer has closed it has simply ended.
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) return {0, 0};
    return {0, error_code(error)};
  }

 private:
  HANDLE handle_;
  bool owned_;
};

// Console input read as characters (ReadConsoleW) and converted to code
// page 949: Hangul typed at a console whose code page is 437 or 65001 would
// come from ReadFile as '?' or as UTF-8, which the dialogue would take for
// other names. Ctrl-Z at the start of a line ends the input, as it does
// for ReadFile.
class ConsoleCharacters final : public input::ByteStream {
 public:
  explicit ConsoleCharacters(HANDLE handle) : handle_(handle) {}

  Chunk read(std::span<char> buffer) override {
    while (pending_.size() == taken_) {
      if (ended_) return {0, 0};
      wchar_t wide[4096];
      DWORD got = 0;
      if (ReadConsoleW(handle_, wide, static_cast<DWORD>(std::size(wide)), &got, nullptr) == 0) {
        return {0, last_error()};
      }
      if (got == 0) return {0, 0};
      std::wstring_view typed(wide, got);
      if (at_line_start_ && !typed.empty() && typed.front() == L'\x1A') {
        ended_ = true;
        return {0, 0};
      }
      at_line_start_ = typed.back() == L'\n';
      pending_ = console_characters_as_cp949(typed, held_);
      taken_ = 0;
    }
    const std::size_t size = std::min(buffer.size(), pending_.size() - taken_);
    std::copy_n(pending_.data() + taken_, size, buffer.data());
    taken_ += size;
    return {size, 0};
  }

 private:
  HANDLE handle_;
  std::string pending_;
  std::size_t taken_ = 0;
  std::wstring held_;
  bool at_line_start_ = true;
  bool ended_ = false;
};

constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The file `name` leads to, looked at without opening it for reading or
// writing (it may be read-only, or not readable at all).
std::optional<FileIdentity> identity_of_name(const std::wstring& name) {
  const HANDLE handle = CreateFileW(name.c_str(), 0, kShareReadWrite | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  const std::optional<FileIdentity> identity = identity_of(handle);
  CloseHandle(handle);
  if (identity == kDevice) return std::nullopt;
  return identity;
}

// Where `identity` is among `guarded`, if it is a file there.
std::optional<std::size_t> guarded_as(const std::optional<FileIdentity>& identity,
                                      std::span<const FileIdentity> guarded) {
  if (!identity || *identity == kDevice) return std::nullopt;
  const auto found = std::find(guarded.begin(), guarded.end(), *identity);
  if (found == guarded.end()) return std::nullopt;
  return static_cast<std::size_t>(found - guarded.begin());
}

// The full path of `name` (relative to the current folder, reserved names as
// \\.\COM1), as the system resolves it; `name` itself when it cannot say.
std::wstring full_path(const std::wstring& name) {
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  const DWORD length = GetFullPathNameW(name.c_str(), size, full.data(), nullptr);
  if (length == 0 || length >= size) return name;
  full.resize(length);
  return full;
}

// Whether the file held open by `handle` may be emptied (record_file_check.h):
// its first bytes are read through the very handle that will empty it, so
// what is checked is what is emptied. Leaves the file position at the start.
// Returns 0 and the verdict, with whether any byte was there, or the error
// code of the failure.
int check_before_emptying(HANDLE handle, bool& may_empty, bool& holds_bytes) {
  std::string start;
  if (const int error = first_bytes(handle, records::kRecordFileStartBytes, start); error != 0) return error;
  if (SetFilePointerEx(handle, LARGE_INTEGER{}, nullptr, FILE_BEGIN) == 0) return last_error();
  may_empty = records::may_be_emptied(start);
  holds_bytes = !start.empty();
  return 0;
}

class HandleSink final : public records::ByteSink {
 public:
  explicit HandleSink(HANDLE handle) : handle_(handle) {}
  ~HandleSink() override { close(); }
  HandleSink(const HandleSink&) = delete;
  HandleSink& operator=(const HandleSink&) = delete;

  int write(std::string_view bytes) override { return write_all(handle_, bytes); }

  int close() override {
    if (handle_ == INVALID_HANDLE_VALUE) return 0;
    const BOOL closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed != 0 ? 0 : last_error();
  }

 private:
  HANDLE handle_;
};

void append_text_mode(std::wstring& to, std::wstring_view text) { records::append_expanding_line_ends(to, text); }

void append_text_mode(std::string& to, std::string_view bytes) { records::append_expanding_line_ends(to, bytes); }

// The first write to standard output that failed; set from any thread.
std::atomic<int> output_error{0};

// Called by the system on a thread of its own. Ctrl-C and Ctrl-Break ask
// for a stop, as SIGINT does; the console closing, a logoff and a shutdown
// for the end, as SIGTERM does. Only a lock-free atomic is touched.
BOOL WINAPI on_console_event(DWORD event) {
  int status = 0;
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT: status = kInterruptStatus; break;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: status = kTerminateStatus; break;
    default: return FALSE;
  }
  int none = 0;
  const bool first = stop_requested.compare_exchange_strong(none, status, std::memory_order_relaxed);
  // A second Ctrl-C finds the system's own action, as on POSIX systems.
  if (!first && status == kInterruptStatus) return FALSE;
  // Once this returns on a console that closes, the system ends the
  // program: the run is given the time the system allows to stop between
  // two cross-sections and say so, and ends the program itself.
  if (status == kTerminateStatus) Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void catch_stop_signals() { SetConsoleCtrlHandler(on_console_event, TRUE); }

void release_stop_signals() { SetConsoleCtrlHandler(on_console_event, FALSE); }

int last_error() { return error_code(GetLastError()); }

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetFileType(handle) == FILE_TYPE_CHAR && GetConsoleMode(handle, &mode) != 0;
}

std::optional<std::wstring> widen(UINT code_page, std::string_view bytes, bool strict) {
  std::wstring wide;
  if (bytes.empty()) return wide;
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(code_page, flags, bytes.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  wide.resize(static_cast<std::size_t>(length));
  if (MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), length) != length) return std::nullopt;
  return wide;
}

std::optional<FileIdentity> identity_of(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return kDevice;
  BY_HANDLE_FILE_INFORMATION info{};
  if (GetFileInformationByHandle(handle, &info) == 0) return std::nullopt;
  return FileIdentity{info.dwVolumeSerialNumber,
                      (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

std::unique_ptr<records::ByteSink> handle_sink(HANDLE handle) { return std::make_unique<HandleSink>(handle); }

int first_bytes(HANDLE handle, std::size_t size, std::string& bytes) {
  bytes.assign(size, '\0');
  std::size_t got = 0;
  int error = 0;
  while (got < size) {
    DWORD n = 0;
    if (ReadFile(handle, bytes.data() + got, static_cast<DWORD>(size - got), &n, nullptr) == 0) error = last_error();
    if (error != 0 || n == 0) break;
    got += n;
  }
  bytes.resize(got);
  return error;
}

bool prepare_standard_streams() {
  // The program's own text mode is the only translation, as on POSIX systems.
  for (int fd = 0; fd <= 2; ++fd) _setmode(fd, _O_BINARY);
  return true;
}

InputFile open_input(const std::string& name, bool create) {
  InputFile file;
  const std::optional<std::wstring> wide = file_name(name, file.error);
  if (!wide) return file;
  const HANDLE handle = CreateFileW(wide->c_str(), GENERIC_READ, kShareReadWrite, nullptr,
                                    create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    file.error = open_error(*wide);
    // Unreadable, it still must never become the record file.
    file.identity = identity_of_name(*wide);
    return file;
  }
  file.created = create && GetLastError() != ERROR_ALREADY_EXISTS;
  file.regular = GetFileType(handle) == FILE_TYPE_DISK;
  const std::optional<FileIdentity> identity = identity_of(handle);
  if (!identity) {
    file.error = last_error();
    CloseHandle(handle);
    return file;
  }
  file.identity = *identity;
  file.stream = std::make_unique<HandleStream>(handle, true);
  return file;
}

NewFile create_new_file(const std::string& name) {
  NewFile file;
  const std::optional<std::wstring> wide = file_name(name, file.error);
  if (!wide) return file;
  // CREATE_NEW fails on a device name too, as on any name that leads somewhere.
  const HANDLE handle = CreateFileW(wide->c_str(), GENERIC_WRITE, kShareReadWrite, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    file.exists = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
    if (!file.exists) file.error = open_error(*wide);
    return file;
  }
  file.sink = handle_sink(handle);
  return file;
}

int remove_file(const std::string& name) {
  int error = 0;
  const std::optional<std::wstring> wide = file_name(name, error);
  if (!wide) return error;
  return DeleteFileW(wide->c_str()) != 0 ? 0 : last_error();
}

RecordFile open_record_file(const std::string& name, std::span<const FileIdentity> guarded) {
  RecordFile file;
  const std::optional<std::wstring> wide = file_name(name, file.error);
  if (!wide) return file;
  // A device is refused by its name before it is opened (a disk or a volume
  // opens as FILE_TYPE_DISK like any file), and by its handle after.
  const WindowsName kind = windows_name_kind(full_path(*wide));
  if (kind == WindowsName::device) {
    file.device = true;
    return file;
  }
  // Checked before opening (an input may be read-only) and again on the
  // opened file, before anything in it is touched: OPEN_ALWAYS keeps its
  // contents until the checks are done.
  file.same_as = guarded_as(identity_of_name(*wide), guarded);
  if (file.same_as) return file;
  // Read as well as write: what it holds decides whether it may be emptied.
  const HANDLE handle = CreateFileW(wide->c_str(), GENERIC_READ | GENERIC_WRITE, kShareReadWrite, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    file.error = open_error(*wide);
    return file;
  }
  // A pipe holds nothing to destroy; of the character devices only the null
  // device and the console are written.
  const DWORD type = GetFileType(handle);
  file.device = type == FILE_TYPE_CHAR ? kind != WindowsName::null_or_console
                                       : type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE;
  const std::optional<FileIdentity> identity = identity_of(handle);
  if (!file.device && !identity) file.error = last_error();
  else if (!file.device) file.same_as = guarded_as(identity, guarded);
  if (file.error == 0 && !file.device && !file.same_as && *identity != kDevice) {
    bool may_empty = false;
    bool holds_bytes = false;
    file.error = check_before_emptying(handle, may_empty, holds_bytes);
    file.not_a_record_file = file.error == 0 && !may_empty;
    // A file that holds nothing is not emptied again, as on other systems
    // (Wine would even ask a full disk for a byte to do it).
    if (may_empty && holds_bytes && SetEndOfFile(handle) == 0) file.error = last_error();
  }
  if (file.error != 0 || file.same_as || file.device || file.not_a_record_file) {
    CloseHandle(handle);
    return file;
  }
  file.sink = handle_sink(handle);
  return file;
}

bool can_be_read_twice(const std::string& name) {
  int error = 0;
  const std::optional<std::wstring> wide = file_name(name, error);
  if (!wide) return true;  // the open says why
  const HANDLE handle = CreateFileW(wide->c_str(), 0, kShareReadWrite | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return true;
  BY_HANDLE_FILE_INFORMATION info{};
  const bool regular = GetFileType(handle) == FILE_TYPE_DISK && GetFileInformationByHandle(handle, &info) != 0 &&
                       (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
  CloseHandle(handle);
  return regular;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
  }
  for (int i = 1; i < count; ++i) {
    const std::wstring_view argument = wide[i];
    std::string bytes = narrow(CP_UTF8, argument);
    // A lone surrogate half has no UTF-8 form. Such a name keeps a zero byte,
    // so that it is refused, never opened as some other name.
    if (!argument.empty() && (bytes.empty() || widen(CP_UTF8, bytes, true) != std::wstring(argument))) {
      bytes.push_back('\0');
    }
    arguments.push_back(std::move(bytes));
  }
  LocalFree(wide);
  names_are_arguments = !arguments.empty();
  return arguments;
}

bool is_terminal(StandardStream stream) {
  return is_console(GetStdHandle(stream == StandardStream::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE));
}

void hold_window(std::string_view prompt) {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD processes[2];
  const DWORD count = GetConsoleProcessList(processes, 2);
  if (!console_closes_with_program(count, is_console(input), is_console(GetStdHandle(STD_OUTPUT_HANDLE)))) return;
  // Keys typed before the question do not answer it; one pressed once it shows does.
  FlushConsoleInputBuffer(input);
  ConsoleStream out(StandardStream::output);
  out.text(prompt);
  out.flush();
  for (;;) {
    INPUT_RECORD record{};
    DWORD read = 0;
    if (ReadConsoleInputW(input, &record, 1, &read) == 0 || read == 0) break;
    if (record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) break;
  }
  // The key is not shown: the line end is, so that what comes next (the
  // prompt of the shell that started the program) starts a line of its own.
  out.text("\n");
}

std::array<std::optional<FileIdentity>, 3> standard_stream_files() {
  std::array<std::optional<FileIdentity>, 3> files;
  const DWORD streams[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (std::size_t i = 0; i < files.size(); ++i) {
    const HANDLE handle = GetStdHandle(streams[i]);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) continue;
    if (const std::optional<FileIdentity> identity = identity_of(handle); identity != kDevice) files[i] = identity;
  }
  return files;
}

bool output_and_error_share_a_terminal() {
  // A process has one console at most.
  return is_console(GetStdHandle(STD_OUTPUT_HANDLE)) && is_console(GetStdHandle(STD_ERROR_HANDLE));
}

bool input_is_a_terminal() { return is_console(GetStdHandle(STD_INPUT_HANDLE)); }

std::unique_ptr<input::ByteStream> standard_input() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (is_console(input)) return std::make_unique<ConsoleCharacters>(input);
  return std::make_unique<HandleStream>(input, false);
}

std::string console_characters_as_cp949(std::wstring_view typed, std::wstring& held) {
  std::wstring text = std::move(held);
  held.clear();
  text.append(typed);
  if (!text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF) {
    held.push_back(text.back());
    text.pop_back();
  }
  return narrow(kProgramCodePage, text);
}

void read_with_own_descriptors() {}

// Windows starts a new thread on an idle processor of its own accord, and
// its threads share the process heap already.
void use_one_heap() {}
int current_processor() { return -1; }
void keep_off_processor(std::thread&, int) {}
void keep_off_processor(int) {}

const int name_too_long = ERROR_FILENAME_EXCED_RANGE;

// ERROR_DISK_QUOTA_EXCEEDED, which not every SDK's headers name either.
constexpr DWORD kErrorDiskQuotaExceeded = 1295;

// What the error codes the program can meet are. Some SDKs' headers
// lack a name: ERROR_DIRECTORY_NOT_SUPPORTED is kErrorIsAFolder above.
constexpr KnownError kKnownErrors[] = {
    {ERROR_FILE_NOT_FOUND, ErrorKind::no_such_file},
    {ERROR_PATH_NOT_FOUND, ErrorKind::no_such_file},
    {ERROR_ACCESS_DENIED, ErrorKind::no_permission},
    {kErrorIsAFolder, ErrorKind::is_a_folder},
    {ERROR_DIRECTORY, ErrorKind::bad_folder_name},
    {ERROR_FILENAME_EXCED_RANGE, ErrorKind::too_long_name},
    {ERROR_INVALID_NAME, ErrorKind::invalid_name},
    {ERROR_BAD_PATHNAME, ErrorKind::invalid_name},
    {ERROR_INVALID_PARAMETER, ErrorKind::invalid_request},
    {ERROR_NO_UNICODE_TRANSLATION, ErrorKind::not_characters},
    {ERROR_CANT_RESOLVE_FILENAME, ErrorKind::too_many_links},
    {ERROR_FILE_EXISTS, ErrorKind::already_exists},
    {ERROR_ALREADY_EXISTS, ErrorKind::already_exists},
    {ERROR_DISK_FULL, ErrorKind::disk_full},
    {ERROR_HANDLE_DISK_FULL, ErrorKind::disk_full},
    {kErrorDiskQuotaExceeded, ErrorKind::quota_exceeded},
    {ERROR_WRITE_PROTECT, ErrorKind::write_protected},
    {ERROR_FILE_TOO_LARGE, ErrorKind::file_too_large},
    {ERROR_IO_DEVICE, ErrorKind::input_output},
    {ERROR_READ_FAULT, ErrorKind::input_output},
    {ERROR_WRITE_FAULT, ErrorKind::input_output},
    {ERROR_CRC, ErrorKind::input_output},
    {ERROR_SECTOR_NOT_FOUND, ErrorKind::input_output},
    {ERROR_GEN_FAILURE, ErrorKind::input_output},
    {ERROR_TOO_MANY_OPEN_FILES, ErrorKind::too_many_open},
    {ERROR_NOT_ENOUGH_MEMORY, ErrorKind::out_of_memory},
    {ERROR_OUTOFMEMORY, ErrorKind::out_of_memory},
    {ERROR_BROKEN_PIPE, ErrorKind::pipe_closed},
    {ERROR_NO_DATA, ErrorKind::pipe_closed},
    {ERROR_PIPE_NOT_CONNECTED, ErrorKind::pipe_closed},
    {ERROR_SHARING_VIOLATION, ErrorKind::in_use},
    {ERROR_LOCK_VIOLATION, ErrorKind::locked},
    {ERROR_USER_MAPPED_FILE, ErrorKind::in_use},
    {ERROR_BUSY, ErrorKind::busy},
    {ERROR_PIPE_BUSY, ErrorKind::busy},
    {ERROR_NOT_READY, ErrorKind::not_ready},
    {ERROR_DEV_NOT_EXIST, ErrorKind::no_device},
    {ERROR_DEVICE_NOT_CONNECTED, ErrorKind::no_device},
    {ERROR_INVALID_DRIVE, ErrorKind::no_drive},
    {ERROR_INVALID_HANDLE, ErrorKind::not_open_for_it},
    {ERROR_NOT_SUPPORTED, ErrorKind::not_supported},
    {ERROR_NETNAME_DELETED, ErrorKind::network_gone},
    {ERROR_UNEXP_NET_ERR, ErrorKind::network_gone},
    {ERROR_BAD_NETPATH, ErrorKind::no_network_path},
    {ERROR_BAD_NET_NAME, ErrorKind::no_network_path},
    {ERROR_DELETE_PENDING, ErrorKind::being_deleted},
};

ErrorKind error_kind(int code) { return kind_in(kKnownErrors, code); }

long long error_number(int code) { return static_cast<DWORD>(code); }

std::string error_text(int error) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr,
      static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::wstring_view text(message, message != nullptr ? length : 0);
  // The system's texts end with a line end, which the diagnostic supplies.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
    text.remove_suffix(1);
  }
  std::string bytes = narrow(kProgramCodePage, text);
  LocalFree(message);
  return bytes;
}

// To a console go UTF-16 characters, shown right on any console code page;
// to a pipe or a file the bytes, as on every other system.
struct ConsoleStream::State {
  explicit State(StandardStream stream)
      : handle(GetStdHandle(stream == StandardStream::error ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE)),
        console(is_console(handle)), output(stream == StandardStream::output) {}
  HANDLE handle;
  bool console;
  bool output;
  std::string bytes;
  std::wstring wide;

  void append(UINT code_page, std::string_view text) {
    if (!console && code_page == CP_UTF8) {
      // Names from the command line: code page 949 like the rest, where they can be.
      if (const std::optional<std::wstring> converted = widen(code_page, text, false)) {
        append_text_mode(bytes, narrow(kProgramCodePage, *converted));
      }
    } else if (!console) {
      append_text_mode(bytes, text);
    } else if (const std::optional<std::wstring> converted = widen(code_page, text, false)) {
      // A byte that is no character of the code page shows as a replacement character.
      append_text_mode(wide, *converted);
    }
  }
};

ConsoleStream::ConsoleStream(StandardStream stream) : state_(std::make_unique<State>(stream)) {}

ConsoleStream::~ConsoleStream() { flush(); }

void ConsoleStream::text(std::string_view cp949) { state_->append(kProgramCodePage, cp949); }

// Names from the command line, or typed on a console whose code page is
// UTF-8, are UTF-8 wherever they go. Others are shown on a console as code
// page 949 (or the console's own), and go into a pipe or a file as they are.
ShownAs ConsoleStream::shown_as() const {
  if (typed_code_page() == CP_UTF8) return ShownAs::utf8;
  return state_->console ? ShownAs::cp949 : ShownAs::bytes;
}

void ConsoleStream::typed_escaped(std::string_view escaped) { state_->append(typed_code_page(), escaped); }

int standard_output_error() { return output_error.load(); }

void ConsoleStream::flush() {
  State& s = *state_;
  if (!s.bytes.empty()) line_open_ = s.bytes.back() != '\n';
  if (!s.wide.empty()) line_open_ = s.wide.back() != L'\n';
  int error = write_all(s.handle, s.bytes);
  s.bytes.clear();
  std::wstring_view rest = s.wide;
  while (error == 0 && !rest.empty()) {
    // Small pieces: older consoles refuse a single large write.
    const DWORD size = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 8192));
    DWORD written = 0;
    if (WriteConsoleW(s.handle, rest.data(), size, &written, nullptr) == 0) error = last_error();
    else if (written == 0) error = error_code(ERROR_WRITE_FAULT);
    else rest.remove_prefix(written);
  }
  s.wide.clear();
  // A program started without a standard output (no handle at all) was
  // given nowhere to write, as a closed stream is /dev/null on POSIX
  // systems; standard error has no one else to tell.
  const bool no_handle = s.handle == nullptr || s.handle == INVALID_HANDLE_VALUE;
  if (error != 0 && s.output && !no_handle) {
    int none = 0;
    output_error.compare_exchange_strong(none, error);
  }
}

}  // namespace kirvel::platform
