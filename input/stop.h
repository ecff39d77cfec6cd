// Where and why a source first went silent, recorded for the diagnostics.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "input/text_window.h"

namespace kirvel::input {

struct Stop {
  bool happened = false;
  bool end_of_data = false;  // ran out of bytes with nothing left to show (or a read error)
  int error = 0;             // errno-style code when the bytes could not be read
  std::size_t line = 0;      // 1-based line where reading stopped
  std::string found;         // the first bytes of the text that was no value
  // What followed it was a line end or the end of the data: it is all the
  // rest of its line (not known when it was cut at kFoundBytes).
  bool found_ends_line = false;
};

// How much offending text a diagnostic shows.
inline constexpr std::size_t kFoundBytes = 16;

// The stop of a read that failed at the start of `window`, having collected
// `collected` (consumed) before what is still unread there; `at_end` when the
// read ran into the end of the data. Reads ahead in the window for the rest
// of the offending text: the source is failed for good, so that cannot
// disturb a later value.
Stop record_stop(TextWindow& window, bool at_end, std::string_view collected);

}  // namespace kirvel::input
