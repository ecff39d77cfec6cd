// The survey checks during a run: each cross-section read in full from both
// files is checked as it is read, the answer N and the files' ends too, and
// the findings are kept for the warnings (and, for `kirvel --check`, every
// one for the listing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "app/diagnostics.h"
#include "app/survey_warnings.h"
#include "checks/survey_checks.h"
#include "input/sections.h"

namespace kirvel::app {

// One cross-section as the conversion read it.
struct SectionRead {
  std::int32_t number = 0;  // 1-based
  const input::CrossSection& section;
  const input::NormalPositions& positions;
  std::size_t station_line = 0;   // coordinate data file line of its station
  std::size_t first_line = 0;     // normal-position file line of its first value
  std::string_view count_text;    // the point count as written, e.g. "010"
  char after_count = 0;           // the character right after it
  bool complete = false;          // every value read from both files
};

class SurveyCheck {
 public:
  // `sections` is N; with `listing`, every finding is kept, in order.
  SurveyCheck(std::int32_t sections, bool listing) : sections_(sections), listing_(listing) {}

  // The answer N as written, and the character right after it.
  void answer(std::string_view written, char next, std::int32_t value);
  // In order, once per cross-section. After one that was not read in full,
  // none is checked: the data-stop diagnostic covers them.
  void section(const SectionRead& read);
  // After the N-th cross-section, a value is left on `line` of `file`.
  void left_over(Role file, std::size_t line);

  const WarningSummary& summary() const { return summary_; }
  std::span<const Located> findings() const { return findings_; }

 private:
  void add(const Located& located);

  const std::int32_t sections_;
  const bool listing_;
  checks::GeometryChecks geometry_;
  std::vector<checks::Finding> found_;  // reused from one cross-section to the next
  bool stopped_ = false;
  double last_station_ = 0.0;           // of the last cross-section read
  WarningSummary summary_;
  std::vector<Located> findings_;
};

}  // namespace kirvel::app
