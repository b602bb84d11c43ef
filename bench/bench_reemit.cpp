// Re-emission of drawings with many polylines: S_EntAllp should grow about
// linearly with the number of polylines, as S_EntAll does with entities.
#include <benchmark/benchmark.h>

#include "exchange/jgdata.h"

namespace {

using k524::TJGdata;

// `curves` polylines of three lines each, their lines spread over the whole
// index (curve c at positions c, curves + c and 2 curves + c), and a circle
// after every tenth curve.
void FillPolylines(TJGdata& d, int curves) {
  for (int round = 0; round < 3; ++round) {
    for (int c = 1; c <= curves; ++c) {
      d.SetEntNo(k524::kEntLine, d.EntLineN);
      k524::TJwwEntLine& l = k524::AppendToList(d.EntLine, d.EntLineN);
      l.att.Col = 1 + c % 3;
      l.CrvNo = c;
      l.x1 = c;
      l.y1 = round;
      l.x2 = c;
      l.y2 = round + 1;
      if (round == 0 && c % 10 == 0) d.A_Circle(c, 0, 1);
    }
  }
}

void BM_EntAllpPolylines(benchmark::State& state) {
  TJGdata d;
  FillPolylines(d, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    d.StopJwwGaibu();
    d.S_Init();
    d.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    benchmark::DoNotOptimize(d.t_MemN);
  }
  state.SetComplexityN(state.range(0));
  state.counters["lines"] = d.t_MemN;
}
BENCHMARK(BM_EntAllpPolylines)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

// The same drawings written without groups, for comparison.
void BM_EntAllPolylines(benchmark::State& state) {
  TJGdata d;
  FillPolylines(d, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    d.StopJwwGaibu();
    d.S_Init();
    d.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    benchmark::DoNotOptimize(d.t_MemN);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EntAllPolylines)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

}  // namespace

BENCHMARK_MAIN();
