// The plain-text geometry file of a 1-D river model, read as cross-sections:
//   River Reach=RIVER,REACH                  starts a reach
//   Type RM Length L Ch R = 1 ,RS ,...       starts a cross-section (types
//                                            2 to 6, the structures, are
//                                            skipped and counted)
//   #Sta/Elev= n                             then n offset/elevation pairs
//                                            in fields of 8 columns, ten a
//                                            line; values may touch
//   Bank Sta=LEFT,RIGHT
// An RS may end in * (an interpolated section). Every other line is ignored.
// The station is RS x the station scale (0.001: metres to kilometres).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "import/failure.h"
#include "import/lines.h"
#include "import/section.h"

namespace kirvel::import {

struct GeometryOptions {
  // --reach: "RIVER,REACH", a reach alone where it is unique, or "all";
  // without it the file must hold one reach.
  std::optional<std::string> reach;
  double station_scale = 0.001;
  double scale = 1.0;  // --units ft: kMetresPerFoot
};

// Whether `first_bytes` begin a geometry file rather than a table: a line
// among them that starts with one of the file's own keys.
bool looks_like_geometry(std::string_view first_bytes);

class GeometryFile {
 public:
  GeometryFile(Lines& lines, GeometryOptions options);
  // The next cross-section of the reaches taken; false after the last.
  // Throws ImportError, and at the end when the reach to take is not clear.
  bool next(Section& section);

  // Structures (types 2 to 6) within the reaches taken.
  std::size_t structures() const { return structures_; }
  // Cross-sections of the reaches not taken.
  std::size_t other_sections() const { return other_sections_; }
  const std::vector<Reach>& reaches() const { return reaches_; }

 private:
  bool read_line();  // false at the end
  void start_reach();
  void start_section(Section& section);
  void read_pairs(Section& section);
  void read_banks(Section& section);
  void check_choice();
  bool takes(const Reach& reach) const;
  Lines& lines_;
  GeometryOptions options_;
  std::string line_;
  bool held_ = false;  // line_ is read and not yet handled
  std::vector<Reach> reaches_;
  bool taking_ = false;
  bool open_ = false;   // a cross-section is being read
  std::size_t structures_ = 0;
  std::size_t other_sections_ = 0;
};

}  // namespace kirvel::import
