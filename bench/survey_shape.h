// The shape of a generated survey: how many points each cross-section has.
// Shared by the generator and the floor program, so that the floor writes
// exactly the lines the conversion of that survey writes, without parsing it.
#pragma once

#include <cmath>
#include <cstdint>

namespace kirvel::bench {

// splitmix64: small, fast and the same on every platform.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }

 private:
  std::uint64_t state_;
};

constexpr int kMinPoints = 20;
constexpr int kMaxPoints = 300;

// Mostly 20 to 60 points, averaging about 40, and one section in a hundred a
// wide one of 200 to 300 points.
inline int point_count(std::uint64_t seed, std::uint64_t section) {
  Random random(seed * 0x100000001B3ULL + section);
  if (random.uniform() < 0.01) return 200 + static_cast<int>(random.next() % 101);
  const double extra = -std::log1p(-random.uniform()) * 18.0;
  return kMinPoints + static_cast<int>(std::fmin(extra, 180.0));
}

}  // namespace kirvel::bench
