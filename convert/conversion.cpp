#include "convert/conversion.h"

#include <array>
#include <cerrno>
#include <atomic>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include "convert/line_ring.h"
#include "records/section_records.h"
#include "thinning/thinning.h"

namespace kirvel::convert {
namespace {

// The marks before each cross-section's lines.
constexpr std::uint16_t kSectionMark = 1;
constexpr std::uint16_t kCoordinatesStopped = 2;
constexpr std::uint16_t kNormalsStopped = 4;
// After a thinned cross-section's mark, before its lines: its largest error,
// then its points before and after.
constexpr std::uint16_t kThinnedError = 8;
constexpr std::uint16_t kThinnedFrom = 16;
constexpr std::uint16_t kThinnedTo = 32;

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
  // From now on nothing reaches the ring: the maker is ending on an exception.
  void drop() { dropped_ = true; }

 private:
  LineRing& ring_;
  bool dropped_ = false;
};

// While the reader runs, a source that is about to wait for its bytes first
// publishes what was made, so that input arriving slowly is written as it
// comes. A cross-section is read whole before any of its lines is made, so
// what was made then ends with a whole cross-section: the writing may stop
// there.
class PublishBeforeWaiting {
 public:
  PublishBeforeWaiting(input::TextSource& source, LineRing& ring) : source_(source) {
    source_.before_waiting([&ring] { ring.publish(true); });
  }
  ~PublishBeforeWaiting() { source_.before_waiting({}); }
  PublishBeforeWaiting(const PublishBeforeWaiting&) = delete;
  PublishBeforeWaiting& operator=(const PublishBeforeWaiting&) = delete;

 private:
  input::TextSource& source_;
};

// Reads every cross-section, makes its lines and puts them in the ring, a
// mark before each cross-section's lines.
class Maker {
 public:
  Maker(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections, LineRing& lines,
        const ConversionEvents& events, const ConversionOptions& options, const std::atomic<bool>& writing)
      : coordinates_(coordinates), normals_(normals), sections_(sections), ring_(lines), events_(events),
        writing_(writing), lines_(make_sink(lines)) {
    if (options.fit) lines_.fit_values();
  }

  void run() {
    const PublishBeforeWaiting coordinates_publish(coordinates_, ring_);
    const PublishBeforeWaiting normals_publish(normals_, ring_);
    lines_.header_records(sections_);
    header_overflow_ = lines_.take_overflow();
    // Counted so that the last number is sections itself, even at the
    // largest int32.
    for (std::int32_t made = 0; made < sections_;) {
      if (make(++made) > 0) break;
    }
  }

  // On the making thread: its error reaches the writing thread; a writing
  // thread that left ends it quietly.
  void run_to_end() {
    try {
      if (events_.making_starts) events_.making_starts();
      run();
      ring_.finish();
    } catch (const LineRing::Abandoned&) {
      ring_.finish();
    } catch (...) {
      sink_->drop();  // the writer's last line must not reach the ring as it unwinds
      ring_.finish(std::current_exception());
    }
  }

  // The stops are set before the mark that tells of them and never change
  // after, so the taker may read them once it has taken that mark.
  const std::optional<DataStop>& stop(DataSource source) const {
    return stops_[source == DataSource::coordinates ? 0 : 1];
  }
  std::int32_t first_overflow() const { return first_overflow_; }
  double first_overflow_station() const { return first_overflow_station_; }
  ValuePlace first_overflow_place() const { return first_overflow_place_; }
  std::int64_t overflow_sections() const { return overflow_sections_; }
  // Of the header records, and of the cross-sections' records.
  const records::RecordWriter::Overflow& header_overflow() const { return header_overflow_; }
  const records::RecordWriter::Overflow& overflow() const { return overflow_; }
  const records::RecordWriter::Fitted& fitted() const { return lines_.fitted(); }

 private:
  std::unique_ptr<RingSink> make_sink(LineRing& lines) {
    auto sink = std::make_unique<RingSink>(lines);
    sink_ = sink.get();
    return sink;
  }

