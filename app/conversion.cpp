#include "app/conversion.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "app/line_ring.h"
#include "records/section_records.h"

namespace kirvel::app {
namespace {

// The marks before each cross-section's lines.
constexpr std::uint16_t kSectionMark = 1;
constexpr std::uint16_t kCoordinatesStopped = 2;
constexpr std::uint16_t kNormalsStopped = 4;

// How often, in lines, the writing says how far it has come.
constexpr std::uint64_t kProgressLines = 4096;

// Finished lines go into the ring, each as the record writer hands it over.
// A taker that has left fails the writer, which then writes nothing more.
class RingSink final : public records::ByteSink {
 public:
  explicit RingSink(LineRing& ring) : ring_(ring) {}
  int write(std::string_view bytes) override {
    if (dropped_) return ECANCELED;
    try {
      ring_.put_line(bytes);
    } catch (const LineRing::Abandoned&) {
      return ECANCELED;
    }
    return 0;
  }
  int close() override { return 0; }
  // From now on nothing reaches the ring: the formatter is ending on an exception.
  void drop() { dropped_ = true; }

 private:
  LineRing& ring_;
  bool dropped_ = false;
};

// While the reader runs, a source that is about to wait for its bytes first
// publishes what was made, so that input arriving slowly is written as it
// comes.
class PublishBeforeWaiting {
 public:
  PublishBeforeWaiting(input::TextSource& source, LineRing& ring) : source_(source) {
    source_.before_waiting([&ring] { ring.publish(); });
  }
  ~PublishBeforeWaiting() { source_.before_waiting({}); }
  PublishBeforeWaiting(const PublishBeforeWaiting&) = delete;
  PublishBeforeWaiting& operator=(const PublishBeforeWaiting&) = delete;

 private:
  input::TextSource& source_;
};

// A cross-section as it passes from the reading thread to the formatting
// one, followed by its pairs (those read, at most the point count) in chunks.
struct SectionHead {
  double station = 0.0;
  double left = 0.0;
  double right = 0.0;
  std::int32_t number = 0;
  std::int32_t point_count = 0;
  std::int32_t pairs = 0;
  std::int32_t repeats = 0;  // cross-sections after it that are not made
  std::uint16_t mark = 0;    // the mark its lines start with
};
constexpr std::size_t kChunkPairs = 1024;

// Reads every cross-section and passes it on, typed, through the ring of
// values.
class Reader {
 public:
  Reader(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections, LineRing& values,
         const ConversionEvents& events, const std::atomic<bool>& writing)
      : coordinates_(coordinates), normals_(normals), sections_(sections), values_(values), events_(events),
        writing_(writing) {}

  void run() {
    const PublishBeforeWaiting coordinates_publish(coordinates_, values_);
    const PublishBeforeWaiting normals_publish(normals_, values_);
    // Counted so that the last number is sections itself, even at the
    // largest int32.
    for (std::int32_t made = 0; made < sections_;) {
      if (read(++made) > 0) break;
    }
  }

  // On the reading thread: its error reaches the formatting thread.
  void run_to_end() {
    try {
      run();
      values_.finish();
    } catch (const LineRing::Abandoned&) {
      values_.finish();
    } catch (...) {
      values_.finish(std::current_exception());
    }
  }

  // The stops are set before the mark that tells of them and never change
  // after, so the taker may read them once it has taken that mark.
  const std::optional<DataStop>& stop(DataSource source) const {
    return stops_[source == DataSource::coordinates ? 0 : 1];
  }

 private:
  // Reads cross-section `number` and passes it on; returns how many
  // cross-sections after it need not be made.
  std::int32_t read(std::int32_t number) {
    std::size_t station_line = 0;
    std::size_t first_line = 0;
    const auto coordinates_stop = input::read_cross_section(coordinates_, section_, &station_line);
    const auto normals_stop = input::read_normal_positions(normals_, positions_, &first_line);
    std::uint16_t mark = kSectionMark;
    if (coordinates_stop && !stops_[0]) {
      stops_[0] = DataStop{number, *coordinates_stop, section_.station, coordinates_.stop()};
      mark |= kCoordinatesStopped;
    }
    if (normals_stop && !stops_[1]) {
      stops_[1] = DataStop{number, *normals_stop, section_.station, normals_.stop()};
      mark |= kNormalsStopped;
    }
    // Once both sources are silent every cross-section repeats this one; once
    // the record file takes nothing more, no one sees them.
    const bool unseen = coordinates_.failed() && normals_.failed() && !writing_.load(std::memory_order_relaxed);
    const std::int32_t repeats = unseen ? sections_ - number : 0;
    if (events_.seen) tell_seen(number, station_line, first_line, !coordinates_stop && !normals_stop, repeats);
    pass_on(number, mark, repeats);
    return repeats;
  }

