#include "input/stop.h"

namespace kirvel::input {

Stop record_stop(TextWindow& window, bool at_end, std::string_view collected) {
  Stop stop;
  stop.happened = true;
  stop.error = window.error();
  stop.line = window.lines_done() + ((at_end && !window.line_open()) ? 0 : 1);
  if (stop.line == 0) stop.line = 1;
  stop.found.assign(collected.substr(0, kFoundBytes));
  // The offending text may go on in bytes not read yet.
  for (std::size_t k = 0; stop.found.size() < kFoundBytes; ++k) {
    if (window.begin() + k == window.end() && !window.refill()) {
      stop.found_ends_line = true;
      break;
    }
    const char c = window.begin()[k];
    if (TextWindow::is_blank(c)) {
      stop.found_ends_line = c == '\n' || c == '\r';
      break;
    }
    stop.found.push_back(c);
  }
  // A lone sign cut off by the end is text that is no number, not missing data.
  stop.end_of_data = at_end && stop.found.empty();
  return stop;
}

}  // namespace kirvel::input
