#include "records/field.h"
#include "records/field_detail.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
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
static_assert(kMaxFixedText == kMaxDecimalText);

// int32: at most digits10 + 1 digits and a sign.
constexpr std::size_t kMaxIntegerText = std::numeric_limits<std::int32_t>::digits10 + 2;

std::size_t blanks_before(std::size_t length, int width) {
  return width > 0 && length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
}

char* put_right_aligned(char* out, std::string_view text, int width) {
  out = std::fill_n(out, blanks_before(text.size(), width), ' ');
  return std::copy(text.begin(), text.end(), out);
}

// Writes a field through `write` at the end of `out`, given the room it
// needs: in a local buffer when it fits, else in `out` itself.
template <typename Write>
void append_field(std::string& out, std::size_t room, Write write) {
  std::array<char, 512> local;
  if (room <= local.size()) {
    out.append(local.data(), static_cast<std::size_t>(write(local.data()) - local.data()));
    return;
  }
  const std::size_t start = out.size();
  out.resize(start + room);
  char* const end = write(out.data() + start);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

// Powers of ten that are exact doubles.
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Below this the magnitude scaled by 10^decimals, its integer part and their
// difference are exact doubles, and the rounded field is an exact integer.
constexpr double kDirectLimit = 0x1p52;

// The 17-digit form of a magnitude x lies within half a unit of its 17th
// digit of x, which is at most 5e-17 * x. So when the exact x * 10^decimals
// is farther than that from the nearest half, the 17-digit form rounds to
// the same field as x itself. The product is computed with one rounding, off
// by at most 2^-53 of itself, and its distance from the half is then exact;
// a computed distance above 2^-49 of the product leaves the exact one above
// 15/16 of that, about 33 times the bound. (From a scaled value of 2^48 on,
// the margin is a half itself, so every value that large is left to the way
// by digits.)
constexpr double kNearHalf = 0x1p-49;

// More than the digits of any units below kDirectLimit, and more than the
// blanks of the usual fields. A direct field (at most a sign, "0.", 22
// zeros and a block of digits) stays well inside the room of any field.
constexpr std::size_t kDigitBlock = 24;
static_assert(kDirectLimit < 1e24);
static_assert(1 + 2 + 22 + kDigitBlock <= kMaxFixedText);

char* write_decimal_direct(char* out, double value, int width, int decimals) {
  if (decimals < 0 || static_cast<std::size_t>(decimals) >= kExactPowersOfTen.size()) return nullptr;
  const double magnitude = std::fabs(value);
  const double scale = kExactPowersOfTen[static_cast<std::size_t>(decimals)];
  const double scaled = magnitude * scale;
  if (!(scaled < kDirectLimit)) return nullptr;  // also NaN and infinities
  const auto truncated = static_cast<std::uint64_t>(scaled);  // the floor, as scaled is not negative
  const double above_half = scaled - static_cast<double>(truncated) - 0.5;
  if (std::fabs(above_half) <= scaled * kNearHalf) return nullptr;
  const std::uint64_t units = truncated + (above_half > 0 ? 1U : 0U);

  // The copies below move whole blocks of kDigitBlock characters, more than
  // units has digits, to keep them free of calls; the room of a field covers
  // the excess.
  std::array<char, 2 * kDigitBlock> digits{};
  // 32-bit digits are quicker to find, and most fields have no more.
  const char* const digits_end =
      units <= std::numeric_limits<std::uint32_t>::max()
          ? std::to_chars(digits.data(), digits.data() + kDigitBlock, static_cast<std::uint32_t>(units)).ptr
          : std::to_chars(digits.data(), digits.data() + kDigitBlock, units).ptr;
  const auto count = static_cast<std::size_t>(digits_end - digits.data());
  const auto places = static_cast<std::size_t>(decimals);
  const bool negative = value < 0;
  // With no more digits than decimals a "0." and zeros come first.
  const std::size_t length = (negative ? 1 : 0) + std::max(count, places + 1) + (places > 0 ? 1 : 0);

  const std::size_t blanks = blanks_before(length, width);
  char* p = out;
  if (blanks <= kDigitBlock) {
    std::memset(p, ' ', kDigitBlock);
    p += blanks;
  } else {
    p = std::fill_n(p, blanks, ' ');
  }
  if (negative) *p++ = '-';
  if (count <= places) {
    *p++ = '0';
    *p++ = '.';
    p = std::fill_n(p, places - count, '0');
    std::memcpy(p, digits.data(), kDigitBlock);
    return p + count;
  }
  const std::size_t integer_digits = count - places;
  std::memcpy(p, digits.data(), kDigitBlock);
  p += integer_digits;
  if (places == 0) return p;
  *p++ = '.';
  std::memcpy(p, digits.data() + integer_digits, kDigitBlock);
  return p + places;
}

char* write_decimal_by_digits(char* out, double value, int width, int decimals) {
  if (std::isnan(value)) {
    return put_right_aligned(out, "nan", width);
  }
  if (std::isinf(value)) {
    return put_right_aligned(out, value < 0 ? "-inf" : "inf", width);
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
  return put_right_aligned(out, std::string_view(text.data(), length), width);
}

}  // namespace

char* write_decimal(char* out, double value, int width, int decimals) {
  char* const end = write_decimal_direct(out, value, width, decimals);
  return end != nullptr ? end : write_decimal_by_digits(out, value, width, decimals);
}

void append_decimal(std::string& out, double value, int width, int decimals) {
  append_field(out, decimal_field_room(width), [&](char* at) { return write_decimal(at, value, width, decimals); });
}

bool detail::append_decimal_direct(std::string& out, double value, int width, int decimals) {
  bool decided = false;
  append_field(out, decimal_field_room(width), [&](char* at) {
    char* const end = write_decimal_direct(at, value, width, decimals);
    decided = end != nullptr;
    return decided ? end : at;
  });
  return decided;
}

void detail::append_decimal_by_digits(std::string& out, double value, int width, int decimals) {
  append_field(out, decimal_field_room(width),
               [&](char* at) { return write_decimal_by_digits(at, value, width, decimals); });
}

std::optional<int> fitting_decimals(double value, int width, int decimals) {
  std::array<char, kMaxFixedText> text;
  for (int fewer = std::clamp(decimals, 0, kMaxDecimals); fewer >= 0; --fewer) {
    // With no blanks the end tells the length.
    if (write_decimal_by_digits(text.data(), value, 0, fewer) - text.data() <= width) return fewer;
  }
  return std::nullopt;
}

std::size_t integer_field_room(int width) { return static_cast<std::size_t>(std::max(width, 0)) + kMaxIntegerText; }

char* write_integer(char* out, std::int32_t value, int width) {
  std::array<char, kMaxIntegerText> text;
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{}) {
    throw std::logic_error("write_integer: text does not fit its buffer");
  }
  return put_right_aligned(out, std::string_view(text.data(), static_cast<std::size_t>(end - text.data())), width);
}

void append_integer(std::string& out, std::int32_t value, int width) {
  append_field(out, integer_field_room(width), [&](char* at) { return write_integer(at, value, width); });
}


}  // namespace kirvel::records
