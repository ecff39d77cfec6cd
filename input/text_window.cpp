#include "input/text_window.h"

#include <algorithm>
#include <cstring>

namespace kirvel::input {
namespace {

constexpr std::size_t kChunkBytes = 64 * 1024;
// The first read is small: the lines of the first cross-section are made
// while the rest of the chunk is still to be read, and a small survey's
// first value does not wait for sixteen pages of the window to be mapped.
constexpr std::size_t kFirstChunkBytes = 4 * 1024;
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
    const std::span<char> space(text_.get() + end_, reads_++ == 0 ? std::min(room, kFirstChunkBytes) : room);
    const ByteStream::Chunk chunk = bytes_->read(space);
    if (chunk.error != 0) error_ = chunk.error;
    if (chunk.error != 0 || chunk.size == 0) {
      done_ = true;
      break;
    }
    const std::size_t size = std::min(chunk.size, space.size());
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
