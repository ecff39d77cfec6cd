// `kirvel --check COORD NORMAL [N]`: reads the two files as a conversion
// would and lists every finding, errors and warnings, without writing or
// creating any file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>


namespace kirvel::app {

// Lists on standard output every finding in the order of the cross-sections,
// then a line with the cross-sections read in full, the warnings and the
// errors. Without `sections`, N is counted. Returns the exit status: 0 with
// no finding, 1 with any.
int run_check(const std::string& coordinates, const std::string& normals, std::optional<std::int32_t> sections);

}  // namespace kirvel::app
