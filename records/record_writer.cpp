/*
 * Builds record lines in one reused buffer and hands each finished line to the sink. Text and
 * fields are appended at length_, while column_ and field_ keep the place in the line for
 * reporting the first value wider than its field. end_line() resets both and hands the line over;
 * ED gets no line end, so it waits in the buffer until close(). Once error_ is set, later lines
 * are dropped, but the sink is still closed.
 */
#include "records/record_writer.h"

#include "records/field.h"
#include "records/layout.h"
#include "records/line_ends.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace kirvel::records {

namespace {
// Room for a card line of 80 columns and more; a line with wider fields grows it.
constexpr std::size_t kLineRoom = 1024;
}  // namespace

std::int32_t page_count(std::int32_t sections) {
  // Three sections to a page: 7 give 2 + 1 = 3. Rounding up by the remainder avoids an addition
  // that could overflow near the largest count.
  return sections / 3 + (sections % 3 != 0 ? 1 : 0);
}

RecordWriter::RecordWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)), line_(kLineRoom) {}

RecordWriter::~RecordWriter() { close(); }

char* RecordWriter::room(std::size_t bytes) {
  // Growing may move the buffer, so a pointer from an earlier call is void after this one.
  if (line_.size() - length_ < bytes) line_.resize(std::max(2 * line_.size(), length_ + bytes));
  return line_.data() + length_;
}

void RecordWriter::text(std::string_view bytes) {
  // Twice the size, as each LF may become two bytes.
  char* const end = expand_line_ends(bytes, room(2 * bytes.size()));
  length_ = static_cast<std::size_t>(end - line_.data());
  column_ += static_cast<int>(bytes.size());
}

void RecordWriter::note_field(char* end, int width) {
  const std::size_t start = length_;
  const int column = column_ + 1;
  const int field = field_++;
  length_ = static_cast<std::size_t>(end - line_.data());
  // Advances by the declared width, not the bytes written, so columns reported after a wide value
  // are still the layout's.
  column_ += std::max(width, 0);
  if (length_ - start <= static_cast<std::size_t>(width)) return;
  if (overflow_.fields++ == 0) {
    overflow_.record.assign(line_.data(), std::min<std::size_t>(2, start));
    overflow_.text.assign(line_.data() + start, length_ - start);
    overflow_.column = column;
    overflow_.width = width;
    overflow_.field = field;
    overflow_.line = ended_;
  }
}

namespace {
// A field's text as a number: the value it stands for.
double field_value(const char* at, const char* end) {
  while (at != end && *at == ' ') ++at;
  double value = 0.0;
  std::from_chars(at, end, value);
  return value;
}
}  // namespace

// Writes the value again at `at` with the decimals that fit, when fewer fit.
char* RecordWriter::fit(double value, int width, int decimals, char* at, char* end) {
  const std::optional<int> fitting = fitting_decimals(value, width, decimals);
  if (!fitting || *fitting >= decimals) return end;
  // Read before the shorter text overwrites the same bytes; the difference is the precision lost.
  const double as_written = field_value(at, end);
  end = write_decimal(at, value, width, *fitting);
  fitted_.note(std::fabs(field_value(at, end) - as_written), decimals);
  return end;
}

void RecordWriter::decimal(double value, int width, int decimals) {
  char* const at = room(decimal_field_room(width));
  char* end = write_decimal(at, value, width, decimals);
  if (fit_ && end - at > width) end = fit(value, width, decimals, at, end);
  note_field(end, width);
}

void RecordWriter::integer(std::int32_t value, int width) {
  note_field(write_integer(room(integer_field_room(width)), value, width), width);
}

void RecordWriter::end_line() {
  text("\n");
  column_ = 0;
  field_ = 0;
  ++ended_;
  hand_over();
}

void RecordWriter::add(Overflow& into, const Overflow& more) {
  if (more.fields == 0) return;
  // The earlier overflow keeps its details; only the count grows.
  if (into.fields == 0) into = more;
  else into.fields += more.fields;
}

void RecordWriter::hand_over() {
  const std::size_t length = std::exchange(length_, 0);  // never handed over twice, even by a sink that throws
  if (sink_ && error_ == 0 && length != 0) take({line_.data(), length});
}

void RecordWriter::header_records(std::int32_t sections) {
  for (const std::string_view fixed : {kTitleRecord, kInsertRecord, kHsRecord, kVsRecord}) {
    text(fixed);
    end_line();
  }
  text(kSnPrefix);
  decimal(page_count(sections), kPageCountField.width, kPageCountField.decimals);
  end_line();
  text(kVhRecord);
  end_line();
}

void RecordWriter::end_record() { text("ED"); }

void RecordWriter::close() {
  // A second call, such as the destructor's after an explicit close, does nothing.
  if (!sink_) return;
  hand_over();
  const int closed = sink_->close();
  // An earlier write error outranks the one from closing.
  if (error_ == 0) error_ = closed;
  sink_.reset();
}

}  // namespace kirvel::records
