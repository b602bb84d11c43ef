// Offset engine on an open chain of lines and arcs: the chaining (indexed
// against the literal all-pairs form), the engine alone with 10 copies, one
// copy of a prepared chain, and the whole processing run (read, process,
// write).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/chain_order.h"
#include "engine/corner_joints.h"
#include "engine/offset_copy.h"
#include "engine/offset_run.h"
#include "host_drawing.h"
#include "platform/platform.h"
#include "settings_file.h"
#include "ui/forms.h"
#include "zigzag_chain.h"

namespace {

using namespace k524;
namespace fs = std::filesystem;

// A snake of alternating lines and tangent arcs turning 30 degrees left and
// right, handed over in random order (each element drawn forwards), as a
// range selection would be. Returns the exchange text.
std::string SnakeSelection(int elements) {
  std::vector<std::string> figs;
  for (const test::DrawnElement& e : test::TangentZigzag(elements, true)) {
    figs.push_back(e.arc ? test::ArcFigure(e.centre.x, e.centre.y, e.r, e.sa, e.ea, 1, 0)
                         : test::LineFigure(e.a.x, e.a.y, e.b.x, e.b.y));
  }
  std::mt19937 rng(524);
  std::shuffle(figs.begin(), figs.end(), rng);
  return test::HostExchange(1000, 1000, 1005, 1003, figs);
}

// The snake's elements as the engine collects them, its first element placed.
TChain SnakeChain(int elements) {
  TJGdata jg;
  jg.ReadTempText(platform::FromUtf8(SnakeSelection(elements)));
  TChain chain = engine::CollectChain(jg);
  std::vector<TPntField>& pts = chain.pts;
  // Start at the snake's first point (1000, 1000).
  const auto start = std::find_if(pts.begin(), pts.end(), [](const TPntField& p) {
    return std::fabs(p.x - 1000) < 1e-9 && std::fabs(p.y - 1000) < 1e-9;
  });
  engine::PlaceStartElement(pts, static_cast<int>(start - pts.begin()));
  return chain;
}

template <void (*Chain)(std::vector<TPntField>&)>
void BM_Chaining(benchmark::State& state) {
  const auto pts = SnakeChain(static_cast<int>(state.range(0))).pts;
  for (auto _ : state) {
    state.PauseTiming();
    auto work = pts;
    state.ResumeTiming();
    Chain(work);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetComplexityN(state.range(0));
}
void ChainIndexed(std::vector<TPntField>& pts) { engine::ChainElements(pts); }
void ChainIndexedTwoThreads(std::vector<TPntField>& pts) { engine::ChainElements(pts, 2); }
BENCHMARK_TEMPLATE(BM_Chaining, ChainIndexed)
    ->Name("Chaining/indexed")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_Chaining, ChainIndexedTwoThreads)
    ->Name("Chaining/indexed-2-threads")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
// The same line drawn n times over (a pasted block repeated): every end
// point coincides with n - 1 others.
void BM_ChainingIdenticalLines(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  std::vector<TPntField> pts;
  pts.reserve(2 * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    pts.push_back({0.0, 0.0, 0, 0, i, true});
    pts.push_back({1000.0, 500.0, 0, 1, i, true});
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto work = pts;
    state.ResumeTiming();
    engine::ChainElements(work, 2);
    benchmark::DoNotOptimize(work.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChainingIdenticalLines)
    ->Name("Chaining/identical-lines")
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK_TEMPLATE(BM_Chaining, engine::ChainElementsLiteral)
    ->Name("Chaining/literal")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

TOneLineTable TenCopies() {
  TOneLineTable pa;
  pa.dist = 0.5;
  pa.cnt = 10;
  return pa;
}

void BM_Engine(benchmark::State& state) {
  const Text text = platform::FromUtf8(SnakeSelection(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    auto jg = std::make_unique<TJGdata>();
    jg->ReadTempText(text);
    jg->S_Init();
    state.ResumeTiming();
    RunProcessing(*jg, TenCopies(), 1);
    benchmark::DoNotOptimize(jg->t_MemN);
    state.PauseTiming();
    jg.reset();  // freeing the million output lines is not the engine's work
    state.ResumeTiming();
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Engine)
    ->Name("Engine/10copies")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The same repetitions without sending: ordering, preparation and ten
// copies only, to tell the geometry from the output text.
void BM_EngineGeometry(benchmark::State& state) {
  const TChain chain = SnakeChain(static_cast<int>(state.range(0)));
  engine::CopyLists copy;
  for (auto _ : state) {
    TChain work = chain;
    engine::ChainElements(work.pts);
    const engine::PreparedChain prepared = engine::PrepareChain(std::move(work));
    for (int k = 1; k <= 10; ++k) {
      engine::OffsetCopy(prepared, 0.5 * k, copy);
      benchmark::DoNotOptimize(copy.figs.data());
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EngineGeometry)
    ->Name("Engine/10copies-geometry-only")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// One copy of a prepared chain, the step a run repeats for every copy:
// offsets, joints, assembly and crossings, nothing per run.
void BM_OffsetCopy(benchmark::State& state) {
  TChain chain = SnakeChain(static_cast<int>(state.range(0)));
  engine::ChainElements(chain.pts);
  const engine::PreparedChain prepared = engine::PrepareChain(std::move(chain));
  engine::CopyLists copy;
  int k = 0;
  for (auto _ : state) {
    engine::OffsetCopy(prepared, 0.5 * (k++ % 10 + 1), copy);
    benchmark::DoNotOptimize(copy.figs.data());
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OffsetCopy)
    ->Name("Engine/OffsetCopy")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The processing run as the host starts it: TForm1 reads JWC_TEMP.TXT and
// the settings file from the program's folder, runs, and rewrites the file.
void BM_WholeRun(benchmark::State& state) {
  const fs::path dir = fs::temp_directory_path() / ("k524-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string input = SnakeSelection(static_cast<int>(state.range(0)));
  {
    test::HostSettings settings;
    settings.dist = "0.5";
    settings.cnt = 10;
    std::ofstream(dir / "k524.dat", std::ios::binary) << test::SettingsFile(settings);
  }
  for (auto _ : state) {
    state.PauseTiming();
    {
      std::ofstream f(dir / "JWC_TEMP.TXT", std::ios::binary | std::ios::trunc);
      f << input;
    }
    state.ResumeTiming();
    TForm2 form2;
    TForm1 form1((dir / "k524").u16string(), {u"1"}, form2);
    form1.FormShow();
    benchmark::DoNotOptimize(form1.ExitCode);
  }
  state.counters["output_MB"] =
      static_cast<double>(fs::file_size(dir / "JWC_TEMP.TXT")) / (1024.0 * 1024.0);
  fs::remove_all(dir);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WholeRun)
    ->Name("WholeRun/10copies")
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
