// Cost of the platform-independent sine, cosine and arc tangent against the C
// library's, on angles of drawing size, near multiples of π/2 and far out.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "util/fmath.h"

namespace {

// Draws 4096 values spread evenly over [lo, hi) with a fixed seed, so every run times the same
// inputs. The top 53 bits of each 64-bit draw times 2^-53 give a fraction in [0, 1) with every bit
// of a double's mantissa used.
std::vector<double> Sample(double lo, double hi) {
  std::mt19937_64 g(99);
  std::vector<double> v(4096);
  for (double& x : v) x = lo + (hi - lo) * (double(g() >> 11) * 0x1p-53);
  return v;
}

void Unary(benchmark::State& state, double (*f)(double), double lo, double hi) {
  const std::vector<double> xs = Sample(lo, hi);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(f(xs[i]));
    // 4096 is a power of two, so masking with 4095 wraps the index back to 0 without a division
    // inside the timed loop.
    i = (i + 1) & 4095;
  }
}

double OwnSin(double x) { return k524::Sin(x); }
double OwnCos(double x) { return k524::Cos(x); }
double LibSin(double x) { return std::sin(x); }
double LibCos(double x) { return std::cos(x); }

void Binary(benchmark::State& state, double (*f)(double, double)) {
  const std::vector<double> ys = Sample(-100, 100), xs = Sample(-50, 50);
  std::size_t i = 0;
  for (auto _ : state) {
    // x is read at 7·i mod 4096 rather than i, so each y meets a different x than the same-index
    // pairing; 7 is odd, so every x is still visited.
    benchmark::DoNotOptimize(f(ys[i], xs[(i * 7) & 4095]));
    i = (i + 1) & 4095;
  }
}

double OwnAtan2(double y, double x) { return k524::Atan2(y, x); }
double LibAtan2(double y, double x) { return std::atan2(y, x); }

BENCHMARK_CAPTURE(Unary, own_sin_within_pi4, OwnSin, -0.78, 0.78);
BENCHMARK_CAPTURE(Unary, lib_sin_within_pi4, LibSin, -0.78, 0.78);
BENCHMARK_CAPTURE(Unary, own_sin_turns, OwnSin, -20.0, 20.0);
BENCHMARK_CAPTURE(Unary, lib_sin_turns, LibSin, -20.0, 20.0);
BENCHMARK_CAPTURE(Unary, own_cos_turns, OwnCos, -20.0, 20.0);
BENCHMARK_CAPTURE(Unary, lib_cos_turns, LibCos, -20.0, 20.0);
BENCHMARK_CAPTURE(Unary, own_sin_1e9, OwnSin, -1e9, 1e9);
BENCHMARK_CAPTURE(Unary, lib_sin_1e9, LibSin, -1e9, 1e9);
// Angles this large have no fractional part left; only the cost of bringing them into range is
// timed here.
BENCHMARK_CAPTURE(Unary, own_sin_1e300, OwnSin, 1e299, 1e300);
BENCHMARK_CAPTURE(Unary, lib_sin_1e300, LibSin, 1e299, 1e300);
BENCHMARK_CAPTURE(Binary, own_atan2, OwnAtan2);
BENCHMARK_CAPTURE(Binary, lib_atan2, LibAtan2);

}  // namespace

BENCHMARK_MAIN();
