/*
 * Compares a file's first bytes with the title record's; an empty or shorter matching start
 * passes.
 */
#include "records/layout.h"

#include <algorithm>

namespace kirvel::records {

bool may_be_emptied(std::string_view first_bytes) {
  const std::size_t n = std::min(first_bytes.size(), kRecordFileStart.size());
  return first_bytes.substr(0, n) == kRecordFileStart.substr(0, n);
}

}  // namespace kirvel::records
