// Lines made on a second thread arrive exactly as made, whatever the ring's
// size, in step or not; a failure of either side reaches the other without a
// hang; and the conversion that passes its lines through the ring writes and
// reports what a loop that reads each cross-section just before writing it
// does, however its record file fails.
#include "convert/line_ring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "convert/conversion.h"
#include "records/section_records.h"
#include "thinning/thinning.h"
#include "tests/reference/conversion_reference.h"
#include "tests/support/memory_stream.h"
#include "tests/support/string_sink.h"

namespace kirvel::convert {
namespace {

// Entry i: every fifth a mark, the others lines of 1 to `longest` bytes, each
// byte telling its entry, so that any entry out of place shows.
struct Expected {
  bool mark;
  std::string line;
  std::uint16_t value;
};
Expected entry(std::int64_t i, std::size_t longest) {
  if (i % 5 == 4) return {true, {}, static_cast<std::uint16_t>(i % 65536)};
  const auto size = 1 + static_cast<std::size_t>(i * 7) % longest;
  return {false, std::string(size, static_cast<char>('a' + i % 26)), 0};
}

void put_entries(LineRing& ring, std::int64_t count, std::size_t longest) {
  for (std::int64_t i = 0; i < count; ++i) {
    const Expected e = entry(i, longest);
    if (e.mark) ring.put_mark(e.value);
    else ring.put_line(e.line);
  }
}

// Takes what is there and checks it against the entries expected next.
class Checker {
 public:
  explicit Checker(std::size_t longest) : longest_(longest) {}
  void take_all(LineRing& ring) {
    LineRing::Entry got;
    while (ring.take(got)) {
      const Expected e = entry(taken_, longest_);
      ASSERT_EQ(got.line, e.line) << "entry " << taken_;
      if (e.mark) {
        ASSERT_EQ(got.mark, e.value) << "entry " << taken_;
      }
      ++taken_;
    }
  }
  std::int64_t taken() const { return taken_; }

