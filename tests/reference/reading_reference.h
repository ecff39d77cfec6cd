// A straightforward model of the reading rules, for the differential tests
// and the fuzz target of TextSource: the whole text in memory, translated in
// one go, each rule written out as it reads, and reals converted by strtod.
// Slow and simple on purpose; it shares no code with input/source.cpp.
#pragma once

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "input/source.h"

namespace kirvel::input::reference {

// Text mode: CR LF is one LF, a lone CR stays, 0x1A ends the data.
inline std::string text_mode(std::string_view raw) {
  std::string text;
  for (std::size_t i = 0; i < raw.size() && raw[i] != '\x1A'; ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    text.push_back(raw[i]);
  }
  return text;
}

inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
inline bool digit(char c) { return c >= '0' && c <= '9'; }

// The value strtod gives for a real's collected text, with the program's
// rules at the ends of the range: beyond the largest double is infinite, a
// non-zero magnitude below the smallest normal double is +0.0.
inline double real_value(const std::string& collected) {
  const bool negative = collected.front() == '-';
  bool nonzero = false;
  for (const char c : collected) {
    if (c == 'e' || c == 'E') break;
    if (c >= '1' && c <= '9') nonzero = true;
  }
  if (!nonzero) return negative ? -0.0 : 0.0;
  const double value = std::strtod(collected.c_str(), nullptr);
  if (std::fabs(value) < DBL_MIN) return 0.0;
  return value;
}

// The 32-bit value of an integer's digits in `base`, saturated.
inline std::int32_t integer_value(bool negative, std::string_view digits, int base) {
  long double magnitude = 0;  // 13 hex digits at most: exact in a long double
  for (const char c : digits) {
    const int d = digit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    magnitude = magnitude * base + d;
  }
  const long double value = negative ? -magnitude : magnitude;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

class Reader {
 public:
  // `raw` as the byte stream delivers it; `opened` false starts failed.
  explicit Reader(std::string_view raw, bool opened = true) : text_(text_mode(raw)), failed_(!opened) {}

  bool at_end() const { return end_; }
  bool failed() const { return failed_; }
  std::size_t position() const { return at_; }

  bool read_word(std::string& target) {
    if (!begin()) return false;
    const std::size_t start = at_;
    while (at_ < text_.size() && !blank(text_[at_])) ++at_;
    if (at_ == text_.size()) end_ = true;
    target = text_.substr(start, std::min(at_ - start, kMaxWordBytes + 1));
    return true;
  }

  bool read_integer(std::int32_t& target) {
    if (!begin()) return false;
    const std::size_t start = at_;
    bool negative = false;
    if (peek() == '+' || peek() == '-') negative = take() == '-';
    int base = 10;
    std::string digits;
    if (peek() == '0') {
      digits.push_back(take());
      if (peek() == 'x' || peek() == 'X') {
        take();
        base = 16;
        digits.clear();  // "0x" is no digit yet
      } else {
        base = 8;
      }
    }
    while (at_ - start < 15 && accepts(peek(), base)) digits.push_back(take());
    if (at_ - start < 15 && at_ == text_.size()) end_ = true;
    if (digits.empty()) {
      at_ = start;
      target = 0;
      failed_ = true;
      return false;
    }
    target = integer_value(negative, digits, base);
    return true;
  }

  bool read_real(double& target) {
    if (!begin()) return false;
    const std::size_t start = at_;
    if (peek() == '+' || peek() == '-') take();
    bool point = false, exponent = false, mantissa_digit = false, exponent_digit = false;
    for (;;) {
      const int c = peek();
      if (digit(static_cast<char>(c)) && c != kNone) {
        (exponent ? exponent_digit : mantissa_digit) = true;
      } else if (c == '.' && !point && !exponent) {
        point = true;
      } else if ((c == 'e' || c == 'E') && !exponent) {
        exponent = true;
        take();
        if (peek() == '+' || peek() == '-') take();
        continue;
      } else {
        break;
      }
      take();
    }
    if (at_ == text_.size()) end_ = true;
    if (exponent && !exponent_digit) --at_;  // the exponent letter or its sign goes back
    if (at_ == start) {
      failed_ = true;
      return false;
    }
    if (!mantissa_digit) {
      target = 0.0;
      failed_ = true;
      return false;
    }
    target = real_value(text_.substr(start, at_ - start));
    return true;
  }

 private:
  static constexpr int kNone = -1;

  int peek() const { return at_ < text_.size() ? static_cast<unsigned char>(text_[at_]) : kNone; }
  char take() { return text_[at_++]; }

  static bool accepts(int c, int base) {
    if (c == kNone) return false;
    if (base == 8) return c >= '0' && c <= '7';
    if (base == 10) return digit(static_cast<char>(c));
    return digit(static_cast<char>(c)) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f');
  }

  bool begin() {
    if (end_ || failed_) {
      failed_ = true;
      return false;
    }
    while (at_ < text_.size() && blank(text_[at_])) ++at_;
    if (at_ == text_.size()) {
      end_ = failed_ = true;
      return false;
    }
    return true;
  }

  std::string text_;
  std::size_t at_ = 0;
  bool end_ = false;
  bool failed_;
};

}  // namespace kirvel::input::reference
