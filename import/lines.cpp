/*
 * Cuts a byte stream into lines through one buffer, in which the bytes from `begin_` to `end_` are
 * still unread. next looks for an LF, asks fill for more until it finds one, and lets take copy
 * the line out and move `begin_` on. peek fills the same buffer but consumes nothing.
 */
#include "import/lines.h"

#include <algorithm>
#include <cstring>

#include "import/failure.h"

namespace kirvel::import {
namespace {
constexpr std::size_t kChunk = std::size_t{1} << 16;
}

Lines::Lines(std::unique_ptr<input::ByteStream> bytes) : bytes_(std::move(bytes)), buffer_(kChunk) {
  // A null stream thus reads as an empty source, as fill returns before using it.
  done_ = bytes_ == nullptr;
}

// Moves what is unread to the front and reads one more chunk after it.
bool Lines::fill() {
  if (done_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Resizing can move the data, so positions are kept as offsets and next takes its pointer anew
  // in every round.
  if (buffer_.size() - end_ < kChunk) buffer_.resize(end_ + kChunk);
  const input::ByteStream::Chunk chunk = bytes_->read(std::span<char>(buffer_.data() + end_, kChunk));
  if (chunk.error != 0) {
    Failure failure{Problem::read_failed, {number_ + 1, 0}};
    failure.error = chunk.error;
    fail(std::move(failure));
  }
  if (chunk.size == 0) done_ = true;
  end_ += chunk.size;
  return chunk.size > 0;
}

// The view is shorter when the source ends first, and it holds only until the buffer is next
// filled.
std::string_view Lines::peek(std::size_t size) {
  while (end_ - begin_ < size && fill()) {
  }
  return {buffer_.data() + begin_, std::min(size, end_ - begin_)};
}

bool Lines::take(std::size_t size, bool ended, std::string& line) {
  if (size > kMaxLineBytes) fail({Problem::line_too_long, {number_ + 1, 0}});
  const char* from = buffer_.data() + begin_;
  // A CR is dropped only before an LF: "ab\r\n" has size 3, gives "ab" and moves on 4 bytes.
  line.assign(from, ended && size > 0 && from[size - 1] == '\r' ? size - 1 : size);
  begin_ += ended ? size + 1 : size;
  ++number_;
  return true;
}

bool Lines::next(std::string& line) {
  std::size_t scanned = 0;  // the bytes from begin_ known to hold no LF
  for (;;) {
    const char* from = buffer_.data() + begin_;
    const std::size_t held = end_ - begin_;
    const auto* lf = static_cast<const char*>(std::memchr(from + scanned, '\n', held - scanned));
    if (lf != nullptr) return take(static_cast<std::size_t>(lf - from), true, line);
    if (held > kMaxLineBytes) fail({Problem::line_too_long, {number_ + 1, 0}});
    scanned = held;
    // What follows the last LF is a line only if it is not empty.
    if (!fill()) return held > 0 && take(held, false, line);
  }
}

}  // namespace kirvel::import
