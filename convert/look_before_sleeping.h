// How a thread that waits for the other one looks for what it waits for
// before it sleeps. A thread woken from sleep may be placed on the processor
// of the thread that woke it, behind it, and then does nothing until that
// thread's time slice ends: at a small survey, not before the conversion is
// made. Looking a while (at most kLookBeforeSleeping) keeps it where it is.
#pragma once

#include <chrono>
#include <thread>

namespace kirvel::convert {

// Long enough for a thread just started to make its first lines.
inline constexpr std::chrono::microseconds kLookBeforeSleeping{5000};
// After this the looking lets another thread on the same processor run.
inline constexpr std::chrono::microseconds kLookWithoutYielding{50};

// Whether `ready()` became true before `until`.
template <typename Ready>
bool look_for(Ready ready, std::chrono::steady_clock::time_point until) {
  using std::chrono::steady_clock;
  const steady_clock::time_point start = steady_clock::now();
  for (unsigned looked = 1; !ready(); ++looked) {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
    if (looked % 64 != 0) continue;
    const steady_clock::time_point now = steady_clock::now();
    if (now >= until) return false;
    if (now - start >= kLookWithoutYielding) std::this_thread::yield();
  }
  return true;
}

}  // namespace kirvel::convert
