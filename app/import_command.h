// `kirvel --import SOURCE COORD NORMAL [options]`: a point table or the
// geometry file of a river model, written as the coordinate data file and
// the normal-position file, both new files.
#pragma once

#include <array>

#include "app/command_line.h"

namespace kirvel::app {

extern const std::array<OptionForm, 8> kImportOptions;

int run_import(Arguments operands, const Options& options);

}  // namespace kirvel::app
