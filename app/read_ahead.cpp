#include "app/read_ahead.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace kirvel::app {

ReadAhead::ReadAhead(Fill fill, Mode mode, std::size_t capacity)
    : fill_(std::move(fill)), ring_(std::max<std::size_t>(capacity, 1)) {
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
  const std::uint64_t size = ring_.size();
  std::uint64_t made = 0;
  for (;;) {
    if (made - released_.load() == size) {
      std::unique_lock lock(mutex_);
      maker_waits_ = true;
      changed_.wait(lock, [&] { return made - released_.load() < size || cancelled_; });
      maker_waits_ = false;
      if (cancelled_) return;
    }
    // The room runs from the end of what was made to the first value not yet
    // released, or to the end of the ring.
    const std::uint64_t start = made % size;
    const std::uint64_t free = size - (made - released_.load());
    const std::span<double> room(ring_.data() + start, static_cast<std::size_t>(std::min(free, size - start)));
    Made call;
    try {
      call = fill_(room);
    } catch (...) {
      finish_making(std::current_exception());
      return;
    }
    made += std::min<std::uint64_t>(call.count, room.size());
    made_ = made;
    if (!call.more) {
      finish_making(nullptr);
      return;
    }
    if (taker_waits_) {
      const std::lock_guard lock(mutex_);
      changed_.notify_all();
    }
  }
}

void ReadAhead::finish_making(std::exception_ptr error) {
  const std::lock_guard lock(mutex_);
  error_ = std::move(error);
  done_ = true;
  changed_.notify_all();
}

// Nothing more will be made: the maker's failure, or the taker's fault.
void ReadAhead::fail_taking() const {
  if (error_ != nullptr) std::rethrow_exception(error_);
  throw std::logic_error("ReadAhead: more values taken than were made");
}

void ReadAhead::take() {
  if (!maker_.joinable()) {
    take_in_step();
    return;
  }
  const std::uint64_t size = ring_.size();
  released_ = taken_;  // the run just read
  if (maker_waits_) {
    const std::lock_guard lock(mutex_);
    changed_.notify_all();
  }
  if (made_.load() == taken_) {
    std::unique_lock lock(mutex_);
    taker_waits_ = true;
    changed_.wait(lock, [&] { return made_.load() != taken_ || done_; });
    taker_waits_ = false;
  }
  const std::uint64_t made = made_.load();
  if (made == taken_) fail_taking();  // done_ is set after the last values were counted in made_
  const std::uint64_t start = taken_ % size;
  const std::uint64_t count = std::min(made - taken_, size - start);
  at_ = ring_.data() + start;
  end_ = at_ + count;
  taken_ += count;
}

void ReadAhead::take_in_step() {
  for (;;) {
    if (done_) fail_taking();
    Made call;
    try {
      call = fill_(ring_);
    } catch (...) {
      error_ = std::current_exception();
      done_ = true;
      continue;
    }
    done_ = !call.more;
    const std::size_t count = std::min(call.count, ring_.size());
    if (count > 0) {
      at_ = ring_.data();
      end_ = at_ + count;
      return;
    }
  }
}

}  // namespace kirvel::app
