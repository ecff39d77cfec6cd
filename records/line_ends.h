// A line feed written as CR LF: the line end of the record file, and of the
// console's text into a pipe or a file. One expansion for both.
#pragma once

#include <iterator>
#include <string>
#include <string_view>

namespace kirvel::records {

// Copies `text` to `out` with a CR before each LF; returns the end.
template <typename Char, typename Out>
Out expand_line_ends(std::basic_string_view<Char> text, Out out) {
  for (const Char c : text) {
    if (c == Char('\n')) *out++ = Char('\r');
    *out++ = c;
  }
  return out;
}

template <typename Char>
void append_expanding_line_ends(std::basic_string<Char>& to, std::basic_string_view<Char> text) {
  expand_line_ends(text, std::back_inserter(to));
}

}  // namespace kirvel::records
