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
  }
  return {};
}

namespace {

// The pairs the point count says there are and that were read.
std::span<const input::Point> counted_points(const Section& section) {
  const auto count = static_cast<std::size_t>(std::max(section.point_count, std::int32_t{0}));
  return section.points.first(std::min(count, section.points.size()));
}

// Compared with the last offset that is a number, so that a NaN between two
// offsets hides neither.
void check_offsets(const Section& section, std::span<const input::Point> points, std::vector<Finding>& findings) {
  bool any = false;
  double last = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const double x = points[i].x;
    if (std::isnan(x)) continue;
    if (any && x < last) {
      findings.push_back({.code = Code::offsets_backwards, .section = section.number,
                          .index = static_cast<std::int64_t>(i), .value = x, .other = last});
      return;
    }
    any = true;
    last = x;
  }
}

void check_banks(const Section& section, std::span<const input::Point> points, std::vector<Finding>& findings) {
  if (section.left >= section.right) {
    findings.push_back({.code = Code::banks_reversed, .section = section.number, .value = section.left,
                        .other = section.right});
  }
  bool any = false;
  double low = 0.0;
  double high = 0.0;
  for (const input::Point& p : points) {
    if (std::isnan(p.x)) continue;
    low = any ? std::min(low, p.x) : p.x;
    high = any ? std::max(high, p.x) : p.x;
    any = true;
  }
  if (!any) return;
  const auto outside = [&](double bank, Bank which) {
    if (!(bank < low || bank > high)) return;  // inside, or NaN
    findings.push_back({.code = Code::bank_outside, .section = section.number, .value = bank,
                        .other = bank < low ? low : high, .bank = which, .low = low, .high = high});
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
  const std::span<const input::Point> points = counted_points(section);
  check_offsets(section, points, findings);
  check_banks(section, points, findings);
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
