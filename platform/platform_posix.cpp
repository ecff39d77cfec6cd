// The platform layer on POSIX systems: file descriptors, errno, and the
// console, which shows code page 949 on a UTF-8 terminal as UTF-8.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "messages/cp949_decode.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/platform_posix.h"
#include "records/layout.h"
#include "platform/stop_signals.h"
#include "platform/system_errors.h"
#include "platform/threads.h"
#include "records/line_ends.h"

namespace kirvel::platform {

std::atomic<int> stop_requested{0};

namespace {

// The two ends of a pipe that the stop signal's handler writes a byte into,
// once catch_stop_signals has made it: a read that would wait for a pipe or
// a terminal waits for this pipe too, so a stop that comes just before the
// read starts still ends the wait (a flag alone would be seen only by the
// next read). -1 until made.
std::atomic<int> stop_pipe_read{-1};
std::atomic<int> stop_pipe_write{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// Waits until `fd` can be read or a stop was asked for; false for a stop.
bool wait_unless_stopped(int fd) {
  const int stop = stop_pipe_read.load(std::memory_order_relaxed);
  if (stop < 0) return true;
  struct pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) >= 0) return (fds[1].revents & POLLIN) == 0;
    if (errno != EINTR) return true;  // the read says what is wrong
    if (stop_requested.load(std::memory_order_relaxed) != 0) return false;
  }
}

// write(2) without glibc's wrapper: once a process has started a thread,
// glibc brackets every write() with thread-cancellation bookkeeping, which
// this program never uses and which cost about 2 % of a conversion at one
// write per record line.
ssize_t write_bytes(int fd, std::string_view bytes) {
#ifdef __linux__
  return ::syscall(SYS_write, fd, bytes.data(), bytes.size());
#else
  return ::write(fd, bytes.data(), bytes.size());
#endif
}

// Writes all of `bytes`, retrying short and interrupted writes.
// Returns 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write_bytes(fd, bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

class FdStream final : public input::ByteStream {
 public:
  // `waits`: reads may wait for bytes that are still to come (anything but
  // a regular file), and a stop signal must be able to end that wait.
  FdStream(int fd, bool owned, bool waits) : fd_(fd), owned_(owned), waits_(waits) {}
  ~FdStream() override {
    if (owned_) ::close(fd_);
  }
  FdStream(const FdStream&) = delete;
  FdStream& operator=(const FdStream&) = delete;

  Chunk read(std::span<char> buffer) override {
    for (;;) {
      if (waits_ && !wait_unless_stopped(fd_)) return {0, EINTR};
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
      if (n >= 0) return {static_cast<std::size_t>(n), 0};
      const int error = errno;
      // A read waiting for a pipe or a terminal is cut short by a stop
      // signal: it reads no further, so that the run can come to its stop.
      if (error != EINTR || stop_requested.load(std::memory_order_relaxed) != 0) return {0, error};
    }
  }

 private:
  int fd_;
  bool owned_;
  bool waits_;
};

class FdSink final : public records::ByteSink {
 public:
  explicit FdSink(int fd) : fd_(fd) {}
  ~FdSink() override { close(); }
  FdSink(const FdSink&) = delete;
  FdSink& operator=(const FdSink&) = delete;

  int write(std::string_view bytes) override { return write_all(fd_, bytes); }

  int close() override {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// A name with a zero byte cannot reach the file system whole.
bool is_valid_name(const std::string& name) { return name.find('\0') == std::string::npos; }

// Whether a locale name ("ko_KR.UTF-8", "C.utf8") says UTF-8: its code set,
// after the dot and before any modifier, is UTF-8 in any case, with or
// without the hyphen.
bool names_utf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string_view codeset = locale.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string plain;
  for (const char c : codeset) {
    if (c != '-') plain.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
  }
  return plain == "utf8";
}

// Whether the locale's character set is UTF-8, from its name, as the C
// library picks it: the first of these that is set. The name says it for an
// installed locale as for one that is not, and reading it costs a run none
// of the files that setting the locale would load.
bool locale_is_utf8() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return names_utf8(value);
  }
  return false;
}

