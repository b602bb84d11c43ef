// k524-measure DIR: runs each kept input of compare-builds.sh (DIR/NAME.input.txt,
// .dat, .mode) and measures every copy as made and as mended: crossings of the
// copy with itself, its nearest point to the chain against the copy's distance,
// and the nearest point of what the mending removed. Prints one line per changed
// copy and a count per class.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/true_offset.h"
#include "platform/platform.h"
#include "ui/forms.h"

namespace fs = std::filesystem;
using namespace k524;
using engine::PlaneFigure;

namespace {

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

plane::Point At(const PlaneFigure& f, double t) {
  if (f.arc) return f.arcFig.At(f.arcFig.start + t * f.arcFig.Span());
  return f.seg.a + t * (f.seg.b - f.seg.a);
}

double Dist(plane::Point p, const PlaneFigure& f) {
  return f.arc ? plane::Distance(p, f.arcFig) : plane::Distance(p, f.seg);
}

std::vector<PlaneFigure> Figures(const std::vector<TDataField>& figs,
                                 std::vector<int32_t>* els = nullptr) {
  std::vector<PlaneFigure> out;
  for (const TDataField& d : figs)
    if (d.t != FigureKind::Removed) {
      out.push_back(engine::FigureOf(d));
      if (els) els->push_back(d.el);
    }
  return out;
}

bool Overlap(const PlaneFigure& a, const PlaneFigure& b, double tol) {
  return a.x0 <= b.x1 + tol && b.x0 <= a.x1 + tol && a.y0 <= b.y1 + tol && b.y0 <= a.y1 + tol;
}

// Figures by square cells of a given size; a figure over too many cells is
// looked at for every query.
class Grid {
 public:
  Grid(const std::vector<PlaneFigure>& figs, double cell) : figs_(figs), cell_(cell) {
    for (size_t i = 0; i < figs.size(); ++i) {
      const PlaneFigure& f = figs[i];
      const int64_t x0 = C(f.x0), x1 = C(f.x1), y0 = C(f.y0), y1 = C(f.y1);
      if (!std::isfinite(f.x0 + f.x1 + f.y0 + f.y1) || (x1 - x0 + 1) * (y1 - y0 + 1) > 256) {
        big_.push_back(static_cast<int>(i));
        continue;
      }
      for (int64_t x = x0; x <= x1; ++x)
        for (int64_t y = y0; y <= y1; ++y) cells_[Key(x, y)].push_back(static_cast<int>(i));
    }
  }
  // f(index) for each figure whose cells the box touches (some more than once).
  template <typename F>
  void Query(double x0, double y0, double x1, double y1, F f) const {
    for (int i : big_) f(i);
    const int64_t cx0 = C(x0), cx1 = C(x1), cy0 = C(y0), cy1 = C(y1);
    if ((cx1 - cx0 + 1) * (cy1 - cy0 + 1) > 4096) {
      for (size_t i = 0; i < figs_.size(); ++i) f(static_cast<int>(i));
      return;
    }
    for (int64_t x = cx0; x <= cx1; ++x)
      for (int64_t y = cy0; y <= cy1; ++y) {
        auto it = cells_.find(Key(x, y));
        if (it != cells_.end())
          for (int i : it->second) f(i);
      }
  }

