// The conversion itself, apart from the dialogue and the files: the header
// records, every cross-section read from the two sources and written, the end
// record. Whatever went wrong on the way is returned for the caller to report,
// and a data stop is also told as soon as the writing reaches its
// cross-section.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "convert/maker_thread.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"

namespace kirvel::convert {

enum class DataSource { coordinates, normals };

// Where a source first went silent: the cross-section (1-based), the value
// that was expected then, the station written for that cross-section, and
// where and why the source stopped; and the station of the cross-section
// before it (0 for the first), the last whole one when the data ended
// between two.
struct DataStop {
  std::int32_t section = 0;
  input::Expected expected;
  double station = 0.0;
  input::Stop stop;
  double station_before = 0.0;
};

// Where a value of a cross-section was read.
struct ValuePlace {
  DataSource file = DataSource::coordinates;
  std::size_t line = 0;  // 0 if it was not read
};

struct ConversionReport {
  std::optional<DataStop> coordinates;
  std::optional<DataStop> normals;
  std::int32_t first_overflow_section = 0;  // first cross-section with a field wider than its width; 0 if none
  double first_overflow_station = 0.0;       // and its station
  ValuePlace first_overflow_place;          // where its first such value was read
  std::int64_t overflow_sections = 0;        // the cross-sections with such a field
  // The fields wider than their width, the first of each as written: of the
  // header records (only the SN record's page count can be, from N) and of
  // the cross-sections' records. The writer counts both, the header first.
  records::RecordWriter::Overflow header_overflow;
  records::RecordWriter::Overflow section_overflow;
  // With ConversionOptions::fit, the values written with fewer decimals.
  records::RecordWriter::Fitted fitted;
};

struct ConversionOptions {
  // A value too wide for its field is written with as many decimals as fit.
  bool fit = false;
};


// One cross-section as read, for checks of the survey.
struct SectionSeen {
  std::int32_t number = 0;  // 1-based
  const input::CrossSection& section;
  const input::NormalPositions& positions;
  std::size_t station_line = 0;  // coordinate data file line where its station was read; 0 if it was not
  std::size_t first_line = 0;    // normal-position file line where its first value was read; 0 if it was not
  std::size_t left_line = 0;     // and its left and right positions
  std::size_t right_line = 0;
  std::string_view point_count_text;  // as read, e.g. "010"; empty if it was not read
  char after_count = 0;               // the character that ended it, as source.after_integer()
  bool complete = false;              // every value read from both files: no stop in it
  // The cross-sections after this one up to number + repeats are the same
  // values again and are not made one by one: both sources had stopped and
  // the record file takes nothing more, so nothing could tell them apart.
  std::int32_t repeats = 0;
  // The values of its records wider than their fields as they were written,
  // the first of them, and where that one was read: fields 0 when none.
  const records::RecordWriter::Overflow& wide;
  ValuePlace wide_place;
};

// A cross-section thinned before it was written (ConversionEvents::max_points).
struct SectionThinned {
  std::int32_t number = 0;  // 1-based
  double station = 0.0;
  std::int32_t before = 0;  // its points as read
  std::int32_t after = 0;   // as written: more than max_points only when the points that must stay are more
  double largest_error = 0.0;  // the largest vertical distance of a point left out to the line written
};

struct ConversionEvents {
  // Once, first, on the thread that reads and makes the lines, before it
  // reads anything; not called when in step.
  std::function<void()> making_starts;
  // Each cross-section in order, once, as soon as it is read; on the
  // thread that reads (not the caller's, unless in step). The references
  // live for the call.
  std::function<void(const SectionSeen&)> seen;
  // A data stop, on the caller's thread, as the writing reaches its
  // cross-section: by cross-section, the coordinate data file first in one.
  std::function<void(DataSource, const DataStop&)> stopped;
  // Now and then on the caller's thread while lines are written: the
  // cross-sections handed to the file so far and their bytes.
  std::function<void(std::int32_t sections, std::uint64_t bytes)> progress;
  // A request to stop (stop_signals.h), looked at by the writing at each
  // cross-section it reaches, while it waits for lines and once all are
  // written: once it is not 0, no more lines are handed to the file and
  // `interrupted` is called, on the caller's thread. Each cross-section the
  // file got, it got whole: the writing stops between two cross-sections,
  // also when it waits for input that does not come.
  const std::atomic<int>* stop = nullptr;
  // The cross-sections handed to the file whole (after the header records),
  // and the station of the last of them (0 when none). It must not return:
  // it ends the program, or throws, and the conversion ends with what it
  // throws.
  std::function<void(std::int32_t sections, double station)> interrupted;
  // Not 0: each cross-section read in full with more points than this is
  // thinned to this many (thinning/thinning.h) before it is written, and told
  // to `thinned` on the caller's thread as the writing reaches it, after its
  // data stops. The checks (`seen`) get the points as read.
  std::size_t max_points = 0;
  std::function<void(const SectionThinned&)> thinned;
};

// Writes everything but does not close the writer. The sources are read and
// the lines made on a second thread, ahead of the writing on the caller's:
// `thread` when given (its task), else one started here; in step when no
// thread can be had. The sources are not touched again once this returns.
// When the record file has failed or was never opened and both sources have
// stopped, nothing more can be seen: the loop ends there, with the report
// and the writer's overflow count as the whole run would have left them.
ConversionReport convert(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                         records::RecordWriter& writer, const ConversionEvents& events = {},
                         const ConversionOptions& options = {}, MakerThread* thread = nullptr);

namespace detail {
// The same conversion with maker and taker in step on the caller's thread:
// what convert() does when no thread can be started.
ConversionReport convert_in_step(input::TextSource& coordinates, input::TextSource& normals,
                                 std::int32_t sections, records::RecordWriter& writer,
                                 const ConversionEvents& events = {}, const ConversionOptions& options = {});
}  // namespace detail

}  // namespace kirvel::convert
