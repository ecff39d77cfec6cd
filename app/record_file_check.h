// Which existing files the program may empty to write its record file: one
// that holds nothing, or one that this program wrote, complete or cut short.
// Anything else is someone's data (a coordinate file named by mistake, say).
#pragma once

#include <cstddef>
#include <string_view>

namespace kirvel::app {

// How many of an existing file's first bytes decide.
inline constexpr std::size_t kRecordFileStartBytes = 8;

// Whether a file whose first bytes are `first_bytes` (fewer than
// kRecordFileStartBytes only when the file is that short) may be emptied:
// they begin as the TN record does ("TN  XX천"), as far as there are any.
bool may_be_emptied(std::string_view first_bytes);

}  // namespace kirvel::app
