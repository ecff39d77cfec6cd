// Values made ahead on a second thread arrive exactly as made, whatever the
// block size, and a failure of the maker reaches the taker at the value it
// was waiting for.
#include "app/read_ahead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace kirvel::app {
namespace {

using Mode = ReadAhead::Mode;

// Makes the values 0, 1, ..., count - 1; with `fail_at`, throws instead of
// making that one. Every third call makes nothing but says more will come.
class Counter {
 public:
  explicit Counter(std::int64_t count, std::int64_t fail_at = -1) : count_(count), fail_at_(fail_at) {}

  bool operator()(std::vector<double>& block, std::size_t capacity) {
    if (++calls_ % 3 == 0) return next_ < count_;
    while (block.size() < capacity && next_ < count_) {
      if (next_ == fail_at_) throw std::runtime_error("unreadable at " + std::to_string(next_));
      block.push_back(static_cast<double>(next_++));
    }
    return next_ < count_;
  }

 private:
  std::int64_t count_;
  std::int64_t fail_at_;
  std::int64_t next_ = 0;
  std::int64_t calls_ = 0;
};

struct Case {
  Mode mode;
  std::size_t block_values;
  std::int64_t count;
};

class ReadAheadCases : public ::testing::TestWithParam<Case> {};

TEST_P(ReadAheadCases, TakesEveryValueInOrderAndNoMore) {
  const Case c = GetParam();
  ReadAhead values(Counter(c.count), c.mode, c.block_values);
  EXPECT_EQ(values.ahead(), c.mode == Mode::ahead);
  for (std::int64_t i = 0; i < c.count; ++i) {
    ASSERT_EQ(values.next(), static_cast<double>(i)) << "value " << i;
  }
  EXPECT_THROW(values.next(), std::logic_error);
}

TEST_P(ReadAheadCases, MakersFailureArrivesAfterTheValuesBeforeIt) {
  const Case c = GetParam();
  const std::int64_t fail_at = c.count / 2;
  ReadAhead values(Counter(c.count, fail_at), c.mode, c.block_values);
  for (std::int64_t i = 0; i < fail_at; ++i) ASSERT_EQ(values.next(), static_cast<double>(i)) << "value " << i;
  try {
    values.next();
    FAIL() << "the maker's failure did not arrive";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "unreadable at " + std::to_string(fail_at));
  }
}

INSTANTIATE_TEST_SUITE_P(ModesAndBlocks, ReadAheadCases,
                         ::testing::Values(Case{Mode::ahead, 1, 1}, Case{Mode::ahead, 1, 999},
                                           Case{Mode::ahead, 3, 1000}, Case{Mode::ahead, 4096, 4096},
                                           Case{Mode::ahead, 4096, 100'001}, Case{Mode::in_step, 1, 999},
                                           Case{Mode::in_step, 3, 1000}, Case{Mode::in_step, 4096, 100'001}));

TEST(ReadAhead, NothingToTake) {
  for (const Mode mode : {Mode::ahead, Mode::in_step}) {
    ReadAhead values(Counter(0), mode);
    EXPECT_THROW(values.next(), std::logic_error);
  }
}

// A taker that stops early (its own write failed, say) leaves the maker
// waiting for room; ending the read-ahead must still end the maker.
TEST(ReadAhead, TakerLeavingEarlyEndsTheMaker) {
  std::int64_t made = 0;
  {
    ReadAhead values(
        [&](std::vector<double>& block, std::size_t capacity) {
          block.assign(capacity, 1.0);
          made += static_cast<std::int64_t>(capacity);
          return true;  // never ends by itself
        },
        Mode::ahead, 16);
    EXPECT_EQ(values.next(), 1.0);
  }
  EXPECT_GT(made, 0);
}

}  // namespace
}  // namespace kirvel::app