  // Reads cross-section `number` and makes its lines; returns how many
  // cross-sections after it need not be made.
  std::int32_t make(std::int32_t number) {
    std::size_t station_line = 0;
    input::PositionLines position_lines;
    const double station_before = section_.station;
    const auto coordinates_stop = input::read_cross_section(coordinates_, section_, &station_line);
    const auto normals_stop = input::read_normal_positions(normals_, positions_, &position_lines);
    std::uint16_t mark = kSectionMark;
    if (coordinates_stop && !stops_[0]) {
      stops_[0] = DataStop{number, *coordinates_stop, section_.station, coordinates_.stop(), station_before};
      mark |= kCoordinatesStopped;
    }
    if (normals_stop && !stops_[1]) {
      stops_[1] = DataStop{number, *normals_stop, section_.station, normals_.stop(), station_before};
      mark |= kNormalsStopped;
    }
    // Once both sources are silent every cross-section repeats this one; once
    // the record file takes nothing more, no one sees them.
    const bool unseen = coordinates_.failed() && normals_.failed() && !writing_.load(std::memory_order_relaxed);
    const std::int32_t repeats = unseen ? sections_ - number : 0;
    const bool complete = !coordinates_stop && !normals_stop;
    const records::RecordWriter::Overflow wide = write_lines(number, mark, repeats, complete);
    const ValuePlace place = wide.fields > 0 ? place_of(wide, station_line, position_lines) : ValuePlace{};
    if (wide.fields > 0 && first_overflow_ == number) first_overflow_place_ = place;
    if (events_.seen) tell_seen(number, station_line, position_lines, complete, repeats, wide, place);
    return repeats;
  }

  // Returns the fields of this cross-section's records that did not fit.
  records::RecordWriter::Overflow write_lines(std::int32_t number, std::uint16_t mark, std::int32_t repeats,
                                              bool complete) {
    ring_.put_mark(mark, section_.station);
    const std::uint64_t first_line = lines_.lines_ended();
    // A cross-section cut short by a data stop is written as read: its data
    // stop says what is wrong with it.
    const std::size_t most = events_.max_points;
    kept_index_.clear();
    if (most > 0 && complete && section_.points().size() > most) {
      records::write_section(lines_, thinned(most), positions_);
    } else {
      records::write_section(lines_, section_, positions_);
    }
    if (lines_.error() != 0) throw LineRing::Abandoned{};  // the taker has left
    records::RecordWriter::Overflow wide = lines_.take_overflow();
    if (wide.fields == 0) return wide;
    wide.line -= first_line;  // within the cross-section: 0 is its X1 record
    if (first_overflow_ == 0) {
      first_overflow_ = number;
      first_overflow_station_ = section_.station;
    }
    records::RecordWriter::add(overflow_, wide);
    overflow_sections_ += 1 + repeats;
    if (repeats > 0) {
      records::RecordWriter::Overflow more;
      more.fields = wide.fields * static_cast<std::uint64_t>(repeats);
      records::RecordWriter::add(overflow_, more);
    }
    return wide;
  }

  // The cross-section's points thinned to `most`, told in marks to the taker.
  records::SectionValues thinned(std::size_t most) {
    const std::span<const input::Point> read = section_.points();
    points_.clear();
    for (const input::Point& p : read) points_.push_back({p.x, p.y});
    const std::array<double, 2> banks{positions_.left, positions_.right};
    const thinning::Thinned thinned = thinning::thin(points_, banks, most);
    kept_.clear();
    for (const std::size_t k : thinned.kept) kept_.push_back(read[k]);
    kept_index_.assign(thinned.kept.begin(), thinned.kept.end());
    ring_.put_mark(kThinnedError, thinned.largest_error);
    ring_.put_mark(kThinnedFrom, static_cast<double>(read.size()));
    ring_.put_mark(kThinnedTo, static_cast<double>(kept_.size()));
    return {section_.station, static_cast<std::int32_t>(kept_.size()), kept_};
  }

