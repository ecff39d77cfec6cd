// Inside the preview library: the longitudinal profile of the cross-sections
// a page covers, drawn along their stations.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "preview/page.h"
#include "preview/plot.h"

namespace kirvel::preview::detail {

// What the longitudinal profile shows of a cross-section.
struct ProfilePoint {
  std::int32_t number = 0;
  double station = 0;
  std::string station_text;
  std::optional<double> low, left, right;  // the thalweg, the ground at each bank
  std::string low_text;                    // the thalweg's elevation as the record file writes it
};
ProfilePoint profile_point(std::int32_t number, const records::ReadSection& s);

// The longitudinal profile: the thalweg and the ground at each bank along
// the stations, each a path, with marks linked to the figures. The paths go
// through the lowest value of each of a fixed number of slices of the
// stations, so that their size is bounded whatever the number of points.
class Profile {
 public:
  Profile(const Range& stations, const Range& elevations, Units units);

  void add(const ProfilePoint& p);
  // The start of the drawing, up to its marks.
  std::string open() const;
  // The mark of a cross-section at its thalweg (at the foot of the plot
  // without one), linked to its figure on this page.
  void mark(std::string& out, const ProfilePoint& p) const;
  // The band of the stations of a part page, linked to it.
  void band(std::string& out, std::int32_t part, std::string_view href, const Range& stations,
            std::string_view words) const;
  // The paths and the legend, and the end of the drawing.
  std::string close() const;

 private:
  static constexpr std::size_t kSlices = 1768;  // two to a unit of the plot's width

  double x_of(double station) const;
  void add(std::size_t series, double station, std::optional<double> y);

  std::string_view unit_;
  Frame frame_;
  std::array<std::vector<double>, 3> lowest_;
};

}  // namespace kirvel::preview::detail
