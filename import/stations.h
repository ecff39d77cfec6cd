// A point table's station, in kilometres: kilometres (3.200), kilometres and
// metres with three digits after the plus (3+200, 0+020.5), or the number
// of a fixed interval and metres, as Korean surveys count them (No.12+15.5,
// NO.3, No 12+15.5, NO.0-7.0): number x interval + metres, the interval in
// metres given by --station-interval. The first two forms are read from
// their digits, so 3+200 is the very number 3.200 is.
#pragma once

#include <optional>
#include <string_view>

namespace kirvel::import {

enum class StationForm { kilometres, plus_metres, numbered };
inline constexpr int kStationForms = 3;

struct StationRead {
  enum class Outcome { read, needs_interval, unknown };
  Outcome outcome = Outcome::unknown;
  StationForm form = StationForm::kilometres;
  double kilometres = 0.0;
};

StationRead read_station(std::string_view text, std::optional<double> interval);

// Metres as kilometres, by moving the decimal point of their shortest
// fixed-point digits: 255.5 gives exactly the number 0.2555 does.
double kilometres_of(double metres);

}  // namespace kirvel::import
