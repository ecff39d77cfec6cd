// Values made ahead on a second thread arrive exactly as made, whatever the
// capacity, and a failure of the maker reaches the taker at the value it
// was waiting for.
#include "app/read_ahead.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/conversion.h"
#include "tests/conversion_reference.h"
#include "tests/memory_stream.h"

namespace kirvel::app {
namespace {

using Mode = ReadAhead::Mode;

// Makes the values 0, 1, ..., count - 1, at most seven a call; with
// `fail_at`, the call that would make that one throws instead. Every third
// call makes nothing but says more will come.
class Counter {
 public:
  explicit Counter(std::int64_t count, std::int64_t fail_at = -1) : count_(count), fail_at_(fail_at) {}

  ReadAhead::Made operator()(std::span<double> room) {
    if (++calls_ % 3 == 0) return {0, next_ < count_};
    if (next_ == fail_at_) throw std::runtime_error("unreadable at " + std::to_string(next_));
    std::size_t written = 0;
    for (; written < room.size() && written < 7 && next_ < count_ && next_ != fail_at_; ++written) {
      room[written] = static_cast<double>(next_++);
    }
    return {written, next_ < count_};
  }

 private:
  std::int64_t count_;
  std::int64_t fail_at_;
  std::int64_t next_ = 0;
  std::int64_t calls_ = 0;
};

struct Case {
  Mode mode;
  std::size_t capacity;
  std::int64_t count;
};

class ReadAheadCases : public ::testing::TestWithParam<Case> {};

TEST_P(ReadAheadCases, TakesEveryValueInOrderAndNoMore) {
  const Case c = GetParam();
  ReadAhead values(Counter(c.count), c.mode, c.capacity);
  EXPECT_EQ(values.ahead(), c.mode == Mode::ahead);
  for (std::int64_t i = 0; i < c.count; ++i) {
    ASSERT_EQ(values.next(), static_cast<double>(i)) << "value " << i;
  }
  EXPECT_THROW(values.next(), std::logic_error);
}

TEST_P(ReadAheadCases, MakersFailureArrivesAfterTheValuesBeforeIt) {
  const Case c = GetParam();
  const std::int64_t fail_at = c.count / 2;
  ReadAhead values(Counter(c.count, fail_at), c.mode, c.capacity);
  for (std::int64_t i = 0; i < fail_at; ++i) ASSERT_EQ(values.next(), static_cast<double>(i)) << "value " << i;
  try {
    values.next();
    FAIL() << "the maker's failure did not arrive";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "unreadable at " + std::to_string(fail_at));
  }
}

INSTANTIATE_TEST_SUITE_P(ModesAndCapacities, ReadAheadCases,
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

// Values that come slowly, as from a pipe, are taken as soon as they are made,
// not when a block is full: here the maker holds back the rest until the
// taker has had the first five, for up to ten seconds.
TEST(ReadAhead, TakerWaitingGetsWhatIsMadeAtOnce) {
  std::atomic<int> taken = 0;
  bool held_back_in_vain = false;
  int calls = 0;
  ReadAhead values(
      [&](std::span<double> room) -> ReadAhead::Made {
        if (++calls == 1) {
          std::copy_n(std::begin({1.0, 2.0, 3.0, 4.0, 5.0}), 5, room.begin());
          return {5, true};
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (taken < 5 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        held_back_in_vain = taken < 5;
        room[0] = 6;
        return {1, false};
      },
      Mode::ahead, 4096);
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(values.next(), i);
    ++taken;
  }
  EXPECT_EQ(values.next(), 6);
  EXPECT_FALSE(held_back_in_vain);
}

// A taker that stops early (its own write failed, say) leaves the maker
// waiting for room; ending the read-ahead must still end the maker.
TEST(ReadAhead, TakerLeavingEarlyEndsTheMaker) {
  std::int64_t made = 0;
  {
    ReadAhead values(
        [&](std::span<double> room) -> ReadAhead::Made {
          std::fill(room.begin(), room.end(), 1.0);
          made += static_cast<std::int64_t>(room.size());
          return {room.size(), true};  // never ends by itself
        },
        Mode::ahead, 16);
    EXPECT_EQ(values.next(), 1.0);
  }
  EXPECT_GT(made, 0);
}

// Coordinates of `sections` cross-sections with the given point counts in
// turn, every value distinct, so that any value taken out of place shows.
std::string survey(const std::vector<std::int32_t>& counts, std::int32_t sections) {
  std::string text;
  int value = 0;
  for (std::int32_t k = 0; k < sections; ++k) {
    const std::int32_t n = counts[static_cast<std::size_t>(k) % counts.size()];
    text += std::to_string(k) + ".125 " + std::to_string(n) + "\r\n";
    for (std::int32_t i = 0; i < n; ++i) {
      text += std::to_string(value) + ".25 " + std::to_string(value + 1) + ".5\r\n";
      value += 2;
    }
  }
  return text;
}

std::string normals(std::int32_t sections) {
  std::string text;
  for (std::int32_t k = 0; k < sections; ++k) text += "0 " + std::to_string(k) + ".75 0 " + std::to_string(k + 100) + "\n";
  return text;
}

// Sections larger than the ring, counts of 0 and below, data that runs out in
// the middle of a cross-section or never starts, and wide fields: reading
// ahead or in step, the record bytes and the report are those of the loop
// that reads each cross-section just before writing it.
TEST(ConversionReadAhead, WritesWhatReadingInStepWrites) {
  struct Data {
    const char* name;
    std::string coordinates;
    std::string normal_positions;
    std::int32_t sections;
  };
  const std::vector<Data> cases = {
      {"typical", survey({3, 40, 7, 0, 12}, 60), normals(60), 60},
      {"larger than the ring", survey({2500, 3, 9000}, 5), normals(5), 5},
      {"negative and zero counts", survey({-3, 0, -5, 6}, 8), normals(8), 8},
      {"coordinates end mid-section", survey({30}, 200).substr(0, 20'000), normals(200), 200},
      {"normals end early", survey({4}, 50), normals(50).substr(0, 90), 50},
      {"both empty", "", "", 30},
      {"no cross-sections", survey({4}, 3), normals(3), 0},
      {"wide fields", "1e9 2 123456789 -98765432.25 1 2\n", "0 1e12 0 -1e12\n", 3},
  };
  for (const Data& d : cases) {
    const testing::InMemory expected =
        testing::convert_in_memory(d.coordinates, d.normal_positions, d.sections, 7, testing::reference_convert);
    for (const ReadAhead::Mode mode : {ReadAhead::Mode::ahead, ReadAhead::Mode::in_step}) {
      const testing::InMemory got = testing::convert_in_memory(
          d.coordinates, d.normal_positions, d.sections, 7,
          [&](auto& c, auto& n, std::int32_t s, auto& w) { return convert(c, n, s, w, mode); });
      const std::string where = std::string(d.name) + (mode == ReadAhead::Mode::ahead ? ", ahead" : ", in step");
      EXPECT_EQ(got.records, expected.records) << where;
      EXPECT_TRUE(testing::same_report(got.report, expected.report)) << where;
    }
  }
}

}  // namespace
}  // namespace kirvel::app
