// Throughput of the conversion's two halves: reading survey values, and
// writing cross-section records.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "input/sections.h"
#include "input/source.h"
#include "records/record_writer.h"
#include "records/section_records.h"

namespace {

using namespace kirvel;

class MemoryStream final : public input::ByteStream {
 public:
  explicit MemoryStream(const std::string& bytes) : bytes_(bytes) {}
  Chunk read(std::span<char> buffer) override {
    const std::size_t n = std::min(buffer.size(), bytes_.size() - at_);
    std::memcpy(buffer.data(), bytes_.data() + at_, n);
    at_ += n;
    return {n, 0};
  }

 private:
  const std::string& bytes_;
  std::size_t at_ = 0;
};

class NullSink final : public records::ByteSink {
 public:
  int write(std::string_view bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    return 0;
  }
  int close() override { return 0; }
};

// A typical section: a station and 20 surveyed points.
std::string survey(int sections) {
  std::string text;
  for (int k = 0; k < sections; ++k) {
    text += "1234.567 20\n";
    for (int i = 0; i < 20; ++i) text += std::to_string(i * 3.25) + " " + std::to_string(52.125 - i * 0.375) + "\n";
  }
  return text;
}

void read_sections(benchmark::State& state) {
  const int sections = 1000;
  const std::string text = survey(sections);
  input::CrossSection section;
  for (auto _ : state) {
    input::TextSource source(std::make_unique<MemoryStream>(text));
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
  input::TextSource source(std::make_unique<MemoryStream>(text));
  input::read_cross_section(source, section);
  const input::NormalPositions positions{0, 12.5, 0, 61.75};
  records::RecordWriter writer(std::make_unique<NullSink>());
  for (auto _ : state) records::write_section(writer, section, positions);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(write_sections);

}  // namespace

BENCHMARK_MAIN();