  void pass_on(std::int32_t number, std::uint16_t mark, std::int32_t repeats) {
    const std::span<const input::Point> pairs = section_.points();
    SectionHead head;
    head.station = section_.station;
    head.left = positions_.left;
    head.right = positions_.right;
    head.number = number;
    head.point_count = section_.point_count;
    head.pairs = static_cast<std::int32_t>(pairs.size());  // at most the point count
    head.repeats = repeats;
    head.mark = mark;
    values_.put_line({reinterpret_cast<const char*>(&head), sizeof head});
    for (std::size_t at = 0; at < pairs.size(); at += kChunkPairs) {
      const std::span<const input::Point> chunk = pairs.subspan(at, std::min(kChunkPairs, pairs.size() - at));
      values_.put_line({reinterpret_cast<const char*>(chunk.data()), chunk.size_bytes()});
    }
  }

  void tell_seen(std::int32_t number, std::size_t station_line, std::size_t first_line, bool complete,
                 std::int32_t repeats) const {
    // The point count was read if the station was and the stop, if any, came later.
    const bool count_read = station_line != 0 && (!stops_[0] || stops_[0]->section != number ||
                                                  stops_[0]->expected.value != input::Expected::Value::point_count);
    const std::string_view count_text = count_read ? coordinates_.integer_text() : std::string_view{};
    const char after = count_read ? coordinates_.after_integer() : '\0';
    std::string_view digits = count_text;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) digits.remove_prefix(1);
    const bool prefixed =
        !digits.empty() && digits[0] == '0' && (digits.size() > 1 || (after >= '0' && after <= '9'));
    const SectionSeen seen{.number = number,
                           .section = section_,
                           .positions = positions_,
                           .station_line = station_line,
                           .first_line = first_line,
                           .point_count_text = count_text,
                           .after_count = after,
                           .point_count_prefixed = prefixed,
                           .complete = complete,
                           .repeats = repeats};
    events_.seen(seen);
  }

  input::TextSource& coordinates_;
  input::TextSource& normals_;
  const std::int32_t sections_;
  LineRing& values_;
  const ConversionEvents& events_;
  const std::atomic<bool>& writing_;
  // One instance of each for the whole run: a value that fails to be read
  // keeps what the previous cross-section left in it.
  input::CrossSection section_;
  input::NormalPositions positions_;
  std::array<std::optional<DataStop>, 2> stops_;
};

// Makes the record lines of each cross-section passed on by the reader and
// puts them in the ring of lines, a mark before each cross-section's lines.
class Formatter {
 public:
  Formatter(std::int32_t sections, LineRing& values, LineRing& lines)
      : sections_(sections), values_(values), lines_ring_(lines), lines_(make_sink(lines)) {
    // What is made goes on before the formatter waits for the reader.
    values_.before_taking_more([this] { lines_ring_.publish(); });
  }

  void start() { lines_.header_records(sections_); }

  // Takes what the reader passed on: until it has finished, or in step until
  // nothing is left. A cross-section is made once its last pair is there.
  void drain() {
    LineRing::Entry entry;
    while (values_.take(entry)) {
      if (wanted_ < 0) {
        std::memcpy(&head_, entry.line.data(), sizeof head_);
        pairs_.clear();
        wanted_ = head_.pairs;
      } else {
        // The ring keeps entries 4-byte aligned: the pairs are copied out.
        const std::size_t at = pairs_.size();
        pairs_.resize(at + entry.line.size() / sizeof(input::Point));
        std::memcpy(pairs_.data() + at, entry.line.data(), entry.line.size());
      }
      if (pairs_.size() == static_cast<std::size_t>(wanted_)) make();
    }
  }

  // On the formatting thread: the reader's error, or its own, reaches the
  // writing thread; a writing thread that left ends the reader too.
  void run_to_end() {
    try {
      start();
      drain();
      lines_ring_.finish();
    } catch (const LineRing::Abandoned&) {
      values_.leave();
      lines_ring_.finish();
    } catch (...) {
      sink_->drop();  // the writer's last line must not reach the ring as it unwinds
      values_.leave();
      lines_ring_.finish(std::current_exception());
    }
  }

  std::int32_t first_overflow() const { return first_overflow_; }
  double first_overflow_station() const { return first_overflow_station_; }
  const records::RecordWriter::Overflow& overflow() const { return lines_.overflow(); }

 private:
  std::unique_ptr<RingSink> make_sink(LineRing& lines) {
    auto sink = std::make_unique<RingSink>(lines);
    sink_ = sink.get();
    return sink;
  }

  void make() {
    wanted_ = -1;
    lines_ring_.put_mark(head_.mark);
    const std::uint64_t overflowed = lines_.overflow().fields;
    input::NormalPositions positions;
    positions.left = head_.left;
    positions.right = head_.right;
    records::write_section(lines_, records::SectionValues{head_.station, head_.point_count, pairs_}, positions);
    if (lines_.error() != 0) throw LineRing::Abandoned{};  // the taker has left
    if (first_overflow_ == 0 && lines_.overflow().fields > 0) {
      first_overflow_ = head_.number;
      first_overflow_station_ = head_.station;
    }
    if (head_.repeats > 0) {
      const std::uint64_t each = lines_.overflow().fields - overflowed;
      lines_.add_overflow({each * static_cast<std::uint64_t>(head_.repeats), {}, {}});
    }
  }

