// A person's request to stop (Ctrl-C, Ctrl-Break), a request to end the
// program (SIGTERM, a Windows console closing) and a terminal that goes away
// (SIGHUP), while the record file is open. By default such a signal ends the
// program at once, without a word, and leaves the record file cut short
// wherever the writing was. While caught, a stop only sets stop_requested:
// the writing stops at the next cross-section, the run says which record file
// is cut short after which cross-section, and the program ends with the
// status asked for. A terminal going away does not stop the run at all:
// what is written to it then goes nowhere, and the record file is finished.
// Implemented in the platform files.
#pragma once

#include <atomic>

namespace kirvel::platform {

// 0 while no stop was asked for, else the exit status it asks for: 128 and
// the signal's number, 130 for an interrupt (Ctrl-C, Ctrl-Break), 143 for a
// termination request (SIGTERM; on Windows the console closing, a logoff or
// a shutdown). The first request is kept. Set by the signal handler, read with
// relaxed loads.
extern std::atomic<int> stop_requested;
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler may touch only lock-free atomics");

inline constexpr int kInterruptStatus = 130;
inline constexpr int kTerminateStatus = 143;

// From now on an interrupt or a termination request sets stop_requested
// instead of ending the program, and a hang-up is ignored. A signal that was
// ignored when the program started stays ignored. A second interrupt or
// termination request ends the program as the system does, for a run that
// cannot come to a stop (a write that never returns).
void catch_stop_signals();
// An interrupt and a termination request end the program at once again; a
// hang-up stays ignored, so that the run's last lines are written, if to
// nowhere.
void release_stop_signals();

}  // namespace kirvel::platform
