// Values made on a second thread ahead of the thread that takes them. The
// conversion hands every record line to the file as soon as it is finished,
// so most of its time goes to those writes; reading and converting the input
// on another core overlaps them. Nothing about the values changes: they are
// taken one by one, exactly as they were made, and each is there to be taken
// as soon as the call that made it returns, so input that arrives slowly (from
// a pipe) is converted as it comes.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

namespace kirvel::app {

class ReadAhead {
 public:
  struct Made {
    std::size_t count = 0;  // values written at the start of the room
    bool more = false;      // whether any are left to make
  };
  // Writes values into `room` (never empty), at most as many as it holds.
  // Each call should end where the taker can go on with what it has (a
  // cross-section's last value, say) or when the room is full. May throw:
  // the taker gets the values of the calls before, then the exception.
  using Fill = std::function<Made(std::span<double> room)>;

  // `ahead` makes the values on a second thread, or in step with the taker
  // when no thread can be started; `in_step` always in step.
  enum class Mode { ahead, in_step };
  static constexpr std::size_t kCapacity = 16384;  // values made and not yet taken, at most

  explicit ReadAhead(Fill fill, Mode mode = Mode::ahead, std::size_t capacity = kCapacity);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next value. Taking more values than are made is a logic_error.
  double next() {
    if (at_ == end_) take();
    return *at_++;
  }

  bool ahead() const { return maker_.joinable(); }

 private:
  void take();
  void take_in_step();
  void make();
  void finish_making(std::exception_ptr error);
  [[noreturn]] void fail_taking() const;

  Fill fill_;
  std::vector<double> ring_;
  const double* at_ = nullptr;  // the values at_ to end_ are the taker's to read
  const double* end_ = nullptr;
  std::uint64_t taken_ = 0;     // values handed to the taker, to end_; released at the next take

  // Counts of values since the start, so that made_ - released_ are in the
  // ring. Each side stores its count and then looks whether the other waits;
  // a side about to wait sets its flag and then looks at the count again, under
  // the mutex, so that no wake-up is lost.
  std::atomic<std::uint64_t> made_ = 0;
  std::atomic<std::uint64_t> released_ = 0;
  std::atomic<bool> maker_waits_ = false;
  std::atomic<bool> taker_waits_ = false;
  std::atomic<bool> done_ = false;  // no more values will be made
  bool cancelled_ = false;          // under mutex_
  std::exception_ptr error_;        // set before done_
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread maker_;
};

}  // namespace kirvel::app