  const std::int32_t sections_;
  LineRing& values_;
  LineRing& lines_ring_;
  RingSink* sink_ = nullptr;
  records::RecordWriter lines_;
  SectionHead head_;
  std::int32_t wanted_ = -1;  // pairs of head_ still to come in all; -1 before a head
  std::vector<input::Point> pairs_;  // grows only as far as the data
  std::int32_t first_overflow_ = 0;
  double first_overflow_station_ = 0.0;
};

// Hands every line to the file with one write each, in order, and tells
// each data stop as it reaches the cross-section the stop is in.
class Taker {
 public:
  Taker(LineRing& ring, const Reader& reader, records::RecordWriter& writer, const ConversionEvents& events,
        std::atomic<bool>& writing)
      : ring_(ring), reader_(reader), writer_(writer), events_(events), writing_(writing) {}

  // Takes until the ring is finished, or in step until it is empty.
  void drain() {
    LineRing::Entry entry;
    while (ring_.take(entry)) {
      if (entry.line.empty()) {
        reach(entry.mark);
        continue;
      }
      // The next line is written right after this one: have it near.
      __builtin_prefetch(ring_.ahead());
      __builtin_prefetch(ring_.ahead() + 64);
      writer_.line(entry.line);
      bytes_ += entry.line.size();
      if (writing_.load(std::memory_order_relaxed) && !writer_.writing()) {
        writing_.store(false, std::memory_order_relaxed);
      }
      if (++lines_ % kProgressLines == 0 && events_.progress) events_.progress(sections_, bytes_);
    }
  }

 private:
  void reach(std::uint16_t mark) {
    if ((mark & kSectionMark) != 0) ++sections_;
    if (!events_.stopped) return;
    if ((mark & kCoordinatesStopped) != 0) events_.stopped(DataSource::coordinates, *reader_.stop(DataSource::coordinates));
    if ((mark & kNormalsStopped) != 0) events_.stopped(DataSource::normals, *reader_.stop(DataSource::normals));
  }

  LineRing& ring_;
  const Reader& reader_;
  records::RecordWriter& writer_;
  const ConversionEvents& events_;
  std::atomic<bool>& writing_;
  std::int32_t sections_ = 0;  // cross-sections reached
  std::uint64_t bytes_ = 0;
  std::uint64_t lines_ = 0;
};

ConversionReport finish_report(const Reader& reader, const Formatter& formatter, records::RecordWriter& writer) {
  writer.add_overflow(formatter.overflow());
  writer.end_record();
  ConversionReport report;
  report.coordinates = reader.stop(DataSource::coordinates);
  report.normals = reader.stop(DataSource::normals);
  report.first_overflow_section = formatter.first_overflow();
  report.first_overflow_station = formatter.first_overflow_station();
  return report;
}

}  // namespace

// Three threads: one reads, one formats, and the caller's hands the lines to
// the file, so that neither reading nor formatting sets the pace.
ConversionReport convert(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                         records::RecordWriter& writer, const ConversionEvents& events) {
  std::atomic<bool> writing = writer.writing();
  LineRing values;
  LineRing lines;
  Reader reader(coordinates, normals, sections, values, events, writing);
  Formatter formatter(sections, values, lines);
  std::thread formatting;
  std::thread reading;
  try {
    formatting = std::thread(&Formatter::run_to_end, &formatter);
  } catch (const std::system_error&) {
    // No thread to be had: the same, slower.
    return detail::convert_in_step(coordinates, normals, sections, writer, events);
  }
  try {
    reading = std::thread(&Reader::run_to_end, &reader);
  } catch (const std::system_error&) {
    values.finish();  // nothing was read: the formatter ends, and its lines are dropped
    formatting.join();
    return detail::convert_in_step(coordinates, normals, sections, writer, events);
  }
  {
    // However the taking ends, the other two are told and waited for.
    struct Join {
      LineRing& values;
      LineRing& lines;
      std::thread& formatting;
      std::thread& reading;
      ~Join() {
        lines.leave();
        values.leave();
        formatting.join();
        reading.join();
      }
    } join{values, lines, formatting, reading};
    Taker(lines, reader, writer, events, writing).drain();
  }
  return finish_report(reader, formatter, writer);
}

ConversionReport detail::convert_in_step(input::TextSource& coordinates, input::TextSource& normals,
                                         std::int32_t sections, records::RecordWriter& writer,
                                         const ConversionEvents& events) {
  std::atomic<bool> writing = writer.writing();
  Taker* taker = nullptr;
  Formatter* formatter = nullptr;
  LineRing lines(LineRing::kCapacity, [&taker] { taker->drain(); });
  LineRing values(LineRing::kCapacity, [&formatter] { formatter->drain(); });
  Reader reader(coordinates, normals, sections, values, events, writing);
  Formatter in_step_formatter(sections, values, lines);
  Taker in_step_taker(lines, reader, writer, events, writing);
  taker = &in_step_taker;
  formatter = &in_step_formatter;
  in_step_formatter.start();
  reader.run();
  values.finish();
  lines.finish();
  return finish_report(reader, in_step_formatter, writer);
}

}  // namespace kirvel::app
