#include "records/record_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <system_error>

#include "records/layout.h"

namespace kirvel::records {
namespace {

using Kind = ReadProblem::Kind;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The length of the number text at the start of `s`: a minus sign, then
// "inf" or "nan" in a field with decimals, or digits and, with decimals, a
// full stop and exactly that many digits. 0 when there is none.
std::size_t number_length(std::string_view s, int decimals) {
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  const std::string_view rest = s.substr(i);
  if (decimals >= 0 && (rest.starts_with("inf") || (!negative && rest.starts_with("nan")))) return i + 3;
  const std::size_t digits_start = i;
  while (i < s.size() && is_digit(s[i])) ++i;
  if (i == digits_start) return 0;
  if (decimals <= 0) return i;
  if (i >= s.size() || s[i] != '.') return 0;
  ++i;
  for (int d = 0; d < decimals; ++d, ++i) {
    if (i >= s.size() || !is_digit(s[i])) return 0;
  }
  return i;
}

// Whether `s` is the start of a number text as number_length takes it,
// perhaps all of one but a last digit: what a line cut inside a field ends in.
bool starts_a_number(std::string_view s, int decimals) {
  std::size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  const std::string_view rest = s.substr(i);
  if (decimals >= 0 && !rest.empty() && (std::string_view("inf").starts_with(rest) ||
                                         (!negative && std::string_view("nan").starts_with(rest)))) {
    return rest.size() < 3;
  }
  while (i < s.size() && is_digit(s[i])) ++i;
  if (i == s.size()) return true;
  if (decimals <= 0 || s[i] != '.') return false;
  const std::size_t after = s.size() - i - 1;
  ++i;
  while (i < s.size() && is_digit(s[i])) ++i;
  return i == s.size() && after < static_cast<std::size_t>(decimals);
}

// Reads the fields of one record line after its identifier.
class FieldReader {
 public:
  // The fields start at `from`, past the identifier and any fixed text.
  FieldReader(std::string_view line, std::size_t number, std::string_view record, std::size_t from = 2)
      : line_(line), number_(number), record_(record), at_(from) {}

  // The field's text without its blanks, or nothing (and the problem kept)
  // when it is no field of that width and decimals.
  std::optional<std::string_view> text(Field field) {
    ++field_;
    const std::size_t start = at_;
    const auto width = static_cast<std::size_t>(field.width);
    std::size_t blanks = 0;
    while (start + blanks < line_.size() && line_[start + blanks] == ' ' && blanks < width) ++blanks;
    // A padded field ends at its last column; one that fills its columns
    // or more (written whole) ends where its number does.
    const std::size_t limit = blanks > 0 ? start + width : line_.size();
    const std::size_t text_start = start + blanks;
    std::string_view candidate =
        text_start <= limit && limit <= line_.size() ? line_.substr(text_start, limit - text_start) : std::string_view{};
    const std::size_t length = number_length(candidate, field.decimals);
    const bool fits = length > 0 && (blanks > 0 ? text_start + length == start + width : length >= width);
    if (!fits) {
      fail(Kind::field_unreadable, start);
      // A field always holds a digit within its columns, or takes more.
      unfinished_ = blanks < width && starts_a_number(line_.substr(text_start), field.decimals);
      return std::nullopt;
    }
    at_ = text_start + length;
    return candidate.substr(0, length);
  }

  bool decimal(Field field, std::string_view& text_out, double& value) {
    const std::optional<std::string_view> t = text(field);
    if (!t) return false;
    const auto [end, error] = std::from_chars(t->data(), t->data() + t->size(), value);
    if (error != std::errc{} || end != t->data() + t->size()) return fail(Kind::field_unreadable, at_ - t->size());
    text_out = *t;
    return true;
  }

  bool integer(int width, std::string_view& text_out, std::int32_t& value) {
    const std::optional<std::string_view> t = text({width, -1});
    if (!t) return false;
    const auto [end, error] = std::from_chars(t->data(), t->data() + t->size(), value);
    if (error != std::errc{} || end != t->data() + t->size()) return fail(Kind::field_unreadable, at_ - t->size());
    text_out = *t;
    return true;
  }

