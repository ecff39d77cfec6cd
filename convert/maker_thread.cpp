#include "convert/maker_thread.h"

#include <chrono>
#include <system_error>
#include <utility>

#include "convert/look_before_sleeping.h"

namespace kirvel::convert {

MakerThread::MakerThread(const std::function<void(std::thread&)>& started, std::function<void()> starting)
    : starting_(std::move(starting)) {
  try {
    thread_ = std::thread(&MakerThread::wait_for_task, this);
  } catch (const std::system_error&) {
    return;  // started() says so
  }
  if (started) started(thread_);
}

MakerThread::~MakerThread() {
  if (!thread_.joinable()) return;
  end({});
  thread_.join();
}

bool MakerThread::run(std::function<void()> task) { return started() && end(std::move(task)); }

void MakerThread::join() {
  if (thread_.joinable()) thread_.join();
}

// Once told, under the mutex; the looking thread is let know after the mutex
// is free, so that it never waits for it.
bool MakerThread::end(std::function<void()> task) {
  {
    const std::lock_guard lock(mutex_);
    if (ended_) return false;
    ended_ = true;
    task_ = std::move(task);
  }
  told_.store(true, std::memory_order_release);
  given_.notify_one();
  return true;
}

void MakerThread::wait_for_task() {
  if (starting_) starting_();
  look_for([this] { return told_.load(std::memory_order_acquire); },
           std::chrono::steady_clock::now() + kLookBeforeSleeping);
  std::function<void()> task;
  {
    std::unique_lock lock(mutex_);
    given_.wait(lock, [this] { return ended_; });
    task = std::move(task_);
  }
  if (task) task();
}

}  // namespace kirvel::convert