  // Where the value of a field that did not fit was read: the X1 record's
  // fields are the station's two, the positions, the count and a constant;
  // a GR line's are five pairs (of the points kept, when thinned).
  ValuePlace place_of(const records::RecordWriter::Overflow& wide, std::size_t station_line,
                      const input::PositionLines& lines) const {
    if (wide.line == 0) {
      if (wide.field == 2) return {DataSource::normals, lines.left};
      if (wide.field == 3) return {DataSource::normals, lines.right};
      return {DataSource::coordinates, station_line};
    }
    auto pair = static_cast<std::int64_t>((wide.line - 1) * records::kPairsPerLine) + wide.field / 2;
    if (!kept_index_.empty() && pair >= 0 && static_cast<std::size_t>(pair) < kept_index_.size()) {
      pair = static_cast<std::int64_t>(kept_index_[static_cast<std::size_t>(pair)]);
    }
    const std::size_t line = section_.line_of(pair);
    return {DataSource::coordinates, line != 0 ? line : station_line};
  }

  void tell_seen(std::int32_t number, std::size_t station_line, const input::PositionLines& lines, bool complete,
                 std::int32_t repeats, const records::RecordWriter::Overflow& wide, ValuePlace place) const {
    // The point count was read if the station was and the stop, if any, came later.
    const bool count_read = station_line != 0 && (!stops_[0] || stops_[0]->section != number ||
                                                  stops_[0]->expected.value != input::Expected::Value::point_count);
    const std::string_view count_text = count_read ? coordinates_.integer_text() : std::string_view{};
    const char after = count_read ? coordinates_.after_integer() : '\0';
    const SectionSeen seen{.number = number,
                           .section = section_,
                           .positions = positions_,
                           .station_line = station_line,
                           .first_line = lines.first,
                           .left_line = lines.left,
                           .right_line = lines.right,
                           .point_count_text = count_text,
                           .after_count = after,
                           .complete = complete,
                           .repeats = repeats,
                           .wide = wide,
                           .wide_place = place};
    events_.seen(seen);
  }

  input::TextSource& coordinates_;
  input::TextSource& normals_;
  const std::int32_t sections_;
  LineRing& ring_;
  const ConversionEvents& events_;
  const std::atomic<bool>& writing_;
  RingSink* sink_ = nullptr;
  records::RecordWriter lines_;
  // One instance of each for the whole run: a value that fails to be read
  // keeps what the previous cross-section left in it.
  input::CrossSection section_;
  input::NormalPositions positions_;
  // A thinned cross-section's points, reused from one to the next.
  std::vector<thinning::Point> points_;
  std::vector<input::Point> kept_;
  std::vector<std::size_t> kept_index_;  // of the points kept, when thinned: each one's place in the section read
  std::array<std::optional<DataStop>, 2> stops_;
  std::int32_t first_overflow_ = 0;
  double first_overflow_station_ = 0.0;
  records::RecordWriter::Overflow header_overflow_;
  records::RecordWriter::Overflow overflow_;  // of the cross-sections' records
  std::int64_t overflow_sections_ = 0;        // with a field that did not fit
  ValuePlace first_overflow_place_;
};

// A stop that is never asked for.
const std::atomic<int> kNoStop{0};

// Hands every line to the file with one write each, in order, and tells
// each data stop as it reaches the cross-section the stop is in.
class Taker {
 public:
  Taker(LineRing& ring, const Maker& maker, records::RecordWriter& writer, const ConversionEvents& events,
        std::atomic<bool>& writing)
      : ring_(ring), maker_(maker), writer_(writer), events_(events), writing_(writing),
        stop_(events.stop != nullptr ? *events.stop : kNoStop) {}

