// Finished record lines passed from the thread that makes them to the thread
// that hands them to the file, in order, through a bounded ring. Marks (small
// numbers, each with a value) travel between the lines, so that what belongs
// to a line (a cross-section's start and its station, a data stop) reaches
// the taker exactly there.
//
// The maker puts lines and marks and publishes them in batches: when a batch
// is full, before its input may make it wait (publish()), when the ring is
// full and at the end. The taker takes everything published at once and
// releases the room as it goes. One mutex and one condition variable guard
// the two positions; each side waits only for the other's batch, a taker
// looks for it a while before it sleeps (look_before_sleeping.h), and a maker
// that found the ring full waits until half of it is free.
//
// A taker that watches a stop flag looks at it while it waits: once it is
// set, and everything published has been taken up to a point where the maker
// said the taker may stop, take() gives false and stopped() says why.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

namespace kirvel::convert {

class LineRing {
 public:
  static constexpr std::size_t kCapacity = 512 * 1024;  // bytes of lines and marks
  static constexpr std::size_t kBatch = 16 * 1024;      // bytes published at once, at least, while both run
  // The first batch is this small, two header lines, and each one after
  // twice the one before up to kBatch: the taker starts writing as soon as
  // the maker has made its first lines, and while the maker's first steps
  // are slow (each new page it fills costs it) the taker waits for a few
  // lines at a time, not for a batch it could have been writing.
  static constexpr std::size_t kFirstBatch = 128;
  // How often a taker waiting for the maker looks at the stop flag it watches.
  static constexpr std::chrono::milliseconds kStopPoll{50};

  // Thrown to the maker waiting for room when the taker has left.
  struct Abandoned {};

  // The capacity is rounded up to a power of two. With `drain`, maker and
  // taker share one thread: whenever the maker publishes, drain() takes
  // everything published before the maker goes on.
  explicit LineRing(std::size_t capacity = kCapacity, std::function<void()> drain = {});
  LineRing(const LineRing&) = delete;
  LineRing& operator=(const LineRing&) = delete;

  // The maker's side. A line is at most a quarter of the capacity.
  void put_line(std::string_view line);
  void put_mark(std::uint16_t mark, double value = 0.0);
  // With `may_stop_here`, what was put so far ends where the taker may stop
  // taking (a cross-section's last line): a taker told to stop while it
  // waits stops only at such a point.
  void publish(bool may_stop_here = false);
  // Nothing more will be put; the taker gets `error` after the last entry.
  void finish(std::exception_ptr error = nullptr);

  // The taker's side. The next entry: a line, or else a mark. False when the
  // maker has finished and everything it put was taken; rethrows the
  // maker's error then. Waits for the maker's next batch unless in step.
  struct Entry {
    std::string_view line;  // empty for a mark
    std::uint16_t mark = 0;
    double value = 0.0;     // the mark's
  };
  bool take(Entry& entry);
  // Before the taking starts: while the taker waits for the maker's next
  // batch, it looks at `stop` every kStopPoll; once `stop` is not 0 it stops
  // waiting at the next point the maker published as one to stop at. Not in
  // step, where the taker never waits.
  void watch(const std::atomic<int>* stop) { stop_ = stop; }
  // Whether take() gave false because of the stop flag.
  bool stopped() const { return stopped_; }
  // Nothing more will be taken: a maker waiting for room gets Abandoned, and
  // a taker waiting on another thread gets false.
  void leave();

  // The first bytes of the entry after the one taken last, for a prefetch.
  const char* ahead() const { return ring_.get() + offset_of(taken_); }

 private:
  static constexpr std::uint32_t kWrap = 0xFFFF'FFFF;       // the rest of the ring is unused
  static constexpr std::uint32_t kMarkBit = 0x8000'0000;

  // The capacity is a power of two, so a position's offset is a mask away.
  std::size_t offset_of(std::uint64_t position) const { return static_cast<std::size_t>(position & (capacity_ - 1)); }
  void put(std::uint32_t header, std::string_view bytes);
  void wait_for_room(std::uint64_t bytes);
  void store_header(std::uint64_t at, std::uint32_t header);
  std::uint32_t load_header(std::uint64_t at) const;
  bool refill_taken();
  void tell_change();
  void release(std::uint64_t up_to);  // with the mutex held

  const std::size_t capacity_;
  // Not cleared: each entry is written before it is read, and the pages of a
  // small survey's lines are the only ones ever touched.
  std::unique_ptr<char[]> ring_;
  const std::function<void()> drain_;

  // Positions in bytes since the start; ring offset = position % capacity.
  // Each side's own on a cache line of its own, so that neither side's
  // stores slow the other's loads.
  alignas(64) std::uint64_t put_ = 0;  // the maker's: next entry goes here
  std::uint64_t released_seen_ = 0;    // the maker's copy of released_
  std::uint64_t published_seen_ = 0;   // the maker's copy of published_
  std::uint64_t batch_ = kFirstBatch;  // the maker's: publish once this much more was put
  alignas(64) std::uint64_t taken_ = 0;  // the taker's: next entry is read here
  std::uint64_t available_ = 0;          // the taker's copy of published_
  std::uint64_t release_at_ = 0;         // the taker's: release the room read up to here
  const std::atomic<int>* stop_ = nullptr;  // the taker's: the flag it watches while it waits
  bool stopped_ = false;                    // the taker's: it stopped for that flag

  alignas(64) std::mutex mutex_;  // guards what follows
  std::condition_variable changed_;
  std::uint64_t published_ = 0;
  std::uint64_t released_ = 0;
  bool published_may_stop_ = true;  // what is published ends where the taker may stop
  std::uint64_t wake_maker_at_ = 0;  // a waiting maker is woken once released_ reaches this
  bool maker_waits_ = false;
  bool taker_waits_ = false;
  bool finished_ = false;
  bool left_ = false;
  std::exception_ptr error_;
  // Counts the changes of what the mutex guards that a taker waits for, so
  // that it may look for one without the mutex.
  std::atomic<std::uint64_t> changes_{0};
};

}  // namespace kirvel::convert
