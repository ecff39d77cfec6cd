// What the POSIX platform layer promises beyond opening files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>
#include <utility>

#include "platform/files.h"
#include "platform/stop_signals.h"
#include "platform/threads.h"

namespace kirvel::platform {
namespace {

bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1; }

// The reading thread keeps every descriptor opened before it started and
// sees none opened after: its table is a copy, no longer the writing
// thread's own.
TEST(ReadWithOwnDescriptors, TheThreadKeepsACopyOfTheTable) {
#ifndef __linux__
  GTEST_SKIP() << "only Linux has descriptor tables of their own per thread";
#else
  const int before = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(before, 0);
  std::promise<void> copied;
  std::promise<int> after_opened;
  auto seen = std::async(std::launch::async, [&] {
    read_with_own_descriptors();
    copied.set_value();
    const int after = after_opened.get_future().get();
    return std::pair{is_open(before), is_open(after)};
  });
  copied.get_future().wait();
  const int after = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(after, 0);
  after_opened.set_value(after);
  const auto [before_seen, after_seen] = seen.get();
  EXPECT_TRUE(before_seen);
  EXPECT_FALSE(after_seen);
  EXPECT_TRUE(is_open(before));  // and this thread's table is as it was
  ::close(before);
  ::close(after);
#endif
}

#ifdef __linux__
cpu_set_t allowed_of(pthread_t thread) {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  EXPECT_EQ(pthread_getaffinity_np(thread, sizeof allowed, &allowed), 0);
  return allowed;
}
#endif

// The maker is kept off the writer's processor, by the writer as it starts
// the maker and by the maker itself, and may use every other one; with no
// processor to keep off, or none other allowed, nothing changes.
TEST(KeepOffProcessor, TheThreadMayUseEveryOtherProcessor) {
#ifndef __linux__
  GTEST_SKIP() << "only Linux is told where a thread runs";
#else
  const cpu_set_t process = allowed_of(pthread_self());
  if (CPU_COUNT(&process) < 2) GTEST_SKIP() << "the process may use one processor only";
  const int here = current_processor();
  ASSERT_GE(here, 0);
  ASSERT_TRUE(CPU_ISSET(static_cast<std::size_t>(here), &process));
  std::promise<void> looked;
  std::promise<cpu_set_t> self_kept;
  std::thread other([&] {
    looked.get_future().wait();
    keep_off_processor(here);
    self_kept.set_value(allowed_of(pthread_self()));
  });
  keep_off_processor(other, here);
  const cpu_set_t kept = allowed_of(other.native_handle());
  looked.set_value();
  const cpu_set_t also_kept = self_kept.get_future().get();
  other.join();
  cpu_set_t expected = process;
  CPU_CLR(static_cast<std::size_t>(here), &expected);
  EXPECT_TRUE(CPU_EQUAL(&kept, &expected));
  EXPECT_TRUE(CPU_EQUAL(&also_kept, &expected));

  std::promise<void> done;
  std::thread unmoved([&] { done.get_future().wait(); });
  keep_off_processor(unmoved, -1);
  const cpu_set_t as_before = allowed_of(unmoved.native_handle());
  done.set_value();
  unmoved.join();
  EXPECT_TRUE(CPU_EQUAL(&as_before, &process));
#endif
}

// A stop that comes before a read of a pipe has begun to wait still ends
// that read: the handler's flag alone would be seen only after input that
// may never come (a prompt whose answer is not typed).
TEST(StopSignals, AStopBeforeTheReadWaitsEndsIt) {
  std::array<int, 2> ends{};
  ASSERT_EQ(::pipe(ends.data()), 0);
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(::dup2(ends[0], STDIN_FILENO), 0);
  catch_stop_signals();
  ASSERT_EQ(std::raise(SIGINT), 0);
  EXPECT_EQ(stop_requested.load(), kInterruptStatus);
  auto read = std::async(std::launch::async, [] {
    std::array<char, 16> buffer{};
    return standard_input()->read(buffer);
  });
  const bool ended = read.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  if (!ended) {
    ASSERT_EQ(::write(ends[1], "x", 1), 1);  // lets the test end
  }
  EXPECT_TRUE(ended) << "the read still waits for input after the stop";
  const input::ByteStream::Chunk chunk = read.get();
  if (ended) {
    EXPECT_EQ(chunk.size, 0u);
    EXPECT_EQ(chunk.error, EINTR);
  }
  release_stop_signals();
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ::close(ends[0]);
  ::close(ends[1]);
}

}  // namespace
}  // namespace kirvel::platform
