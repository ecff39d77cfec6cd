#include "checks/survey_checks.h"

#include <algorithm>
#include <cmath>

namespace kirvel::checks {

std::string_view code_name(Code code) {
  switch (code) {
    case Code::too_few_points: return "too-few-points";
    case Code::over_300_points: return "over-300-points";
    case Code::offsets_backwards: return "offsets-backwards";
    case Code::banks_reversed: return "banks-reversed";
    case Code::bank_outside: return "bank-outside";
    case Code::station_repeated: return "station-repeated";
    case Code::station_order: return "station-order";
    case Code::count_leading_zero: return "count-leading-zero";
    case Code::data_left_over: return "data-left-over";
    case Code::field_too_wide: return "field-too-wide";
  }
  return {};
}

namespace {

// The pairs the point count says there are and that were read.
std::span<const input::Point> counted_points(const Section& section) {
  const auto count = static_cast<std::size_t>(std::max(section.point_count, std::int32_t{0}));
  return section.points.first(std::min(count, section.points.size()));
}

// What the offsets give, in one pass: the first that runs backwards (compared
// with the last offset that is a number, so that a NaN between two hides
// neither), whether none rises, and the range of those that are numbers.
struct Offsets {
  std::int64_t backwards = -1;
  std::int64_t before = -1;  // the offset it is compared with
  std::int64_t after = -1;   // the next offset that is a number, if any
  bool any = false;
  bool rises = false;
  std::int64_t first = -1;   // the first and last offsets that are numbers
  std::int64_t last = -1;
  double low = 0.0;
  double high = 0.0;
};

// The usual cross-section, offsets that are numbers and never run backwards,
// in a pass without branches on the way; anything else goes the careful way.
bool scan_usual(std::span<const input::Point> points, Offsets& o) {
  if (points.empty()) return true;
  bool unusual = false;
  double low = points[0].x;
  double high = points[0].x;
  for (std::size_t i = 1; i < points.size(); ++i) {
    const double x = points[i].x;
    unusual |= !(x >= points[i - 1].x);  // backwards, or a NaN on either side
    low = x < low ? x : low;
    high = x > high ? x : high;
  }
  if (unusual || std::isnan(points[0].x)) return false;
  o.any = true;
  o.low = low;
  o.high = high;
  return true;
}

Offsets scan(std::span<const input::Point> points) {
  Offsets o;
  if (scan_usual(points, o)) return o;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double x = points[i].x;
    if (std::isnan(x)) continue;
    const auto at = static_cast<std::int64_t>(i);
    if (!o.any) {
      o.any = true;
      o.low = o.high = x;
      o.first = o.last = at;
      continue;
    }
    const double last = points[static_cast<std::size_t>(o.last)].x;
    if (x < last && o.backwards < 0) {
      o.backwards = at;
      o.before = o.last;
    }
    if (o.backwards >= 0 && o.after < 0 && at > o.backwards) o.after = at;
    o.rises |= x > last;
    o.low = std::min(o.low, x);
    o.high = std::max(o.high, x);
    o.last = at;
  }
  return o;
}

// The offset out of order where they first run backwards: the one before,
// when it stands above the offsets after it too (0 1 2 50 4 5: the 50), else
// the one that drops (0 1 2 0.3 4 5: the 0.3). The finding's other value is
// the one it is compared with, after it or before it.
Finding backwards_finding(const Section& section, std::span<const input::Point> points, const Offsets& o) {
  const auto x = [&](std::int64_t i) { return points[static_cast<std::size_t>(i)].x; };
  Finding f{.code = Code::offsets_backwards, .section = section.number};
  if (!o.rises) {
    // Never rising and falling once: listed from right to left.
    return {.code = Code::offsets_backwards, .section = section.number, .index = o.first, .value = x(o.first),
            .other = x(o.last), .reversed = true};
  }
  const bool before_stands_out = o.after >= 0 && x(o.before) > x(o.after);
  f.index = before_stands_out ? o.before : o.backwards;
  f.value = x(f.index);
  f.other = before_stands_out ? x(o.backwards) : x(o.before);
  return f;
}

void check_points_and_banks(const Section& section, std::span<const input::Point> points,
                            std::vector<Finding>& findings) {
  const Offsets o = scan(points);
  if (o.backwards >= 0) findings.push_back(backwards_finding(section, points, o));
  if (section.left >= section.right) {
    findings.push_back({.code = Code::banks_reversed, .section = section.number, .value = section.left,
                        .other = section.right});
  }
  if (!o.any) return;
  const auto outside = [&](double bank, Bank which) {
    if (!(bank < o.low || bank > o.high)) return;  // inside, or NaN
    findings.push_back({.code = Code::bank_outside, .section = section.number, .value = bank,
                        .other = bank < o.low ? o.low : o.high, .bank = which, .low = o.low, .high = o.high});
  };
  outside(section.left, Bank::left);
  outside(section.right, Bank::right);
}

}  // namespace

void GeometryChecks::check(const Section& section, std::vector<Finding>& findings) {
  const double count = section.point_count;
  if (section.point_count < 2) findings.push_back({.code = Code::too_few_points, .section = section.number, .value = count});
  if (section.point_count > kMaxPoints) {
    findings.push_back({.code = Code::over_300_points, .section = section.number, .value = count,
                        .other = kMaxPoints});
  }
  check_points_and_banks(section, counted_points(section), findings);
  check_stations(section, findings);
}

// The direction of the run is that of the first change of station; a repeated
// station is no change. A NaN station is passed over: the next one is compared
// with the last station that was a number.
void GeometryChecks::check_stations(const Section& section, std::vector<Finding>& findings) {
  const double s = section.station;
  if (std::isnan(s)) return;
  if (any_before_) {
    const double previous = previous_station_;
    if (s == previous) {
      findings.push_back({.code = Code::station_repeated, .section = section.number, .value = s, .other = previous});
    } else {
      const int sign = s > previous ? 1 : -1;
      if (direction_ == 0) direction_ = sign;
      else if (sign != direction_) {
        findings.push_back({.code = Code::station_order, .section = section.number, .value = s, .other = previous});
      }
    }
  }
  any_before_ = true;
  previous_station_ = s;
}

LeadingZero leading_zero(std::string_view written, char next) {
  if (!written.empty() && (written.front() == '+' || written.front() == '-')) written.remove_prefix(1);
  if (written.empty() || written.front() != '0') return LeadingZero::none;
  if (written.size() == 1) return next >= '0' && next <= '9' ? LeadingZero::stopped : LeadingZero::none;
  return written[1] == 'x' || written[1] == 'X' ? LeadingZero::hexadecimal : LeadingZero::octal;
}

}  // namespace kirvel::checks
