// Bytes from memory for the reading tests, delivered in chunks of a chosen
// size so that chunk boundaries fall everywhere, optionally ending in a read
// error.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "input/source.h"

namespace kirvel::input {

// Chunk size that delivers everything at once.
inline constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

inline std::string chunk_name(std::size_t chunk) { return chunk == kWhole ? "whole" : std::to_string(chunk); }

// At most `chunk` bytes per read. With `error_at`, the read that would go
// past that many bytes reports `error` instead.
class MemoryStream final : public ByteStream {
 public:
  MemoryStream(std::string bytes, std::size_t chunk, std::optional<std::size_t> error_at = std::nullopt,
               int error = EIO)
      : bytes_(std::move(bytes)), chunk_(chunk), error_at_(error_at), error_(error) {}

  Chunk read(std::span<char> buffer) override {
    const std::size_t limit = error_at_ ? std::min(*error_at_, bytes_.size()) : bytes_.size();
    if (position_ == limit) return error_at_ ? Chunk{0, error_} : Chunk{};
    const std::size_t n = std::min({chunk_, buffer.size(), limit - position_});
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), n, buffer.begin());
    position_ += n;
    return Chunk{n, 0};
  }

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::optional<std::size_t> error_at_;
  int error_;
  std::size_t position_ = 0;
};

}  // namespace kirvel::input
