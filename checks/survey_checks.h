// Checks of a survey's values that point to a wrong drawing: too few or too
// many points, offsets that run backwards, banks reversed or outside the
// ground points, stations repeated or out of order, point counts written with
// a leading zero, values left over after the last cross-section, values too
// wide for their fields (found as the records are written). They find;
// they never change a value. Pure functions over the values as read.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/sections.h"

namespace kirvel::checks {

enum class Code { too_few_points, over_300_points, offsets_backwards, banks_reversed, bank_outside,
                  station_repeated, station_order, count_leading_zero, data_left_over, field_too_wide };
inline constexpr int kCodes = 10;

// The code as written in brackets after a warning: "too-few-points", ...
std::string_view code_name(Code code);

// The largest point count programs built for this record layout may hold.
inline constexpr std::int32_t kMaxPoints = 300;

// One cross-section's values as read from the input files, or as read back from a record file.
struct Section {
  std::int32_t number = 0;                  // 1-based, in the order of the file
  double station = 0.0;
  std::int32_t point_count = 0;             // as read (may be 0 or negative)
  std::span<const input::Point> points{};   // the pairs that exist, at most max(point_count, 0)
  double left = 0.0;
  double right = 0.0;
};

// Which bank a bank-outside finding is about.
enum class Bank : std::uint8_t { left, right };

struct Finding {
  Code code;
  std::int32_t section = 0;                 // number of the cross-section; 0 for the answer N
  // offsets-backwards: the 0-based point out of order where the offsets
  // first run backwards (compared with the one before it when its x is the
  // smaller, with the one after it when the larger); the first point when
  // no offset rises (`reversed`, compared with the last).
  std::int64_t index = -1;
  double value = 0.0;                       // the value involved (e.g. the bank outside, the station)
  double other = 0.0;                       // the value it is compared with (e.g. the nearest end of [min x, max x], the previous station)
  Bank bank = Bank::left;                   // bank-outside: which one (a cross-section may have one finding for each)
  double low = 0.0;                         // bank-outside: min x and max x
  double high = 0.0;
  bool reversed = false;                    // offsets-backwards: every offset falls, from first to last
};

// The checks made from the values alone (all but count-leading-zero and
// data-left-over, which need the input text and are made by the conversion).
// Call once per cross-section, in order; it remembers the previous station and
// the direction of the run. Within a cross-section the findings come in the
// order of Code. A NaN is compared with nothing, so it gives no finding of
// its own and hides none of the others.
class GeometryChecks {
 public:
  void check(const Section& section, std::vector<Finding>& findings);  // appends this section's findings

 private:
  void check_stations(const Section& section, std::vector<Finding>& findings);

  bool any_before_ = false;
  double previous_station_ = 0.0;
  int direction_ = 0;  // +1 rising, -1 falling, 0 while every station so far was the same
};

// How an integer written with a leading zero was read. `written` is the text
// the integer was read from ("010", "-0x1f", "0"); `next` is the character
// right after it (0 at the end of the data), which tells "08" (read as "0",
// then 8) from "0".
enum class LeadingZero { none, octal, hexadecimal, stopped };
LeadingZero leading_zero(std::string_view written, char next);

}  // namespace kirvel::checks