// Whether the program's words go out on `fd` as UTF-8. Standard error
// follows the locale's character set wherever it goes, a terminal, a pipe
// or a file (`kirvel ... 2> log`, `2>&1 | tee log`): what it says is read in
// that locale, now or later. Standard output, which carries the dialogue
// and what scripts read, is UTF-8 only on a UTF-8 terminal; into a pipe or
// a file it keeps its code page 949 bytes.
bool writes_utf8(int fd, bool terminal) {
  if (fd != STDERR_FILENO && !terminal) return false;
  return locale_is_utf8();
}

// Whether the regular file held open as `held` may be emptied: what it holds
// is read through a second descriptor opened for reading only, so that the
// record file itself keeps the plain write-only open of every other case (a
// FIFO still waits for its reader, nothing else is read). The second
// descriptor must lead to the very file the first one holds: so what is
// checked is what would be emptied, even when the name is replaced between
// the two opens. Its size does not decide: a file that says it holds nothing
// may hold text all the same (/proc/self/comm), so even then its first bytes
// are read. Returns 0 and the verdict, with whether any byte was there, or
// the errno of the failure (a file that cannot be read cannot be checked, so
// is not emptied).
int check_before_emptying(const std::string& name, const struct stat& held, bool& may_empty, bool& holds_bytes) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  std::string start;
  int error = ::fstat(fd, &st) != 0 ? errno : 0;
  if (error == 0 && identity_of(st) != identity_of(held)) error = EAGAIN;  // replaced meanwhile
  if (error == 0) error = first_bytes(fd, records::kRecordFileStartBytes, start);
  ::close(fd);
  may_empty = error == 0 && records::may_be_emptied(start);
  holds_bytes = !start.empty();
  return error;
}

// What the record file may be: a regular file (its first bytes then decide
// whether it may be emptied), a pipe or FIFO, which holds nothing to destroy,
// or the null device. A folder is left to the open, which says why. Anything
// else, a disk, a terminal, any other device, a socket, is never written.
enum class Kind { file, pipe, null_device, folder, other };

Kind kind_of(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return Kind::file;
  if (S_ISFIFO(st.st_mode)) return Kind::pipe;
  if (S_ISDIR(st.st_mode)) return Kind::folder;
  struct stat null {};
  if (S_ISCHR(st.st_mode) && ::stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) && null.st_rdev == st.st_rdev) {
    return Kind::null_device;
  }
  return Kind::other;
}

void append_text_mode(std::string& to, std::string_view bytes) { records::append_expanding_line_ends(to, bytes); }

// The first write to standard output that failed; set from any thread.
std::atomic<int> output_error{0};

// Only lock-free atomics, errno and write(2) are touched. The first request
// is the one kept.
void on_stop_signal(int signal) {
  const int saved = errno;
  int none = 0;
  if (stop_requested.compare_exchange_strong(none, 128 + signal, std::memory_order_relaxed)) {
    const int fd = stop_pipe_write.load(std::memory_order_relaxed);
    if (fd >= 0) {
      [[maybe_unused]] const ssize_t written = ::write(fd, "", 1);  // wakes a read that waits
    }
  }
  errno = saved;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM};

}  // namespace

void catch_stop_signals() {
  int ends[2];
  if (stop_pipe_read.load() < 0 && ::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    stop_pipe_write.store(ends[1]);
    stop_pipe_read.store(ends[0]);
  }
  for (const int signal : kStopSignals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a read that waits for a pipe or a terminal returns, so
    // that nothing waits for input that may never come. A second signal
    // finds the system's own action again.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    ::sigaction(signal, &action, nullptr);
  }
  struct sigaction hangup {};
  if (::sigaction(SIGHUP, nullptr, &hangup) == 0 && hangup.sa_handler == SIG_DFL) std::signal(SIGHUP, SIG_IGN);
}

