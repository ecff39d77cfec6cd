// The survey checks during a run: each cross-section read in full from both
// files is checked as it is read, the answer N and the files' ends too, and
// the findings are kept for the warnings (and, for `kirvel --check`, every
// one for the listing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "checks/files.h"
#include "checks/survey_checks.h"
#include "input/sections.h"
#include "input/source.h"

namespace kirvel::checks {

// A finding and where it is in the input.
struct Located {
  Finding finding;
  double station = 0.0;           // of its cross-section
  Role file = Role::coordinates;  // the file `line` is in
  // The line where its cross-section starts; for data-left-over the line of
  // the value left over. Not used for the answer N (section 0).
  std::size_t line = 0;
  // count-leading-zero: the integer as written, and the character right
  // after it (for "08", read as "0" then 8).
  std::string written{};
  char next = 0;
  // data-left-over: the cross-sections the file holds, those before the
  // value left over and those read on from it by the same reading rules
  // (0 when that value reads as no cross-section).
  std::int64_t held = 0;
  // field-too-wide: the first value of its cross-section wider than its
  // field, as written (in `written`), its record, its field's first column
  // in the layout and width, and how many values of the cross-section are.
  std::string record{};
  int column = 0;
  int width = 0;
  std::int64_t values = 0;
};

// A count-leading-zero finding, if the integer was written so: `section` 0
// for the answer N. `value` is what it was read as.
std::optional<Located> leading_zero_finding(std::int32_t section, double station, std::size_t line,
                                            std::string_view written, char next, std::int32_t value);

// What a conversion says (messages/survey_warnings.h words it): per code the
// first finding and the cross-sections it applies to. Findings are added in the order of the cross-sections.
class WarningSummary {
 public:
  void add(const Located& located);
  bool empty() const { return added_ == 0; }
  struct PerCode {
    std::optional<Located> first;
    std::int64_t sections = 0;          // cross-sections with the finding (not the answer N)
    std::int32_t last_section = 0;      // the last one counted
    std::int64_t order = 0;             // when the first was added
  };
  // One warning per code found, in the order they first happened.
  std::size_t size() const;
  const PerCode& nth(std::size_t warning) const;

 private:
  std::array<PerCode, kCodes> codes_;
  std::int64_t added_ = 0;
  std::int64_t codes_found_ = 0;
};

// The values of a cross-section's records wider than their fields, as the
// conversion wrote them: how many, and the first of them.
struct WideValues {
  std::int64_t values = 0;  // 0: none
  std::string_view record;  // "X1", "GR"
  std::string_view text;    // as written
  int column = 0;           // its field's first column in the layout
  int width = 0;
  Role file = Role::coordinates;  // where it was read
  std::size_t line = 0;
};

// One cross-section as read from both files, as the checks see it.
struct SectionRead {
  std::int32_t number = 0;  // 1-based
  const input::CrossSection& section;
  const input::NormalPositions& positions;
  std::size_t station_line = 0;       // coordinate data file line where its station was read; 0 if it was not
  std::size_t first_line = 0;         // normal-position file line where its first value was read; 0 if it was not
  std::size_t left_line = 0;          // and its left and right positions
  std::size_t right_line = 0;
  std::string_view point_count_text;  // as read, e.g. "010"; empty if it was not read
  char after_count = 0;               // the character that ended it
  bool complete = false;              // every value read from both files
  WideValues wide{};
};

class SurveyCheck {
 public:
  // `sections` is N; with `listing`, every finding is kept, in order.
  SurveyCheck(std::int32_t sections, bool listing) : sections_(sections), listing_(listing) {}

  // The conversion thins every cross-section read in full to at most 300
  // points: over-300-points, a finding about the record, is then not found;
  // every other check sees the points as read.
  void points_thinned() { thinned_ = true; }
  // The answer N as written, and the character right after it.
  void answer(std::string_view written, char next, std::int32_t value);
  // In order, once per cross-section. After one that was not read in full,
  // none is checked: the data-stop diagnostic covers them.
  void section(const SectionRead& seen);
  // After the conversion: whether `source`, a plain file that has not
  // stopped, still holds a value; if it does, the cross-sections in the rest
  // of it are counted, read one at a time. A pipe or a console is never read
  // further.
  void end_of(Role file, input::TextSource& source, bool regular);
  // The header records hold a value wider than its field: the page count
  // of the SN record, which N gives. It comes before the cross-sections.
  void header_too_wide(const WideValues& wide);
  // After the N-th cross-section, a value is left on `line` of `file`, and
  // `more` cross-sections are read from it on.
  void left_over(Role file, std::size_t line, std::int64_t more = 0);

  const WarningSummary& summary() const { return summary_; }
  std::span<const Located> findings() const { return findings_; }
  // Cross-sections read in full from both files.
  std::int32_t complete() const { return complete_; }

 private:
  void add(const Located& located);

  const std::int32_t sections_;
  const bool listing_;
  bool thinned_ = false;
  GeometryChecks geometry_;
  std::vector<Finding> found_;  // reused from one cross-section to the next
  bool stopped_ = false;
  std::int32_t complete_ = 0;
  double last_station_ = 0.0;           // of the last cross-section read
  WarningSummary summary_;
  std::vector<Located> findings_;
};

}  // namespace kirvel::checks
