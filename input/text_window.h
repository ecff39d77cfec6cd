// The window of text a source reads from: bytes in text mode as they arrive
// (0x1A ends the data; CR LF needs no folding, as CR and LF are both blanks
// and lines are counted by their LF alone), the lines consumed so far, and
// the unread text [begin(), end()) followed by a NUL, so that scans of blanks
// and of a real stop there without a bound check of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace kirvel::input {

// Where the bytes come from. A file, a pipe, a memory buffer in tests.
class ByteStream {
 public:
  struct Chunk {
    std::size_t size = 0;  // 0 with error 0: end of the bytes
    int error = 0;         // errno-style code of a failed read
  };
  virtual ~ByteStream() = default;
  virtual Chunk read(std::span<char> buffer) = 0;
};

class TextWindow {
 public:
  static constexpr int kEnd = -1;

  // Holds a chunk of bytes and up to `look_ahead` bytes unread before it.
  // Without bytes the window is empty and done from the start.
  TextWindow(std::unique_ptr<ByteStream> bytes, std::size_t look_ahead);

  const char* begin() const { return text_.get() + next_; }
  const char* end() const { return text_.get() + end_; }
  bool empty() const { return next_ == end_; }
  // No more bytes come: their end, a 0x1A, or a read error.
  bool done() const { return done_; }
  int error() const { return error_; }  // errno-style code of a failed read
  std::size_t lines_done() const { return lines_done_; }  // line feeds consumed
  bool line_open() const { return line_open_; }           // bytes consumed since the last line feed

  // Keeps what is unread (and the byte consumed last) and appends at least
  // one more byte to it; false when no more bytes come.
  bool refill();

  // The next byte, refilling when the window is empty; kEnd after the last.
  int peek() {
    if (empty() && !refill()) return kEnd;
    return static_cast<unsigned char>(text_[next_]);
  }
  void advance() {
    line_open_ = text_[next_] != '\n';
    if (!line_open_) ++lines_done_;
    ++next_;
  }
  // The byte consumed last, which is no line feed, is unread again.
  void give_back_last() { --next_; }
  // A value of `count` bytes, none a line feed, is consumed.
  void consume_value(std::size_t count) {
    next_ += count;
    line_open_ = true;
  }
  // Counts as a line begun, though nothing of it is consumed: text a failed
  // read looked at stays unread for its diagnostic.
  void open_line() { line_open_ = true; }

  // Consumes the blanks at the start of the window, without refilling it.
  void skip_blanks() {
    const char* const start = begin();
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

  // Called before the window waits for more bytes (each refill), so that a
  // reader can first hand on what it has made.
  void before_waiting(std::function<void()> call) { before_waiting_ = std::move(call); }

  // Space, and tab, line feed, vertical tab, form feed and carriage return.
  static bool is_blank(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

 private:
  std::unique_ptr<ByteStream> bytes_;
  std::size_t size_;
  // [next_, end_) is read and not yet consumed, and text_[end_] is a
  // sentinel; nothing after it is ever read, so the rest is not cleared (a
  // small file touches only its own pages).
  std::unique_ptr<char[]> text_;
  std::size_t next_ = 0;    // text_[next_ - 1] is the byte consumed last, if any
  std::size_t end_ = 0;
  bool done_ = false;
  int error_ = 0;
  std::size_t lines_done_ = 0;
  bool line_open_ = false;
  std::function<void()> before_waiting_;
  std::uint64_t read_ = 0;  // bytes read so far
};

}  // namespace kirvel::input
