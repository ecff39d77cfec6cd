/* The floor a conversion is measured against: it reads both input files in
   large chunks and writes as many lines of the same lengths as the
   conversion of a generated survey writes, one write(2) per line, without
   parsing or formatting anything.

     floor N SEED COORDINATES NORMALS RECORDS

   N and SEED are those given to survey_generator; its fields never overflow,
   so every line has its nominal length.

   Kept in C and linked statically where the toolchain allows (see
   CMakeLists.txt): no dynamic loader, no C++ runtime and nothing run before
   main, so that what a conversion of a small survey costs beyond it is the
   program's own. The shape of the survey is that of survey_shape.h, which
   this repeats in C; compare.sh checks that the floor wrote as many bytes as
   the conversion. */
#include <fcntl.h>
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static char chunk[1 << 20];
static char blanks[128];
static int ok = 1;

static int read_all(const char* name) {
  const int fd = open(name, O_RDONLY);
  if (fd < 0) return 0;
  ssize_t n = 0;
  while ((n = read(fd, chunk, sizeof chunk)) > 0) {
  }
  return close(fd) == 0 && n == 0;
}

static void put(int fd, size_t bytes) {
  if (write(fd, blanks, bytes) != (ssize_t)bytes) ok = 0;
}

/* A line of `length` characters and its CR LF. */
static void line(int fd, size_t length) {
  blanks[length] = '\r';
  blanks[length + 1] = '\n';
  put(fd, length + 2);
  blanks[length] = ' ';
  blanks[length + 1] = ' ';
}

/* splitmix64, as kirvel::bench::Random. */
static uint64_t next(uint64_t* state) {
  uint64_t z = (*state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

static double uniform(uint64_t* state) { return (double)(next(state) >> 11) * 0x1.0p-53; }

/* kirvel::bench::point_count. */
static int point_count(uint64_t seed, uint64_t section) {
  uint64_t state = seed * 0x100000001B3ULL + section;
  if (uniform(&state) < 0.01) return 200 + (int)(next(&state) % 101);
  const double extra = -log1p(-uniform(&state)) * 18.0;
  return 20 + (int)fmin(extra, 180.0);
}

static int fail(const char* text) {
  ssize_t ignored = write(2, text, strlen(text));
  (void)ignored;
  return 1;
}

int main(int argc, char** argv) {
  if (argc != 6) return 1 + fail("usage: floor N SEED COORDINATES NORMALS RECORDS\n");
  const long sections = strtol(argv[1], NULL, 10);
  const uint64_t seed = strtoull(argv[2], NULL, 10);
  if (!read_all(argv[3]) || !read_all(argv[4])) return fail("floor: cannot read the survey\n");
  const int fd = open(argv[5], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return fail("floor: cannot write the records\n");
  memset(blanks, ' ', sizeof blanks);
  static const size_t headers[] = {32, 30, 24, 24, 24, 16}; /* TN INSERT HS VS SN VH */
  for (size_t h = 0; h < sizeof headers / sizeof headers[0]; ++h) line(fd, headers[h]);
  for (long k = 0; k < sections; ++k) {
    const int n = point_count(seed, (uint64_t)k);
    line(fd, 48); /* X1 */
    for (int full = n / 5; full > 0; --full) line(fd, 80);
    if (n % 5 != 0) line(fd, 16 * (size_t)(n % 5)); /* the first x takes 6 columns */
  }
  put(fd, 2); /* ED */
  if (close(fd) != 0 || !ok) return fail("floor: cannot write the records\n");
  return 0;
}
