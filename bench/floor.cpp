// The floor a conversion is measured against: it reads both input files in
// large chunks and writes as many lines of the same lengths as the
// conversion of a generated survey writes, one write(2) per line, without
// parsing or formatting anything.
//
//   floor N SEED COORDINATES NORMALS RECORDS
//
// N and SEED are those given to survey_generator; its fields never overflow,
// so every line has its nominal length.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "bench/survey_shape.h"

namespace {

bool read_all(const char* name) {
  const int fd = ::open(name, O_RDONLY);
  if (fd < 0) return false;
  std::vector<char> chunk(1 << 20);
  ssize_t n = 0;
  while ((n = ::read(fd, chunk.data(), chunk.size())) > 0) {
  }
  return ::close(fd) == 0 && n == 0;
}

class Lines {
 public:
  explicit Lines(int fd) : fd_(fd), blanks_(128, ' ') {}
  // A line of `length` characters and its CR LF.
  void line(std::size_t length) {
    blanks_[length] = '\r';
    blanks_[length + 1] = '\n';
    put(length + 2);
    blanks_[length] = ' ';
    blanks_[length + 1] = ' ';
  }
  void put(std::size_t bytes) { ok_ = ::write(fd_, blanks_.data(), bytes) == static_cast<ssize_t>(bytes) && ok_; }
  bool ok() const { return ok_; }

 private:
  int fd_;
  std::vector<char> blanks_;
  bool ok_ = true;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: floor N SEED COORDINATES NORMALS RECORDS\n");
    return 2;
  }
  const long sections = std::strtol(argv[1], nullptr, 10);
  const std::uint64_t seed = std::strtoull(argv[2], nullptr, 10);
  if (!read_all(argv[3]) || !read_all(argv[4])) {
    std::fprintf(stderr, "floor: cannot read the survey\n");
    return 1;
  }
  const int fd = ::open(argv[5], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) {
    std::fprintf(stderr, "floor: cannot write %s\n", argv[5]);
    return 1;
  }
  Lines out(fd);
  for (const std::size_t header : {32U, 30U, 24U, 24U, 24U, 16U}) out.line(header);  // TN INSERT HS VS SN VH
  for (long k = 0; k < sections; ++k) {
    const int n = kirvel::bench::point_count(seed, static_cast<std::uint64_t>(k));
    out.line(48);  // X1
    for (int full = n / 5; full > 0; --full) out.line(80);
    if (n % 5 != 0) out.line(16 * static_cast<std::size_t>(n % 5));  // the first x takes 6 columns
  }
  out.put(2);  // ED
  if (::close(fd) != 0 || !out.ok()) {
    std::fprintf(stderr, "floor: cannot write %s\n", argv[5]);
    return 1;
  }
  return 0;
}
