// The preview's files on POSIX systems.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/platform_posix.h"
#include "app/preview_files.h"

namespace kirvel::app {

WholeFile read_whole_file(const std::string& name) {
  WholeFile file;
  if (name.find('\0') != std::string::npos) {
    file.error = EINVAL;
    return file;
  }
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    file.error = errno;
    return file;
  }
  struct stat st {};
  if ((file.error = status_for_reading(fd, st)) != 0) return file;
  file.identity = identity_of(st);
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      file.error = errno;
      file.bytes.clear();
      break;
    }
    if (n == 0) break;
    file.bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return file;
}

PageFile open_page_file(const std::string& name, std::string_view start, const FileIdentity& keep) {
  PageFile file;
  if (name.find('\0') != std::string::npos) {
    file.error = EINVAL;
    return file;
  }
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
  if (!S_ISREG(st.st_mode) || identity_of(st) == keep || !starts_as_page()) {
    file.is_other_file = true;
    ::close(fd);
    return file;
  }
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
    file.error = errno;
    ::close(fd);
    return file;
  }
  file.sink = fd_sink(fd);
  return file;
}

std::string utf8_from_cp949(std::string_view text) {
  std::string out;
  const iconv_t cd = iconv_open("UTF-8", "CP949");
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    for (const char c : text) out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
    return out;
  }
  std::string converted(text.size() * 3 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t in_left = text.size();
  char* at = converted.data();
  std::size_t out_left = converted.size();
  while (in_left > 0) {
    if (iconv(cd, &in, &in_left, &at, &out_left) != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) break;  // cannot happen: a character grows to three bytes at most
    // A byte that starts no character, or a character cut off at the end.
    std::memcpy(at, "\xEF\xBF\xBD", 3);
    at += 3;
    out_left -= 3;
    ++in;
    --in_left;
  }
  iconv_close(cd);
  converted.resize(converted.size() - out_left);
  return converted;
}

std::string utf8_name(const std::string& name) { return name; }

void show_page(const std::string&) {}

}  // namespace kirvel::app