void release_stop_signals() {
  for (const int signal : kStopSignals) {
    struct sigaction now {};
    if (::sigaction(signal, nullptr, &now) != 0 || now.sa_handler != on_stop_signal) continue;
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

FileIdentity identity_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

int status_for_reading(int fd, struct stat& st) {
  int error = ::fstat(fd, &st) != 0 ? errno : 0;
  if (error == 0 && S_ISDIR(st.st_mode)) error = EISDIR;
  if (error != 0) ::close(fd);
  return error;
}

std::unique_ptr<records::ByteSink> fd_sink(int fd) { return std::make_unique<FdSink>(fd); }

int first_bytes(int fd, std::size_t size, std::string& bytes) {
  bytes.assign(size, '\0');
  std::size_t got = 0;
  int error = 0;
  while (got < size) {
    const ssize_t n = ::pread(fd, bytes.data() + got, size - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return error;
}

bool prepare_standard_streams() {
  // A closed standard stream would hand its number to the first file opened,
  // and the console would read or write that file.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd) return false;
  }
  // A console that went away must not stop the conversion half-way, and a
  // record file past the size limit must be reported, not end the program
  // without a word: the write then fails with EFBIG.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  return true;
}

InputFile open_input(const std::string& name, bool create) {
  InputFile file;
  if (!is_valid_name(name)) {
    file.error = EINVAL;
    return file;
  }
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT && create) {
    fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    file.created = fd >= 0;
  }
  if (fd < 0) {
    file.error = errno;
    // Unreadable, it still must never become the record file.
    struct stat st {};
    if (::stat(name.c_str(), &st) == 0) file.identity = identity_of(st);
    return file;
  }
  struct stat st {};
  if ((file.error = status_for_reading(fd, st)) != 0) return file;
  file.identity = identity_of(st);
  file.regular = S_ISREG(st.st_mode);
  file.stream = std::make_unique<FdStream>(fd, true, !file.regular);
  return file;
}

NewFile create_new_file(const std::string& name) {
  NewFile file;
  if (!is_valid_name(name)) {
    file.error = EINVAL;
    return file;
  }
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    file.exists = errno == EEXIST;
    file.error = file.exists ? 0 : errno;
    return file;
  }
  file.sink = std::make_unique<FdSink>(fd);
  return file;
}

int remove_file(const std::string& name) { return ::unlink(name.c_str()) == 0 ? 0 : errno; }

RecordFile open_record_file(const std::string& name, std::span<const FileIdentity> guarded) {
  RecordFile file;
  if (!is_valid_name(name)) {
    file.error = EINVAL;
    return file;
  }
  auto guarded_as = [&](const struct stat& st) -> std::optional<std::size_t> {
    const auto found = std::find(guarded.begin(), guarded.end(), identity_of(st));
    if (found == guarded.end()) return std::nullopt;
    return static_cast<std::size_t>(found - guarded.begin());
  };
  // Checked before opening (an input may be read-only; opening a device may
  // act on it) and again on the opened file, before anything in it is touched.
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    file.same_as = guarded_as(st);
    file.device = !file.same_as && kind_of(st) == Kind::other;
    if (file.same_as || file.device) return file;
  } else if (errno == ENOENT) {
    // A file this open creates is empty and new: no input, no device, nothing
    // in it to keep. One made meanwhile by someone else is checked as any.
    NewFile created = create_new_file(name);
    if (created.sink || !created.exists) {
      file.sink = std::move(created.sink);
      file.error = created.error;
      return file;
    }
  }
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  if (::fstat(fd, &st) != 0) file.error = errno;
  else file.same_as = guarded_as(st);
  if (file.error == 0 && !file.same_as) file.device = kind_of(st) == Kind::other;
  if (file.error == 0 && !file.same_as && S_ISREG(st.st_mode)) {
    bool may_empty = false;
    bool holds_bytes = false;
    file.error = check_before_emptying(name, st, may_empty, holds_bytes);
    file.not_a_record_file = file.error == 0 && !may_empty;
    // A file already empty is not emptied again: ext4 takes an emptied file
    // for one being replaced and writes all of it out to disk at its close.
    const bool empty = !holds_bytes && st.st_size == 0;
    if (file.error == 0 && may_empty && !empty && ::ftruncate(fd, 0) != 0) file.error = errno;
  }
  if (file.error != 0 || file.same_as || file.device || file.not_a_record_file) {
    ::close(fd);
    return file;
  }
  file.sink = fd_sink(fd);
  return file;
}

