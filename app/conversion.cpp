#include "app/conversion.h"

#include <span>

#include "app/read_ahead.h"
#include "records/section_records.h"

namespace kirvel::app {
namespace {

// The values of every cross-section in the order they are written: station,
// point count, left and right positions, then the pairs, x before y. Reads
// one cross-section at a time, when its first value is wanted, and gives its
// values before it reads the next.
class SectionValues {
 public:
  SectionValues(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections)
      : coordinates_(coordinates), normals_(normals), sections_(sections) {}

  // Gives values up to the end of a cross-section, or until the room is full.
  ReadAhead::Made fill(std::span<double> room) {
    if (given_ == count_ && number_ < sections_) read_next();
    std::size_t written = 0;
    for (; written < room.size() && given_ < count_; ++written) room[written] = value(given_++);
    return {written, given_ < count_ || number_ < sections_};
  }

  const std::optional<DataStop>& coordinates_stop() const { return coordinates_stop_; }
  const std::optional<DataStop>& normals_stop() const { return normals_stop_; }

 private:
  static constexpr std::int64_t kHeaderValues = 4;

  void read_next() {
    ++number_;
    const auto coordinates_stop = input::read_cross_section(coordinates_, section_);
    if (coordinates_stop && !coordinates_stop_) coordinates_stop_ = DataStop{number_, *coordinates_stop, section_.station};
    const auto normals_stop = input::read_normal_positions(normals_, positions_);
    if (normals_stop && !normals_stop_) normals_stop_ = DataStop{number_, *normals_stop, section_.station};
    given_ = 0;
    count_ = kHeaderValues + 2 * std::int64_t{section_.point_count > 0 ? section_.point_count : 0};
  }

  double value(std::int64_t index) const {
    switch (index) {
      case 0: return section_.station;
      case 1: return section_.point_count;  // an int32 is exact as a double
      case 2: return positions_.left;
      case 3: return positions_.right;
      default: {
        const input::Point p = section_.point((index - kHeaderValues) / 2);
        return (index - kHeaderValues) % 2 == 0 ? p.x : p.y;
      }
    }
  }

  input::TextSource& coordinates_;
  input::TextSource& normals_;
  const std::int32_t sections_;
  // One instance of each for the whole run: a value that fails to be read
  // keeps what the previous cross-section left in it.
  input::CrossSection section_;
  input::NormalPositions positions_;
  std::int32_t number_ = 0;   // 1-based number of the cross-section last read
  std::int64_t given_ = 0;    // of its values
  std::int64_t count_ = 0;
  std::optional<DataStop> coordinates_stop_;
  std::optional<DataStop> normals_stop_;
};

// Returns the station written.
double write_next_section(ReadAhead& values, records::RecordWriter& writer) {
  const double station = values.next();
  const auto point_count = static_cast<std::int32_t>(values.next());
  input::NormalPositions positions;
  positions.left = values.next();
  positions.right = values.next();
  records::write_section_header(writer, station, point_count, positions);

  records::write_pair_lines(writer, point_count, [&] {
    const double x = values.next();
    return input::Point{x, values.next()};
  });
  return station;
}

}  // namespace

ConversionReport convert(input::TextSource& coordinates, input::TextSource& normals, std::int32_t sections,
                         records::RecordWriter& writer, ReadAhead::Mode mode) {
  ConversionReport report;
  writer.header_records(sections);
  SectionValues made(coordinates, normals, sections);
  {
    ReadAhead values([&](std::span<double> room) { return made.fill(room); }, mode);
    for (std::int32_t k = 1; k <= sections; ++k) {
      const double station = write_next_section(values, writer);
      if (report.first_overflow_section == 0 && writer.overflow().fields > 0) {
        report.first_overflow_section = k;
        report.first_overflow_station = station;
      }
    }
  }  // every value is taken, so the maker has ended: its stops can be read
  report.coordinates = made.coordinates_stop();
  report.normals = made.normals_stop();
  writer.end_record();
  return report;
}

}  // namespace kirvel::app