 private:
  std::size_t longest_;
  std::int64_t taken_ = 0;
};

struct Case {
  std::size_t capacity;
  std::int64_t count;
};

class LineRingCases : public ::testing::TestWithParam<Case> {};

TEST_P(LineRingCases, TakesEveryEntryInOrderAndNoMore) {
  const Case c = GetParam();
  const std::size_t longest = std::min<std::size_t>(c.capacity / 4, 300);
  LineRing ring(c.capacity);
  std::thread maker([&] {
    put_entries(ring, c.count, longest);
    ring.finish();
  });
  Checker checker(longest);
  checker.take_all(ring);
  maker.join();
  EXPECT_EQ(checker.taken(), c.count);
}

TEST_P(LineRingCases, InStepTakesEveryEntryInOrderAndNoMore) {
  const Case c = GetParam();
  const std::size_t longest = std::min<std::size_t>(c.capacity / 4, 300);
  Checker checker(longest);
  LineRing* ring_of_drain = nullptr;
  LineRing ring(c.capacity, [&] { checker.take_all(*ring_of_drain); });
  ring_of_drain = &ring;
  put_entries(ring, c.count, longest);
  ring.finish();
  EXPECT_EQ(checker.taken(), c.count);
}

TEST_P(LineRingCases, MakersFailureArrivesAfterTheEntriesBeforeIt) {
  const Case c = GetParam();
  const std::size_t longest = std::min<std::size_t>(c.capacity / 4, 300);
  LineRing ring(c.capacity);
  std::thread maker([&] {
    put_entries(ring, c.count, longest);
    ring.finish(std::make_exception_ptr(std::runtime_error("unreadable")));
  });
  Checker checker(longest);
  try {
    checker.take_all(ring);
    ADD_FAILURE() << "the maker's failure did not arrive";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(std::string(error.what()), "unreadable");
  }
  maker.join();
  EXPECT_EQ(checker.taken(), c.count);
}

INSTANTIATE_TEST_SUITE_P(Capacities, LineRingCases,
                         ::testing::Values(Case{16, 1}, Case{16, 999}, Case{64, 1000}, Case{4096, 4096},
                                           Case{4096, 100'001}, Case{LineRing::kCapacity, 0},
                                           Case{LineRing::kCapacity, 300'000}));

// A taker that stops early (its callback threw, say) leaves the maker
// waiting for room; leaving must end the maker.
TEST(LineRing, TakerLeavingEndsTheMakerWaitingForRoom) {
  LineRing ring(64);
  bool abandoned = false;
  std::thread maker([&] {
    try {
      for (;;) ring.put_line("line");
    } catch (const LineRing::Abandoned&) {
      abandoned = true;
    }
  });
  LineRing::Entry got;
  ASSERT_TRUE(ring.take(got));
  EXPECT_EQ(got.line, "line");
  ring.leave();
  maker.join();
  EXPECT_TRUE(abandoned);
}

// What is published is there to be taken at once, not when a batch is full:
// the maker holds back the rest until the taker has had the first three, for
// up to ten seconds.
TEST(LineRing, PublishedLinesReachAWaitingTakerAtOnce) {
  LineRing ring;
  std::atomic<int> taken = 0;
  bool held_back_in_vain = false;
  std::thread maker([&] {
    for (const char* line : {"one", "two", "three"}) ring.put_line(line);
    ring.publish();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (taken < 3 && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    held_back_in_vain = taken < 3;
    ring.put_line("four");
    ring.finish();
  });
  LineRing::Entry got;
  std::vector<std::string> lines;
  while (ring.take(got)) {
    lines.emplace_back(got.line);
    ++taken;
  }
  maker.join();
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three", "four"}));
  EXPECT_FALSE(held_back_in_vain);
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

struct Data {
  const char* name;
  std::string coordinates;
  std::string normal_positions;
  std::int32_t sections;
};

std::vector<Data> survey_cases() {
  return {
      {"typical", survey({3, 40, 7, 0, 12}, 60), normals(60), 60},
      {"larger than the ring", survey({2500, 3, 9000, 60'000}, 5), normals(5), 5},
      {"negative and zero counts", survey({-3, 0, -5, 6}, 8), normals(8), 8},
      {"coordinates end mid-section", survey({30}, 200).substr(0, 20'000), normals(200), 200},
      {"normals end early", survey({4}, 50), normals(50).substr(0, 90), 50},
      {"both empty", "", "", 30},
      {"both end early", survey({4}, 10), normals(7), 3000},
      {"no cross-sections", survey({4}, 3), normals(3), 0},
      {"wide fields", "1e9 2 123456789 -98765432.25 1 2\n", "0 1e12 0 -1e12\n", 3},
  };
}

using Convert = ConversionReport (*)(input::TextSource&, input::TextSource&, std::int32_t, records::RecordWriter&,
                                     const ConversionEvents&, const ConversionOptions&);
struct Way {
  const char* name;
  Convert run;
  ConversionReport convert(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                           records::RecordWriter& writer, const ConversionEvents& events,
                           const ConversionOptions& options = {}) const {
    return run(coordinates, normals, sections, writer, events, options);
  }
};
ConversionReport ahead(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                       records::RecordWriter& writer, const ConversionEvents& events,
                       const ConversionOptions& options) {
  return convert(coordinates, normals, sections, writer, events, options);
}
// The run's way: the thread is started before the files are read.
ConversionReport ahead_on_a_thread_started_before(input::TextSource& coordinates, input::TextSource& normals,
                                                  std::int32_t sections, records::RecordWriter& writer,
                                                  const ConversionEvents& events, const ConversionOptions& options) {
  MakerThread thread;
  return convert(coordinates, normals, sections, writer, events, options, &thread);
}
// A thread that had its task takes no other: the lines are made in step.
ConversionReport on_a_used_thread(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                                  records::RecordWriter& writer, const ConversionEvents& events,
                                  const ConversionOptions& options) {
  MakerThread thread;
  thread.run([] {});
  thread.join();
  return convert(coordinates, normals, sections, writer, events, options, &thread);
}
const Way kWays[] = {{"ahead", ahead},
                     {"ahead, on a thread started before", ahead_on_a_thread_started_before},
                     {"on a thread that had its task", on_a_used_thread},
                     {"in step", detail::convert_in_step}};

// Record bytes, report and overflow count are those of the plain loop, also
// when the record file fails after some writes (the lines left are then
// made only as far as needed for the report).
TEST(ConversionThroughTheRing, WritesAndReportsWhatReadingInStepDoes) {
  const std::uint64_t never = std::numeric_limits<std::uint64_t>::max();
  for (const Data& d : survey_cases()) {
    for (const std::uint64_t fail_at : {never, std::uint64_t{0}, std::uint64_t{3}, std::uint64_t{40}}) {
      const testing::InMemory expected = testing::convert_in_memory(
          d.coordinates, d.normal_positions, d.sections, 7, testing::reference_convert, fail_at);
      for (const Way& way : kWays) {
        const testing::InMemory got = testing::convert_in_memory(
            d.coordinates, d.normal_positions, d.sections, 7,
            [&](auto& c, auto& n, std::int32_t s, auto& w) { return way.convert(c, n, s, w, {}); }, fail_at);
        const std::string where = std::string(d.name) + ", " + way.name + ", failing at write " +
                                  (fail_at == never ? "never" : std::to_string(fail_at));
        EXPECT_EQ(got.records, expected.records) << where;
        EXPECT_TRUE(testing::same_report(got.report, expected.report)) << where;
        EXPECT_EQ(got.error, expected.error) << where;
        EXPECT_EQ(got.overflowed, expected.overflowed) << where;
      }
    }
  }
}

// The stops are told in the order they happened, each as the writing reaches
// its cross-section: before that cross-section's lines, after the ones
// before it.
TEST(ConversionThroughTheRing, TellsEachStopWhenTheWritingReachesIt) {
  for (const Way& way : kWays) {
    std::string records;
    std::vector<std::string> told;
    ConversionEvents events;
    events.stopped = [&](DataSource source, const DataStop& stop) {
      told.push_back(std::string(source == DataSource::coordinates ? "coordinates" : "normals") + " at " +
                     std::to_string(stop.section) + ", station " + std::to_string(stop.station) + " after " +
                     std::to_string(records.size()) + " bytes");
    };
    input::TextSource coordinates(std::make_unique<input::MemoryStream>("1.5 1 0 0 2.5 1 0 0 3.5 1 0", 3));
    input::TextSource normal_positions(std::make_unique<input::MemoryStream>("0 1 0 2", 3));
    records::RecordWriter writer(std::make_unique<testing::StringSink>(records));
    way.convert(coordinates, normal_positions, 4, writer, events);
    // The header block is 162 bytes; each of these cross-sections adds an
    // X1 record of 50 bytes and a GR record of 18.
    EXPECT_EQ(told, (std::vector<std::string>{"normals at 2, station 2.500000 after 230 bytes",
                                              "coordinates at 3, station 3.500000 after 298 bytes"}))
        << way.name;
  }
}

// Coordinates of `sections` cross-sections with the given point counts in
// turn, the offsets rising and the elevations uneven, so that thinning has
// choices to make.
std::string rough_survey(const std::vector<std::int32_t>& counts, std::int32_t sections) {
  std::string text;
  std::int64_t value = 0;
  for (std::int32_t k = 0; k < sections; ++k) {
    const std::int32_t n = counts[static_cast<std::size_t>(k) % counts.size()];
    text.append(std::to_string(k)).append(".5 ").append(std::to_string(n)).append("\n");
    for (std::int32_t i = 0; i < n; ++i, ++value) {
      text.append(std::to_string(i)).append(" ").append(std::to_string(value * 7919 % 1000)).append(".5\n");
    }
  }
  return text;
}

// What a conversion with `max_points` told, each with the record bytes
// written by then.
struct Told {
  std::string records;
  std::vector<std::string> told;
};

std::string thinned_words(const SectionThinned& t, std::size_t bytes) {
  return "thinned " + std::to_string(t.number) + " at " + std::to_string(t.station) + ": " + std::to_string(t.before) +
         " to " + std::to_string(t.after) + ", " + std::to_string(t.largest_error) + " after " + std::to_string(bytes);
}

std::string stop_words(DataSource source, const DataStop& stop, std::size_t bytes) {
  return std::string(source == DataSource::coordinates ? "coordinates" : "normals") + " stop at " +
         std::to_string(stop.section) + " after " + std::to_string(bytes);
}

// The plain loop: each cross-section read, thinned if read in full with more
// than `most` points, written; what it tells, told just before its lines.
Told thin_in_a_loop(const Data& d, std::size_t most) {
  Told result;
  input::TextSource coordinates(std::make_unique<input::MemoryStream>(d.coordinates, 7));
  input::TextSource normals(std::make_unique<input::MemoryStream>(d.normal_positions, 7));
  records::RecordWriter writer(std::make_unique<testing::StringSink>(result.records));
  writer.header_records(d.sections);
  input::CrossSection section;
  input::NormalPositions positions;
  bool stopped[2] = {false, false};
  for (std::int32_t k = 1; k <= d.sections; ++k) {
    const bool coordinates_stop = input::read_cross_section(coordinates, section).has_value();
    const bool normals_stop = input::read_normal_positions(normals, positions).has_value();
    const auto stop_here = [&](DataSource source, bool now, bool& before) {
      if (!now || before) return;
      before = true;
      result.told.push_back(stop_words(source, DataStop{k, {}, 0.0, {}, 0.0}, result.records.size()));
    };
    stop_here(DataSource::coordinates, coordinates_stop, stopped[0]);
    stop_here(DataSource::normals, normals_stop, stopped[1]);
    const std::span<const input::Point> read = section.points();
    if (coordinates_stop || normals_stop || read.size() <= most) {
      records::write_section(writer, section, positions);
      continue;
    }
    std::vector<thinning::Point> points;
    for (const input::Point& p : read) points.push_back({p.x, p.y});
    const std::vector<double> banks{positions.left, positions.right};
    const thinning::Thinned thinned = thinning::thin(points, banks, most);
    std::vector<input::Point> kept;
    for (const std::size_t i : thinned.kept) kept.push_back(read[i]);
    const SectionThinned told{k, section.station, static_cast<std::int32_t>(read.size()),
                              static_cast<std::int32_t>(kept.size()), thinned.largest_error};
    result.told.push_back(thinned_words(told, result.records.size()));
    records::write_section(writer, {section.station, static_cast<std::int32_t>(kept.size()), kept}, positions);
  }
  writer.end_record();
  writer.close();
  return result;
}

// Thinned through the ring or in step, the record file and what is told,
// and when, are those of the plain loop.
TEST(ConversionThroughTheRing, ThinsAndTellsAsAPlainLoopDoes) {
  const std::vector<Data> cases = {
      {"typical", rough_survey({3, 40, 7, 0, 12}, 60), normals(60), 60},
      {"many points", rough_survey({1200, 3, 400}, 4), normals(4), 4},
      {"coordinates end mid-section", rough_survey({30}, 200).substr(0, 3000), normals(200), 200},
      {"normals end early", rough_survey({40}, 50), normals(50).substr(0, 90), 50},
  };
  for (const Data& d : cases) {
    for (const std::size_t most : {std::size_t{2}, std::size_t{10}, std::size_t{300}}) {
      const Told expected = thin_in_a_loop(d, most);
      for (const Way& way : kWays) {
        Told got;
        ConversionEvents events;
        events.max_points = most;
        events.thinned = [&](const SectionThinned& t) { got.told.push_back(thinned_words(t, got.records.size())); };
        events.stopped = [&](DataSource source, const DataStop& stop) {
          got.told.push_back(stop_words(source, stop, got.records.size()));
        };
        input::TextSource coordinates(std::make_unique<input::MemoryStream>(d.coordinates, 7));
        input::TextSource normal_positions(std::make_unique<input::MemoryStream>(d.normal_positions, 7));
        records::RecordWriter writer(std::make_unique<testing::StringSink>(got.records));
        way.convert(coordinates, normal_positions, d.sections, writer, events);
        writer.close();
        const std::string where = std::string(d.name) + ", " + way.name + ", " + std::to_string(most);
        EXPECT_EQ(got.records, expected.records) << where;
        EXPECT_EQ(got.told, expected.told) << where;
      }
    }
  }
}

struct Seen {
  std::int32_t number;
  double station;
  std::int32_t point_count;
  double left;
  double right;
  std::size_t station_line;
  std::size_t first_line;
  std::string point_count_text;
  char after;
  bool complete;
  std::int32_t repeats;
  bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << s.number << ": " << s.station << " " << s.point_count << " " << s.left << " " << s.right
             << " lines " << s.station_line << "/" << s.first_line << " '" << s.point_count_text << "' "
             << int{s.after} << " "
             << s.complete << " +" << s.repeats;
}

TEST(ConversionThroughTheRing, TellsEachCrossSectionAsRead) {
  for (const Way& way : kWays) {
    std::vector<Seen> seen;
    ConversionEvents events;
    events.seen = [&](const SectionSeen& s) {
      seen.push_back({s.number, s.section.station, s.section.point_count, s.positions.left, s.positions.right,
                      s.station_line, s.first_line, std::string(s.point_count_text), s.after_count,
                      s.complete, s.repeats});
    };
    input::TextSource coordinates(std::make_unique<input::MemoryStream>(
        "1.5 010\n1 2 3 4 5 6 7 8\n9 10 11 12 13 14 15 16\n\n  2.5 0x2 1 2\n3 4\n7.25\n08", 5));
    input::TextSource normal_positions(
        std::make_unique<input::MemoryStream>("0 1 0 2\n\n0 3 0 4\n0 5 0 6\n0 7", 5));
    records::RecordWriter writer(nullptr);
    way.convert(coordinates, normal_positions, 5, writer, events);
    const std::vector<Seen> expected = {
        {1, 1.5, 8, 1, 2, 1, 1, "010", '\n', true, 0},
        {2, 2.5, 2, 3, 4, 5, 3, "0x2", ' ', true, 0},
        {3, 7.25, 0, 5, 6, 7, 4, "0", '8', true, 0},  // "08" is 0, then 8 is the next station
        // No point count after the 8, no third value: both sources have
        // stopped, nothing is written, and the fifth is the fourth again.
        {4, 8, 0, 7, 6, 8, 5, "", '\0', false, 1},
    };
    EXPECT_EQ(seen, expected) << way.name;
  }
}

// With nothing to write to and both sources silent, the cross-sections left
// are not made; the report and the count of wide fields are those of all.
TEST(ConversionThroughTheRing, EndsWhenNothingMoreCanBeSeen) {
  for (const Way& way : kWays) {
    for (const bool opened : {false, true}) {
      std::string records;
      std::vector<std::int32_t> seen;
      std::int32_t repeats = 0;
      ConversionEvents events;
      events.seen = [&](const SectionSeen& s) {
        seen.push_back(s.number);
        repeats = s.repeats;
      };
      input::TextSource coordinates(std::make_unique<input::MemoryStream>("1e9 1 0 5", input::kWhole));
      input::TextSource normal_positions(std::make_unique<input::MemoryStream>("", input::kWhole));
      records::RecordWriter writer(opened ? std::make_unique<testing::StringSink>(records, 0) : nullptr);
      const std::int32_t sections = std::numeric_limits<std::int32_t>::max();
      const ConversionReport report = way.convert(coordinates, normal_positions, sections, writer, events);
      const std::string where = std::string(way.name) + (opened ? ", failing file" : ", no file");
      ASSERT_TRUE(report.coordinates) << where;
      EXPECT_EQ(report.coordinates->section, 2) << where;
      ASSERT_TRUE(report.normals) << where;
      EXPECT_EQ(report.normals->section, 1) << where;
      EXPECT_EQ(report.first_overflow_section, 1) << where;
      // The page count in SN (715827883 in 8 columns), then the station's
      // whole part in every X1 record.
      EXPECT_EQ(writer.overflow().fields, 1 + std::uint64_t{2147483647}) << where;
      EXPECT_EQ(writer.overflow().record, "SN") << where;
      // Apart: the page count, whose cause is N, and the cross-sections' fields.
      EXPECT_EQ(report.header_overflow.fields, 1u) << where;
      EXPECT_EQ(report.header_overflow.record, "SN") << where;
      EXPECT_EQ(report.header_overflow.text, "715827883") << where;
      EXPECT_EQ(report.section_overflow.fields, std::uint64_t{2147483647}) << where;
      EXPECT_EQ(report.section_overflow.record, "X1") << where;
      EXPECT_EQ(report.section_overflow.text, "1000000000") << where;
      ASSERT_FALSE(seen.empty()) << where;
      EXPECT_EQ(seen.back() + repeats, sections) << where;
      EXPECT_LT(seen.size(), 100'000u) << where;
      EXPECT_EQ(records, "") << where;
    }
  }
}

// A stream that throws once `limit` bytes have been read.
class ThrowingStream final : public input::ByteStream {
 public:
  explicit ThrowingStream(std::size_t limit) : limit_(limit) {}
  Chunk read(std::span<char> buffer) override {
    if (given_ >= limit_) throw std::runtime_error("the disk went away");
    const std::size_t n = std::min(buffer.size(), std::min<std::size_t>(limit_ - given_, 100));
    for (std::size_t i = 0; i < n; ++i) buffer[i] = i % 2 == 0 ? '1' : ' ';
    given_ += n;
    return {n, 0};
  }

 private:
  std::size_t limit_;
  std::size_t given_ = 0;
};

// An exception on either side ends the conversion with that exception, at
// any point, never with a hang.
TEST(ConversionThroughTheRing, ExceptionOnEitherSideEndsIt) {
  for (const Way& way : kWays) {
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1000}, std::size_t{2'000'000}}) {
      input::TextSource coordinates(std::make_unique<ThrowingStream>(limit));
      input::TextSource normal_positions(std::make_unique<input::MemoryStream>("", input::kWhole));
      std::string records;
      records::RecordWriter writer(std::make_unique<testing::StringSink>(records));
      EXPECT_THROW(way.convert(coordinates, normal_positions, 1'000'000, writer, {}), std::runtime_error)
          << way.name << ", reading fails after " << limit;
    }
    for (const int on : {0, 1, 2}) {
      ConversionEvents events;
      const auto fail = [] { throw std::runtime_error("no more"); };
      if (on == 0) events.stopped = [&](DataSource, const DataStop&) { fail(); };
      if (on == 1) events.progress = [&](std::int32_t, std::uint64_t) { fail(); };
      if (on == 2) events.seen = [&](const SectionSeen& s) { if (s.number == 5000) fail(); };
      const std::string text = survey({40}, 20'000);
      input::TextSource coordinates(std::make_unique<input::MemoryStream>(text, 4096));
      input::TextSource normal_positions(std::make_unique<input::MemoryStream>("0 1 0", input::kWhole));
      std::string records;
      records::RecordWriter writer(std::make_unique<testing::StringSink>(records));
      EXPECT_THROW(way.convert(coordinates, normal_positions, 20'000, writer, events), std::runtime_error)
          << way.name << ", callback " << on;
    }
  }
}


// A run asked to stop ends through `interrupted`; here it throws this.
struct Interrupted {
  std::int32_t sections;
  double station;
};

// Cross-section k (from 1) at station k + 0.25 with 7 points: an X1 record
// and two GR records each.
std::string seven_point_sections(int count) {
  std::string text;
  for (int k = 1; k <= count; ++k) {
    text.append(std::to_string(k)).append(".25 7");
    for (int p = 0; p < 7; ++p) text.append(" ").append(std::to_string(p)).append(" 1.").append(std::to_string(p));
    text.append("\n");
  }
  return text;
}

// The first `lines` lines (CR LF each) of `records`.
std::string first_lines(const std::string& records, std::size_t lines) {
  std::size_t at = 0;
  for (std::size_t line = 0; line < lines; ++line) {
    at = records.find("\r\n", at);
    if (at == std::string::npos) return records;
    at += 2;
  }
  return records.substr(0, at);
}

// Asked to stop as cross-section 1500 is read, the writing stops before the
// lines of a later cross-section, wherever it then is: the file holds the
// header records and the lines of whole cross-sections, exactly as the full
// run wrote them, and `interrupted` tells how many and the last one's station.
TEST(ConversionThroughTheRing, StopAskedForEndsTheWritingBetweenTwoCrossSections) {
  constexpr int kSections = 3000;
  const std::string text = seven_point_sections(kSections);
  const std::string full =
      testing::convert_in_memory(text, "0 1 0 2", kSections, input::kWhole, testing::reference_convert).records;
  for (const Way& way : kWays) {
    std::atomic<int> stop{0};
    ConversionEvents events;
    events.stop = &stop;
    events.seen = [&](const SectionSeen& seen) {
      if (seen.number == 1500) stop.store(130, std::memory_order_relaxed);
    };
    events.interrupted = [](std::int32_t sections, double station) { throw Interrupted{sections, station}; };
    input::TextSource coordinates(std::make_unique<input::MemoryStream>(text, 4096));
    input::TextSource normal_positions(std::make_unique<input::MemoryStream>("0 1 0 2", input::kWhole));
    std::string records;
    records::RecordWriter writer(std::make_unique<testing::StringSink>(records));
    try {
      way.convert(coordinates, normal_positions, kSections, writer, events);
      ADD_FAILURE() << way.name << ": not stopped";
    } catch (const Interrupted& at) {
      EXPECT_GE(at.sections, 0) << way.name;
      EXPECT_LT(at.sections, 1500) << way.name;
      if (at.sections > 0) {
        EXPECT_EQ(at.station, at.sections + 0.25) << way.name;
      }
      EXPECT_EQ(records, first_lines(full, 6 + 3 * static_cast<std::size_t>(at.sections))) << way.name;
    }
  }
}

// Coordinate data that stops coming after `given` bytes until opened, then
// ends.
class GateStream final : public input::ByteStream {
 public:
  explicit GateStream(std::string given) : given_(std::move(given)) {}
  Chunk read(std::span<char> buffer) override {
    if (at_ < given_.size()) {
      const std::size_t size = std::min(buffer.size(), given_.size() - at_);
      std::memcpy(buffer.data(), given_.data() + at_, size);
      at_ += size;
      return {size, 0};
    }
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [&] { return open_; });
    return {0, 0};
  }
  void open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }

 private:
  std::string given_;
  std::size_t at_ = 0;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool open_ = false;
};

// Keeps the record bytes and lets another thread wait until so many lines
// have come.
class WatchedSink final : public records::ByteSink {
 public:
  int write(std::string_view bytes) override {
    const std::lock_guard lock(mutex_);
    bytes_.append(bytes);
    ++lines_;
    changed_.notify_all();
    return 0;
  }
  int close() override { return 0; }
  void wait_for(std::size_t lines) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return lines_ >= lines; });
  }
  std::string bytes() {
    const std::lock_guard lock(mutex_);
    return bytes_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string bytes_;
  std::size_t lines_ = 0;
};

// Asked to stop while the writing waits for coordinate data that does not
// come, the writing stops there, after the last cross-section read whole.
TEST(ConversionThroughTheRing, StopAskedForWhileInputDoesNotComeEndsTheWaiting) {
  constexpr int kGiven = 40;
  const std::string text = seven_point_sections(kGiven);
  const std::string full =
      testing::convert_in_memory(text, "0 1 0 2", 100, input::kWhole, testing::reference_convert).records;
  auto gate = std::make_unique<GateStream>(text);
  GateStream& opens = *gate;
  input::TextSource coordinates(std::move(gate));
  input::TextSource normal_positions(std::make_unique<input::MemoryStream>("0 1 0 2", input::kWhole));
  auto sink = std::make_unique<WatchedSink>();
  WatchedSink& written = *sink;
  records::RecordWriter writer(std::move(sink));
  std::atomic<int> stop{0};
  ConversionEvents events;
  events.stop = &stop;
  events.interrupted = [&](std::int32_t sections, double station) {
    opens.open();  // the making thread is waited for as the conversion ends
    throw Interrupted{sections, station};
  };
  // Once every line of the data given is written, the writing can only wait.
  std::thread asks([&] {
    written.wait_for(6 + 3 * kGiven);
    stop.store(143, std::memory_order_relaxed);
  });
  try {
    convert(coordinates, normal_positions, 100, writer, events);
    ADD_FAILURE() << "not stopped";
  } catch (const Interrupted& at) {
    EXPECT_EQ(at.sections, kGiven);
    EXPECT_EQ(at.station, kGiven + 0.25);
  }
  asks.join();
  EXPECT_EQ(written.bytes(), first_lines(full, 6 + 3 * kGiven));
}

// A taker told to stop while it waits stops only where the maker said it
// may: a batch published in the middle of a cross-section's lines is
// followed by the rest of them (here after more than one look at the flag)
// before the taker stops.
TEST(LineRing, TakerStopsWaitingOnlyWhereTheMakerMayStop) {
  LineRing ring(4096);
  std::atomic<int> stop{0};
  ring.watch(&stop);
  std::thread maker([&] {
    try {
      ring.put_mark(1, 2.5);
      ring.put_line("first half\r\n");
      ring.publish(false);
      stop.store(130, std::memory_order_relaxed);
      std::this_thread::sleep_for(3 * LineRing::kStopPoll);
      ring.put_line("second half\r\n");
      ring.publish(true);
    } catch (const LineRing::Abandoned&) {  // the taker stopped too soon and left
    }
  });
  std::vector<std::string> taken;
  LineRing::Entry entry;
  while (ring.take(entry)) {
    if (!entry.line.empty()) {
      taken.emplace_back(entry.line);
      continue;
    }
    std::string mark = "mark ";
    mark.append(std::to_string(entry.mark)).append(" ").append(std::to_string(entry.value));
    taken.push_back(mark);
  }
  EXPECT_TRUE(ring.stopped());
  EXPECT_EQ(taken, (std::vector<std::string>{"mark 1 2.500000", "first half\r\n", "second half\r\n"}));
  ring.leave();
  maker.join();
}

}  // namespace
}  // namespace kirvel::convert