bool can_be_read_twice(const std::string& name) {
  struct stat st {};
  // What cannot be looked at is left to the open, which says why.
  if (!is_valid_name(name) || ::stat(name.c_str(), &st) != 0) return true;
  return S_ISREG(st.st_mode);
}

std::vector<std::string> program_arguments(int argc, char** argv) {
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

// Asked anew each time: a terminal that went away (a hang-up) is none.
bool is_terminal(StandardStream stream) { return isatty(static_cast<int>(stream)) != 0; }

void hold_window(std::string_view) {}

std::array<std::optional<FileIdentity>, 3> standard_stream_files() {
  std::array<std::optional<FileIdentity>, 3> files;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) files[static_cast<std::size_t>(fd)] = identity_of(st);
  }
  return files;
}

bool output_and_error_share_a_terminal() {
  struct stat out {}, err {};
  return isatty(STDOUT_FILENO) != 0 && isatty(STDERR_FILENO) != 0 && ::fstat(STDOUT_FILENO, &out) == 0 &&
         ::fstat(STDERR_FILENO, &err) == 0 && out.st_rdev == err.st_rdev;
}

bool input_is_a_terminal() { return isatty(STDIN_FILENO) != 0; }

std::unique_ptr<input::ByteStream> standard_input() {
  struct stat st {};
  const bool waits = ::fstat(STDIN_FILENO, &st) != 0 || !S_ISREG(st.st_mode);
  return std::make_unique<FdStream>(STDIN_FILENO, false, waits);
}

void read_with_own_descriptors() {
#ifdef __linux__
  // While the table is shared, each write(2) takes and drops a reference to
  // the file and locks its position. Failing, the writes are only slower.
  static_cast<void>(::unshare(CLONE_FILES));
#endif
}

void use_one_heap() {
#ifdef __GLIBC__
  static_cast<void>(mallopt(M_ARENA_MAX, 1));
  // A conversion's largest block, the ring of lines (512 KiB), is taken
  // from the heap, which grows by a megabyte at a time: a small survey's run
  // then grows it once. Only the pages used are ever mapped. Setting these
  // ends the C library's own rule, which raises the bound for mapping a
  // block apart to the largest block freed: so the bound is that rule's
  // highest, and a page of the preview (a few megabytes, one after another)
  // reuses the heap instead of being mapped, faulted in and unmapped.
  static_cast<void>(mallopt(M_MMAP_THRESHOLD, 32 << 20));
  static_cast<void>(mallopt(M_TRIM_THRESHOLD, 64 << 20));
  static_cast<void>(mallopt(M_TOP_PAD, 1 << 20));
#endif
}

int current_processor() {
#ifdef __linux__
  return sched_getcpu();
#else
  return -1;
#endif
}

namespace {

#ifdef __linux__
// Every processor the process may use but `processor`; false when there is
// no other, or `processor` is none.
bool all_but(int processor, cpu_set_t& allowed) {
  CPU_ZERO(&allowed);
  if (processor < 0 || processor >= CPU_SETSIZE || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return false;
  CPU_CLR(static_cast<std::size_t>(processor), &allowed);
  return CPU_COUNT(&allowed) > 0;
}
#endif

}  // namespace

void keep_off_processor(std::thread& thread, int processor) {
#ifdef __linux__
  cpu_set_t allowed;
  if (all_but(processor, allowed))
    static_cast<void>(pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed));
#else
  static_cast<void>(thread);
  static_cast<void>(processor);
#endif
}

void keep_off_processor(int processor) {
#ifdef __linux__
  cpu_set_t allowed;
  if (all_but(processor, allowed)) static_cast<void>(sched_setaffinity(0, sizeof allowed, &allowed));
#else
  static_cast<void>(processor);
#endif
}

