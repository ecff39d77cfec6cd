// Values made on a second thread a few blocks ahead of the thread that takes
// them. The conversion hands every record line to the file as soon as it is
// finished, so most of its time goes to those writes; reading and converting
// the input on another core overlaps them. Nothing about the order of the
// values changes: they are taken one by one, exactly as they were made.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kirvel::app {

class ReadAhead {
 public:
  // Appends values to `block`, at most up to `capacity` of them, and returns
  // whether any are left. Each call should end where the taker can go on
  // with what it has (a cross-section's last value, say): a block is passed
  // on before it is full when the taker is waiting, so values that arrive
  // slowly (from a pipe) are taken as soon as they are made. May throw: the
  // exception reaches the taker after the values made before it.
  using Fill = std::function<bool(std::vector<double>& block, std::size_t capacity)>;

  // `ahead` makes the values on a second thread, or in step with the taker
  // when no thread can be started; `in_step` always in step.
  enum class Mode { ahead, in_step };
  static constexpr std::size_t kBlockValues = 4096;

  explicit ReadAhead(Fill fill, Mode mode = Mode::ahead, std::size_t block_values = kBlockValues);
  ~ReadAhead();
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // The next value. Taking more values than are made is a logic_error.
  double next() {
    if (at_ == end_) take_block();
    return *at_++;
  }

  bool ahead() const { return maker_.joinable(); }

 private:
  static constexpr std::size_t kBlocks = 4;

  void take_block();
  void take_block_in_step();
  void make();
  // Fills `block` until it is full, the taker waits, or no more values come;
  // returns whether no more will.
  bool fill_block(std::vector<double>& block, std::exception_ptr& error, bool until_full);

  Fill fill_;
  std::size_t block_values_;
  std::array<std::vector<double>, kBlocks> blocks_;
  const double* at_ = nullptr;
  const double* end_ = nullptr;

  // Blocks are used in turn. Those from taken_ on, `occupied_` of them, are
  // made and not yet given up by the taker; the maker fills the next one.
  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t taken_ = 0;
  std::size_t occupied_ = 0;
  bool holding_ = false;  // the taker is reading blocks_[taken_]
  std::atomic<bool> waiting_ = false;  // the taker waits for a block
  bool done_ = false;     // no more blocks will be made
  bool cancelled_ = false;
  std::exception_ptr error_;
  std::thread maker_;
};

}  // namespace kirvel::app
