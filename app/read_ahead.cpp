#include "app/read_ahead.h"

#include <stdexcept>
#include <system_error>
#include <utility>

namespace kirvel::app {

ReadAhead::ReadAhead(Fill fill, Mode mode, std::size_t block_values)
    : fill_(std::move(fill)), block_values_(block_values > 0 ? block_values : 1) {
  for (auto& block : blocks_) block.reserve(block_values_);
  if (mode != Mode::ahead) return;
  try {
    maker_ = std::thread(&ReadAhead::make, this);
  } catch (const std::system_error&) {
    // No thread to be had: the values are made in step, which is slower but
    // the same.
  }
}

ReadAhead::~ReadAhead() {
  if (!maker_.joinable()) return;
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_all();
  maker_.join();
}

void ReadAhead::make() {
  std::size_t slot = 0;  // the block after the last one made
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return occupied_ < kBlocks || cancelled_; });
      if (cancelled_) return;
    }
    // blocks_[slot] is neither made nor being read: only this thread touches it.
    std::vector<double>& block = blocks_[slot];
    std::exception_ptr error;
    const bool finished = fill_block(block, error, true);
    const bool made = !block.empty();
    {
      const std::lock_guard lock(mutex_);
      if (made) ++occupied_;
      error_ = error;
      done_ = finished;
    }
    changed_.notify_all();
    if (finished) return;
    if (made) slot = (slot + 1) % kBlocks;
  }
}

void ReadAhead::take_block() {
  if (!maker_.joinable()) {
    take_block_in_step();
    return;
  }
  std::unique_lock lock(mutex_);
  if (holding_) {
    holding_ = false;
    --occupied_;
    taken_ = (taken_ + 1) % kBlocks;
    changed_.notify_all();
  }
  waiting_ = true;
  changed_.wait(lock, [&] { return occupied_ > 0 || done_; });
  waiting_ = false;
  if (occupied_ == 0) {
    if (error_ != nullptr) std::rethrow_exception(error_);
    throw std::logic_error("ReadAhead: more values taken than were made");
  }
  holding_ = true;
  const std::vector<double>& block = blocks_[taken_];
  at_ = block.data();
  end_ = block.data() + block.size();
}

void ReadAhead::take_block_in_step() {
  std::vector<double>& block = blocks_[0];
  do {
    if (done_) {
      if (error_ != nullptr) std::rethrow_exception(error_);
      throw std::logic_error("ReadAhead: more values taken than were made");
    }
    done_ = fill_block(block, error_, false);
  } while (block.empty());
  at_ = block.data();
  end_ = block.data() + block.size();
}

// The values made before a failure are kept, and the failure comes after them.
bool ReadAhead::fill_block(std::vector<double>& block, std::exception_ptr& error, bool until_full) {
  block.clear();
  try {
    for (;;) {
      if (!fill_(block, block_values_)) return true;
      if (block.size() >= block_values_ || !until_full || (waiting_ && !block.empty())) return false;
    }
  } catch (...) {
    error = std::current_exception();
    return true;
  }
}

}  // namespace kirvel::app
