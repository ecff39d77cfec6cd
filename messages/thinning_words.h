// The words of a conversion that thins its cross-sections (--max-points):
// a line on standard output for each one thinned, the summary of the run,
// and the diagnostic of cross-sections whose points that must stay are more
// than the option allows.
#pragma once

#include <cstdint>
#include <string_view>

#include "messages/diagnostics.h"
#include "platform/console.h"

namespace kirvel::messages {

// What --max-points takes, for option_value_refused: "2부터 300까지의 정수를 주십시오".
std::string_view max_points_rule();

// A cross-section as it was thinned.
struct ThinnedSection {
  std::int32_t number = 0;
  double station = 0.0;
  std::int32_t before = 0;
  std::int32_t after = 0;
  double largest_error = 0.0;
};

// One line onto `out`: "단면 3 (측점 1.250)의 점 412개를 300개로 줄였습니다
// (가장 큰 표고 차 0.043).", or, when more than `most` had to stay, how many
// it kept instead.
void write_thinned(platform::ConsoleStream& out, const ThinnedSection& thinned, std::int32_t most);

// The run's thinning, gathered section by section.
class ThinningSummary {
 public:
  explicit ThinningSummary(std::int32_t most) : most_(most) {}
  void add(const ThinnedSection& thinned);

  // The summary, a line that leaves the exit status alone; and, when a
  // cross-section kept more than `most`, the diagnostic naming the first as
  // written to the file `name` (the record file, or an import's coordinate
  // data file), how many did, and the least value that would do for all.
  void say(Diagnostics& diagnostics, checks::Role role, std::string_view name) const;

 private:
  std::int32_t most_;
  std::int64_t thinned_ = 0;
  ThinnedSection worst_;        // the largest error
  std::int64_t over_ = 0;       // cross-sections that kept more than most_
  ThinnedSection first_over_;
  std::int32_t least_ = 0;      // the most points any of them kept
};

}  // namespace kirvel::messages
