// What the survey checks cost a conversion: the same survey converted in
// memory with and without them, alternately, on the conversion's own threads
// and with everything on one thread; then the checks alone on the
// cross-sections as they are read. Prints the medians and the checks' share.
//
//   check_bench COORDINATES NORMALS [RUNS]     (bench/compare.sh runs it)
//
// The record lines go to a sink that drops them, so the share is that of a
// conversion without its writes to the file, which take most of a real one:
// in a real run it is smaller still.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "convert/conversion.h"
#include "app/checking.h"
#include "checks/survey_check.h"
#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"
#include "tests/support/string_sink.h"

namespace {

using namespace kirvel;
using Clock = std::chrono::steady_clock;

class TextStream final : public input::ByteStream {
 public:
  explicit TextStream(const std::string& text) : text_(text) {}
  Chunk read(std::span<char> buffer) override {
    const std::size_t n = std::min(buffer.size(), text_.size() - at_);
    std::copy_n(text_.data() + at_, n, buffer.data());
    at_ += n;
    return {n, 0};
  }

 private:
  const std::string& text_;
  std::size_t at_ = 0;
};

std::string contents(const char* name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "check_bench: cannot read %s\n", name);
    std::exit(1);
  }
  return {std::istreambuf_iterator<char>(file), {}};
}

std::int32_t count_sections(const std::string& coordinates) {
  input::TextSource source(std::make_unique<TextStream>(coordinates));
  input::CrossSection section;
  std::int32_t n = 0;
  while (!input::read_cross_section(source, section)) ++n;
  return n;
}

using Convert = std::function<convert::ConversionReport(input::TextSource&, input::TextSource&, std::int32_t,
                                                        records::RecordWriter&, const convert::ConversionEvents&)>;

struct Timed {
  double seconds = 0.0;
  std::uint64_t bytes = 0;
  std::size_t warnings = 0;
};

Timed convert_once(const Convert& convert, const std::string& coordinates, const std::string& normals,
                   std::int32_t sections, bool checked) {
  input::TextSource c(std::make_unique<TextStream>(coordinates));
  input::TextSource n(std::make_unique<TextStream>(normals));
  auto sink = std::make_unique<kirvel::testing::CountingSink>();
  const kirvel::testing::CountingSink& drop = *sink;
  records::RecordWriter writer(std::move(sink));
  checks::SurveyCheck check(sections, false);
  convert::ConversionEvents events;
  if (checked) events.seen = app::checking(check);
  const auto start = Clock::now();
  convert(c, n, sections, writer, events);
  writer.close();
  Timed timed{std::chrono::duration<double>(Clock::now() - start).count(), drop.bytes(), 0};
  timed.warnings = check.summary().empty() ? 0 : 1;
  return timed;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double compare(const char* name, const Convert& convert, const std::string& coordinates, const std::string& normals,
             std::int32_t sections, int runs) {
  std::vector<double> plain, checked;
  for (int i = 0; i < runs; ++i) {
    const Timed a = convert_once(convert, coordinates, normals, sections, false);
    const Timed b = convert_once(convert, coordinates, normals, sections, true);
    if (a.bytes != b.bytes) {
      std::fprintf(stderr, "check_bench: the checks changed the record bytes\n");
      std::exit(1);
    }
    plain.push_back(a.seconds);
    checked.push_back(b.seconds);
  }
  // The fastest run of each is the least disturbed by the rest of a shared machine.
  const double p = median(plain), c = median(checked);
  const double p_min = *std::min_element(plain.begin(), plain.end());
  const double c_min = *std::min_element(checked.begin(), checked.end());
  std::printf("%-28s without checks %.3f s, with %.3f s: %+.2f %% (fastest runs %.3f s, %.3f s: %+.2f %%)\n", name,
              p, c, 100.0 * (c - p) / p, p_min, c_min, 100.0 * (c_min - p_min) / p_min);
  return p;
}

// The checks by themselves, each on a cross-section just read (as the
// conversion has it at hand): reading alone against reading and checking.
double read_and_check(const std::string& coordinates, const std::string& normals, std::int32_t sections,
                      bool checked) {
  input::TextSource c(std::make_unique<TextStream>(coordinates));
  input::TextSource n(std::make_unique<TextStream>(normals));
  input::CrossSection section;
  input::NormalPositions positions;
  checks::SurveyCheck check(sections, false);
  const auto start = Clock::now();
  for (std::int32_t k = 1; k <= sections; ++k) {
    const bool complete = !input::read_cross_section(c, section) && !input::read_normal_positions(n, positions);
    if (checked) {
      check.section({.number = k, .section = section, .positions = positions, .station_line = 1, .first_line = 1,
                     .point_count_text = c.integer_text(), .after_count = c.after_integer(), .complete = complete});
    }
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double checks_alone(const std::string& coordinates, const std::string& normals, std::int32_t sections, int runs) {
  std::vector<double> plain, checked;
  for (int i = 0; i < runs; ++i) {
    plain.push_back(read_and_check(coordinates, normals, sections, false));
    checked.push_back(read_and_check(coordinates, normals, sections, true));
  }
  const double t = median(checked) - median(plain);
  std::printf("%-28s reading %.3f s, reading and checking %.3f s: the checks %.4f s, %.0f ns a cross-section\n",
              "checks alone", median(plain), median(checked), t, 1e9 * t / sections);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: check_bench COORDINATES NORMALS [RUNS]\n");
    return 2;
  }
  const std::string coordinates = contents(argv[1]);
  const std::string normals = contents(argv[2]);
  const int runs = argc == 4 ? std::max(1, std::atoi(argv[3])) : 5;
  const std::int32_t sections = count_sections(coordinates);
  std::printf("survey: %d cross-sections, median of %d runs, record lines dropped\n", sections, runs);
  const double ahead =
      compare("conversion (its own threads)", Convert([](auto&&... a) { return convert::convert(a...); }), coordinates,
              normals, sections, runs);
  compare("conversion (one thread)", Convert([](auto&&... a) { return convert::detail::convert_in_step(a...); }),
          coordinates, normals, sections, runs);
  const double checks = checks_alone(coordinates, normals, sections, runs);
  std::printf("the checks' own work: %.2f %% of the conversion in memory (its own threads, without its writes)\n",
              100.0 * checks / ahead);
  return 0;
}