  bool at_line_end() {
    if (at_ == line_.size()) return true;
    ++field_;
    return fail(Kind::fields_left_over, at_);
  }

  const std::optional<ReadProblem>& problem() const { return problem_; }
  // Whether the field that could not be read runs to the end of the line as
  // the start of one: the line may have been cut short there.
  bool unfinished() const { return unfinished_; }

 private:
  bool fail(Kind kind, std::size_t at) {
    problem_ = ReadProblem{kind, number_, record_, field_, at + 1};
    return false;
  }

  std::string_view line_;
  std::size_t number_;
  std::string_view record_;
  std::size_t at_;
  int field_ = 0;
  bool unfinished_ = false;
  std::optional<ReadProblem> problem_;
};

}  // namespace

// The lines of a record file, one at a time.
class LineSource {
 public:
  struct Line {
    std::string_view text;  // without its line end, at most kMaxLineBytes
    bool terminated = true;  // a line end followed it
    bool cut = false;        // it was longer than kMaxLineBytes
    bool half_ended = false; // the file ends in the CR of its line end
  };
  virtual ~LineSource() = default;
  // Nothing is left, not even an empty last line: a line end after the last
  // line read ends the file.
  virtual bool at_end() = 0;
  virtual Line next() = 0;
  // Whether the texts of lines last as long as the source, or only until the next line.
  virtual bool stable() const = 0;
  virtual int error() const { return 0; }

 protected:
  static Line finish(std::string_view text, bool terminated) {
    const bool cr = text.ends_with('\r');
    if (cr) text.remove_suffix(1);
    const bool cut = text.size() > kMaxLineBytes;
    return {cut ? text.substr(0, kMaxLineBytes) : text, terminated, cut, cr && !terminated};
  }
};

namespace {

class BytesLines final : public LineSource {
 public:
  explicit BytesLines(std::string_view bytes) : rest_(bytes) {}
  bool at_end() override { return rest_.empty(); }
  Line next() override {
    const std::size_t end = rest_.find('\n');
    const std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    return finish(line, end != std::string_view::npos);
  }
  bool stable() const override { return true; }

 private:
  std::string_view rest_;
};

// Lines from a byte stream read in chunks; a line across chunks is joined,
// of a line too long only its first bytes are kept.
class StreamLines final : public LineSource {
 public:
  explicit StreamLines(input::ByteStream& input) : input_(input), buffer_(kChunkBytes) {}
  bool at_end() override { return !fill(); }
  Line next() override {
    joined_.clear();
    bool joining = false;
    while (fill()) {
      const char* from = buffer_.data() + next_;
      const auto size = end_ - next_;
      const void* found = std::memchr(from, '\n', size);
      const std::size_t length = found ? static_cast<std::size_t>(static_cast<const char*>(found) - from) : size;
      next_ += found ? length + 1 : length;
      if (found && !joining) return finish({from, length}, true);
      // One byte past the longest line kept tells a longer one, and takes a CR before the line end.
      joined_.append(from, std::min(length, kMaxLineBytes + 2 - std::min(joined_.size(), kMaxLineBytes + 2)));
      joining = true;
      if (found) return finish(joined_, true);
    }
    return finish(joined_, false);
  }
  bool stable() const override { return false; }
  int error() const override { return error_; }

 private:
  static constexpr std::size_t kChunkBytes = 1 << 16;

  // Whether a byte is there to read; reads the next chunk when needed.
  bool fill() {
    while (next_ == end_) {
      if (done_) return false;
      const input::ByteStream::Chunk chunk = input_.read(buffer_);
      if (chunk.error != 0) error_ = chunk.error;
      if (chunk.size == 0) {
        done_ = true;
        return false;
      }
      next_ = 0;
      end_ = chunk.size;
    }
    return true;
  }

