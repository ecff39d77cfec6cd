#include "input/source.h"

#include "input/long_real.h"
#include "input/scan.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kirvel::input {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr std::size_t kFoundBytes = 16;  // how much offending text a diagnostic shows
// A real cut off by the end of the buffer is completed in it while it is
// shorter than this, so the buffer holds at most this much unread text
// besides a fresh chunk. A longer one is read character by character, in
// constant memory.
constexpr std::size_t kCutReal = 64;
// The byte consumed last is kept before the unread text: the general rule
// for a real may give it back.
constexpr std::size_t kKept = 1;
constexpr std::size_t kBufferBytes = kKept + kChunkBytes + kCutReal + kFoundBytes;
// Stored after the last byte read, so that scans of blanks and of a real
// stop there without a bound check of their own.
constexpr char kSentinel = '\0';
constexpr char kEndOfFile = 0x1A;

// Space, and tab, line feed, vertical tab, form feed and carriage return.
bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

}  // namespace

TextSource::TextSource(std::unique_ptr<ByteStream> bytes)
    : bytes_(std::move(bytes)), text_(bytes_ ? kBufferBytes + 1 : kKept + 1, kSentinel) {
  if (!bytes_) {
    failed_ = true;
    bytes_done_ = true;
  }
}

int TextSource::peek() {
  if (next_ == end_ && !refill()) return kEnd;
  return static_cast<unsigned char>(text_[next_]);
}

void TextSource::advance() {
  line_open_ = text_[next_] != '\n';
  if (!line_open_) ++lines_done_;
  ++next_;
}

// The byte consumed last, which is no line feed, is unread again; refill
// keeps it.
void TextSource::give_back_last() { --next_; }

// Moves what is still unread to the front and appends at least one more byte
// to it, so a value or a diagnostic can look ahead across chunks; false when
// no more bytes come. Text mode only has to stop at 0x1A here: CR LF need not
// become LF, as CR and LF are both blanks, a value ends at either, and lines
// are counted by their LF alone.
bool TextSource::refill() {
  const std::size_t kept = std::min(next_, kKept);  // none just after a byte was given back
  const std::size_t unread = end_ - next_;
  std::memmove(text_.data(), text_.data() + next_ - kept, kept + unread);
  next_ = kept;
  end_ = kept + unread;
  const std::size_t before = end_;
  while (end_ == before && !bytes_done_) {
    if (before_waiting_) before_waiting_();
    const std::span<char> space(text_.data() + end_, text_.size() - 1 - end_);
    const ByteStream::Chunk chunk = bytes_->read(space);
    if (chunk.error != 0) read_error_ = chunk.error;
    if (chunk.error != 0 || chunk.size == 0) {
      bytes_done_ = true;
      break;
    }
    const std::size_t size = std::min(chunk.size, space.size());
    const void* end_of_file = std::memchr(space.data(), kEndOfFile, size);
    if (end_of_file == nullptr) {
      end_ += size;
    } else {
      end_ += static_cast<std::size_t>(static_cast<const char*>(end_of_file) - space.data());
      bytes_done_ = true;
    }
  }
  text_[end_] = kSentinel;
  return end_ > before;
}

// The first bytes of what the failed read found, for the diagnostics.
void TextSource::fail_on(std::string_view collected) {
  failed_ = true;
  if (stop_.happened) return;
  stop_.happened = true;
  stop_.error = read_error_;
  stop_.line = lines_done_ + ((at_end_ && !line_open_) ? 0 : 1);
  if (stop_.line == 0) stop_.line = 1;
  stop_.found.assign(collected.substr(0, kFoundBytes));
  // The offending text may go on in bytes not read yet. The source is failed
  // for good, so reading ahead cannot disturb a later value.
  for (std::size_t k = 0; stop_.found.size() < kFoundBytes; ++k) {
    if (next_ + k == end_ && !refill()) break;
    const char c = text_[next_ + k];
    if (is_blank(c)) break;
    stop_.found.push_back(c);
  }
  // A lone sign cut off by the end is text that is no number, not missing data.
  stop_.end_of_data = at_end_ && stop_.found.empty();
}

