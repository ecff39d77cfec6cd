#include "app/record_file_check.h"

#include <algorithm>

namespace kirvel::app {

bool may_be_emptied(std::string_view first_bytes) {
  // The start of the TN record up to and including 천 (C3 B5).
  constexpr std::string_view kStart = "TN  XX\xC3\xB5";
  static_assert(kStart.size() == kRecordFileStartBytes);
  const std::size_t n = std::min(first_bytes.size(), kStart.size());
  return first_bytes.substr(0, n) == kStart.substr(0, n);
}

}  // namespace kirvel::app
