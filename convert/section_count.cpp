/*
 * Counts by reading cross-sections into one reused object until no station follows, then asks the
 * source why it stopped.
 */
#include "convert/section_count.h"

#include <limits>

#include "input/sections.h"

namespace kirvel::convert {

SectionCount count_sections(input::TextSource& source, const std::atomic<int>* stop) {
  input::CrossSection section;
  SectionCount count;
  // The bound keeps both increments from overflowing.
  for (; count.sections < std::numeric_limits<std::int32_t>::max(); ++count.sections) {
    if (stop != nullptr && stop->load(std::memory_order_relaxed) != 0) return count;
    const std::optional<input::Expected> expected = input::read_cross_section(source, section);
    // After three whole cross-sections, data ending here gives 3; ending inside the fourth gives
    // 4.
    if (expected && expected->value == input::Expected::Value::station) break;
    if (expected) {  // cut short: the conversion says where
      ++count.sections;
      return count;
    }
  }
  const input::Stop& stopped = source.stop();
  // A read error is passed on even if the data also ended.
  if (stopped.happened && (stopped.error != 0 || !stopped.end_of_data)) count.stopped = stopped;
  return count;
}

}  // namespace kirvel::convert
