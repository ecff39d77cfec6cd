// The platform layer on POSIX systems: file descriptors, errno, and iconv
// for showing code page 949 on a UTF-8 terminal.
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "app/console.h"
#include "app/files.h"

namespace kirvel::app {
namespace {

// Writes all of `bytes`, retrying short and interrupted writes.
// Returns 0 or the errno of the failure.
int write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return EIO;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

class FdStream final : public input::ByteStream {
 public:
  FdStream(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdStream() override {
    if (owned_) ::close(fd_);
  }
  FdStream(const FdStream&) = delete;
  FdStream& operator=(const FdStream&) = delete;

  Chunk read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
      if (n >= 0) return {static_cast<std::size_t>(n), 0};
      if (errno != EINTR) return {0, errno};
    }
  }

 private:
  int fd_;
  bool owned_;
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

FileIdentity identity_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A name with a zero byte cannot reach the file system whole.
bool is_valid_name(const std::string& name) { return name.find('\0') == std::string::npos; }

bool is_utf8_terminal(int fd) {
  if (isatty(fd) == 0) return false;
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

void append_text_mode(std::string& to, std::string_view bytes) {
  for (const char c : bytes) {
    if (c == '\n') to.push_back('\r');
    to.push_back(c);
  }
}

}  // namespace

bool prepare_standard_streams() {
  // A closed standard stream would hand its number to the first file opened,
  // and the console would read or write that file.
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) == -1 && errno == EBADF && open("/dev/null", O_RDWR) != fd) return false;
  }
  // A console that went away must not stop the conversion half-way.
  std::signal(SIGPIPE, SIG_IGN);
  return true;
}

InputFile open_input(const std::string& name) {
  InputFile file;
  if (!is_valid_name(name)) {
    file.error = EINVAL;
    return file;
  }
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    file.created = fd >= 0;
  }
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    file.error = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return file;
  }
  file.identity = identity_of(st);
  file.stream = std::make_unique<FdStream>(fd, true);
  return file;
}

RecordFile open_record_file(const std::string& name, std::span<const FileIdentity> inputs) {
  RecordFile file;
  if (!is_valid_name(name)) {
    file.error = EINVAL;
    return file;
  }
  auto is_input = [&](const struct stat& st) {
    return std::find(inputs.begin(), inputs.end(), identity_of(st)) != inputs.end();
  };
  // Checked before opening (an input may be read-only) and again on the
  // opened file, before anything in it is touched.
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0 && is_input(st)) {
    file.is_an_input = true;
    return file;
  }
  const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  if (::fstat(fd, &st) != 0) {
    file.error = errno;
    ::close(fd);
    return file;
  }
  if (is_input(st)) {
    file.is_an_input = true;
    ::close(fd);
    return file;
  }
  if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    file.error = errno;
    ::close(fd);
    return file;
  }
  file.sink = std::make_unique<FdSink>(fd);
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

bool is_terminal(int stream) { return isatty(stream) != 0; }

void hold_window() {}

std::unique_ptr<input::ByteStream> standard_input() { return std::make_unique<FdStream>(STDIN_FILENO, false); }

std::string error_text(int error) { return std::strerror(error); }

const int name_too_long = ENAMETOOLONG;

struct ConsoleStream::State {
  explicit State(int stream) : fd(stream) {}
  int fd;
  iconv_t to_utf8 = reinterpret_cast<iconv_t>(-1);  // open while the stream is a UTF-8 terminal
  std::string buffer;
  std::string converted;
};

ConsoleStream::ConsoleStream(int stream) : state_(std::make_unique<State>(stream)) {
  if (is_utf8_terminal(stream)) state_->to_utf8 = iconv_open("UTF-8", "CP949");
}

ConsoleStream::~ConsoleStream() {
  flush();
  if (state_->to_utf8 != reinterpret_cast<iconv_t>(-1)) iconv_close(state_->to_utf8);
}

void ConsoleStream::typed(std::string_view bytes) { append_text_mode(state_->buffer, bytes); }

void ConsoleStream::text(std::string_view cp949) {
  State& s = *state_;
  if (s.to_utf8 == reinterpret_cast<iconv_t>(-1)) {
    append_text_mode(s.buffer, cp949);
    return;
  }
  // A byte that is no code page 949 character is passed through as it is.
  s.converted.assign(cp949.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(cp949.data());
  std::size_t in_left = cp949.size();
  char* out = s.converted.data();
  std::size_t out_left = s.converted.size();
  while (in_left > 0) {
    if (iconv(s.to_utf8, &in, &in_left, &out, &out_left) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: every character grows by at most half
    *out++ = *in++;
    --in_left;
    --out_left;
  }
  iconv(s.to_utf8, nullptr, nullptr, nullptr, nullptr);
  s.converted.resize(s.converted.size() - out_left);
  append_text_mode(s.buffer, s.converted);
}

void ConsoleStream::flush() {
  write_all(state_->fd, state_->buffer);  // a console that cannot be written to has no one to tell
  state_->buffer.clear();
}

}  // namespace kirvel::app
