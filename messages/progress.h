// How far a long conversion has come, for a person watching a terminal: one
// line on standard error, shown once the run has been busy for about a
// second, updated in place a few times a second, and cleared before
// anything else is shown there and at the end. Never into a pipe or a file.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

#include "platform/console.h"

namespace kirvel::messages {

class ProgressLine {
 public:
  // `shown`: standard error is a terminal (a console). `out` is flushed
  // before the line first shows, so that it follows the dialogue.
  ProgressLine(platform::ConsoleStream& out, platform::ConsoleStream& err, std::int32_t sections, bool shown);
  ~ProgressLine() { clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Cross-sections written so far and their bytes.
  void update(std::int32_t written, std::uint64_t bytes);
  // Takes the line away, if it is shown.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;

  platform::ConsoleStream& out_;
  platform::ConsoleStream& err_;
  const std::int32_t sections_;
  const bool shown_;
  Clock::time_point next_;      // when the line may be shown or updated next
  std::size_t columns_ = 0;     // of the line on the screen; 0 when none is
};

}  // namespace kirvel::messages