  input::ByteStream& input_;
  std::vector<char> buffer_;
  std::size_t next_ = 0;
  std::size_t end_ = 0;
  bool done_ = false;
  int error_ = 0;
  std::string joined_;
};

// The start of a fixed header record, as a line cut short would hold it.
bool starts(std::string_view line, std::string_view fixed) { return line.size() < fixed.size() && fixed.starts_with(line); }

}  // namespace

RecordStream::RecordStream(std::string_view bytes) : lines_(std::make_unique<BytesLines>(bytes)) {}
RecordStream::RecordStream(input::ByteStream& input) : lines_(std::make_unique<StreamLines>(input)) {}
RecordStream::~RecordStream() = default;

int RecordStream::error() const { return lines_->error(); }

std::string_view RecordStream::keep(std::string_view line) {
  if (lines_->stable()) return line;
  if (held_count_ == held_.size()) held_.push_back(std::make_unique<std::string>());
  std::string& copy = *held_[held_count_++];
  copy.assign(line);
  return copy;
}

std::string_view RecordStream::next_line() {
  const LineSource::Line line = lines_->next();
  ++number_;
  // A line cut between its CR and LF is whole: only its line end was cut.
  terminated_ = line.terminated || line.half_ended;
  half_ended_ = line.half_ended;
  cut_ = line.cut;
  return keep(line.text);
}

bool RecordStream::fail(ReadProblem problem) {
  ended_ = true;
  // A file cut short: it ends before ED, the last line perhaps inside a field.
  if (problem.kind == Kind::no_end_record) {
    problem = ReadProblem{Kind::no_end_record, number_, {}, 0, 0, sections_, last_station_, in_header_};
  }
  problem_ = problem;
  return false;
}

bool RecordStream::fail(Kind kind, std::string_view record) { return fail(ReadProblem{kind, number_, record}); }

// The last line is not ended and stops where a record could go on.
bool RecordStream::ran_out() { return !terminated_ && !cut_ && lines_->at_end(); }

bool RecordStream::header() {
  if (lines_->at_end() && lines_->error() != 0) return fail(Kind::not_a_record_file, "TN");
  const std::string_view tn = next_line();
  if (!tn.starts_with("TN")) return fail(Kind::not_a_record_file, "TN");
  if (cut_) return fail(Kind::header_differs, "TN");
  if (lines_->stable()) {
    title_ = tn.substr(2);
  } else {
    title_copy_.assign(tn.substr(2));
    title_ = title_copy_;
  }
  for (const auto& [record, fixed] : {std::pair{"INSERT", kInsertRecord}, std::pair{"HS", kHsRecord}, std::pair{"VS", kVsRecord}}) {
    if (!fixed_line(record, fixed)) return false;
  }
  if (!sn_line() || !fixed_line("VH", kVhRecord)) return false;
  in_header_ = false;
  return true;
}

bool RecordStream::fixed_line(std::string_view record, std::string_view fixed) {
  if (lines_->at_end()) return fail(Kind::no_end_record);
  held_count_ = 0;
  const std::string_view line = next_line();
  if (line == fixed && !cut_) return true;
  return fail(ran_out() && starts(line, fixed) ? Kind::no_end_record : Kind::header_differs, record);
}

bool RecordStream::sn_line() {
  if (lines_->at_end()) return fail(Kind::no_end_record);
  held_count_ = 0;
  const std::string_view line = next_line();
  if (!line.starts_with(kSnPrefix)) {
    return fail(ran_out() && starts(line, kSnPrefix) ? Kind::no_end_record : Kind::header_differs, "SN");
  }
  // The page count, a field of 8 after the prefix's two fields.
  FieldReader page(line, number_, "SN", kSnPrefix.size());
  std::string_view text;
  double pages = 0;
  if (!page.decimal(kPageCountField, text, pages) || !page.at_line_end() || cut_) {
    return fail(ran_out() && page.unfinished() ? Kind::no_end_record : Kind::header_differs, "SN");
  }
  if (!(pages >= -2147483648.0 && pages <= 2147483647.0)) return fail(Kind::header_differs, "SN");
  pages_ = static_cast<std::int32_t>(pages);
  return true;
}

ReadSection* RecordStream::next() {
  if (ended_) return nullptr;
  if (lines_->at_end()) {
    fail(Kind::no_end_record);
    return nullptr;
  }
  held_count_ = 0;
  const std::string_view line = next_line();
  if (line == "ED" && !cut_) {
    ended_ = true;
    if (!lines_->at_end() || half_ended_) fail(Kind::after_end);
    return nullptr;
  }
  if (!line.starts_with("X1")) {
    fail(ran_out() && (line == "E" || line == "X") ? Kind::no_end_record : Kind::expected_section, "X1");
    return nullptr;
  }
  if (!section(line)) return nullptr;
  ++sections_;
  last_station_ = section_.station();
  return &section_;
}

bool RecordStream::section(std::string_view line) {
  ReadSection& s = section_;
  s.line = number_;
  s.points.clear();
  s.point_texts.clear();
  s.lines.assign(1, line);
  FieldReader fields(line, number_, "X1");
  auto& t = s.x1_texts;
  const auto& f = kX1Fields;
  const bool read = fields.integer(f[0].width, t[0], s.whole) && fields.decimal(f[1], t[1], s.thousandths) &&
                    fields.decimal(f[2], t[2], s.left) && fields.decimal(f[3], t[3], s.right) &&
                    fields.integer(f[4].width, t[4], s.point_count) && fields.decimal(f[5], t[5], s.last) &&
                    fields.at_line_end() && !cut_;
  if (!read) {
    if (ran_out() && fields.unfinished()) return fail(Kind::no_end_record);
    return fail(fields.problem() ? *fields.problem() : ReadProblem{Kind::fields_left_over, number_, "X1", 7, kMaxLineBytes + 1});
  }
  const std::int32_t number = sections_ + 1;
  // The GR lines the point count takes: five pairs a line, and a last line
  // of the rest (empty for a negative count that is no multiple of five).
  const std::int32_t n = s.point_count;
  for (std::int32_t k = 0; k < n / kPairsPerLine; ++k) {
    if (!pair_line(kPairsPerLine, number)) return false;
  }
  if (n % kPairsPerLine != 0 && !pair_line(n > 0 ? n % kPairsPerLine : 0, number)) return false;
  return true;
}

bool RecordStream::pair_line(std::int32_t pairs, std::int32_t number) {
  ReadSection& s = section_;
  const auto missing = [&] {
    return fail(ReadProblem{Kind::expected_points, number_, "GR", 0, 0, number, s.station()});
  };
  if (lines_->at_end()) return fail(Kind::no_end_record);
  const std::string_view line = next_line();
  if (!line.starts_with("GR")) return ran_out() && line == "G" ? fail(Kind::no_end_record) : missing();
  s.lines.push_back(line);
  FieldReader fields(line, number_, "GR");
  for (std::int32_t j = 0; j < pairs; ++j) {
    input::Point p;
    std::array<std::string_view, 2> texts;
    if (!fields.decimal(j == 0 ? kFirstX : kX, texts[0], p.x) || !fields.decimal(kY, texts[1], p.y)) {
      return fail(ran_out() && fields.unfinished() ? ReadProblem{Kind::no_end_record, 0, {}} : *fields.problem());
    }
    s.points.push_back(p);
    s.point_texts.push_back(texts);
  }
  if (!fields.at_line_end()) return fail(*fields.problem());
  if (cut_) return fail(ReadProblem{Kind::fields_left_over, number_, "GR", pairs * 2 + 1, kMaxLineBytes + 1});
  return true;
}

ReadResult read_records(std::string_view bytes) {
  ReadResult result;
  RecordStream stream(bytes);
  if (stream.header()) {
    while (ReadSection* s = stream.next()) result.contents.sections.push_back(std::move(*s));
  }
  result.contents.title = stream.title();
  result.contents.pages = stream.pages();
  result.problem = stream.problem();
  return result;
}

}  // namespace kirvel::records
