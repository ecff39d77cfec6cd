// The warnings of the survey checks, as the user reads them. A conversion
// says each kind at most once, where it first happened and how many
// cross-sections it applies to; `kirvel --check` lists every finding. Pure:
// the words go to whatever the caller gives them to.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "messages/diagnostics.h"
#include "checks/survey_checks.h"

namespace kirvel::app {

// A finding and where it is in the input.
struct Located {
  checks::Finding finding;
  double station = 0.0;           // of its cross-section
  Role file = Role::coordinates;  // the file `line` is in
  // The line where its cross-section starts; for data-left-over the line of
  // the value left over. Not used for the answer N (section 0).
  std::size_t line = 0;
  // count-leading-zero: the integer as written, and the character right
  // after it (for "08", read as "0" then 8).
  std::string written{};
  char next = 0;
};

// The run the warnings are about, as the command that lists them names it.
struct Survey {
  std::string_view coordinates;  // the names as given
  std::string_view normals;
  std::int32_t sections = 0;     // N
};

// A count-leading-zero finding, if the integer was written so: `section` 0
// for the answer N. `value` is what it was read as.
std::optional<Located> leading_zero_finding(std::int32_t section, double station, std::size_t line,
                                            std::string_view written, char next, std::int32_t value);

// A warning of the listing, to follow "kirvel: ": "경고: ", where, what,
// " [code]".
void write_finding(Words& words, const Survey& survey, const Located& located);

// What a conversion says: per code the first finding and the cross-sections
// it applies to. Findings are added in the order of the cross-sections.
class WarningSummary {
 public:
  void add(const Located& located);
  bool empty() const { return added_ == 0; }
  // One warning per code found, in the order they first happened: the first
  // finding, the count, the command that lists them all (left out, and what
  // to give it said instead, when a name could not be pasted back as shown),
  // and the code.
  std::size_t size() const;
  void write(Words& words, const Survey& survey, std::size_t warning) const;

 private:
  struct PerCode {
    std::optional<Located> first;
    std::int64_t sections = 0;          // cross-sections with the finding (not the answer N)
    std::int32_t last_section = 0;      // the last one counted
    std::int64_t order = 0;             // when the first was added
  };
  const PerCode& nth(std::size_t warning) const;

  std::array<PerCode, checks::kCodes> codes_;
  std::int64_t added_ = 0;
  std::int64_t codes_found_ = 0;
};

}  // namespace kirvel::app
