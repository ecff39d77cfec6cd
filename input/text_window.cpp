#include "input/text_window.h"

#include <algorithm>
#include <cstring>

namespace kirvel::input {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// The first read is small, so that the first cross-section is made while the
// rest is still to be read; the reads after it stay small until the source
// has proved large. Each page of the window costs its first use, and a small
// survey then touches a quarter of them, for a few more reads.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
constexpr std::size_t kSmallChunkBytes = 16 * 1024;
constexpr std::uint64_t kLargeSourceBytes = 256 * 1024;
// The byte consumed last is kept before the unread text: a reader may give
// it back.
constexpr std::size_t kKept = 1;
constexpr char kSentinel = '\0';
constexpr char kEndOfFile = 0x1A;

}  // namespace

TextWindow::TextWindow(std::unique_ptr<ByteStream> bytes, std::size_t look_ahead)
    : bytes_(std::move(bytes)),
      size_(bytes_ ? kKept + kChunkBytes + look_ahead + 1 : kKept + 1),
      text_(std::make_unique_for_overwrite<char[]>(size_)),
      done_(bytes_ == nullptr) {
  text_[0] = kSentinel;
}

bool TextWindow::refill() {
  const std::size_t kept = std::min(next_, kKept);  // none just after a byte was given back
  const std::size_t unread = end_ - next_;
  std::memmove(text_.get(), text_.get() + next_ - kept, kept + unread);
  next_ = kept;
  end_ = kept + unread;
  const std::size_t before = end_;
  while (end_ == before && !done_) {
    if (before_waiting_) before_waiting_();
    const std::size_t room = size_ - 1 - end_;
    std::size_t limit = room;
    if (read_ == 0) limit = kFirstChunkBytes;
    else if (read_ < kLargeSourceBytes) limit = kSmallChunkBytes;
    const std::span<char> space(text_.get() + end_, std::min(room, limit));
    const ByteStream::Chunk chunk = bytes_->read(space);
    if (chunk.error != 0) error_ = chunk.error;
    if (chunk.error != 0 || chunk.size == 0) {
      done_ = true;
      break;
    }
    const std::size_t size = std::min(chunk.size, space.size());
    read_ += size;
    const void* end_of_file = std::memchr(space.data(), kEndOfFile, size);
    if (end_of_file == nullptr) {
      end_ += size;
    } else {
      end_ += static_cast<std::size_t>(static_cast<const char*>(end_of_file) - space.data());
      done_ = true;
    }
  }
  text_[end_] = kSentinel;
  return end_ > before;
}

}  // namespace kirvel::input
