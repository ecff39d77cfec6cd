// `kirvel --check COORD NORMAL [N]`: reads the two files as a conversion
// would and lists every finding, errors and warnings, without writing or
// creating any file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "messages/diagnostics.h"
#include "input/source.h"

namespace kirvel::app {

// N from the coordinate data file, counted as the command line counts it;
// what goes wrong on the way is said through `diagnostics`.
using CountSections = std::function<std::int32_t(const std::string& coordinates, Diagnostics& diagnostics)>;

// Lists on standard output every finding in the order of the cross-sections,
// then a line with the cross-sections read in full, the warnings and the
// errors. Without `sections`, N is counted. Returns the exit status: 0 with
// no finding, 1 with any.
int run_check(const std::string& coordinates, const std::string& normals, std::optional<std::int32_t> sections,
              const CountSections& count);

}  // namespace kirvel::app