void TextSource::skip_buffered_blanks() {
  const char* const start = text_.data() + next_;
  const char* p = start;
  std::size_t line_feeds = 0;
  for (;; ++p) {
    while (*p == ' ') ++p;  // the most common blank, in runs
    if (!is_blank(*p)) break;
    line_feeds += *p == '\n' ? 1 : 0;
  }
  if (p == start) return;
  lines_done_ += line_feeds;
  line_open_ = p[-1] != '\n';
  next_ += static_cast<std::size_t>(p - start);
}

bool TextSource::begin_read() {
  if (at_end_ || failed_) {
    fail_on({});
    return false;
  }
  for (;;) {
    skip_buffered_blanks();
    const int c = peek();
    if (c == kEnd) {
      at_end_ = true;
      fail_on({});
      return false;
    }
    if (!is_blank(c)) {
      value_line_ = lines_done_ + 1;
      return true;
    }
    advance();
  }
}

std::optional<std::size_t> TextSource::next_value_line() {
  if (at_end_ || failed_) return std::nullopt;
  for (;;) {
    skip_buffered_blanks();
    const int c = peek();
    if (c == kEnd) return std::nullopt;
    if (!is_blank(c)) return lines_done_ + 1;
    advance();
  }
}

bool TextSource::read_word(std::string& target) {
  if (!begin_read()) return false;
  target.clear();
  int c = peek();
  for (; c != kEnd && !is_blank(c); c = peek()) {
    if (target.size() <= kMaxWordBytes) target.push_back(static_cast<char>(c));
    advance();
  }
  word_too_long_ = target.size() > kMaxWordBytes;
  if (c == kEnd) at_end_ = true;
  return true;
}

bool TextSource::read_integer(std::int32_t& target) {
  if (!begin_read()) return false;
  IntegerScan scan{};
  for (;;) {
    const char* const begin = text_.data() + next_;
    scan = scan_integer(begin, text_.data() + end_, bytes_done_);
    if (scan.status != ScanStatus::cut) break;
    refill();  // no more is read than the integer needs
  }
  const char* const begin = text_.data() + next_;
  const auto count = static_cast<std::size_t>(scan.ptr - begin);
  at_end_ = scan.at_end;
  if (scan.status == ScanStatus::no_value) {
    // What the rule took stays unread, for the diagnostic.
    if (count > 0) line_open_ = true;
    target = 0;
    fail_on({});
    return false;
  }
  std::copy_n(begin, count, integer_text_.begin());
  integer_text_size_ = count;
  after_integer_ = count < kIntegerChars && !at_end_ ? *scan.ptr : '\0';
  line_open_ = true;
  next_ += count;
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
  skip_buffered_blanks();
  for (;;) {
    if (next_ == end_) return false;
    const char* const begin = text_.data() + next_;
    const char* const limit = text_.data() + end_;
    const RealScan scan = scan_real(begin, limit, bytes_done_);
    if (scan.status == ScanStatus::cut) {
      // The real may go on in bytes not read yet. No more is read than the
      // real needs, so input that arrives piece by piece is never waited for
      // beyond the character that ends it.
      if (static_cast<std::size_t>(limit - begin) >= kCutReal) return false;
      refill();
      continue;
    }
    if (scan.status != ScanStatus::ok) return false;
    at_end_ = scan.ptr == limit;
    line_open_ = true;
    value_line_ = lines_done_ + 1;
    next_ += static_cast<std::size_t>(scan.ptr - begin);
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
    const int c = peek();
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
    advance();
  }

  if (exponent && !exponent_digit) {
    // An exponent letter without digits: the last character goes back, and
    // what remains is read without an exponent.
    give_back_last();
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
