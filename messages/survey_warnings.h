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

#include "checks/survey_check.h"
#include "messages/diagnostics.h"

namespace kirvel::messages {

// The run the warnings are about, as the command that lists them names it.
struct Survey {
  std::string_view coordinates;  // the names as given
  std::string_view normals;
  std::int32_t sections = 0;     // N
  bool counted = false;          // N was counted in the coordinate data file, by the same reading rules
};

// A warning of the listing, to follow "kirvel: ": "경고: ", where, what,
// " [code]".
void write_finding(Words& words, const Survey& survey, const checks::Located& located);

// A finding of a cross-section read back from a record file, as the preview
// page lists it (UTF-8): what is wrong, the values that show it and what to
// do, in the words of the console's warning.
std::string finding_on_page(const checks::Finding& finding);

// A finding's short name, for the page's table of cross-sections (UTF-8).
std::string_view finding_name(checks::Code code);

// The last line of `kirvel --check`: the cross-sections read in full, the
// warnings and the errors listed.
void say_checked(Words& words, std::int32_t read, std::int64_t warnings, std::int64_t errors);

// One warning of a conversion's summary, to follow "kirvel: ": the first
// finding of its code, the cross-sections it applies to, the command that
// lists them all (left out, and what to give it said instead, when a name
// could not be pasted back as shown), and the code.
void write_warning(Words& words, const Survey& survey, const checks::WarningSummary& summary, std::size_t warning);

// Says a conversion's warnings, each code once, after its other diagnostics;
// field-too-wide is said by say_fields_too_wide.
void say_warnings(Diagnostics& diagnostics, const checks::WarningSummary& summary, const Survey& survey);

// The values a conversion wrote wider than their fields: how many, in how
// many cross-sections, and the first of them as a field-too-wide finding.
struct WideWritten {
  std::string_view records;  // the record file's name as given
  std::int64_t values = 0;
  std::int64_t sections = 0;
  checks::Located first;
};
// Its diagnostic, to follow "kirvel: ": the record file's columns are
// shifted, so it makes the exit status 1.
void write_fields_too_wide(Words& words, const Survey& survey, const WideWritten& wide);
void say_fields_too_wide(Diagnostics& diagnostics, const Survey& survey, const WideWritten& wide);

}  // namespace kirvel::messages
