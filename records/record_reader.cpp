#include "records/record_reader.h"

#include <charconv>
#include <system_error>

namespace kirvel::records {
namespace {

using Kind = ReadProblem::Kind;

constexpr std::int32_t kPairsPerLine = 5;

// The header records after TN, as the program writes them; the SN record's
// page count follows its prefix.
constexpr std::string_view kInsert = "INSERT DAZUZ NO C:\\VESKA\\DAZUZ";
constexpr std::string_view kHs = "HS    25     790      25";
constexpr std::string_view kVs = "VS    25     560      25";
constexpr std::string_view kSnPrefix = "SN     1       3";
constexpr std::string_view kVh = "VH   100     300";

// The lines of a file, one at a time, with their numbers.
class Lines {
 public:
  explicit Lines(std::string_view bytes) : rest_(bytes) {}

  // Nothing is left, not even an empty last line: a line end after the last
  // line read ends the file.
  bool at_end() const { return rest_.empty(); }
  std::size_t number() const { return number_; }

  // The next line without its line end.
  std::string_view next() {
    ++number_;
    const std::size_t end = rest_.find('\n');
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end == std::string_view::npos ? rest_.size() : end + 1);
    if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view rest_;
  std::size_t number_ = 0;
};

struct Field {
  int width;
  int decimals;  // -1: a whole number (an integer field)
};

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
  std::optional<ReadProblem> problem_;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : lines_(bytes) {}

  ReadResult read() {
    if (header()) body();
    return std::move(result_);
  }

 private:
  bool fail(ReadProblem problem) {
    result_.problem = problem;
    return false;
  }
  bool fail(Kind kind, std::string_view record = {}) { return fail(ReadProblem{kind, lines_.number(), record}); }
  bool points_missing(std::int32_t section, double station) {
    return fail(ReadProblem{Kind::expected_points, lines_.number(), "GR", 0, 0, section, station});
  }

  bool header() {
    const std::string_view tn = lines_.next();
    if (!tn.starts_with("TN")) return fail(Kind::not_a_record_file, "TN");
    result_.contents.title = tn.substr(2);
    for (const auto& [record, fixed] : {std::pair{"INSERT", kInsert}, std::pair{"HS", kHs}, std::pair{"VS", kVs}}) {
      if (!fixed_line(record, fixed)) return false;
    }
    if (!sn_line()) return false;
    return fixed_line("VH", kVh);
  }

  bool fixed_line(std::string_view record, std::string_view fixed) {
    if (lines_.at_end()) return fail(Kind::no_end_record);
    if (lines_.next() != fixed) return fail(Kind::header_differs, record);
    return true;
  }

  bool sn_line() {
    if (lines_.at_end()) return fail(Kind::no_end_record);
    const std::string_view line = lines_.next();
    if (!line.starts_with(kSnPrefix)) return fail(Kind::header_differs, "SN");
    // The page count, a field of 8 after the prefix's two fields.
    FieldReader page(line, lines_.number(), "SN", kSnPrefix.size());
    std::string_view text;
    double pages = 0;
    if (!page.decimal({8, 0}, text, pages) || !page.at_line_end()) return fail(Kind::header_differs, "SN");
    if (!(pages >= -2147483648.0 && pages <= 2147483647.0)) return fail(Kind::header_differs, "SN");
    result_.contents.pages = static_cast<std::int32_t>(pages);
    return true;
  }

  void body() {
    for (;;) {
      if (lines_.at_end()) {
        fail(Kind::no_end_record);
        return;
      }
      const std::string_view line = lines_.next();
      if (line == "ED") {
        if (!lines_.at_end()) fail(Kind::after_end);
        return;
      }
      if (!line.starts_with("X1")) {
        fail(Kind::expected_section, "X1");
        return;
      }
      if (!section(line)) return;
    }
  }

  bool section(std::string_view line) {
    ReadSection s;
    s.line = lines_.number();
    FieldReader fields(line, lines_.number(), "X1");
    auto& t = s.x1_texts;
    const bool read = fields.integer(6, t[0], s.whole) && fields.decimal({8, 0}, t[1], s.thousandths) &&
                      fields.decimal({8, 2}, t[2], s.left) && fields.decimal({8, 2}, t[3], s.right) &&
                      fields.integer(8, t[4], s.point_count) && fields.decimal({8, 0}, t[5], s.last) &&
                      fields.at_line_end();
    if (!read) return fail(*fields.problem());
    const auto number = static_cast<std::int32_t>(result_.contents.sections.size() + 1);
    // The GR lines the point count takes: five pairs a line, and a last line
    // of the rest (empty for a negative count that is no multiple of five).
    const std::int32_t n = s.point_count;
    for (std::int32_t k = 0; k < n / kPairsPerLine; ++k) {
      if (!pair_line(s, kPairsPerLine, number)) return false;
    }
    if (n % kPairsPerLine != 0 && !pair_line(s, n > 0 ? n % kPairsPerLine : 0, number)) return false;
    result_.contents.sections.push_back(std::move(s));
    return true;
  }

  bool pair_line(ReadSection& s, std::int32_t pairs, std::int32_t number) {
    if (lines_.at_end()) return points_missing(number, s.station());
    const std::string_view line = lines_.next();
    if (!line.starts_with("GR")) return points_missing(number, s.station());
    FieldReader fields(line, lines_.number(), "GR");
    for (std::int32_t j = 0; j < pairs; ++j) {
      input::Point p;
      std::array<std::string_view, 2> texts;
      if (!fields.decimal({j == 0 ? 6 : 8, 2}, texts[0], p.x) || !fields.decimal({8, 2}, texts[1], p.y)) {
        return fail(*fields.problem());
      }
      s.points.push_back(p);
      s.point_texts.push_back(texts);
    }
    if (!fields.at_line_end()) return fail(*fields.problem());
    return true;
  }

  Lines lines_;
  ReadResult result_;
};

}  // namespace

ReadResult read_records(std::string_view bytes) { return Reader(bytes).read(); }

}  // namespace kirvel::records
