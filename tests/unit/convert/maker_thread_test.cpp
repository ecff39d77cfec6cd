// The thread started before the lines are to be made: it runs its one task
// on a thread of its own however long it waited for it, and ends without a
// task when none comes.
#include "convert/maker_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "convert/look_before_sleeping.h"

namespace kirvel::convert {
namespace {

TEST(MakerThread, RunsItsTaskOnItsOwnThreadWhetherItLookedOrSlept) {
  // Given at once, while it looks; and after it has gone to sleep.
  for (const std::chrono::microseconds before : {std::chrono::microseconds{0}, 3 * kLookBeforeSleeping}) {
    std::thread::id started_on;
    MakerThread thread([&](std::thread& started) { started_on = started.get_id(); });
    ASSERT_TRUE(thread.started());
    std::this_thread::sleep_for(before);
    std::thread::id ran_on;
    thread.run([&] { ran_on = std::this_thread::get_id(); });
    thread.join();
    EXPECT_EQ(ran_on, started_on) << before.count() << " µs";
    EXPECT_NE(ran_on, std::this_thread::get_id());
  }
}

// Its end is its destructor returning, while it looks and once asleep: a
// thread that waited on would hang the test.
TEST(MakerThread, EndsWithoutATaskWhenNoneComes) {
  for (const std::chrono::microseconds before : {std::chrono::microseconds{0}, 2 * kLookBeforeSleeping}) {
    MakerThread thread;
    ASSERT_TRUE(thread.started());
    std::this_thread::sleep_for(before);
  }
}

// A second task is refused, so that a conversion given a used thread makes
// its lines in step instead of waiting for a maker that never comes.
TEST(MakerThread, TakesOneTaskOnly) {
  int runs = 0;
  MakerThread thread;
  EXPECT_TRUE(thread.run([&] { ++runs; }));
  EXPECT_FALSE(thread.run([&] { runs += 10; }));
  thread.join();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace kirvel::convert
