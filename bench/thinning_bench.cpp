// The thinning of one 5,000-point cross-section (a laser survey of a channel
// between floodplains) to 300 points, beside its floor: one pass over the
// points that measures the line through the points every thinning keeps.
// A flat floodplain, where every part of the line reaches far, is the slow
// shape; it is timed too.
#include "thinning/thinning.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <random>
#include <vector>

namespace {

using kirvel::thinning::Point;

// `channel`: the depth of the channel in the middle fifth; 0 for flat ground.
std::vector<Point> surveyed(std::size_t n, double channel, double noise_size) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> noise(-noise_size, noise_size);
  std::uniform_real_distribution<double> step(0.1, 1.0);
  std::vector<Point> points;
  double x = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / static_cast<double>(n);
    const double depth = t > 0.4 && t < 0.6 ? channel * std::sin((t - 0.4) / 0.2 * std::numbers::pi) : 0.0;
    points.push_back({x, 50.0 + (channel > 0.0 ? 2.0 * std::sin(9.0 * t) : 0.0) - depth + noise(random)});
    x += step(random);
  }
  return points;
}

std::vector<double> banks_of(const std::vector<Point>& points) {
  const double width = points.back().offset;
  return {0.4 * width, 0.6 * width};
}

void run_thinning(benchmark::State& state, const std::vector<Point>& points) {
  const std::vector<double> banks = banks_of(points);
  const auto most = static_cast<std::size_t>(state.range(0));
  double error = 0.0;
  for (auto _ : state) {
    const kirvel::thinning::Thinned thinned = kirvel::thinning::thin(points, banks, most);
    error = thinned.largest_error;
    benchmark::DoNotOptimize(thinned.kept.data());
  }
  state.counters["error"] = error;
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}

void thin_channel(benchmark::State& state) { run_thinning(state, surveyed(5000, 6.0, 0.05)); }
BENCHMARK(thin_channel)->ArgName("most")->Arg(300)->Arg(50)->Unit(benchmark::kMillisecond);

void thin_flat(benchmark::State& state) { run_thinning(state, surveyed(5000, 0.0, 0.05)); }
BENCHMARK(thin_flat)->ArgName("most")->Arg(300)->Unit(benchmark::kMillisecond);

// The floor: every point measured once against the line through the points
// every thinning keeps.
void floor_one_pass(benchmark::State& state) {
  const std::vector<Point> points = surveyed(5000, 6.0, 0.05);
  const std::vector<std::size_t> keep = kirvel::thinning::points_to_keep(points, banks_of(points));
  for (auto _ : state) benchmark::DoNotOptimize(kirvel::thinning::largest_error(points, keep));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(points.size()));
}
BENCHMARK(floor_one_pass)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
