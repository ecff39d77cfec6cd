// One conversion run: the opening of the three files, the header records,
// every cross-section, the end record, the closing of the files. The dialogue
// only gathers the answers for it; the command line gives them at once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace kirvel::messages {
class Diagnostics;
}

namespace kirvel::app {

// The three names as given; a missing one was never answered.
struct Names {
  std::optional<std::string> coordinates;
  std::optional<std::string> normals;
  std::optional<std::string> records;
  // Which of them the console read longer than a name may be: each is
  // refused whole, never opened as a name cut short.
  struct TooLong {
    bool coordinates = false;
    bool normals = false;
    bool records = false;
  } too_long;
};

// What the command line may ask of a conversion; the dialogue asks nothing.
struct RunOptions {
  bool fit = false;     // a value too wide for its field loses decimals until it fits
  bool strict = false;  // a warning makes the exit status 1
  std::int32_t max_points = 0;  // 2 to 300: a cross-section of more points is thinned to that many
};

// Each returns the exit status: 0 when nothing had to be reported, else 1.

// The dialogue: the banner, the questions, then the conversion.
int run_dialogue();

// No banner and no prompts. Without `sections`, N is the number of
// cross-sections counted in the coordinate data file, which must then be
// a regular file (it is read twice): otherwise exit status 2, nothing opened.
// With `max_points` (2 to 300; 0 for none), every cross-section read in full
// with more points is thinned to that many before it is written, each told
// on standard output and the whole in a summary line.
int run_conversion(Names names, std::optional<std::int32_t> sections, RunOptions options = {});

// N counted in the coordinate data file `name`, read from its start: the
// cross-sections whose station could be read before the data ended. Data
// that is no number where a station should be ends the count, and is said.
std::int32_t count_sections(const std::string& name, messages::Diagnostics& diagnostics, bool create = true);

}  // namespace kirvel::app
