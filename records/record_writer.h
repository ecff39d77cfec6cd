// The record file: lines of a two-letter identifier and right-aligned numeric
// fields in the 80-column card layout, CR LF line ends, "ED" last with no
// line end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kirvel::records {

// Where the record bytes go. Both calls return 0 or an errno-style code.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual int write(std::string_view bytes) = 0;
  virtual int close() = 0;
};

// The page count of the SN header record: the number of groups of three
// cross-sections, sections / 3 truncated toward zero, plus 1 when the
// remainder is not 0.
std::int32_t page_count(std::int32_t sections);

class RecordWriter {
 public:
  // The first field that did not fit its width, and how many did not.
  struct Overflow {
    std::uint64_t fields = 0;
    std::string record;  // identifier of the first such line
    std::string text;    // the first such field as written
    int column = 0;      // where its field starts in the layout (1-based), whatever came before it
    int width = 0;       // and the field's width
    int field = 0;       // which field of its line, 0-based
    std::uint64_t line = 0;  // the lines ended before its own
  };
  // The values written with fewer decimals to fit their fields, and the
  // largest change that made to a value as the field would have written it.
  struct Fitted {
    std::uint64_t values = 0;
    double largest = 0.0;
    int decimals = 0;  // of the field that changed most, to show the change with
    // One more value fitted, changed by `change`, in a field of `field_decimals`.
    void note(double change, int field_decimals) {
      if (values++ == 0 || change > largest) {
        largest = change;
        decimals = field_decimals;
      }
    }
  };

  // Without a sink (the file could not be opened) every write is skipped.
  explicit RecordWriter(std::unique_ptr<ByteSink> sink);
  ~RecordWriter();
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  void text(std::string_view bytes);
  void decimal(double value, int width, int decimals);
  void integer(std::int32_t value, int width);
  // A line feed, stored as CR LF, and the finished line handed to the file.
  void end_line();
  // A line finished elsewhere (with its CR LF), handed to the file as it is.
  // Inline: it is called once per record line, between two writes.
  void line(std::string_view finished) {
    if (sink_ && error_ == 0) take(finished);
  }

  // From now on a decimal value too wide for its field is written with as
  // many decimals as fit (fitting_decimals in field.h), at least 0; one that
  // does not fit even so is written as ever, and counted in overflow().
  void fit_values() { fit_ = true; }
  const Fitted& fitted() const { return fitted_; }
  // Lines ended so far, whether or not a file took them.
  std::uint64_t lines_ended() const { return ended_; }

  void header_records(std::int32_t sections);
  void end_record();
  // Hands over what is left and closes the file.
  void close();

  // 0 while every write, flush and close succeeded; else the first error.
  // From the first error on, the rest of the output is skipped.
  int error() const { return error_; }
  const Overflow& overflow() const { return overflow_; }
  // The lines the file has taken, "ED" among them once it has.
  std::uint64_t lines() const { return lines_; }
  // Counts fields that did not fit in lines made elsewhere, after this one's.
  void add_overflow(const Overflow& more) { add(overflow_, more); }
  // The same for two counts: `more` after `into`.
  static void add(Overflow& into, const Overflow& more);
  // The fields that did not fit so far, counted from none again.
  Overflow take_overflow() { return std::exchange(overflow_, {}); }
  // Whether the lines still reach a file: it was opened and nothing failed.
  bool writing() const { return sink_ != nullptr && error_ == 0; }

 private:
  char* room(std::size_t bytes);  // where the line goes on, with room for `bytes`
  void hand_over();
  // One line to the sink, counted if it took it.
  void take(std::string_view line) {
    error_ = sink_->write(line);
    if (error_ == 0) ++lines_;
  }
  void note_field(char* end, int width);
  char* fit(double value, int width, int decimals, char* at, char* end);

  std::unique_ptr<ByteSink> sink_;
  std::vector<char> line_;  // the line so far is its first length_ bytes
  std::size_t length_ = 0;
  int column_ = 0;  // columns of the line so far, as the layout counts them: fields at their width
  int field_ = 0;   // fields of the line so far
  std::uint64_t ended_ = 0;
  bool fit_ = false;
  Fitted fitted_;
  int error_ = 0;
  std::uint64_t lines_ = 0;
  Overflow overflow_;
};

}  // namespace kirvel::records
