#include "records/field_fit.h"

#include <algorithm>
#include <array>
#include <functional>

namespace kirvel::records {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Where a value read from the line ends in it, in bytes from its start; one
// that is no view into the line is taken to end where its field does.
std::size_t end_in(std::string_view line, std::string_view text, std::size_t field_end) {
  const std::less_equal<const char*> at_most;
  const char* begin = line.data();
  const char* end = line.data() + line.size();
  if (text.data() == nullptr || !at_most(begin, text.data()) || !at_most(text.data() + text.size(), end)) return field_end;
  return static_cast<std::size_t>(text.data() - begin) + text.size();
}

}  // namespace

FieldFit field_fit(std::string_view line, std::span<const Field> fields, std::span<const std::string_view> texts) {
  FieldFit fit;
  std::size_t start = 2;  // after the record's name
  for (std::size_t k = 0; k < fields.size() && k < texts.size(); ++k) {
    const auto width = static_cast<std::size_t>(fields[k].width);
    if (fit.wide < 0 && end_in(line, texts[k], start + width) > start + width) {
      fit.wide = static_cast<int>(k);
      fit.column = start + 1;
      fit.width = fields[k].width;
    }
    if (fit.wide >= 0) {
      fit.strict.emplace_back(start < line.size() ? trimmed(line.substr(start, width)) : std::string_view());
    }
    start += width;
  }
  return fit;
}

std::span<const Field> pair_fields(int pairs) {
  static constexpr auto kFields = [] {
    std::array<Field, 2 * kPairsPerLine> fields{};
    for (std::size_t j = 0; j < fields.size(); j += 2) {
      fields[j] = j == 0 ? kFirstX : kX;
      fields[j + 1] = kY;
    }
    return fields;
  }();
  return std::span<const Field>(kFields).first(static_cast<std::size_t>(std::clamp(pairs, 0, kPairsPerLine)) * 2);
}

}  // namespace kirvel::records
