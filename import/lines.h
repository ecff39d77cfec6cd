// The lines of a source, read chunk by chunk: only the line being read is
// held, and a line longer than kMaxLineBytes stops the import, so memory
// stays bounded whatever the file holds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/text_window.h"

namespace kirvel::import {

inline constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

class Lines {
 public:
  explicit Lines(std::unique_ptr<input::ByteStream> bytes);
  // The next line without its LF or CR LF (a lone CR ends no line); false at
  // the end. Throws ImportError for a read error or a line too long.
  bool next(std::string& line);
  // The number of the line `next` gave last.
  std::size_t number() const { return number_; }
  // Up to `size` bytes ahead, without reading them: what the source begins with.
  std::string_view peek(std::size_t size);

 private:
  bool fill();
  bool take(std::size_t size, bool ended, std::string& line);
  std::unique_ptr<input::ByteStream> bytes_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool done_ = false;
  std::size_t number_ = 0;
};

}  // namespace kirvel::import
