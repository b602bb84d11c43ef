// Whole-file loading and encoding grow linearly with the file; FloatToText
// cost per value on the common (shortest form) and the slow (16-17 digit) path.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/platform.h"
#include "util/convert.h"
#include "util/number_chars.h"

namespace {

namespace fs = std::filesystem;
using k524::Text;

// Host-like lines with some Shift-JIS text in every tenth line.
std::string ManyLines(long n, bool utf8) {
  // The same text as UTF-8 or Shift-JIS bytes; the UTF-8 file also begins with the three-byte
  // UTF-8 byte-order mark.
  const std::string text = utf8 ? "\xE9\x80\xA3\xE7\xB6\x9A" : "\x98\x41\x91\xB1";  // 連続
  std::string bytes = utf8 ? "\xEF\xBB\xBF" : "";
  for (long i = 0; i < n; ++i)
    bytes += i % 10 == 9 ? "ch 0 0 10 0 \"" + text + "\r\n" : "-5000 0 5000.125 0\r\n";
  return bytes;
}

void Load(benchmark::State& state, bool utf8) {
  // Each encoding gets its own file name, so the two load benchmarks never share a file; it is
  // written once before timing and removed after.
  const fs::path path =
      fs::temp_directory_path() / (utf8 ? "k524-bench-u8.txt" : "k524-bench-sj.txt");
  {
    const std::string bytes = ManyLines(state.range(0), utf8);
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  for (auto _ : state) {
    Text text;
    k524::platform::TextEncoding encoding;
    // A fresh Text and encoding each iteration, so each load decodes the whole file from the start
    // rather than reusing the previous result.
    benchmark::DoNotOptimize(k524::platform::LoadTextFile(path.u16string(), text, encoding));
    benchmark::DoNotOptimize(text.data());
  }
  state.SetComplexityN(state.range(0));
  fs::remove(path);
}

void BM_LoadShiftJis(benchmark::State& state) { Load(state, false); }
void BM_LoadUtf8(benchmark::State& state) { Load(state, true); }
// oN fits the timings against a straight line in the line count.
BENCHMARK(BM_LoadShiftJis)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadUtf8)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_EncodeAnsi(benchmark::State& state) {
  Text text;
  k524::platform::TextEncoding encoding;
  // Decoding happens once, outside the timed loop, so only EncodeText is measured.
  text = k524::platform::DecodeText(ManyLines(state.range(0), false), encoding);
  for (auto _ : state) benchmark::DoNotOptimize(k524::platform::EncodeText(text, false));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EncodeAnsi)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

std::vector<double> Values(bool computed) {
  std::mt19937_64 gen(1);
  std::uniform_real_distribution<double> value(-10000, 10000);
  std::vector<double> xs(1024);
  // Computed coordinates carry 16-17 digits; typed ones are short.
  for (double& x : xs) x = computed ? value(gen) : std::round(value(gen) * 8) / 8;
  return xs;
}
void FloatText(benchmark::State& state, bool computed) {
  const std::vector<double> xs = Values(computed);
  std::size_t i = 0;
  // Masking with 1023 cycles through the 1024 values without a bounds check or division.
  for (auto _ : state) benchmark::DoNotOptimize(k524::FloatToText(xs[i++ & 1023]));
}
void BM_FloatToTextShort(benchmark::State& state) { FloatText(state, false); }
void BM_FloatToTextComputed(benchmark::State& state) { FloatText(state, true); }
BENCHMARK(BM_FloatToTextShort);
BENCHMARK(BM_FloatToTextComputed);

// The form the command lines use: characters into a buffer, no text object.
void FloatChars(benchmark::State& state, bool computed) {
  const std::vector<double> xs = Values(computed);
  // A buffer of kNumberCharsMax characters, allocated once on the stack, reused for every value.
  char buf[k524::kNumberCharsMax];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(k524::FloatToChars(buf, xs[i++ & 1023]));
    // Makes the compiler treat the buffer's contents as used, so the writes into it are not
    // dropped.
    benchmark::ClobberMemory();
  }
}
void BM_FloatToCharsShort(benchmark::State& state) { FloatChars(state, false); }
void BM_FloatToCharsComputed(benchmark::State& state) { FloatChars(state, true); }
BENCHMARK(BM_FloatToCharsShort);
BENCHMARK(BM_FloatToCharsComputed);

}  // namespace

BENCHMARK_MAIN();
