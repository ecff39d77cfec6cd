#include "records/field.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace kirvel::records {
namespace {

static_assert(std::numeric_limits<double>::is_iec559, "the bounds below assume IEEE binary64");

// Significant digits kept from the binary value before any decimal rounding.
constexpr int kSignificantDigits = 17;
constexpr int kMaxDecimals = 40;

// std::to_chars(..., scientific, kSignificantDigits - 1) of a non-negative
// finite double: one digit, '.', 16 digits, 'e', the exponent's sign and at
// least two exponent digits. Finite binary64 values lie between 4.9e-324 and
// 1.8e308, so the exponent never has more than three digits.
constexpr std::size_t kMaxExponentDigits = 3;
static_assert(std::numeric_limits<double>::max_exponent10 < 1000);
static_assert(std::numeric_limits<double>::min_exponent10 - std::numeric_limits<double>::max_digits10 > -1000);
constexpr std::size_t kScientificDigitsEnd = 2 + kSignificantDigits - 1;  // "d." + 16 digits
constexpr std::size_t kScientificCapacity = kScientificDigitsEnd + 2 + kMaxExponentDigits;  // + "e-ddd"

// Fixed text: a sign, the integer digits, '.', the decimals. The 17-digit
// form of a finite double is below 10^(max_exponent10 + 1); rounding it up
// may make it 10^(max_exponent10 + 1) at most, which has max_exponent10 + 2
// integer digits.
constexpr int kMaxIntegerDigits = std::numeric_limits<double>::max_exponent10 + 2;
constexpr std::size_t kMaxFixedText = static_cast<std::size_t>(1 + kMaxIntegerDigits + 1 + kMaxDecimals);
static_assert(kMaxFixedText == 352);

// int32: at most digits10 + 1 digits and a sign.
constexpr std::size_t kMaxIntegerText = std::numeric_limits<std::int32_t>::digits10 + 2;

void append_right_aligned(std::string& out, std::string_view text, int width) {
  if (width > 0 && text.size() < static_cast<std::size_t>(width)) {
    out.append(static_cast<std::size_t>(width) - text.size(), ' ');
  }
  out.append(text);
}

}  // namespace

void append_decimal(std::string& out, double value, int width, int decimals) {
  if (std::isnan(value)) {
    append_right_aligned(out, "nan", width);
    return;
  }
  if (std::isinf(value)) {
    append_right_aligned(out, value < 0 ? "-inf" : "inf", width);
    return;
  }
  // Outside the documented range the nearest allowed count is used, so the
  // text always fits its buffer.
  decimals = std::clamp(decimals, 0, kMaxDecimals);

  std::array<char, kScientificCapacity> scientific;
  const auto [end, error] = std::to_chars(scientific.data(), scientific.data() + scientific.size(), std::fabs(value),
                                          std::chars_format::scientific, kSignificantDigits - 1);
  if (error != std::errc{}) {
    throw std::logic_error("append_decimal: scientific text does not fit its buffer");
  }

  // digit[1..17] are the significant digits; digit[0] takes a carry out of
  // the first one. digit[i] counts units of 10^(exponent + 1 - i).
  std::array<char, kSignificantDigits + 1> digit{};
  digit[1] = static_cast<char>(scientific[0] - '0');
  for (std::size_t i = 2; i < kScientificDigitsEnd; ++i) {
    digit[i] = static_cast<char>(scientific[i] - '0');
  }
  const char* exponent_text = scientific.data() + kScientificDigitsEnd + 2;  // past "e" and the sign
  int exponent = 0;
  std::from_chars(exponent_text, end, exponent);
  if (scientific[kScientificDigitsEnd + 1] == '-') {
    exponent = -exponent;
  }

  // The digits at places 10^-decimals and above; they are digit[1..kept].
  const int kept = exponent + decimals + 1;
  if (kept < 0) {
    // Even the first dropped place lies above the leading digit.
    digit.fill(0);
  } else if (kept < kSignificantDigits) {
    const auto first_dropped = static_cast<std::size_t>(kept) + 1;
    const bool round_up = digit[first_dropped] >= 5;
    std::fill(digit.begin() + static_cast<std::ptrdiff_t>(first_dropped), digit.end(), char{0});
    if (round_up) {
      auto i = static_cast<std::size_t>(kept);  // the last kept place; digit[0] when kept == 0
      while (digit[i] == 9) {
        digit[i--] = 0;  // stops at digit[0] at the latest: it is 0 until the increment below
      }
      ++digit[i];
    }
  }

  // Highest place written before the point: the leading nonzero digit's, or
  // the units.
  int highest = 0;
  if (digit[0] != 0) {
    highest = std::max(exponent + 1, 0);
  } else if (digit[1] != 0) {
    highest = std::max(exponent, 0);
  }

  std::array<char, kMaxFixedText> text;
  std::size_t length = 0;
  if (value < 0) {
    text[length++] = '-';
  }
  for (int place = highest; place >= -decimals; --place) {
    if (place == -1) {
      text[length++] = '.';
    }
    const int index = exponent + 1 - place;
    const char d = index >= 0 && index <= kSignificantDigits ? digit[static_cast<std::size_t>(index)] : char{0};
    text[length++] = static_cast<char>('0' + d);
  }
  append_right_aligned(out, std::string_view(text.data(), length), width);
}

void append_integer(std::string& out, std::int32_t value, int width) {
  std::array<char, kMaxIntegerText> text;
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) {
    throw std::logic_error("append_integer: text does not fit its buffer");
  }
  append_right_aligned(out, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())), width);
}

std::int32_t page_count(std::int32_t sections) {
  return sections / 3 + (sections % 3 != 0 ? 1 : 0);
}

}  // namespace kirvel::records
