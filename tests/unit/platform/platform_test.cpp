// What the POSIX platform layer promises beyond opening files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <future>
#include <utility>

#include "platform/files.h"

namespace kirvel::app {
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

}  // namespace
}  // namespace kirvel::app
