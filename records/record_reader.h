// Reading a record file of this program's layout back into cross-sections:
// the six header records, per cross-section an X1 record and its GR records,
// then ED. Fields are read by their columns. A field wider than its columns
// (written whole, shifting the rest of its line) is read too: a field with
// decimals ends that many digits after its full stop, a whole number at its
// last digit. So every record file the program writes reads back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/sections.h"
#include "input/text_window.h"

namespace kirvel::records {

// One cross-section as its records hold it. The texts are the fields as
// written, without their leading blanks; they point into the bytes read (or,
// read from a stream, into the stream's copy of the cross-section's lines).
struct ReadSection {
  std::size_t line = 0;  // the line of its X1 record, from 1
  std::int32_t whole = 0;
  double thousandths = 0.0;
  double left = 0.0;
  double right = 0.0;
  std::int32_t point_count = 0;
  double last = 0.0;  // the X1 record's sixth field, which the program writes as 0
  // whole, thousandths, left, right, point count, last
  std::array<std::string_view, 6> x1_texts;
  std::vector<input::Point> points;
  std::vector<std::array<std::string_view, 2>> point_texts;  // x and y of each point
  std::vector<std::string_view> lines;  // its X1 record, then its GR records, without their line ends

  double station() const { return whole + thousandths / 1000; }
};

struct RecordContents {
  std::string_view title;  // the TN record after its identifier, as code page 949 bytes
  std::int32_t pages = 0;  // the SN record's page count
  std::vector<ReadSection> sections;
};

// Where and why a file is not a record file of this layout.
struct ReadProblem {
  enum class Kind {
    not_a_record_file,  // the first line is no TN record
    header_differs,     // a header record is not the program's
    field_unreadable,   // a field of `record` starting at `column`
    fields_left_over,   // more on the line from `column` on
    expected_section,   // neither X1 nor ED
    expected_points,    // the GR record of section `section` is missing
    // The file ends before ED, every line well formed as far as it goes
    // (the last one perhaps cut short): a conversion that did not finish.
    no_end_record,
    after_end,          // more after ED
  };
  Kind kind = Kind::not_a_record_file;
  std::size_t line = 0;         // from 1
  std::string_view record;      // "X1", "GR", or the header record expected
  int field = 0;                // from 1, within the record after its identifier
  std::size_t column = 0;       // from 1
  // For expected_points, the section whose GR record is missing, from 1;
  // for no_end_record, the last whole section read (0: none).
  std::int32_t section = 0;
  double station = 0.0;         // that section's
  bool in_header = false;       // no_end_record: the file ends among the header records
};

struct ReadResult {
  RecordContents contents;  // what was read before any problem
  std::optional<ReadProblem> problem;
};

// A line longer than this is none of a record file's: the widest the
// program writes, a GR record of five pairs of the widest values a double
// holds (313 columns each), takes about 3,200 bytes. Only this much of a
// longer line is kept, and it reads as no record.
inline constexpr std::size_t kMaxLineBytes = 65536;

class LineSource;

// A record file read one cross-section at a time, so that a file of any size
// takes no more memory than its largest cross-section. Lines end in CR LF
// (LF alone is taken too); ED may be followed by one line end.
class RecordStream {
 public:
  // Reads `bytes`, which must outlive what is read: its texts point into them.
  explicit RecordStream(std::string_view bytes);
  // Reads `input` in chunks: the texts of a cross-section point into the
  // stream's copy of its lines, and last until the next is read.
  explicit RecordStream(input::ByteStream& input);
  ~RecordStream();
  RecordStream(const RecordStream&) = delete;
  RecordStream& operator=(const RecordStream&) = delete;

  // Reads the six header records; false at a problem or a failed read.
  bool header();
  // The TN record after its identifier, as code page 949 bytes, and the SN
  // record's page count, once header() has read them.
  std::string_view title() const { return title_; }
  std::int32_t pages() const { return pages_; }

  // The next cross-section, or null at ED, at a problem or a failed read.
  ReadSection* next();
  // How many cross-sections were read whole.
  std::int32_t sections() const { return sections_; }

  const std::optional<ReadProblem>& problem() const { return problem_; }
  // A read that failed, with the system's error code; 0 when none did.
  int error() const;

 private:
  bool fail(ReadProblem problem);
  bool fail(ReadProblem::Kind kind, std::string_view record = {});
  bool ran_out();
  bool fixed_line(std::string_view record, std::string_view fixed);
  bool sn_line();
  bool section(std::string_view line);
  bool pair_line(std::int32_t pairs, std::int32_t number);
  std::string_view next_line();
  std::string_view keep(std::string_view line);

  std::unique_ptr<LineSource> lines_;
  std::size_t number_ = 0;        // of the line read last, from 1
  bool terminated_ = true;        // it had its line end
  bool half_ended_ = false;       // it had only the CR of one, at the end of the file
  bool cut_ = false;              // it was longer than kMaxLineBytes
  bool in_header_ = true;
  bool ended_ = false;
  std::string_view title_;
  std::string title_copy_;
  std::int32_t pages_ = 0;
  std::int32_t sections_ = 0;
  double last_station_ = 0.0;
  ReadSection section_;
  std::vector<std::unique_ptr<std::string>> held_;  // the current section's lines, for a chunked input
  std::size_t held_count_ = 0;
  std::optional<ReadProblem> problem_;
};

// Reads all of `bytes` at once.
ReadResult read_records(std::string_view bytes);

}  // namespace kirvel::records