 private:
  int64_t C(double v) const { return static_cast<int64_t>(std::floor(v / cell_)); }
  static uint64_t Key(int64_t x, int64_t y) {
    return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint64_t>(y & 0xffffffff);
  }
  const std::vector<PlaneFigure>& figs_;
  double cell_;
  std::vector<int> big_;
  std::unordered_map<uint64_t, std::vector<int>> cells_;
};

double TypicalSize(const std::vector<PlaneFigure>& figs, double floor) {
  std::vector<double> s;
  for (const PlaneFigure& f : figs) s.push_back(std::max(f.x1 - f.x0, f.y1 - f.y0));
  if (s.empty()) return floor;
  std::nth_element(s.begin(), s.begin() + s.size() / 2, s.end());
  return std::max(floor, s[s.size() / 2]);
}

// Points where two figures of the copy meet other than at an end of both.
int Crossings(const std::vector<PlaneFigure>& figs, double tol) {
  int n = 0;
  const Grid grid(figs, TypicalSize(figs, tol));
  for (size_t i = 0; i < figs.size(); ++i) {
    std::vector<int> near;
    grid.Query(figs[i].x0 - tol, figs[i].y0 - tol, figs[i].x1 + tol, figs[i].y1 + tol, [&](int j) {
      if (static_cast<size_t>(j) > i) near.push_back(j);
    });
    std::sort(near.begin(), near.end());
    near.erase(std::unique(near.begin(), near.end()), near.end());
    for (int j : near) {
      const PlaneFigure &a = figs[i], &b = figs[static_cast<size_t>(j)];
      if (!Overlap(a, b, tol)) continue;
      plane::Crossing c = !a.arc && !b.arc ? plane::Cross(a.seg, b.seg)
                          : !a.arc         ? plane::Cross(a.seg, b.arcFig)
                          : !b.arc         ? plane::Cross(b.seg, a.arcFig)
                                           : plane::Cross(a.arcFig, b.arcFig);
      if (c.kind == plane::CrossKind::None) continue;
      if (c.kind == plane::CrossKind::Overlap) {
        ++n;  // a stretch drawn twice
        continue;
      }
      for (int k = 0; k < c.count; ++k) {
        const plane::Point p = c.at[static_cast<size_t>(k)].p;
        auto atEnd = [&](const PlaneFigure& f) {
          return plane::Distance(p, At(f, 0)) < tol || plane::Distance(p, At(f, 1)) < tol;
        };
        if (!(atEnd(a) && atEnd(b))) ++n;
      }
    }
  }
  return n;
}

// The copy's nearest approach to the chain as a share of its distance, each
// chain figure's slack taken off first (below 1: too near).
struct Near {
  double share = INFINITY;
};
// Shares past kFar are not told apart.
constexpr double kFar = 1.5;
// The chain's figures made whole once, with a grid over them.
std::vector<PlaneFigure> Whole(const engine::SourceFigures& s) {
  std::vector<PlaneFigure> figs(s.figs.size());
  for (size_t e = 0; e < figs.size(); ++e) figs[e] = s.figs[e];
  return figs;
}
struct Source {
  const engine::SourceFigures& src;
  double o;
  std::vector<PlaneFigure> figs;
  Grid grid;
  Source(const engine::SourceFigures& s, double dist)
      : src(s), o(dist), figs(Whole(s)), grid(figs, dist) {}
};
// A point of copy figure `fig` (of element `el`): an elliptic arc is the
// scaled copy of its own element, not held to it; the slack of an element
// holds towards everything near its copy.
double Share(const Source& s, plane::Point p, double o, const PlaneFigure& fig, int32_t el,
             int* nearest = nullptr) {
  double best = kFar;
  const double r = kFar * o;
  const bool known = el >= 0 && static_cast<size_t>(el) < s.figs.size();
  const double ownSlack = known ? s.figs[static_cast<size_t>(el)].slack : 0.0;
  const bool skipOwn = known && fig.arc && !fig.circle;
  s.grid.Query(p.x - r, p.y - r, p.x + r, p.y + r, [&](int i) {
    if (skipOwn && i == el) return;
    const PlaneFigure& f = s.figs[static_cast<size_t>(i)];
    const double share = Dist(p, f) / (o * (1 - std::max(f.slack, ownSlack)));
    if (share < best && nearest) *nearest = i;
    best = std::min(best, share);
  });
  return best;
}

constexpr int kSamples = 48;

// What the nearest point is on, and what it is near: 'e' an ellipse, 'c' a
// circle, 'l' a line.
char Kind(const PlaneFigure& f) { return !f.arc ? 'l' : f.circle ? 'c' : 'e'; }

double NearestShare(const Source& src, const std::vector<PlaneFigure>& figs,
                    const std::vector<int32_t>& els, double o, std::string* where = nullptr) {
  double best = INFINITY;
  for (size_t k = 0; k < figs.size(); ++k)
    for (int i = 0; i <= kSamples; ++i) {
      int near = -1;
      const double share = Share(src, At(figs[k], double(i) / kSamples), o, figs[k], els[k], &near);
      if (share < best && where && near >= 0) {
        *where = std::string(1, Kind(figs[k])) + " near " +
                 Kind(src.figs[static_cast<size_t>(near)]) + (near == els[k] ? " (own)" : "");
      }
      best = std::min(best, share);
    }
  return best;
}

struct Measure {
  std::string name;
  int64_t index = 0;
  double o = 0;
  bool leftOut = false, emptied = false;
  int crossBefore = 0, crossAfter = 0;
  double nearBefore = INFINITY, nearAfter = INFINITY;
  double removedNear = INFINITY;            // nearest removed sample
  int removedRuns = 0, removedFarRuns = 0;  // runs of removed samples; those at full distance
  int added = 0;             // samples of the mended copy on no figure of the copy as made
  std::string nearestAfter;  // kinds of the figures at the mended copy's nearest point
};

Measure Take(const engine::CopyObservation& c) {
  Measure m;
  m.index = c.index;
  m.o = std::fabs(c.o);
  m.leftOut = c.leftOut;
  std::vector<int32_t> madeEl, mendedEl;
  const auto made = Figures(c.made, &madeEl), mended = Figures(c.mended, &mendedEl);
  m.emptied = mended.empty();
  const double tol = 1e-8 * std::max(1.0, c.source->size);
  const Source src(*c.source, m.o);
  const Grid kept(mended, TypicalSize(mended, tol));
  const Grid was(made, TypicalSize(made, tol));
  for (const PlaneFigure& f : mended)
    for (int i = 0; i <= kSamples; ++i) {
      const plane::Point p = At(f, double(i) / kSamples);
      bool on = false;
      was.Query(p.x - 100 * tol, p.y - 100 * tol, p.x + 100 * tol, p.y + 100 * tol, [&](int j) {
        if (!on && Dist(p, made[static_cast<size_t>(j)]) < 100 * tol) on = true;
      });
      if (!on) ++m.added;
    }
  m.crossBefore = Crossings(made, tol);
  m.crossAfter = c.leftOut ? 0 : Crossings(mended, tol);
  m.nearBefore = NearestShare(src, made, madeEl, m.o);
  m.nearAfter = c.leftOut ? INFINITY : NearestShare(src, mended, mendedEl, m.o, &m.nearestAfter);
  for (size_t k = 0; k < made.size(); ++k) {
    const PlaneFigure& f = made[k];
    bool inRun = false;
    double runNear = INFINITY;
    auto close = [&] {
      if (!inRun) return;
      ++m.removedRuns;
      if (runNear >= 1 - 1e-6) ++m.removedFarRuns;
      m.removedNear = std::min(m.removedNear, runNear);
      inRun = false;
      runNear = INFINITY;
    };
    for (int i = 0; i <= kSamples; ++i) {
      const plane::Point p = At(f, double(i) / kSamples);
      bool kept_ = false;
      if (!c.leftOut)
        kept.Query(p.x - 100 * tol, p.y - 100 * tol, p.x + 100 * tol, p.y + 100 * tol, [&](int j) {
          if (!kept_ && Dist(p, mended[static_cast<size_t>(j)]) < 100 * tol) kept_ = true;
        });
      if (kept_) {
        close();
        continue;
      }
      inRun = true;
      runNear = std::min(runNear, Share(src, p, m.o, f, madeEl[k]));
    }
    close();
  }
  return m;
}

bool Same(const std::vector<TDataField>& a, const std::vector<TDataField>& b) {
  auto live = [](const std::vector<TDataField>& v) {
    std::vector<const TDataField*> out;
    for (const TDataField& d : v)
      if (d.t != FigureKind::Removed) out.push_back(&d);
    return out;
  };
  const auto la = live(a), lb = live(b);
  if (la.size() != lb.size()) return false;
  for (size_t i = 0; i < la.size(); ++i) {
    const TDataField &x = *la[i], &y = *lb[i];
    if (x.t != y.t || x.x1 != y.x1 || x.y1 != y.y1 || x.x2 != y.x2 || x.y2 != y.y2 ||
        x.cx != y.cx || x.cy != y.cy || x.cr != y.cr || x.sa != y.sa || x.ea != y.ea)
      return false;
  }
  return true;
}

std::string Class(const Measure& m) {
  if (m.leftOut)
    return m.nearBefore < 1 - 1e-6 || m.crossBefore ? "left out: cannot fit"
                                                    : "left out WORSE: made copy was clean";
  const bool cleanAfter = m.crossAfter == 0 && m.nearAfter >= 1 - 1e-6;
  // A mended copy is a part of the copy as made: it can come no nearer,
  // unless it has points the made copy did not (its samples of the made
  // copy are coarser than those of a short piece of it).
  const bool worse =
      m.crossAfter > m.crossBefore || m.added > 0 || (m.removedFarRuns > 0 && m.crossBefore == 0);
  std::string what = m.crossBefore ? "crossed itself" : "too near";
  if (m.emptied) what += ", nothing left";
  if (worse) return "WORSE: " + what;
  if (!cleanAfter) {
    const size_t at = m.nearestAfter.find(" near ");
    const bool ellipse =
        !m.nearestAfter.empty() &&
        (m.nearestAfter[0] == 'e' || (at != std::string::npos && m.nearestAfter[at + 6] == 'e'));
    std::string left = m.crossAfter ? "still crossing itself" : "";
    if (m.nearAfter < 1 - 1e-6) {
      if (!left.empty()) left += " and ";
      left += m.nearAfter < 0.999 ? "nearer by more than 0.1 %" : "nearer by up to 0.1 %";
      if (ellipse) left += " at an ellipse";
    }
    return "better, not clean (" + left + "): " + what;
  }
  if (m.removedRuns == 0) return "fix, nothing removed (split): " + what;
  return "fix: " + what;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: k524-measure DIR [NAME...]\n");
    return 2;
  }
  const fs::path dir = argv[1];
  std::vector<std::string> names;
  for (int i = 2; i < argc; ++i) names.push_back(argv[i]);
  if (names.empty())
    for (const auto& e : fs::directory_iterator(dir)) {
      const std::string f = e.path().filename().string();
      const std::string tail = ".input.txt";
      if (f.size() > tail.size() && f.ends_with(tail))
        names.push_back(f.substr(0, f.size() - tail.size()));
    }
  std::sort(names.begin(), names.end());
  const fs::path run = fs::temp_directory_path() / ("k524-measure-" + std::to_string(::getpid()));
  fs::create_directories(run);
  std::mutex lock;
  std::vector<Measure> all;
  std::string current;
  engine::SetCopyObserverForTesting([&](const engine::CopyObservation& c) {
    if (Same(c.made, c.mended) && !c.leftOut) return;
    Measure m = Take(c);
    std::fprintf(stderr, ".");
    std::lock_guard<std::mutex> g(lock);
    m.name = current;
    all.push_back(m);
  });
  for (const std::string& name : names) {
    current = name;
    fs::copy_file(dir / (name + ".input.txt"), run / "JWC_TEMP.TXT",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(dir / (name + ".dat"), run / "k524.dat", fs::copy_options::overwrite_existing);
    std::string mode = "1";
    if (fs::exists(dir / (name + ".mode"))) {
      mode = Read(dir / (name + ".mode"));
      while (!mode.empty() && (mode.back() == '\n' || mode.back() == '\r')) mode.pop_back();
    }
    platform::SetEscapeKeyForTesting(platform::KeyOverride::Up);
    TForm2 form2;
    TForm1 form1((run / "k524").u16string(), {platform::FromUtf8(mode)}, form2);
    form1.ReportError = [](const Text&, const Text&) {};
    form1.FormShow();
  }
  fs::remove_all(run);
  std::sort(all.begin(), all.end(), [](const Measure& a, const Measure& b) {
    return a.name != b.name ? a.name < b.name : a.index < b.index;
  });
  std::map<std::string, std::vector<const Measure*>> classes;
  std::map<std::string, int> inputs;
  for (const Measure& m : all) {
    const std::string c = Class(m);
    classes[c].push_back(&m);
    std::printf(
        "%s copy %lld d=%.6g  crossings %d -> %d  nearest/d %.6f -> %.6f  removed %d runs (%d at "
        "full distance), nearest/d %.6f  added %d  nearest after: %s  [%s]\n",
        m.name.c_str(), static_cast<long long>(m.index), m.o, m.crossBefore, m.crossAfter,
        m.nearBefore, m.nearAfter, m.removedRuns, m.removedFarRuns, m.removedNear, m.added,
        m.nearestAfter.c_str(), c.c_str());
  }
  std::printf("\n%zu inputs, %zu changed copies\n", names.size(), all.size());
  for (const auto& [c, ms] : classes) {
    std::map<std::string, int> in;
    for (const Measure* m : ms) ++in[m->name];
    std::printf("%6zu copies in %4zu inputs  %s  (e.g. %s copy %lld)\n", ms.size(), in.size(),
                c.c_str(), ms.front()->name.c_str(), static_cast<long long>(ms.front()->index));
  }
  return 0;
}
