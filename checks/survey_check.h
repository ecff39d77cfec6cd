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

#include "convert/conversion.h"
#include "messages/diagnostics.h"
#include "messages/survey_warnings.h"
#include "checks/survey_checks.h"
#include "input/sections.h"
#include "input/source.h"

namespace kirvel::app {

class SurveyCheck {
 public:
  // `sections` is N; with `listing`, every finding is kept, in order.
  SurveyCheck(std::int32_t sections, bool listing) : sections_(sections), listing_(listing) {}

  // The answer N as written, and the character right after it.
  void answer(std::string_view written, char next, std::int32_t value);
  // In order, once per cross-section. After one that was not read in full,
  // none is checked: the data-stop diagnostic covers them.
  void section(const SectionSeen& seen);
  // After the conversion: whether `source`, a plain file that has not
  // stopped, still holds a value. A pipe or a console is never read further.
  void end_of(Role file, input::TextSource& source, bool regular);
  // After the N-th cross-section, a value is left on `line` of `file`.
  void left_over(Role file, std::size_t line);

  const WarningSummary& summary() const { return summary_; }
  std::span<const Located> findings() const { return findings_; }
  // Cross-sections read in full from both files.
  std::int32_t complete() const { return complete_; }

 private:
  void add(const Located& located);

  const std::int32_t sections_;
  const bool listing_;
  checks::GeometryChecks geometry_;
  std::vector<checks::Finding> found_;  // reused from one cross-section to the next
  bool stopped_ = false;
  std::int32_t complete_ = 0;
  double last_station_ = 0.0;           // of the last cross-section read
  WarningSummary summary_;
  std::vector<Located> findings_;
};

// Says a conversion's warnings, each code once, after its other diagnostics.
void say_warnings(Diagnostics& diagnostics, const SurveyCheck& check, const Survey& survey);

}  // namespace kirvel::app
