// The program's three files, as the checks say where a finding is and the
// diagnostics say which file they are about.
#pragma once

namespace kirvel::checks {

enum class Role { coordinates, normals, records };

}  // namespace kirvel::checks
