#include "records/record_writer.h"

#include "records/field.h"
#include "records/layout.h"
#include "records/line_ends.h"

#include <algorithm>
#include <utility>

namespace kirvel::records {

namespace {
// Room for a card line of 80 columns and more; a line with wider fields grows it.
constexpr std::size_t kLineRoom = 1024;
}  // namespace

std::int32_t page_count(std::int32_t sections) {
  return sections / 3 + (sections % 3 != 0 ? 1 : 0);
}

RecordWriter::RecordWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)), line_(kLineRoom) {}

RecordWriter::~RecordWriter() { close(); }

char* RecordWriter::room(std::size_t bytes) {
  if (line_.size() - length_ < bytes) line_.resize(std::max(2 * line_.size(), length_ + bytes));
  return line_.data() + length_;
}

void RecordWriter::text(std::string_view bytes) {
  char* const end = expand_line_ends(bytes, room(2 * bytes.size()));
  length_ = static_cast<std::size_t>(end - line_.data());
}

void RecordWriter::note_field(char* end, int width) {
  const std::size_t start = length_;
  length_ = static_cast<std::size_t>(end - line_.data());
  if (length_ - start <= static_cast<std::size_t>(width)) return;
  if (overflow_.fields++ == 0) {
    overflow_.record.assign(line_.data(), std::min<std::size_t>(2, start));
    overflow_.text.assign(line_.data() + start, length_ - start);
  }
}

void RecordWriter::decimal(double value, int width, int decimals) {
  note_field(write_decimal(room(decimal_field_room(width)), value, width, decimals), width);
}

void RecordWriter::integer(std::int32_t value, int width) {
  note_field(write_integer(room(integer_field_room(width)), value, width), width);
}

void RecordWriter::end_line() {
  text("\n");
  hand_over();
}

void RecordWriter::add_overflow(const Overflow& more) {
  if (more.fields == 0) return;
  if (overflow_.fields == 0) {
    overflow_.record = more.record;
    overflow_.text = more.text;
  }
  overflow_.fields += more.fields;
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
  if (!sink_) return;
  hand_over();
  const int closed = sink_->close();
  if (error_ == 0) error_ = closed;
  sink_.reset();
}

}  // namespace kirvel::records
