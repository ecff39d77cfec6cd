// The thread that makes the record lines, started before it has anything to
// make: the run starts it as the files are opened and hands it the making
// once N is known, so that neither the thread's start nor its first steps on
// a processor of its own come between the dialogue and the first line.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace kirvel::convert {

class MakerThread {
 public:
  // Calls `started` with the new thread, on this one, and `starting` first
  // on the new one. Without a thread to be had, started() is false.
  explicit MakerThread(const std::function<void(std::thread&)>& started = {}, std::function<void()> starting = {});
  // Ends the thread: one never given its task ends without it.
  ~MakerThread();
  MakerThread(const MakerThread&) = delete;
  MakerThread& operator=(const MakerThread&) = delete;

  bool started() const { return thread_.joinable(); }
  // Runs `task` on the thread; false when it was not started or has had a
  // task already, and then nothing runs.
  bool run(std::function<void()> task);
  // Waits until the task has ended.
  void join();

 private:
  void wait_for_task();
  bool end(std::function<void()> task);  // the task, or none; false when told already

  std::mutex mutex_;
  std::condition_variable given_;
  std::function<void()> starting_;
  std::function<void()> task_;
  bool ended_ = false;
  std::atomic<bool> told_{false};  // run() or the end was told: the thread need not look any longer
  std::thread thread_;
};

}  // namespace kirvel::convert
