#include "input/source.h"

#include "input/long_real.h"
#include "input/scan.h"

#include <algorithm>
#include <array>

namespace kirvel::input {
namespace {

// A real cut off by the end of the window is completed in it while it is
// shorter than this, so the window holds at most this much unread text
// besides a fresh chunk. A longer one is read character by character, in
// constant memory.
constexpr std::size_t kCutReal = 64;
constexpr int kEnd = TextWindow::kEnd;

bool is_blank(int c) { return TextWindow::is_blank(c); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

TextSource::TextSource(std::unique_ptr<ByteStream> bytes)
    : failed_(bytes == nullptr), window_(std::move(bytes), kCutReal + kFoundBytes) {}

void TextSource::fail_on(std::string_view collected) {
  failed_ = true;
  if (!stop_.happened) stop_ = record_stop(window_, at_end_, collected);
}

bool TextSource::begin_read() {
  if (at_end_ || failed_) {
    fail_on({});
    return false;
  }
  for (;;) {
    window_.skip_blanks();
    const int c = window_.peek();
    if (c == kEnd) {
      at_end_ = true;
      fail_on({});
      return false;
    }
    if (!is_blank(c)) {
      value_line_ = window_.lines_done() + 1;
      return true;
    }
    window_.advance();
  }
}

std::optional<std::size_t> TextSource::next_value_line() {
  if (at_end_ || failed_) return std::nullopt;
  for (;;) {
    window_.skip_blanks();
    const int c = window_.peek();
    if (c == kEnd) return std::nullopt;
    if (!is_blank(c)) return window_.lines_done() + 1;
    window_.advance();
  }
}

bool TextSource::read_word(std::string& target) {
  if (!begin_read()) return false;
  target.clear();
  int c = window_.peek();
  for (; c != kEnd && !is_blank(c); c = window_.peek()) {
    if (target.size() <= kMaxWordBytes) target.push_back(static_cast<char>(c));
    window_.advance();
  }
  word_too_long_ = target.size() > kMaxWordBytes;
  if (c == kEnd) at_end_ = true;
  return true;
}

bool TextSource::read_integer(std::int32_t& target) {
  if (!begin_read()) return false;
  IntegerScan scan{};
  for (;;) {
    scan = scan_integer(window_.begin(), window_.end(), window_.done());
    if (scan.status != ScanStatus::cut) break;
    window_.refill();  // no more is read than the integer needs
  }
  const char* const begin = window_.begin();
  const auto count = static_cast<std::size_t>(scan.ptr - begin);
  at_end_ = scan.at_end;
  if (scan.status == ScanStatus::no_value) {
    // What the rule took stays unread, for the diagnostic.
    if (count > 0) window_.open_line();
    target = 0;
    fail_on({});
    return false;
  }
  std::copy_n(begin, count, integer_text_.begin());
  integer_text_size_ = count;
  after_integer_ = count < kIntegerChars && !at_end_ ? *scan.ptr : '\0';
  window_.consume_value(count);
  target = scan.value;
  return true;
}

bool TextSource::read_real(double& target) {
  // Most reals are read from the buffer without the general start of a read.
  if (!at_end_ && !failed_ && read_buffered_real(target)) return true;
  if (!begin_read()) return false;
  return read_buffered_real(target) || read_real_by_character(target);
}

// A real held whole in the buffer, read from it in one pass. Reals of
// kCutReal characters or more cut off by the end of the buffer, and those the
// quick scan declines, are read by character; nothing but blanks is consumed
// when this gives up.
bool TextSource::read_buffered_real(double& target) {
  window_.skip_blanks();
  for (;;) {
    if (window_.empty()) return false;
    const char* const begin = window_.begin();
    const char* const limit = window_.end();
    const RealScan scan = scan_real(begin, limit, window_.done());
    if (scan.status == ScanStatus::cut) {
      // The real may go on in bytes not read yet. No more is read than the
      // real needs, so input that arrives piece by piece is never waited for
      // beyond the character that ends it.
      if (static_cast<std::size_t>(limit - begin) >= kCutReal) return false;
      window_.refill();
      continue;
    }
    if (scan.status != ScanStatus::ok) return false;
    at_end_ = scan.ptr == limit;
    value_line_ = window_.lines_done() + 1;
    window_.consume_value(static_cast<std::size_t>(scan.ptr - begin));
    target = scan.value;
    return true;
  }
}

bool TextSource::read_real_by_character(double& target) {
  detail::DecimalDigits digits;
  std::array<char, kFoundBytes> prefix{};  // the first characters collected, for a diagnostic
  std::size_t count = 0;
  char last = 0;
  bool negative = false;
  bool point = false;
  bool exponent = false;
  bool mantissa_digit = false;
  bool exponent_digit = false;

  for (;;) {
    const int c = window_.peek();
    if (c == kEnd) {
      at_end_ = true;
      break;
    }
    const bool after_exponent_letter = exponent && (last == 'e' || last == 'E');
    if ((c == '+' || c == '-') && (count == 0 || after_exponent_letter)) {
      if (count == 0) negative = c == '-';
      else if (c == '-') digits.set_exponent_negative();
    } else if (c == '.' && !point && !exponent) {
      point = true;
    } else if ((c == 'e' || c == 'E') && !exponent) {
      exponent = true;
    } else if (is_digit(c)) {
      if (exponent) {
        exponent_digit = true;
        digits.exponent_digit(static_cast<char>(c));
      } else {
        mantissa_digit = true;
        digits.mantissa_digit(static_cast<char>(c), point);
      }
    } else {
      break;
    }
    last = static_cast<char>(c);
    if (count < prefix.size()) prefix[count] = last;
    ++count;
    window_.advance();
  }

  if (exponent && !exponent_digit) {
    // An exponent letter without digits: the last character goes back, and
    // what remains is read without an exponent.
    window_.give_back_last();
    --count;
    digits.drop_exponent();
  }
  if (count == 0) {
    fail_on({});
    return false;
  }
  if (!mantissa_digit) {
    target = 0.0;
    fail_on({prefix.data(), std::min(count, prefix.size())});
    return false;
  }
  target = digits.value(negative);
  return true;
}

}  // namespace kirvel::input
