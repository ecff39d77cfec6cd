// The preview's files on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "messages/cp949_decode.h"
#include "platform/platform_posix.h"
#include "platform/preview_files.h"

namespace kirvel::platform {

namespace {

// Owns the descriptor: the destructor closes it, and copying is deleted because two owners would
// close the same number twice. The reading place is kept in offset_, not in the descriptor.
class FdRecordInput final : public RecordInput {
 public:
  explicit FdRecordInput(int fd) : fd_(fd) {}
  ~FdRecordInput() override { ::close(fd_); }
  FdRecordInput(const FdRecordInput&) = delete;
  FdRecordInput& operator=(const FdRecordInput&) = delete;

  Chunk read(std::span<char> buffer) override {
    for (;;) {
      // A read interrupted by a signal is tried again at the same place, since offset_ moves only
      // after a success. At the end of the file pread gives 0, so the chunk has neither bytes nor
      // an error.
      const ssize_t n = ::pread(fd_, buffer.data(), buffer.size(), offset_);
      if (n >= 0) {
        offset_ += n;
        return {static_cast<std::size_t>(n), 0};
      }
      if (errno != EINTR) return {0, errno};
    }
  }
  int rewind() override {
    offset_ = 0;
    return 0;
  }
  std::optional<FileStamp> stamp() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return std::nullopt;
    const auto nanoseconds = [](const struct timespec& t) {
      // Seconds and nanoseconds joined in one number: 2 s and 5 ns become 2000000005.
      return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(t.tv_nsec);
    };
    return FileStamp{static_cast<std::uint64_t>(st.st_size), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
  }

 private:
  int fd_;
  off_t offset_ = 0;
};

// Opens `name` for reading only when it is a regular file, without waiting
// on a pipe: looked at by name first, so that no device is even opened, and
// then on the opened file itself, which is what is read. -1 with errno, or
// with `not_regular` set.
int open_regular(const std::string& name, bool& not_regular, struct stat& st) {
  not_regular = false;
  // c_str() would end at the zero byte, and a shorter name would be opened instead.
  if (name.find('\0') != std::string::npos) {
    errno = EINVAL;
    return -1;
  }
  // A failed stat is passed over here, so that the errno reported is the one of the open below.
  if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    not_regular = true;
    return -1;
  }
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::fstat(fd, &st) != 0) {
    // close may overwrite errno, which the caller reads after -1.
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  if (!S_ISREG(st.st_mode)) {  // put in its place meanwhile
    not_regular = true;
    ::close(fd);
    return -1;
  }
  // O_NONBLOCK was needed for the opening alone; the reads that follow are ordinary ones.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

OpenedRecord open_record_input(const std::string& name) {
  OpenedRecord record;
  struct stat st {};
  const int fd = open_regular(name, record.not_regular, st);
  if (fd < 0) {
    // With not_regular set, errno does not belong to this failure and may be left from an earlier
    // call.
    if (!record.not_regular) record.error = errno;
    return record;
  }
  // st was filled from the opened descriptor, so the identity is that of the file read, even if
  // the name leads elsewhere by now.
  record.identity = identity_of(st);
  record.file = std::make_unique<FdRecordInput>(fd);
  return record;
}

bool begins_with(const std::string& name, std::string_view start) {
  bool not_regular = false;
  struct stat st {};
  const int fd = open_regular(name, not_regular, st);
  if (fd < 0) return false;
  std::string first;
  const int error = first_bytes(fd, start.size(), first);
  ::close(fd);
  return error == 0 && first == start;
}

// A name that leads nowhere or cannot be opened gives false too, so false alone does not show that
// a page is there.
bool page_is_other_file(const std::string& name, std::string_view start, const FileIdentity& keep) {
  struct stat st {};
  if (name.find('\0') != std::string::npos || ::stat(name.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode) || identity_of(st) == keep) return true;
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  std::string first;
  // fstat comes first because it refills st for the tests after it. A start that cannot be read
  // counts as another file.
  const bool other = ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || identity_of(st) == keep ||
                     first_bytes(fd, start.size(), first) != 0 || first != start;
  ::close(fd);
  return other;
}

PageFile open_page_file(const std::string& name, std::string_view start, const FileIdentity& keep) {
  PageFile file;
  if (name.find('\0') != std::string::npos) {
    file.error = EINVAL;
    return file;
  }
  // O_EXCL makes this succeed only for a new file, so nothing that exists is opened or emptied
  // here.
  int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    file.sink = fd_sink(fd);
    return file;
  }
  if (errno != EEXIST) {
    file.error = errno;
    return file;
  }
  // It exists: it is replaced only when it is a page written before, looked
  // at on the opened file itself, before anything in it is touched.
  fd = ::open(name.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    file.error = errno;
    ::close(fd);
    return file;
  }
  const auto starts_as_page = [&] {
    std::string first;
    first_bytes(fd, start.size(), first);  // what cannot be read is no page
    return first == start;
  };
  // The order matters: the start is read only once the file is known to be regular and not the one
  // to keep.
  if (!S_ISREG(st.st_mode) || identity_of(st) == keep || !starts_as_page()) {
    file.is_other_file = true;
    ::close(fd);
    return file;
  }
  // ftruncate leaves the file position where it was, so the seek makes the new page begin at byte
  // 0 whatever the look at the start did to it.
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
    file.error = errno;
    ::close(fd);
    return file;
  }
  file.sink = fd_sink(fd);
  return file;
}

int remove_page_file(const std::string& name, std::string_view start, const FileIdentity& keep) {
  // begins_with is asked as well because page_is_other_file is also false for a name it could not
  // look at. -1 means nothing was removed for want of a page, a positive value is the errno of
  // unlink.
  if (page_is_other_file(name, start, keep) || !begins_with(name, start)) return -1;
  return ::unlink(name.c_str()) == 0 ? 0 : errno;
}

std::string utf8_from_cp949(std::string_view text) { return cp949::to_utf8(text, cp949::Unreadable::replaced); }

void show_page(const std::string&) {}

}  // namespace kirvel::platform
