// Time per numeric field: every iteration appends one field, so the reported
// time per iteration is the time per field.
#include "records/field.h"
#include "records/field_detail.h"

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Survey-like values as they are typed: stations, offsets and elevations
// with two decimals (123.45, -3.20, 1250.00, ...).
std::vector<double> survey_values() {
  std::mt19937_64 random(42);
  std::uniform_int_distribution<int> whole(-999, 9999);
  std::uniform_int_distribution<int> hundredths(0, 99);
  std::vector<double> values;
  for (int i = 0; i < 1024; ++i) {
    char text[32];  // two numbers of at most 5 characters
    std::snprintf(text, sizeof text, "%d.%02d", whole(random), hundredths(random));
    values.push_back(std::strtod(text, nullptr));
  }
  return values;
}

using AppendDecimal = void (*)(std::string&, double, int, int);

// One field of the given width and decimals per iteration, by `append`.
void decimal_fields(benchmark::State& state, AppendDecimal append, int width, int decimals) {
  const std::vector<double> values = survey_values();
  std::string out;
  out.reserve(8192);
  std::size_t i = 0;
  for (auto _ : state) {
    if (out.size() > 4096) {
      out.clear();
    }
    append(out, values[i], width, decimals);
    i = i + 1 == values.size() ? 0 : i + 1;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}

void append_decimal(benchmark::State& state) {
  decimal_fields(state, kirvel::records::append_decimal, static_cast<int>(state.range(0)),
                 static_cast<int>(state.range(1)));
}
BENCHMARK(append_decimal)->ArgNames({"width", "decimals"})->Args({8, 2})->Args({6, 2})->Args({8, 0})->Args({6, 0});

// The same fields by the 17-digit way alone, which append_decimal takes only
// near a half: the difference is what deciding from the binary value saves.
void append_decimal_by_digits(benchmark::State& state) {
  decimal_fields(state, kirvel::records::detail::append_decimal_by_digits, 8, 2);
}
BENCHMARK(append_decimal_by_digits);

// The 17-digit conversion alone, for comparison: the rest of the time above
// is rounding, layout and appending.
void to_chars_17_digits(benchmark::State& state) {
  const std::vector<double> values = survey_values();
  std::array<char, 32> text;
  std::size_t i = 0;
  for (auto _ : state) {
    const auto result =
        std::to_chars(text.data(), text.data() + text.size(), std::fabs(values[i]), std::chars_format::scientific, 16);
    benchmark::DoNotOptimize(result.ptr);
    benchmark::ClobberMemory();
    i = i + 1 == values.size() ? 0 : i + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(to_chars_17_digits);

void append_integer(benchmark::State& state) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> count(0, 500);
  std::vector<std::int32_t> values(1024);
  for (auto& v : values) {
    v = count(random);
  }
  std::string out;
  out.reserve(8192);
  std::size_t i = 0;
  for (auto _ : state) {
    if (out.size() > 4096) {
      out.clear();
    }
    kirvel::records::append_integer(out, values[i], 6);
    i = i + 1 == values.size() ? 0 : i + 1;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(append_integer);

}  // namespace