// What the errno values the program can meet are; the first entry for a
// code counts (some systems give two names one number).
constexpr KnownError kKnownErrors[] = {
    {ENOENT, ErrorKind::no_such_file},
    {EACCES, ErrorKind::no_permission},
    {EPERM, ErrorKind::no_permission},
    {EISDIR, ErrorKind::is_a_folder},
    {ENOTDIR, ErrorKind::not_a_folder},
    {ENAMETOOLONG, ErrorKind::too_long_name},
    {ELOOP, ErrorKind::too_many_links},
    {EINVAL, ErrorKind::invalid_request},
    {EEXIST, ErrorKind::already_exists},
    {ENOSPC, ErrorKind::disk_full},
    {EDQUOT, ErrorKind::quota_exceeded},
    {EROFS, ErrorKind::read_only},
    {EFBIG, ErrorKind::file_too_large},
    {EOVERFLOW, ErrorKind::file_too_large},
    {EIO, ErrorKind::input_output},
    {EAGAIN, ErrorKind::try_again},
    {EWOULDBLOCK, ErrorKind::try_again},
    {EMFILE, ErrorKind::too_many_open},
    {ENFILE, ErrorKind::too_many_open_system},
    {ENOMEM, ErrorKind::out_of_memory},
    {EPIPE, ErrorKind::pipe_closed},
    {ETXTBSY, ErrorKind::program_running},
    {EBUSY, ErrorKind::busy},
    {ENXIO, ErrorKind::no_device},
    {ENODEV, ErrorKind::no_device},
    {EBADF, ErrorKind::not_open_for_it},
    {ENOTSUP, ErrorKind::not_supported},
    {EOPNOTSUPP, ErrorKind::not_supported},
    {ESTALE, ErrorKind::stale},
    {ECONNRESET, ErrorKind::network_gone},
};

ErrorKind error_kind(int code) { return kind_in(kKnownErrors, code); }

long long error_number(int code) { return code; }

std::string error_text(int error) { return std::strerror(error); }

const int name_too_long = ENAMETOOLONG;

struct ConsoleStream::State {
  explicit State(StandardStream stream) : fd(static_cast<int>(stream)), terminal(isatty(fd) != 0) {}
  int fd;
  bool terminal;
  bool utf8 = false;  // written in UTF-8 (writes_utf8)
  std::string buffer;
};

ConsoleStream::ConsoleStream(StandardStream stream) : state_(std::make_unique<State>(stream)) {
  state_->utf8 = writes_utf8(state_->fd, state_->terminal);
}

ConsoleStream::~ConsoleStream() { flush(); }

// Typed bytes go out as they are: a UTF-8 terminal reads them as UTF-8, and
// so will the one who reads standard error written in UTF-8 into a file;
// any other terminal may read them one by one, where 0x9B is CSI, or as
// code page 949 pairs: which one cannot be known, so the bytes that are
// controls in the first are escaped.
ShownAs ConsoleStream::shown_as() const {
  if (state_->utf8) return ShownAs::utf8;
  return state_->terminal ? ShownAs::eight_bit : ShownAs::bytes;
}

void ConsoleStream::typed_escaped(std::string_view escaped) { append_text_mode(state_->buffer, escaped); }

// A byte that is no code page 949 character is passed through as it is.
void ConsoleStream::text(std::string_view cp949) {
  State& s = *state_;
  if (!s.utf8) append_text_mode(s.buffer, cp949);
  else append_text_mode(s.buffer, cp949::to_utf8(cp949, cp949::Unreadable::kept));
}

int standard_output_error() { return output_error.load(); }

void ConsoleStream::flush() {
  if (state_->buffer.empty()) return;
  const int error = write_all(state_->fd, state_->buffer);
  if (error != 0 && state_->fd == STDOUT_FILENO) {
    int none = 0;
    output_error.compare_exchange_strong(none, error);
  }
  line_open_ = state_->buffer.back() != '\n';
  state_->buffer.clear();
}

}  // namespace kirvel::platform
