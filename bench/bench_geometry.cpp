// Cost of the intersection functions behind every chain joint: the ellipse
// search for typical pairs, and the closed-form circle case for comparison.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <numbers>

#include "util/geometry.h"

namespace {

// Counts heap allocations so each benchmark can report how many one call
// makes (the candidate list should grow in blocks, not per sample).
std::atomic<long> g_allocs{0};

}  // namespace

void* operator new(std::size_t n) {
  g_allocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// GCC pairs the replaced operator new with free() here and warns wrongly.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using k524::EllipseEllipseCross;

struct Pair {
  double cx1, cy1, r1, ch1, ka1, cx2, cy2, r2, ch2, ka2;
};

void RunPair(benchmark::State& state, const Pair& p) {
  double o[8];
  int n = 0;
  const long before = g_allocs.load();
  for (auto _ : state) {
    n = EllipseEllipseCross(p.cx1, p.cy1, p.r1, p.ch1, p.ka1, p.cx2, p.cy2, p.r2, p.ch2, p.ka2,
                            o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7]);
    benchmark::DoNotOptimize(o);
  }
  state.counters["points"] = n;
  state.counters["allocs/call"] =
      double(g_allocs.load() - before) / double(state.iterations() ? state.iterations() : 1);
}

constexpr double kPi = std::numbers::pi;

void BM_EllipseEllipseCross_Crossing(benchmark::State& s) {
  RunPair(s, {0, 0, 50, 0.6, 0.3, 30, 10, 40, 0.5, -0.8});
}
void BM_EllipseEllipseCross_FourPoints(benchmark::State& s) {
  RunPair(s, {0, 0, 20, 0.5, 0, 0, 0, 20, 0.5, kPi / 2});
}
void BM_EllipseEllipseCross_Touching(benchmark::State& s) {
  RunPair(s, {0, 0, 2, 0.5, 0, 0, 2, 1, 1, 0});
}
void BM_EllipseEllipseCross_Apart(benchmark::State& s) {
  RunPair(s, {0, 0, 1, 0.5, 0, 10, 0, 2, 0.5, 0});
}
void BM_EllipseEllipseCross_ConcentricSame(benchmark::State& s) {
  RunPair(s, {5, 5, 20, 0.5, 0.4, 5, 5, 20, 0.5, 0.4 + 2 * kPi});
}
void BM_EllipseEllipseCross_ConcentricTurned(benchmark::State& s) {
  RunPair(s, {5, 5, 20, 0.5, 0.4, 5, 5, 15, 0.8, 1.3});
}

void BM_CircleCircleCross(benchmark::State& state) {
  double ax, ay, bx, by;
  for (auto _ : state) {
    benchmark::DoNotOptimize(k524::CircleCircleCross(0, 0, 50, 60, 10, 40, ax, ay, bx, by));
    benchmark::DoNotOptimize(ax);
    benchmark::DoNotOptimize(by);
  }
}

void BM_EllipseGap(benchmark::State& state) {
  double t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(k524::EllipseGap(t, 0, 0, 50, 0.6, 0.3, 30, 10, 40, 0.5, -0.8));
    t += 0.001;
  }
}

BENCHMARK(BM_EllipseEllipseCross_Crossing);
BENCHMARK(BM_EllipseEllipseCross_FourPoints);
BENCHMARK(BM_EllipseEllipseCross_Touching);
BENCHMARK(BM_EllipseEllipseCross_Apart);
BENCHMARK(BM_EllipseEllipseCross_ConcentricSame);
BENCHMARK(BM_EllipseEllipseCross_ConcentricTurned);
BENCHMARK(BM_CircleCircleCross);
BENCHMARK(BM_EllipseGap);

}  // namespace

BENCHMARK_MAIN();
