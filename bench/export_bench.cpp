// The point table of a large record file: 10,000 cross-sections of the
// generator's shape read back from a stream, one at a time, as
// `kirvel --export` reads them, beside the same reading alone, the floor that
// writing the rows adds to.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/survey_shape.h"
#include "export/point_table.h"
#include "records/record_reader.h"
#include "records/record_writer.h"
#include "records/section_records.h"
#include "tests/support/memory_stream.h"
#include "tests/support/string_sink.h"

namespace {

using namespace kirvel;

constexpr int kSections = 10'000;

const std::string& record_file() {
  static const std::string bytes = [] {
    std::string out;
    records::RecordWriter writer(std::make_unique<testing::StringSink>(out));
    writer.header_records(kSections);
    for (int k = 0; k < kSections; ++k) {
      const int n = bench::point_count(1, static_cast<std::uint64_t>(k));
      records::write_section_header(writer, 1 + 0.05 * k, n, {0, 3.0, 0, 3.0 + n * 0.8});
      int i = 0;
      records::write_pair_lines(writer, n, [&] {
        const double x = i * 1.05;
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

// Reads the record file from a stream in chunks; with `rows`, makes the
// table's rows of each cross-section, handed on every 64 KiB as the command does.
template <bool kRows>
void read_streamed(benchmark::State& state) {
  const std::string& bytes = record_file();
  std::string table;
  for (auto _ : state) {
    input::MemoryStream memory(bytes, 1 << 16);
    records::RecordStream stream(memory);
    stream.header();
    std::size_t written = 0;
    while (const records::ReadSection* s = stream.next()) {
      if constexpr (kRows) {
        exporting::append_rows(table, *s);
        if (table.size() >= (1 << 16)) {
          written += table.size();
          table.clear();
        }
      }
    }
    benchmark::DoNotOptimize(written += table.size());
    table.clear();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void floor_read_only(benchmark::State& state) { read_streamed<false>(state); }
void export_table(benchmark::State& state) { read_streamed<true>(state); }
BENCHMARK(floor_read_only)->Unit(benchmark::kMillisecond);
BENCHMARK(export_table)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
