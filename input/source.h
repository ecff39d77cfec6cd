// A text source read value by value: the console or an input file.
//
// Bytes arrive in text mode (CR LF becomes LF, a lone CR stays, 0x1A ends the
// data). Words, integers and reals are taken with the rules below; a read that
// produces no value marks the source failed, and a failed or ended source
// stays silent for good: every later read leaves its target unchanged.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/stop.h"
#include "input/text_window.h"

namespace kirvel::input {

// Words are file names. One longer than this is kept as its first
// kMaxWordBytes + 1 bytes, the rest is read past and word_too_long() says so:
// memory stays bounded, and a name kept only in part is never opened.
inline constexpr std::size_t kMaxWordBytes = std::size_t{1} << 20;

class TextSource {
 public:
  // A source without bytes (a file that could not be opened) starts failed.
  explicit TextSource(std::unique_ptr<ByteStream> bytes);

  // Each read stores a value in its target or leaves it as the rules say.
  // They return whether a value was stored and the source is still good.
  bool read_word(std::string& target);
  bool read_integer(std::int32_t& target);
  bool read_real(double& target);

  // Whether the last word read was longer than kMaxWordBytes: one kept only
  // in part, or whole at kMaxWordBytes + 1 bytes.
  bool word_too_long() const { return word_too_long_; }

  bool at_end() const { return at_end_; }
  bool failed() const { return failed_; }
  const Stop& stop() const { return stop_; }

  // The 1-based line where the last value read began.
  std::size_t value_line() const { return value_line_; }
  // The last integer read as it was written, e.g. "010" (at most 15 characters).
  std::string_view integer_text() const { return {integer_text_.data(), integer_text_size_}; }
  // The character that ended it ("08" is read as 0, ended by the 8); 0 at the
  // end of the data or when the integer took all 15 characters.
  char after_integer() const { return after_integer_; }

  // Whether another value follows what was read, and on which line: a byte
  // that is no blank before the end of the bytes or a 0x1A. Only blanks are
  // read past, so every later read gives what it would have given. A failed
  // source tells nothing more (its stop says what it found).
  std::optional<std::size_t> next_value_line();

  // Called before the source waits for more bytes (each refill of its
  // buffer), so that a reader can first hand on what it has made.
  void before_waiting(std::function<void()> call) { window_.before_waiting(std::move(call)); }

 private:
  bool begin_read();
  bool read_buffered_real(double& target);
  bool read_real_by_character(double& target);
  void fail_on(std::string_view collected);

  bool at_end_ = false;
  bool failed_ = false;
  TextWindow window_;
  Stop stop_;
  std::size_t value_line_ = 0;
  std::array<char, 15> integer_text_{};  // kIntegerChars
  std::size_t integer_text_size_ = 0;
  char after_integer_ = 0;
  bool word_too_long_ = false;
};

}  // namespace kirvel::input
