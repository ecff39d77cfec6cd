// One cross-section as an import reads it, in metres and kilometres: what
// the survey writer writes. Only one is held at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "import/failure.h"
#include "input/sections.h"

namespace kirvel::import {

struct Section {
  std::string station_text;  // as the source writes it, in UTF-8
  double station = 0.0;      // kilometres
  std::vector<input::Point> points;  // offset, elevation
  std::optional<double> left;
  std::optional<double> right;
  Where where{};  // where it begins
  // The points' lines ("x y" and CR LF) as the survey writer writes them,
  // made by a reader that has the digits at hand; empty when it has not.
  std::string point_lines;
};

// Which banks `section` lacks, as bank_missing counts them: 1 the left, 2 the right, 3 both.
inline std::size_t missing_banks(const Section& section) {
  return (section.left ? 0u : 1u) | (section.right ? 0u : 2u);
}

// Feet to metres (--units ft).
inline constexpr double kMetresPerFoot = 0.3048;

}  // namespace kirvel::import