  // Takes until the ring is finished, or in step until it is empty.
  void drain() {
    LineRing::Entry entry;
    while (ring_.take(entry)) {
      if (entry.line.empty()) {
        // Once a cross-section, before its lines.
        if ((entry.mark & kSectionMark) != 0 && stop_.load(std::memory_order_relaxed) != 0) interrupt();
        reach(entry);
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
    if (ring_.stopped()) interrupt();
  }

  // Once every line is written, before the end record: a stop asked for
  // meanwhile still stops it.
  void stop_if_asked() {
    if (stop_.load(std::memory_order_relaxed) != 0) interrupt();
  }

 private:
  [[noreturn]] void interrupt() {
    if (events_.interrupted) events_.interrupted(sections_, station_);
    throw std::logic_error("the conversion was asked to stop and went on");
  }

  void reach(const LineRing::Entry& entry) {
    const std::uint16_t mark = entry.mark;
    if (mark == kThinnedError || mark == kThinnedFrom || mark == kThinnedTo) return reach_thinned(entry);
    if ((mark & kSectionMark) != 0) {
      ++sections_;
      station_ = entry.value;
    }
    if (!events_.stopped) return;
    if ((mark & kCoordinatesStopped) != 0) events_.stopped(DataSource::coordinates, *maker_.stop(DataSource::coordinates));
    if ((mark & kNormalsStopped) != 0) events_.stopped(DataSource::normals, *maker_.stop(DataSource::normals));
  }

  void reach_thinned(const LineRing::Entry& entry) {
    if (entry.mark == kThinnedError) thinned_ = {.number = sections_, .station = station_, .largest_error = entry.value};
    if (entry.mark == kThinnedFrom) thinned_.before = static_cast<std::int32_t>(entry.value);
    if (entry.mark == kThinnedTo) {
      thinned_.after = static_cast<std::int32_t>(entry.value);
      if (events_.thinned) events_.thinned(thinned_);
    }
  }

  LineRing& ring_;
  const Maker& maker_;
  records::RecordWriter& writer_;
  const ConversionEvents& events_;
  std::atomic<bool>& writing_;
  const std::atomic<int>& stop_;
  std::int32_t sections_ = 0;  // cross-sections reached
  double station_ = 0.0;       // of the last one reached
  SectionThinned thinned_;     // of the last one reached, while its marks are taken
  std::uint64_t bytes_ = 0;
  std::uint64_t lines_ = 0;
};

ConversionReport finish_report(const Maker& maker, records::RecordWriter& writer) {
  writer.add_overflow(maker.header_overflow());
  writer.add_overflow(maker.overflow());
  writer.end_record();
  ConversionReport report;
  report.coordinates = maker.stop(DataSource::coordinates);
  report.normals = maker.stop(DataSource::normals);
  report.first_overflow_section = maker.first_overflow();
  report.first_overflow_station = maker.first_overflow_station();
  report.header_overflow = maker.header_overflow();
  report.section_overflow = maker.overflow();
  report.first_overflow_place = maker.first_overflow_place();
  report.overflow_sections = maker.overflow_sections();
  report.fitted = maker.fitted();
  return report;
}

}  // namespace

// Two threads: one reads and makes the lines, and the caller's hands them to
// the file, so that neither reading nor formatting sits between one line's
// write and the next.
ConversionReport convert(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                         records::RecordWriter& writer, const ConversionEvents& events,
                         const ConversionOptions& options, MakerThread* thread) {
  std::optional<MakerThread> own;
  if (thread == nullptr) thread = &own.emplace();
  std::atomic<bool> writing = writer.writing();
  LineRing lines;
  lines.watch(events.stop);
  Maker maker(coordinates, normals, sections, lines, events, options, writing);
  // No thread to be had, or none that takes the task: the same, slower.
  if (!thread->run([&maker] { maker.run_to_end(); })) {
    return detail::convert_in_step(coordinates, normals, sections, writer, events, options);
  }
  Taker taker(lines, maker, writer, events, writing);
  {
    // However the taking ends, the maker is told and waited for.
    struct Join {
      LineRing& lines;
      MakerThread& thread;
      ~Join() {
        lines.leave();
        thread.join();
      }
    } join{lines, *thread};
    taker.drain();
  }
  taker.stop_if_asked();
  return finish_report(maker, writer);
}

ConversionReport detail::convert_in_step(input::TextSource& coordinates, input::TextSource& normals,
                                         std::int32_t sections, records::RecordWriter& writer,
                                         const ConversionEvents& events, const ConversionOptions& options) {
  std::atomic<bool> writing = writer.writing();
  Taker* taker = nullptr;
  LineRing lines(LineRing::kCapacity, [&taker] { taker->drain(); });
  Maker maker(coordinates, normals, sections, lines, events, options, writing);
  Taker in_step_taker(lines, maker, writer, events, writing);
  taker = &in_step_taker;
  maker.run();
  lines.finish();
  in_step_taker.stop_if_asked();
  return finish_report(maker, writer);
}

}  // namespace kirvel::convert
