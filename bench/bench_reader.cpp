// Reading speed of the exchange-file reader: linear in the number of lines and
// in the length of a line, whatever the line holds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>

#include "exchange/jgdata.h"

namespace {

using k524::Text;

// A mix of what hosts send: attributes, polylines, lines, arcs, texts, points.
Text ManyLines(long n) {
  const Text block[] = {
      u"lc3",    u"pl",        u"0 0 100.5 0",           u"100.5 0 100.5 50",
      u"#",      u"ci 0 0 10", u"ci 5 5 20 0 90 0.5 30", u"ch 0 0 10 0 \"テキスト",
      u"pt 1 2", u"hp1 0 0"};
  Text text;
  for (long i = 0; i < n; ++i) {
    text += block[i % 10];
    text += u"\r\n";
  }
  return text;
}

void BM_ReadManyLines(benchmark::State& state) {
  const Text text = ManyLines(state.range(0));
  for (auto _ : state) {
    k524::TJGdata jg;
    jg.ReadTempText(text);
    benchmark::DoNotOptimize(jg.EntN);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadManyLines)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// One line of many fields (only 400 are kept) or one long quoted text.
void BM_ReadLongLine(benchmark::State& state) {
  const bool quoted = state.range(1) != 0;
  Text line = quoted ? u"ch 0 0 1 0 \"" : u"lgn";
  for (long i = 0; i < state.range(0); ++i) line += u" 12";
  for (auto _ : state) {
    k524::TJGdata jg;
    jg.ReadTempText(line);
    benchmark::DoNotOptimize(jg.EntN);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadLongLine)
    ->ArgsProduct({{10000, 100000, 1000000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A selection as the host writes it, as the file's bytes: lines of four
// computed coordinates and arcs, with a Shift-JIS layer name.
std::string SelectionBytes(long n) {
  std::mt19937_64 gen(524);
  std::uniform_real_distribution<double> v(-50000, 50000);
  std::string bytes = "hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nlgn\x95\xC7\r\nly0\r\nlc2\r\n";
  char buf[200];
  for (long i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      std::snprintf(buf, sizeof buf, "%.15g %.15g %.15g %.15g\r\n", v(gen), v(gen), v(gen), v(gen));
    } else {
      std::snprintf(buf, sizeof buf, "ci %.15g %.15g 20 -90 -60 1 0\r\n", v(gen), v(gen));
    }
    bytes += buf;
  }
  return bytes;
}

// The file's bytes read as OpenTempFile reads them.
void BM_ReadSelectionBytes(benchmark::State& state) {
  const std::string bytes = SelectionBytes(state.range(0));
  for (auto _ : state) {
    k524::TJGdata jg;
    jg.ReadTempBytes(bytes);
    benchmark::DoNotOptimize(jg.EntN);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSelectionBytes)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same bytes decoded whole and read as text, the way before the byte path.
void BM_ReadSelectionDecodedWhole(benchmark::State& state) {
  const std::string bytes = SelectionBytes(state.range(0));
  for (auto _ : state) {
    k524::TJGdata jg;
    k524::platform::TextEncoding encoding{};
    jg.ReadTempText(k524::platform::DecodeText(bytes, encoding));
    benchmark::DoNotOptimize(jg.EntN);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadSelectionDecodedWhole)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
