// The line that ends a run on a terminal: what was written, or that nothing
// was and why. Into a pipe or a file it is never written, so scripted output
// stays as it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/console.h"
#include "messages/diagnostics.h"

namespace kirvel::messages {

struct RunSummary {
  // left_alone: an existing file the program must not empty, or a device (see
  // the diagnostics). input_missing, input_unopened: the record file was not
  // opened, because of the input named here.
  enum class Records { written, incomplete, no_name, same_as_input, left_alone, not_created, input_missing, input_unopened };
  Records records = Records::no_name;
  std::string name;           // the record file's, as given
  checks::Role input = checks::Role::coordinates;
  std::string input_name;     // the input's that kept the record file from being opened
  std::int32_t sections = 0;  // cross-sections written
  bool counted = false;       // N was counted in the coordinate data file
  std::uint64_t lines = 0;    // record lines handed to the file
  // Asked to fit values to their fields: the values that lost decimals.
  std::optional<records::RecordWriter::Fitted> fitted;
};

void show_closing_line(platform::ConsoleStream& out, const RunSummary& summary);
// After it, or alone off a terminal, when the values were fitted: how many
// lost decimals, and the largest change.
void show_fitted_line(platform::ConsoleStream& out, const records::RecordWriter::Fitted& fitted);

}  // namespace kirvel::messages
