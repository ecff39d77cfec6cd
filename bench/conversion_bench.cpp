// Throughput of the conversion's parts: reading a real, writing a full GR
// line, and reading and writing whole cross-sections; and, as the bound on
// reading, std::from_chars by itself on the same reals.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"
#include "records/section_records.h"
#include "tests/support/memory_stream.h"
#include "tests/support/string_sink.h"

namespace {

using namespace kirvel;

using input::MemoryStream;
using testing::CountingSink;

// Appends `value` with four decimals in ten columns, as survey exports do.
void append_column(std::string& out, double value) {
  std::array<char, 32> text;
  const char* end = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, 4).ptr;
  const auto length = static_cast<std::size_t>(end - text.data());
  out.append(length < 10 ? 10 - length : 0, ' ');
  out.append(text.data(), length);
}

// A section: a station, a point count and 40 offset/elevation pairs.
std::string survey(int sections) {
  std::string text;
  for (int k = 0; k < sections; ++k) {
    text.append(std::to_string(k * 0.05)).append(" 40\r\n");
    for (int i = 0; i < 40; ++i) {
      append_column(text, 3.125 + i * 7.0625);
      text += ' ';
      append_column(text, 152.4375 - i * 0.1875 + (i % 7) * 0.0625);
      text += "\r\n";
    }
  }
  return text;
}

// Time per real read from a survey's coordinate lines.
void read_real(benchmark::State& state) {
  const std::string text = survey(100);
  std::int64_t reals = 0;
  for (auto _ : state) {
    input::TextSource source(std::make_unique<MemoryStream>(text, input::kWhole));
    double value = 0;
    while (source.read_real(value)) {
      benchmark::DoNotOptimize(value);
      ++reals;
    }
  }
  state.SetItemsProcessed(reals);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(read_real);

// The same reals converted by std::from_chars alone, cut out beforehand: what
// reading costs at the least while it converts with the standard library.
void from_chars_alone(benchmark::State& state) {
  const std::string text = survey(100);
  std::vector<std::string_view> reals;
  for (std::size_t at = text.find_first_not_of(" \r\n"); at != std::string::npos;) {
    const std::size_t end = std::min(text.find_first_of(" \r\n", at), text.size());
    reals.emplace_back(text.data() + at, end - at);
    at = text.find_first_not_of(" \r\n", end);
  }
  for (auto _ : state) {
    for (const std::string_view real : reals) {
      double value = 0;
      std::from_chars(real.data(), real.data() + real.size(), value);
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(reals.size()));
}
BENCHMARK(from_chars_alone);

// Time per full GR line of five pairs, handed to a sink that only counts it.
void gr_line(benchmark::State& state) {
  const double pairs[5][2] = {{12.5, 152.44}, {19.5625, 152.25}, {26.625, 151.9375}, {33.6875, 151.875}, {40.75, 151.5}};
  records::RecordWriter writer(std::make_unique<CountingSink>());
  for (auto _ : state) {
    writer.text("GR");
    for (int i = 0; i < 5; ++i) {
      writer.decimal(pairs[i][0], i == 0 ? 6 : 8, 2);
      writer.decimal(pairs[i][1], 8, 2);
    }
    writer.end_line();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(gr_line);

void read_sections(benchmark::State& state) {
  const int sections = 100;
  const std::string text = survey(sections);
  input::CrossSection section;
  for (auto _ : state) {
    input::TextSource source(std::make_unique<MemoryStream>(text, input::kWhole));
    for (int k = 0; k < sections; ++k) input::read_cross_section(source, section);
    benchmark::DoNotOptimize(section.station);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
  state.SetItemsProcessed(state.iterations() * sections);
}
BENCHMARK(read_sections);

void write_sections(benchmark::State& state) {
  const std::string text = survey(1);
  input::CrossSection section;
  input::TextSource source(std::make_unique<MemoryStream>(text, input::kWhole));
  input::read_cross_section(source, section);
  const input::NormalPositions positions{0, 12.5, 0, 61.75};
  records::RecordWriter writer(std::make_unique<CountingSink>());
  for (auto _ : state) records::write_section(writer, section, positions);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(write_sections);

}  // namespace

BENCHMARK_MAIN();
