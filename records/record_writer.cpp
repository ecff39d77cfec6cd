#include "records/record_writer.h"

#include "records/field.h"

namespace kirvel::records {

RecordWriter::RecordWriter(std::unique_ptr<ByteSink> sink) : sink_(std::move(sink)) { line_.reserve(256); }

RecordWriter::~RecordWriter() { close(); }

void RecordWriter::text(std::string_view bytes) {
  for (const char c : bytes) {
    if (c == '\n') line_.push_back('\r');
    line_.push_back(c);
  }
}

void RecordWriter::note_field(std::size_t start, int width) {
  const std::size_t written = line_.size() - start;
  if (written <= static_cast<std::size_t>(width)) return;
  if (overflow_.fields++ == 0) {
    overflow_.record = line_.substr(0, std::min<std::size_t>(2, start));
    overflow_.text = line_.substr(start);
  }
}

void RecordWriter::decimal(double value, int width, int decimals) {
  const std::size_t start = line_.size();
  append_decimal(line_, value, width, decimals);
  note_field(start, width);
}

void RecordWriter::integer(std::int32_t value, int width) {
  const std::size_t start = line_.size();
  append_integer(line_, value, width);
  note_field(start, width);
}

void RecordWriter::end_line() {
  line_ += "\r\n";
  hand_over();
}

void RecordWriter::hand_over() {
  if (sink_ && error_ == 0 && !line_.empty()) error_ = sink_->write(line_);
  line_.clear();
}

void RecordWriter::header_records(std::int32_t sections) {
  // "TN  XX천          DEZEZA     RUZ", 천 being the two bytes C3 B5.
  text("TN  XX\xC3\xB5          DEZEZA     RUZ");
  end_line();
  text("INSERT DAZUZ NO ");
  text("C:\\VESKA\\DAZUZ");
  end_line();
  text("HS");
  decimal(25, 6, 0);
  decimal(790, 8, 0);
  decimal(25, 8, 0);
  end_line();
  text("VS");
  decimal(25, 6, 0);
  decimal(560, 8, 0);
  decimal(25, 8, 0);
  end_line();
  text("SN");
  integer(1, 6);
  integer(3, 8);
  decimal(page_count(sections), 8, 0);
  end_line();
  text("VH");
  decimal(100, 6, 0);
  decimal(300, 8, 0);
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
