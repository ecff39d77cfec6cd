#include "convert/line_ring.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "convert/look_before_sleeping.h"

namespace kirvel::convert {
namespace {

constexpr std::size_t kHeader = sizeof(std::uint32_t);
// The taker gives back room in steps of this much, so the maker can go on
// while the taker writes out a large batch.
constexpr std::uint64_t kReleaseStep = 32 * 1024;

constexpr std::size_t padded(std::size_t bytes) { return (bytes + kHeader - 1) / kHeader * kHeader; }

}  // namespace

LineRing::LineRing(std::size_t capacity, std::function<void()> drain)
    : capacity_(std::bit_ceil(std::max<std::size_t>(capacity, 4 * kHeader))),
      ring_(std::make_unique_for_overwrite<char[]>(capacity_)),
      drain_(std::move(drain)) {}

void LineRing::store_header(std::uint64_t at, std::uint32_t header) {
  std::memcpy(ring_.get() + offset_of(at), &header, kHeader);
}

std::uint32_t LineRing::load_header(std::uint64_t at) const {
  std::uint32_t header = 0;
  std::memcpy(&header, ring_.get() + offset_of(at), kHeader);
  return header;
}

void LineRing::put_line(std::string_view line) {
  if (line.size() > capacity_ / 4) throw std::length_error("LineRing: a line longer than a quarter of the ring");
  put(static_cast<std::uint32_t>(line.size()), line);
}

void LineRing::put_mark(std::uint16_t mark, double value) {
  char bytes[sizeof value];
  std::memcpy(bytes, &value, sizeof value);
  put(kMarkBit | mark, {bytes, sizeof bytes});
}

void LineRing::put(std::uint32_t header, std::string_view bytes) {
  const std::uint64_t size = kHeader + padded(bytes.size());
  const std::uint64_t offset = offset_of(put_);
  if (offset + size > capacity_) {
    // An entry never wraps: the rest of the ring is skipped.
    const std::uint64_t rest = capacity_ - offset;
    wait_for_room(rest + size);
    store_header(put_, kWrap);
    put_ += rest;
  } else {
    wait_for_room(size);
  }
  store_header(put_, header);
  if (!bytes.empty()) std::memcpy(ring_.get() + offset_of(put_) + kHeader, bytes.data(), bytes.size());
  put_ += size;
  if (put_ - published_seen_ >= batch_) {
    batch_ = std::min<std::uint64_t>(2 * batch_, kBatch);
    publish();
  }
}

void LineRing::wait_for_room(std::uint64_t bytes) {
  const auto fits = [&] { return put_ + bytes - released_seen_ <= capacity_; };
  if (fits()) return;
  if (drain_) {
    publish();  // takes everything, so the whole ring is free
    const std::lock_guard lock(mutex_);
    released_seen_ = released_;
    if (!fits()) throw std::logic_error("LineRing: taking in step left the ring full");
    return;
  }
  std::unique_lock lock(mutex_);
  released_seen_ = released_;
  if (fits()) return;
  published_may_stop_ = false;  // a line may be cut off here
  published_ = published_seen_ = put_;  // the taker must not wait for what is made while this waits
  tell_change();  // with the mutex held, as this maker waits now anyway
  if (taker_waits_) changed_.notify_all();
  // Once woken, the maker makes half a ring before it waits again: every
  // wake-up costs the taker a system call between two lines.
  maker_waits_ = true;
  wake_maker_at_ = put_ + std::max<std::uint64_t>(bytes, capacity_ / 2) - capacity_;
  changed_.wait(lock, [&] {
    released_seen_ = released_;
    return left_ || released_ >= wake_maker_at_;
  });
  maker_waits_ = false;
  if (left_) throw Abandoned{};
}

void LineRing::release(std::uint64_t up_to) {
  released_ = up_to;
  release_at_ = up_to + kReleaseStep;
  if (maker_waits_ && released_ >= wake_maker_at_) changed_.notify_all();
}

void LineRing::publish(bool may_stop_here) {
  {
    const std::lock_guard lock(mutex_);
    if (left_) throw Abandoned{};
    // Nothing new put: where the last batch ended still holds.
    published_may_stop_ = may_stop_here || (put_ == published_ && published_may_stop_);
    published_ = published_seen_ = put_;
    if (taker_waits_) changed_.notify_all();
  }
  tell_change();
  if (drain_) drain_();
}

void LineRing::finish(std::exception_ptr error) {
  {
    const std::lock_guard lock(mutex_);
    published_ = published_seen_ = put_;
    published_may_stop_ = true;
    finished_ = true;
    error_ = std::move(error);
    changed_.notify_all();
  }
  tell_change();
  if (drain_) drain_();
}

bool LineRing::take(Entry& entry) {
  for (;;) {
    if (taken_ == available_) {
      if (!refill_taken()) return false;
    }
    if (taken_ >= release_at_) {
      const std::lock_guard lock(mutex_);
      release(taken_);
    }
    const std::uint32_t header = load_header(taken_);
    const std::size_t offset = offset_of(taken_);
    if (header == kWrap) {
      taken_ += capacity_ - offset;
      continue;
    }
    if ((header & kMarkBit) != 0) {
      entry = {{}, static_cast<std::uint16_t>(header & 0xFFFF), 0.0};
      std::memcpy(&entry.value, ring_.get() + offset + kHeader, sizeof entry.value);
      taken_ += kHeader + sizeof entry.value;
      return true;
    }
    entry = {{ring_.get() + offset + kHeader, header}, 0};
    taken_ += kHeader + padded(header);
    return true;
  }
}

// Waits for the maker's next batch, unless in step; false when none comes.
bool LineRing::refill_taken() {
  std::unique_lock lock(mutex_);
  release(taken_);
  if (!drain_) {
    const auto ready = [&] { return published_ != taken_ || finished_ || left_; };
    if (!ready()) {
      const auto until = std::chrono::steady_clock::now() + kLookBeforeSleeping;
      bool changed = false;
      do {
        const std::uint64_t seen = changes_.load(std::memory_order_relaxed);
        lock.unlock();
        changed = look_for([&] { return changes_.load(std::memory_order_acquire) != seen; }, until);
        lock.lock();
      } while (changed && !ready());
    }
    taker_waits_ = true;
    if (stop_ == nullptr) {
      changed_.wait(lock, ready);
    } else {
      // Nothing a signal handler may call can end this wait: the flag is
      // looked at now and then instead.
      while (!ready()) {
        if (stop_->load(std::memory_order_relaxed) != 0 && published_may_stop_) {
          stopped_ = true;
          break;
        }
        changed_.wait_for(lock, kStopPoll);
      }
    }
    taker_waits_ = false;
    if (stopped_) return false;
  }
  if (left_) return false;
  available_ = published_;
  if (available_ != taken_) return true;
  if (finished_ && error_ != nullptr) std::rethrow_exception(error_);
  return false;
}

void LineRing::leave() {
  {
    const std::lock_guard lock(mutex_);
    left_ = true;
    changed_.notify_all();
  }
  tell_change();
}

// After the mutex is let go: a taker that sees the change and takes the
// mutex then finds it free. Had it to wait for it, the system would wake it
// on this thread's processor, behind this thread.
void LineRing::tell_change() { changes_.fetch_add(1, std::memory_order_release); }

}  // namespace kirvel::convert
