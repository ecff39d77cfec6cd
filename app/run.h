// One conversion run: the dialogue, the opening of the three files, the
// header records, every cross-section, the end record.
#pragma once

namespace kirvel::app {

// Returns the exit status: 0 when nothing had to be reported, else 1.
int run();

}  // namespace kirvel::app
