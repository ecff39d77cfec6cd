// The preview of a large record file: 10,000 cross-sections of about 40
// points read back, checked and drawn into one page, each step alone and
// all together (the page must be written in well under a second).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/preview_command.h"
#include "bench/survey_shape.h"
#include "preview/page.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "tests/support/memory_stream.h"
#include "tests/support/string_sink.h"
#include "records/section_records.h"

namespace {

using namespace kirvel;
using testing::StringSink;

constexpr int kSections = 10'000;

// A survey of the generator's shape: offsets rising across, a smooth bed.
const std::string& record_file() {
  static const std::string bytes = [] {
    std::string out;
    records::RecordWriter writer(std::make_unique<StringSink>(out));
    writer.header_records(kSections);
    for (int k = 0; k < kSections; ++k) {
      const int n = std::min(bench::point_count(1, static_cast<std::uint64_t>(k)), 300);
      records::write_section_header(writer, 1 + 0.05 * k, n, {0, 3.0, 0, 3.0 + n * 0.8});
      int i = 0;
      records::write_pair_lines(writer, n, [&] {
        const double x = i * 1.0;
        const double y = 20 + 4 * std::cos(6.2831853 * i / n) + 0.01 * k;
        ++i;
        return input::Point{x, y};
      });
    }
    writer.end_record();
    writer.close();
    return out;
  }();
  return bytes;
}

void read_back(benchmark::State& state) {
  const std::string& bytes = record_file();
  for (auto _ : state) benchmark::DoNotOptimize(records::read_records(bytes));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(read_back)->Unit(benchmark::kMillisecond);

// As the preview reads a file: from a stream in chunks, one cross-section at a
// time, each pass of it.
void read_back_streamed(benchmark::State& state) {
  const std::string& bytes = record_file();
  std::int32_t sections = 0;
  for (auto _ : state) {
    input::MemoryStream memory(bytes, 1 << 16);
    records::RecordStream stream(memory);
    if (stream.header()) {
      while (const records::ReadSection* s = stream.next()) benchmark::DoNotOptimize(s);
    }
    sections = stream.sections();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.counters["sections"] = sections;
}
BENCHMARK(read_back_streamed)->Unit(benchmark::kMillisecond);

void checks(benchmark::State& state) {
  const records::ReadResult read = records::read_records(record_file());
  for (auto _ : state) benchmark::DoNotOptimize(app::page_findings(read.contents));
}
BENCHMARK(checks)->Unit(benchmark::kMillisecond);

void draw(benchmark::State& state) {
  const records::ReadResult read = records::read_records(record_file());
  const auto findings = app::page_findings(read.contents);
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string page = preview::page({"XX천 DEZEZA RUZ", "survey.txt", read.contents, findings});
    size = page.size();
    benchmark::DoNotOptimize(page.data());
  }
  state.counters["page_MB"] = static_cast<double>(size) / 1e6;
}
BENCHMARK(draw)->Unit(benchmark::kMillisecond);

// Everything but the file system: read back, check, draw.
void whole_page(benchmark::State& state) {
  const std::string& bytes = record_file();
  for (auto _ : state) {
    const records::ReadResult read = records::read_records(bytes);
    const auto findings = app::page_findings(read.contents);
    benchmark::DoNotOptimize(preview::page({"", "survey.txt", read.contents, findings}));
  }
  state.counters["record_MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["sections"] = kSections;
}
BENCHMARK(whole_page)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
