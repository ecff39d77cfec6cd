/*
 * Opens the inputs and the record file on POSIX descriptors and wraps them as the byte streams and
 * sinks the rest of the program uses. open_input returns a FileIdentity with each stream; the
 * caller passes these to open_record_file, which refuses to write over an input. Failures come
 * back as errno values, with 0 for none.
 */
#include "app/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace kirvel::app {
namespace {

class FdStream final : public input::ByteStream {
 public:
  // owned is false for standard input, which must stay open when the stream is destroyed.
  FdStream(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdStream() override {
    if (owned_) ::close(fd_);
  }
  FdStream(const FdStream&) = delete;
  FdStream& operator=(const FdStream&) = delete;

  Chunk read(std::span<char> buffer) override {
    // A read interrupted by a signal is tried again. Zero bytes with error 0 means the end of the
    // data.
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

  // The descriptor is forgotten even when closing fails, so the destructor cannot close a number
  // that may since have been reused. Only the first call can report an error.
  int close() override {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

// Device and inode together name the file itself, so another spelling of the path or a link still
// matches.
FileIdentity identity_of(const struct stat& st) {
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// A name with a zero byte cannot reach the file system whole.
bool is_valid_name(const std::string& name) { return name.find('\0') == std::string::npos; }

}  // namespace

InputFile open_input(const std::string& name) {
  InputFile file;
  if (!is_valid_name(name)) {
    file.error = EINVAL;
    return file;
  }
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing input is created empty; created is set only if that worked.
  if (fd < 0 && errno == ENOENT) {
    fd = ::open(name.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    file.created = fd >= 0;
  }
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  struct stat st {};
  // A directory can be opened for reading, so it is refused here. st starts zeroed, so a failed
  // fstat falls through to errno.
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
  // No O_TRUNC: it would empty the file before the second check could find that it is an input.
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
  // Only regular files are cut to length zero; a device or pipe cannot be truncated and is written
  // as it is.
  if (S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
    file.error = errno;
    ::close(fd);
    return file;
  }
  file.sink = std::make_unique<FdSink>(fd);
  return file;
}

// write may take only part: if 4 of 10 bytes go, the loop continues with the other 6. A result of
// 0 becomes EIO, as retrying could loop forever.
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

std::unique_ptr<input::ByteStream> standard_input() { return std::make_unique<FdStream>(STDIN_FILENO, false); }

}  // namespace kirvel::app
