// Cutting a copy at its self-crossings, dropping the pieces nearer to the
// chain than the copy's distance and joining the rest, on uniform grids so
// the cost stays near-linear in the number of figures.
#include "engine/true_offset.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <unordered_map>
#include <utility>

#include "engine/chain_figure.h"
#include "util/fmath.h"
#include "util/parallel.h"

namespace k524::engine {

using PPoint = plane::Point;

namespace {

// A copy may come nearer to a line or circular arc of the chain than its
// distance by this share (the rounding of the joints), and nearer to an
// elliptic arc by the larger one: the rules offset an ellipse by scaling
// it, up to 4 % nearer in places, and a joint arc at its end follows the
// scaled ellipse; a copy of an elliptic arc keeps the larger share towards
// every element. A figure's nearness to its own element is not tested.
constexpr double kNearShare = 1e-3;
constexpr double kEllipseNearShare = 0.05;
// Points this share of the drawing's size apart are one point when pieces
// are joined.
constexpr double kJoinShare = 1e-8;
// Samples along each piece of a copy being mended, where it may enter or
// leave the nearness of a chain it crosses.
constexpr int kSplitSamples = 16;
// Work bounds: a grid keeps at most this many entries per figure, and a copy
// whose crossing search would look at more than this many neighbours per
// figure (thousands of long figures crossing each other) is left as made.
constexpr double kGridEntriesPerFigure = 16;
constexpr size_t kNeighboursPerFigure = 64;
// The lists of figures near each element stay within this many entries per
// figure, else they are not kept.
constexpr size_t kListEntriesPerFigure = 16;
// A mended closed copy's loops are held to each other (which lie within
// which) while loops × their pieces stay below this.
constexpr size_t kWindingWork = size_t{1} << 22;

double Deg(double rad) { return rad * (180 / std::numbers::pi); }
double Square(plane::Vec v) { return v.x * v.x + v.y * v.y; }
// plane::Length and plane::Distance worked out in place (the same operations,
// so the same numbers) for the quick check's hot tests.
double Len(plane::Vec v) { return std::sqrt(Square(v)); }
double Dist(PPoint a, PPoint b) { return Len(b - a); }

// The point of ellipse el at t, its tilt's sine and cosine given (as
// Ellipse::At works them out): the ends of an arc without the tilt twice.
PPoint AtTilted(const plane::Ellipse& el, double t, double sk, double ck) {
  double st = 0.0, ct = 1.0;
  SinCos(t, st, ct);
  const double x = el.r * ct, y = el.r * el.flat * st;
  return {el.centre.x + ck * x - sk * y, el.centre.y + sk * x + ck * y};
}

// s and e: an arc's ends.
void Box(PlaneFigure& f, PPoint s = {}, PPoint e = {}) {
  if (!f.arc) {
    f.x0 = std::min(f.seg.a.x, f.seg.b.x), f.x1 = std::max(f.seg.a.x, f.seg.b.x);
    f.y0 = std::min(f.seg.a.y, f.seg.b.y), f.y1 = std::max(f.seg.a.y, f.seg.b.y);
    return;
  }
  // The ends' box grown by how far the arc can leave its chord: each
  // coordinate's second derivative is at most the larger semi-axis, so by
  // reach·span²/8 at most; never more than the whole ellipse's box.
  const plane::Arc& a = f.arcFig;
  const double span = a.Span();
  const double reach = std::fabs(a.ellipse.r) * std::max(1.0, std::fabs(a.ellipse.flat));
  const double grow = std::min(reach * span * span / 8, 2 * reach) + 1e-9 * reach;
  const PPoint c = a.ellipse.centre;
  f.x0 = std::max(std::min(s.x, e.x) - grow, c.x - reach - 1e-9 * reach);
  f.x1 = std::min(std::max(s.x, e.x) + grow, c.x + reach + 1e-9 * reach);
  f.y0 = std::max(std::min(s.y, e.y) - grow, c.y - reach - 1e-9 * reach);
  f.y1 = std::min(std::max(s.y, e.y) + grow, c.y + reach + 1e-9 * reach);
}

PlaneFigure LineFigure(double x1, double y1, double x2, double y2) {
  PlaneFigure f;
  f.seg = {{x1, y1}, {x2, y2}};
  Box(f);
  return f;
}

// cr, ch, centre and angles as the figure records hold them (degrees).
PlaneFigure ArcFigure(double cx, double cy, double cr, double ch, double sa, double ea, double ka) {
  PlaneFigure f;
  f.arc = true;
  f.arcFig = ArcOfNumbers(cx, cy, cr, ch, sa, ea, ka);
  double sk = 0.0, ck = 1.0;
  SinCos(f.arcFig.ellipse.tilt.radians(), sk, ck);
  const PPoint s = AtTilted(f.arcFig.ellipse, f.arcFig.start, sk, ck);
  const PPoint e = AtTilted(f.arcFig.ellipse, f.arcFig.end, sk, ck);
  if (f.arcFig.ellipse.Circular() && std::isfinite(cr) && cr != 0.0) {
    f.circle = true;
    f.wide = f.arcFig.Span() > std::numbers::pi;
    f.seg = {s, e};
  }
  Box(f, s, e);
  return f;
}

}  // namespace

PlaneFigure FigureOf(const TDataField& d) {
  return d.t == FigureKind::Line ? LineFigure(d.x1, d.y1, d.x2, d.y2)
                                 : ArcFigure(d.cx, d.cy, d.cr, d.ch, d.sa, d.ea, d.ka);
}

namespace {

PPoint PointAt(const PlaneFigure& f, double on) {
  return f.arc ? f.arcFig.At(f.arcFig.start + on) : f.seg.a + on * (f.seg.b - f.seg.a);
}

double EndOf(const PlaneFigure& f) { return f.arc ? f.arcFig.Span() : 1.0; }

double Distance(PPoint p, const PlaneFigure& f) {
  if (!f.arc) return plane::Distance(p, f.seg);
  if (!f.circle) return plane::Distance(p, f.arcFig);
  // Within the arc's angle (counter-clockwise from s to e): to the circle;
  // else to the nearer end.
  const PPoint c = f.arcFig.ellipse.centre;
  const plane::Vec v = p - c;
  const PPoint s = f.seg.a, e = f.seg.b;
  const double fromS = plane::Cross(s - c, v), toE = plane::Cross(v, e - c);
  const bool inside = f.wide ? !(fromS < 0 && toE < 0) : fromS >= 0 && toE >= 0;
  if (inside && (v.x != 0 || v.y != 0))
    return std::fabs(plane::Length(v) - std::fabs(f.arcFig.ellipse.r));
  return std::min(plane::Distance(p, s), plane::Distance(p, e));
}

plane::Crossing CrossOf(const PlaneFigure& a, const PlaneFigure& b) {
  if (!a.arc && !b.arc) return plane::Cross(a.seg, b.seg);
  if (a.arc && b.arc) return plane::Cross(a.arcFig, b.arcFig);
  plane::Crossing c = a.arc ? plane::Cross(b.seg, a.arcFig) : plane::Cross(a.seg, b.arcFig);
  if (a.arc) {
    for (int i = 0; i < c.count; ++i)
      std::swap(c.at[static_cast<size_t>(i)].on1, c.at[static_cast<size_t>(i)].on2);
  }
  return c;
}

template <typename A, typename B>
bool Overlaps(const A& a, const B& b, double e) {
  return a.x0 <= b.x1 + e && b.x0 <= a.x1 + e && a.y0 <= b.y1 + e && b.y0 <= a.y1 + e;
}

// A cut of a figure: where along it, and the point all figures cut there share.
struct Cut {
  double on = 0.0;
  PPoint p;
};

// A stretch of one figure between two cuts (or its ends).
struct Piece {
  int32_t fig = 0;
  double from = 0.0, to = 0.0;
  PPoint a, b;
  bool kept = true, used = false;
  bool nearA = false, nearB = false;  // an end where a stretch too near was cut off
};

// A figure's box alone, rounded outwards to floats: what the quick check
// keeps of each figure (it only ever chooses whom to test exactly).
struct FigureBox {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Rounded outwards by a unit in the last place or more, without a call.
float Below(double v) {
  const auto f = static_cast<float>(v);
  return f - (std::fabs(f) * 0x1p-23f + 0x1p-126f);
}

float Above(double v) {
  const auto f = static_cast<float>(v);
  return f + (std::fabs(f) * 0x1p-23f + 0x1p-126f);
}

struct Work {
  std::vector<FigureBox> boxes;
  std::vector<int32_t> seenBy;
  std::vector<double> samples, edges, marks;
  std::vector<int32_t> byElementStart, byElement;
  std::vector<int32_t> live;
  std::vector<PlaneFigure> pf;
  std::vector<char> rev;
  FigureGrid grid;
  std::vector<std::vector<Cut>> cuts;
  std::vector<size_t> seen;
  std::vector<size_t> loopStack;
  std::unordered_map<int64_t, std::vector<size_t>> loopStarts;
  std::vector<char> dropped;  // pieces of dropped loops
};

}  // namespace

template <typename Boxed>
void FigureGrid::Build(const std::vector<Boxed>& figs) {
  nx = ny = 0;
  start.clear();
  items.clear();
  if (figs.empty()) return;
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
  for (const Boxed& f : figs) {
    x0 = std::min<double>(x0, f.x0), y0 = std::min<double>(y0, f.y0),
    x1 = std::max<double>(x1, f.x1), y1 = std::max<double>(y1, f.y1);
  }
  const double w = std::max(x1 - x0, 0.0), h = std::max(y1 - y0, 0.0);
  const auto n = static_cast<double>(figs.size());
  ox_ = x0, oy_ = y0;
  if (!std::isfinite(w) || !std::isfinite(h)) {
    // Boxes beyond the numbers' range: one cell holds them all.
    cell_ = 1.0, nx = ny = 1;
    start.assign(2, 0);
    start[1] = static_cast<int32_t>(figs.size());
    items.resize(figs.size());
    for (size_t i = 0; i < figs.size(); ++i) items[i] = static_cast<int32_t>(i);
    return;
  }
  // About one figure per cell; never more cells than a few per figure.
  double cell = std::sqrt(w * h / n);
  if (!(cell > 0)) cell = std::max(w, h) / n;
  if (!(cell > 0) || !std::isfinite(cell)) cell = 1.0;
  // A long thin drawing gets cells about its own width, not a fixed count
  // along its length; at most a few cells per figure either way.
  cell = std::max({cell, w / (4 * n), h / (4 * n)});
  // Long figures over many cells: coarser cells until the lists stay a few
  // entries per figure.
  for (;;) {
    cell_ = cell;
    nx = static_cast<int64_t>(w / cell) + 1;
    ny = static_cast<int64_t>(h / cell) + 1;
    double entries = 0;
    for (const Boxed& f : figs) {
      int64_t a0, b0, a1, b1;
      Cells(f.x0, f.y0, f.x1, f.y1, a0, b0, a1, b1);
      entries += static_cast<double>((a1 - a0 + 1) * (b1 - b0 + 1));
    }
    if (entries <= kGridEntriesPerFigure * n + 1024 || (nx == 1 && ny == 1)) break;
    cell *= 2;
  }
  std::vector<int32_t> count(static_cast<size_t>(nx * ny) + 1, 0);
  auto each = [&](const Boxed& f, auto g) {
    int64_t a0, b0, a1, b1;
    Cells(f.x0, f.y0, f.x1, f.y1, a0, b0, a1, b1);
    for (int64_t y = b0; y <= b1; ++y)
      for (int64_t x = a0; x <= a1; ++x) g(y * nx + x);
  };
  for (const Boxed& f : figs) each(f, [&](int64_t c) { ++count[static_cast<size_t>(c) + 1]; });
  for (size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
  start = count;
  items.resize(static_cast<size_t>(count.back()));
  for (size_t i = 0; i < figs.size(); ++i) {
    each(figs[i], [&](int64_t c) {
      items[static_cast<size_t>(count[static_cast<size_t>(c)]++)] = static_cast<int32_t>(i);
    });
  }
}

void FigureGrid::Cells(double x0, double y0, double x1, double y1, int64_t& cx0, int64_t& cy0,
                       int64_t& cx1, int64_t& cy1) const {
  auto clampCell = [](double v, int64_t n) {
    if (!(v > 0)) return int64_t{0};
    return v >= static_cast<double>(n - 1) ? n - 1 : static_cast<int64_t>(v);
  };
  cx0 = clampCell((x0 - ox_) / cell_, nx), cx1 = clampCell((x1 - ox_) / cell_, nx);
  cy0 = clampCell((y0 - oy_) / cell_, ny), cy1 = clampCell((y1 - oy_) / cell_, ny);
}

template <typename F>
bool FigureGrid::Any(double x0, double y0, double x1, double y1, F f) const {
  if (nx == 0) return false;
  int64_t a0, b0, a1, b1;
  Cells(x0, y0, x1, y1, a0, b0, a1, b1);
  for (int64_t y = b0; y <= b1; ++y) {
    for (int64_t x = a0; x <= a1; ++x) {
      const auto c = static_cast<size_t>(y * nx + x);
      for (int32_t k = start[c]; k < start[c + 1]; ++k)
        if (f(items[static_cast<size_t>(k)])) return true;
    }
  }
  return false;
}

template <typename Boxed>
void BucketGrid::Build(const std::vector<Boxed>& figs, double reach) {
  nx_ = ny_ = 0;
  start_.clear();
  items_.clear();
  wild_.clear();
  double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY, extent = 0.0;
  size_t finite = 0;
  auto boxFinite = [](const Boxed& f) {
    return std::isfinite(f.x0) && std::isfinite(f.y0) && std::isfinite(f.x1) && std::isfinite(f.y1);
  };
  for (size_t i = 0; i < figs.size(); ++i) {
    const Boxed& f = figs[i];
    if (!boxFinite(f)) {
      wild_.push_back(static_cast<int32_t>(i));
      continue;
    }
    x0 = std::min<double>(x0, f.x0), y0 = std::min<double>(y0, f.y0);
    x1 = std::max<double>(x1, f.x1), y1 = std::max<double>(y1, f.y1);
    extent += std::max<double>(f.x1 - f.x0, f.y1 - f.y0);
    ++finite;
  }
  if (finite == 0) return;
  const double w = std::max(x1 - x0, 0.0), h = std::max(y1 - y0, 0.0);
  const auto n = static_cast<double>(finite);
  ox_ = x0, oy_ = y0;
  // Cells about a figure's size or a search's reach, whichever is larger,
  // but no larger than the side of the box's share per figure (a far reach
  // over a crowded drawing) and never more than 2^30 along a side; the
  // whole box one cell when its size is beyond the numbers' range.
  double cell = std::max(std::min(reach, std::sqrt(w * h / n)), extent / n);
  if (!(cell > 0)) cell = std::max(w, h) / n;
  if (!(cell > 0)) cell = 1.0;
  cell = std::max(cell, std::max(w, h) * 0x1p-30);
  if (!std::isfinite(cell)) cell = INFINITY;
  auto cellsOf = [&](const Boxed& f, int64_t& a0, int64_t& b0, int64_t& a1, int64_t& b1) {
    auto at = [&](double v, double o, int64_t count) {
      const double c = (v - o) / cell_;
      if (!(c > 0)) return int64_t{0};
      return c >= static_cast<double>(count - 1) ? count - 1 : static_cast<int64_t>(c);
    };
    a0 = at(f.x0, ox_, nx_), a1 = at(f.x1, ox_, nx_);
    b0 = at(f.y0, oy_, ny_), b1 = at(f.y1, oy_, ny_);
  };
  // Long figures over many cells: coarser cells until the buckets hold a
  // few entries per figure.
  double entries = 0;
  for (;;) {
    cell_ = cell;
    nx_ = std::isfinite(cell) ? static_cast<int64_t>(w / cell) + 1 : 1;
    ny_ = std::isfinite(cell) ? static_cast<int64_t>(h / cell) + 1 : 1;
    entries = 0;
    for (const Boxed& f : figs) {
      if (!boxFinite(f)) continue;
      int64_t a0, b0, a1, b1;
      cellsOf(f, a0, b0, a1, b1);
      entries += static_cast<double>((a1 - a0 + 1) * (b1 - b0 + 1));
    }
    if (entries <= kGridEntriesPerFigure * n + 1024 || (nx_ == 1 && ny_ == 1)) break;
    cell *= 2;
  }
  size_t buckets = 2;
  while (buckets < 2 * finite) buckets *= 2;
  start_.assign(buckets + 1, 0);
  auto each = [&](const Boxed& f, auto g) {
    int64_t a0, b0, a1, b1;
    cellsOf(f, a0, b0, a1, b1);
    for (int64_t y = b0; y <= b1; ++y)
      for (int64_t x = a0; x <= a1; ++x) g(Bucket(x, y));
  };
  for (const Boxed& f : figs)
    if (boxFinite(f)) each(f, [&](size_t b) { ++start_[b + 1]; });
  for (size_t b = 1; b < start_.size(); ++b) start_[b] += start_[b - 1];
  items_.resize(static_cast<size_t>(start_.back()));
  std::vector<int32_t> fill(start_.begin(), start_.end() - 1);
  for (size_t i = 0; i < figs.size(); ++i) {
    if (!boxFinite(figs[i])) continue;
    each(figs[i],
         [&](size_t b) { items_[static_cast<size_t>(fill[b]++)] = static_cast<int32_t>(i); });
  }
}

size_t BucketGrid::Bucket(int64_t cx, int64_t cy) const {
  const uint64_t key = static_cast<uint64_t>(cx) * 0x9E3779B97F4A7C15u + static_cast<uint64_t>(cy);
  const uint64_t mixed = (key ^ (key >> 31)) * 0xC2B2AE3D27D4EB4Fu;
  return static_cast<size_t>((mixed ^ (mixed >> 29)) & (start_.size() - 2));
}

template <typename F>
bool BucketGrid::Any(double x0, double y0, double x1, double y1, F f) const {
  for (const int32_t i : wild_)
    if (f(i)) return true;
  if (nx_ == 0) return false;
  auto at = [&](double v, double o, int64_t count) {
    const double c = (v - o) / cell_;
    if (!(c > 0)) return int64_t{0};
    return c >= static_cast<double>(count - 1) ? count - 1 : static_cast<int64_t>(c);
  };
  const int64_t a0 = at(x0, ox_, nx_), a1 = at(x1, ox_, nx_);
  const int64_t b0 = at(y0, oy_, ny_), b1 = at(y1, oy_, ny_);
  const size_t buckets = start_.size() - 1;
  if (static_cast<double>(a1 - a0 + 1) * static_cast<double>(b1 - b0 + 1) >=
      static_cast<double>(buckets)) {
    // A search over more cells than there are buckets: every bucket once.
    for (const int32_t i : items_)
      if (f(i)) return true;
    return false;
  }
  for (int64_t y = b0; y <= b1; ++y) {
    for (int64_t x = a0; x <= a1; ++x) {
      const size_t b = Bucket(x, y);
      for (int32_t k = start_[b]; k < start_[b + 1]; ++k)
        if (f(items_[static_cast<size_t>(k)])) return true;
    }
  }
  return false;
}

void ChainFigures::Resize(size_t n, const std::vector<TArcField>& arcs) {
  records_.assign(n, Record{});
  arcs_ = &arcs;
}

void ChainFigures::Set(size_t e, int32_t arcPlace, const PlaneFigure& f) {
  Record& r = records_[e];
  r = f;
  if (f.arc) r.place = arcPlace;
}

SourceFigures::SourceFigures(const PreparedChain& prepared, double farthest, int threads) {
  const TChain& chain = prepared.chain;
  const size_t n = chain.pts.size() / 2;
  figs.Resize(n, chain.arcs);
  RunInParts(n, threads, [&](size_t begin, size_t end) {
    for (size_t e = begin; e < end; ++e) {
      const TPntField& p0 = chain.pts[2 * e];
      const TPntField& p1 = chain.pts[2 * e + 1];
      PlaneFigure f;
      if (p0.t1 == 0) {
        f = LineFigure(p0.x, p0.y, p1.x, p1.y);
      } else {
        const TArcField& a = chain.ArcOf(p0);
        f = ArcFigure(a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka);
      }
      f.slack = f.arc && !f.arcFig.ellipse.Circular() ? kEllipseNearShare : kNearShare;
      figs.Set(e, p0.n, f);
    }
  });
  for (const ChainFigures::Record& f : figs.Records())
    size = std::max({size, std::fabs(f.x0), std::fabs(f.x1), std::fabs(f.y0), std::fabs(f.y1)});
  // Cells about the reach of the mending's searches, else about the
  // figures' size; for the lists of figures near each element (below),
  // whose searches reach as far on either side of an element, twice that:
  // each search then looks at fewer cells.
  const bool listed = farthest > 0 && std::isfinite(farthest);
  gridReach_ = listed ? 2 * 1.1 * farthest : 0.0;
  const BucketGrid& grid = grid_;
  grid_.Build(figs.Records(), listed ? 2 * gridReach_ : gridReach_);
  if (prepared.closed) {
    const double area = ChainSignedArea(chain);
    turn = area > 0 ? 1 : area < 0 ? -1 : 0;
  }
  if (!listed) return;
  // A copy's figures lie about its distance from their element; one
  // further out (a long mitre) sends its copy to the grid.
  listGrow = 1.1 * farthest;
  listReach = farthest;
  // Enough for a point within listGrow of the element and listReach from
  // a figure, and for two copy figures within listGrow of their elements
  // whose boxes meet.
  const double r = 2 * listGrow;
  const size_t bound = kListEntriesPerFigure * n + 1024;
  // Each part lists its elements' neighbours; the lists are then joined in
  // element order, the same whatever the threads.
  const size_t parts = std::max<size_t>(1, std::min(n, static_cast<size_t>(std::max(threads, 1))));
  std::vector<std::vector<int32_t>> partItems(parts);
  std::vector<int32_t> counts(n, 0);
  RunInParts(n, static_cast<int>(parts), [&](size_t begin, size_t end) {
    size_t k = 0;
    while (k + 1 < parts && n * (k + 1) / parts <= begin) ++k;
    std::vector<int32_t>& items = partItems[k];
    std::vector<size_t> seen(n, n);
    for (size_t e = begin; e < end && items.size() <= bound; ++e) {
      const ChainFigures::Record& f = figs.Box(e);
      const size_t before = items.size();
      grid.Any(f.x0 - r, f.y0 - r, f.x1 + r, f.y1 + r, [&](int32_t i) {
        const ChainFigures::Record& g = figs.Box(static_cast<size_t>(i));
        if (seen[static_cast<size_t>(i)] == e || !Overlaps(f, g, r)) return false;
        seen[static_cast<size_t>(i)] = e;
        items.push_back(i);
        return false;
      });
      counts[e] = static_cast<int32_t>(items.size() - before);
    }
  });
  size_t total = 0;
  for (const auto& items : partItems) total += items.size();
  // Figures crowded within the copies' reach: the grid alone.
  if (total > bound) return;
  nearStart.resize(n + 1);
  nearStart[0] = 0;
  for (size_t e = 0; e < n; ++e) nearStart[e + 1] = nearStart[e] + counts[e];
  nearItems.reserve(total);
  for (auto& items : partItems) {
    nearItems.insert(nearItems.end(), items.begin(), items.end());
    std::vector<int32_t>().swap(items);
  }
  grid_ = BucketGrid();
  gridKept_ = false;
}

const BucketGrid& SourceFigures::Grid() const {
  std::call_once(gridMade_, [this] {
    if (!gridKept_) grid_.Build(figs.Records(), gridReach_);
  });
  return grid_;
}

namespace {

// A joint arc is at the copy's distance from its vertex, and so from both
// elements there when it turns round the outside of the corner; one made on
// the inside runs through an element: it is held to that element.
bool CrossesElement(const PlaneFigure& joint, const PlaneFigure& el) {
  const plane::Crossing c =
      el.arc ? plane::Cross(joint.arcFig, el.arcFig) : plane::Cross(el.seg, joint.arcFig);
  return c.kind == plane::CrossKind::Points || c.kind == plane::CrossKind::Overlap;
}

void ExemptJointArc(const PlaneFigure& joint, const SourceFigures& source,
                    SourceFigures::Owners& owners) {
  const auto n = static_cast<int32_t>(source.figs.size());
  if (owners.own >= 0 && owners.own < n &&
      CrossesElement(joint, source.figs[static_cast<size_t>(owners.own)]))
    owners.skip = false;
  if (owners.next >= 0 && owners.next < n &&
      CrossesElement(joint, source.figs[static_cast<size_t>(owners.next)]))
    owners.next = -1;
}

// Whether a circular arc holds the direction v from its centre.
[[gnu::always_inline]] inline bool HoldsDirection(const PlaneFigure& f, plane::Vec v) {
  const PPoint c = f.arcFig.ellipse.centre;
  const double fromS = plane::Cross(f.seg.a - c, v), toE = plane::Cross(v, f.seg.b - c);
  return f.wide ? !(fromS < 0 && toE < 0) : fromS >= 0 && toE >= 0;
}

[[gnu::always_inline]] inline PPoint EndAt(const PlaneFigure& f, bool last) {
  if (!f.arc || f.circle) return last ? f.seg.b : f.seg.a;
  return last ? f.arcFig.End() : f.arcFig.Start();
}

// The place on f (as PointAt takes it) nearest to q: a line's share, an
// arc's turn from its start towards q (an elliptic arc's roughly).
double NearestOn(const PlaneFigure& f, PPoint q) {
  if (!f.arc) {
    const plane::Vec d = f.seg.b - f.seg.a;
    const double dd = d.x * d.x + d.y * d.y;
    return dd > 0 ? ((q.x - f.seg.a.x) * d.x + (q.y - f.seg.a.y) * d.y) / dd : 0.0;
  }
  const plane::Vec v = q - f.arcFig.ellipse.centre;
  if (v.x == 0 && v.y == 0) return 0.0;
  const double turn = std::atan2(v.y, v.x) - f.arcFig.ellipse.tilt.radians() - f.arcFig.start;
  return turn - 2 * std::numbers::pi * std::floor(turn / (2 * std::numbers::pi));
}

// Calls add(place on f) where f crosses the edge of the band within
// `limit` of g, a line or circular arc (its two sides and the circles about
// its ends): the only places where f can enter or leave g's nearness.
// Nothing for an elliptic g.
template <typename Add>
void BandEdges(const PlaneFigure& f, const PlaneFigure& g, double limit, Add add) {
  if (!(limit > 0) || (g.arc && !g.circle)) return;
  auto on = [&](const plane::Crossing& c, bool second) {
    for (int k = 0; k < c.count; ++k) {
      const plane::CrossPoint& x = c.at[static_cast<size_t>(k)];
      add(second ? x.on2 : x.on1);
    }
  };
  auto segment = [&](PPoint a, PPoint b) {
    const plane::Segment s{a, b};
    on(f.arc ? plane::Cross(s, f.arcFig) : plane::Cross(f.seg, s), f.arc);
  };
  auto circle = [&](PPoint c, double r) {
    const plane::Arc a{{c, r, 1.0, plane::Tilt::Degrees(0)}, 0.0, 2 * std::numbers::pi};
    on(f.arc ? plane::Cross(f.arcFig, a) : plane::Cross(f.seg, a), false);
  };
  const PPoint a = EndAt(g, false), b = EndAt(g, true);
  circle(a, limit);
  circle(b, limit);
  if (g.arc) {
    const double r = std::fabs(g.arcFig.ellipse.r);
    circle(g.arcFig.ellipse.centre, r + limit);
    if (r > limit) circle(g.arcFig.ellipse.centre, r - limit);
    return;
  }
  const plane::Vec u = b - a;
  const double len = plane::Length(u);
  if (!(len > 0)) return;
  const plane::Vec n = (limit / len) * plane::Vec{-u.y, u.x};
  segment(a + n, b + n);
  segment(a + (-1.0) * n, b + (-1.0) * n);
}

// Whether two segments come within `limit` of each other: they cross, or
// an end of one lies that near the other.
bool SegmentsNear(const plane::Segment& s, const plane::Segment& t, double limit) {
  auto nearTo = [&](PPoint p, PPoint a, PPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    const double dd = dx * dx + dy * dy;
    double u = dd > 0 ? (px * dx + py * dy) / dd : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    const double ex = px - u * dx, ey = py - u * dy;
    return ex * ex + ey * ey < limit * limit;
  };
  if (nearTo(s.a, t.a, t.b) || nearTo(s.b, t.a, t.b) || nearTo(t.a, s.a, s.b) ||
      nearTo(t.b, s.a, s.b))
    return true;
  // Strictly on opposite sides of each other's line: they cross.
  auto side = [](PPoint p, PPoint a, PPoint b) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  };
  const double s1 = side(t.a, s.a, s.b), s2 = side(t.b, s.a, s.b);
  const double t1 = side(s.a, t.a, t.b), t2 = side(s.b, t.a, t.b);
  return ((s1 < 0 && s2 > 0) || (s1 > 0 && s2 < 0)) && ((t1 < 0 && t2 > 0) || (t1 > 0 && t2 < 0));
}

// Whether a segment and a circular arc come within `limit` of each other:
// at an end of either, where they cross, or where the circle comes
// nearest to the segment's line.
[[gnu::always_inline]] inline bool SegmentArcNear(const plane::Segment& s, const PlaneFigure& g,
                                                  double limit) {
  const PPoint c = g.arcFig.ellipse.centre;
  const double r = std::fabs(g.arcFig.ellipse.r);
  const plane::Vec d = s.b - s.a;
  const double len = plane::Length(d);
  if (!(len > 0)) return Distance(s.a, g) < limit;
  const plane::Vec u{d.x / len, d.y / len};
  const plane::Vec toC = c - s.a;
  const double along = toC.x * u.x + toC.y * u.y;
  const double h = plane::Cross(u, toC);
  const PPoint foot = s.a + along * u;
  if (along >= 0 && along <= len && h != 0) {
    // The circle's point nearest to the line, on the foot's side.
    const PPoint q = c + (r / std::fabs(h)) * (foot - c);
    if (std::fabs(std::fabs(h) - r) < limit && HoldsDirection(g, q - c)) return true;
  }
  const double w2 = r * r - h * h;
  if (w2 >= 0) {
    const double w = std::sqrt(w2);
    for (const double t : {along - w, along + w}) {
      const PPoint x = s.a + t * u;
      if (t >= 0 && t <= len && HoldsDirection(g, x - c)) return true;
    }
  }
  return false;
}

// Whether two circular arcs come within `limit` of each other away from
// their ends: where they cross, or at the pairs of points on the line of
// their centres (the nearest and farthest points of the circles).
bool ArcArcNear(const PlaneFigure& a, const PlaneFigure& b, double limit) {
  const PPoint c1 = a.arcFig.ellipse.centre, c2 = b.arcFig.ellipse.centre;
  const double r1 = std::fabs(a.arcFig.ellipse.r), r2 = std::fabs(b.arcFig.ellipse.r);
  const plane::Vec cc = c2 - c1;
  const double dist = plane::Length(cc);
  if (!(dist > 0)) return false;  // concentric: their ends tell
  const plane::Vec u{cc.x / dist, cc.y / dist};
  for (const double s1 : {-1.0, 1.0}) {
    for (const double s2 : {-1.0, 1.0}) {
      const PPoint p1 = c1 + (s1 * r1) * u, p2 = c2 + (s2 * r2) * u;
      if (plane::Distance(p1, p2) < limit && HoldsDirection(a, (s1 * r1) * u) &&
          HoldsDirection(b, (s2 * r2) * u))
        return true;
    }
  }
  const double along = (r1 * r1 - r2 * r2 + dist * dist) / (2 * dist);
  const double h2 = r1 * r1 - along * along;
  if (h2 >= 0) {
    const double h = std::sqrt(h2);
    for (const double side : {-h, h}) {
      const PPoint x = c1 + along * u + plane::Vec{-u.y * side, u.x * side};
      if (HoldsDirection(a, x - c1) && HoldsDirection(b, x - c2)) return true;
    }
  }
  return false;
}

// Whether point p lies within `limit` of a line or circular arc.
[[gnu::always_inline]] inline bool PointNear(PPoint p, const PlaneFigure& g, double limit) {
  auto sq = [](double x, double y) { return x * x + y * y; };
  const double l2 = limit * limit;
  if (!g.arc) {
    const double dx = g.seg.b.x - g.seg.a.x, dy = g.seg.b.y - g.seg.a.y;
    const double px = p.x - g.seg.a.x, py = p.y - g.seg.a.y;
    const double dd = sq(dx, dy);
    const double u = dd > 0 ? std::clamp((px * dx + py * dy) / dd, 0.0, 1.0) : 0.0;
    return sq(px - u * dx, py - u * dy) < l2;
  }
  const PPoint c = g.arcFig.ellipse.centre;
  const plane::Vec v = p - c;
  if ((v.x != 0 || v.y != 0) && HoldsDirection(g, v))
    return std::fabs(std::sqrt(sq(v.x, v.y)) - std::fabs(g.arcFig.ellipse.r)) < limit;
  return sq(p.x - g.seg.a.x, p.y - g.seg.a.y) < l2 || sq(p.x - g.seg.b.x, p.y - g.seg.b.y) < l2;
}

// Whether a line or circular arc f and a circular arc g (or a line g and a
// circular arc f) lie further apart than `limit` measured to the whole
// circles: then no test below finds them near. The margin stands for the
// rounding of those tests and the sketches' ends (far below 1e-12 of the
// numbers).
[[gnu::always_inline]] inline bool ApartFromCircles(const PlaneFigure& f, const PlaneFigure& g,
                                                    double limit) {
  const PlaneFigure& arc = g.arc ? g : f;
  const PlaneFigure& other = g.arc ? f : g;
  const PPoint c = arc.arcFig.ellipse.centre;
  const double r = std::fabs(arc.arcFig.ellipse.r);
  double scale = std::max({std::fabs(c.x), std::fabs(c.y), r});
  double gap = 0.0;
  if (!other.arc) {
    const PPoint a = other.seg.a, b = other.seg.b;
    scale = std::max({scale, std::fabs(a.x), std::fabs(a.y), std::fabs(b.x), std::fabs(b.y)});
    const double dx = b.x - a.x, dy = b.y - a.y, px = c.x - a.x, py = c.y - a.y;
    const double dd = dx * dx + dy * dy;
    const double u = dd > 0 ? std::clamp((px * dx + py * dy) / dd, 0.0, 1.0) : 0.0;
    const double nearest = std::sqrt(Square({px - u * dx, py - u * dy}));
    const double farthest = std::sqrt(std::max(Square(a - c), Square(b - c)));
    gap = nearest > r ? nearest - r : farthest < r ? r - farthest : 0.0;
  } else {
    const PPoint c2 = other.arcFig.ellipse.centre;
    const double r2 = std::fabs(other.arcFig.ellipse.r);
    scale = std::max({scale, std::fabs(c2.x), std::fabs(c2.y), r2});
    const double d = std::sqrt(Square(c2 - c));
    gap = std::max({d - r - r2, std::fabs(r - r2) - d, 0.0});
  }
  return gap > limit + 1e-12 * scale;
}

// Whether some point of figure f lies within `limit` of figure g: exactly
// for lines and circular arcs; next to an elliptic arc, whose copies the
// rules scale rather than offset, by f's middle alone. An end of g on
// `exempt` (f's own element, which f may come near) is not looked at.
bool FiguresNear(const PlaneFigure& f, const PlaneFigure& g, double limit,
                 const FigureCore* exempt = nullptr, double onExempt = 0.0) {
  const bool fRound = !f.arc || f.circle, gRound = !g.arc || g.circle;
  if (!fRound || !gRound) return Distance(PointAt(f, EndOf(f) / 2), g) < limit;
  if (!f.arc && !g.arc) return SegmentsNear(f.seg, g.seg, limit);
  if (ApartFromCircles(f, g, limit)) return false;
  for (const bool last : {false, true}) {
    if (PointNear(EndAt(f, last), g, limit)) return true;
    // The exemption looked at only for an end that is near.
    const PPoint q = EndAt(g, last);
    // A line's or circular arc's ends are those of its segment.
    if (PointNear(q, f, limit) && !(exempt != nullptr && (!exempt->arc || exempt->circle) &&
                                    (plane::Distance(q, exempt->seg.a) <= onExempt ||
                                     plane::Distance(q, exempt->seg.b) <= onExempt)))
      return true;
  }
  if (!f.arc) return SegmentArcNear(f.seg, g, limit);
  if (!g.arc) return SegmentArcNear(g.seg, f, limit);
  return ArcArcNear(f, g, limit);
}

}  // namespace

template <typename Test>
bool SourceFigures::AnyNear(double x0, double y0, double x1, double y1, double distance, double eps,
                            Owners owners, Test test) const {
  const int32_t own = owners.own;
  // A copy of an elliptic arc is a scaled ellipse: as near to the rest as
  // to its own element.
  const double ownSlack = own >= 0 && static_cast<size_t>(own) < figs.size()
                              ? figs.Slack(static_cast<size_t>(own))
                              : kNearShare;
  const double reach = distance * (1 - kNearShare) - eps;
  auto near = [&](int32_t i) {
    if ((i == own && owners.skip) || i == owners.next) return false;
    const auto k = static_cast<size_t>(i);
    return test(figs.Box(k), k, distance * (1 - std::max(figs.Slack(k), ownSlack)) - eps);
  };
  if (!nearStart.empty() && own >= 0 && static_cast<size_t>(own) < figs.size() &&
      reach <= listReach) {
    const ChainFigures::Record& e = figs.Box(static_cast<size_t>(own));
    if (x0 >= e.x0 - listGrow && x1 <= e.x1 + listGrow && y0 >= e.y0 - listGrow &&
        y1 <= e.y1 + listGrow) {
      const auto o = static_cast<size_t>(own);
      for (int32_t k = nearStart[o]; k < nearStart[o + 1]; ++k)
        if (near(nearItems[static_cast<size_t>(k)])) return true;
      return false;
    }
  }
  return Grid().Any(x0 - reach, y0 - reach, x1 + reach, y1 + reach, near);
}

bool SourceFigures::Within(PPoint p, double distance, double eps, Owners owners) const {
  return AnyNear(
      p.x, p.y, p.x, p.y, distance, eps, owners, [&](const FigureCore& g, size_t k, double limit) {
        if (p.x < g.x0 - limit || p.x > g.x1 + limit || p.y < g.y0 - limit || p.y > g.y1 + limit)
          return false;
        // A line's distance is its segment's; an arc's needs its ellipse.
        if (!g.arc) return plane::Distance(p, g.seg) < limit;
        return Distance(p, figs[k]) < limit;
      });
}

bool SourceFigures::Touches(const PlaneFigure& f, double distance, double eps,
                            Owners owners) const {
  const auto own = static_cast<size_t>(owners.own);
  const FigureCore* exempt =
      owners.skip && owners.own >= 0 && own < figs.size() ? &figs.Box(own) : nullptr;
  const double onExempt = kJoinShare * std::max(1.0, size);
  PlaneFigure g;  // a chain figure, made in place when its box is near
  return AnyNear(f.x0, f.y0, f.x1, f.y1, distance, eps, owners,
                 [&](const FigureCore& box, size_t k, double limit) {
                   if (!Overlaps(f, box, limit)) return false;
                   figs.Fill(k, g);
                   return FiguresNear(f, g, limit, exempt, onExempt);
                 });
}

namespace {

enum class Quick { Clean, Mend, Empty };

// A copy's figure as the quick check needs it: its ends, worked out with
// the fast sine and cosine (only ever to choose what the exact tests look
// at, with margins far above their error), and its box.
struct Sketch {
  bool arc = false, circle = false;
  PPoint s, e;      // an arc's ends counter-clockwise from its start angle
  PPoint c;         // a circular arc's centre
  double r = 0.0;   // and radius
  double span = 0;  // an arc's turn (Arc::Span)
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Sine and cosine to about 1e-13 for the sketches (a radius over 1e13 of
// the nearness margin sends the copy to the exact tests): a
// reduction by quarter turns and short series, far cheaper than the
// library's; beyond a hundred thousand radians the library's.
[[gnu::always_inline]] inline void QuickSinCos(double t, double& s, double& c) {
  if (!(std::fabs(t) < 1e5)) {
    s = std::sin(t), c = std::cos(t);
    return;
  }
  const double q = std::nearbyint(t * (2 / std::numbers::pi));
  const double r = (t - q * 1.5707963267948966) - q * 6.123233995736766e-17;
  const double r2 = r * r;
  const double sr =
      r + r * r2 *
              (-1.0 / 6 +
               r2 * (1.0 / 120 +
                     r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 +
                                               r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800))))));
  const double cr =
      1 + r2 * (-0.5 + r2 * (1.0 / 24 +
                             r2 * (-1.0 / 720 +
                                   r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                             r2 * (1.0 / 479001600 +
                                                                   r2 * (-1.0 / 87178291200)))))));
  switch (static_cast<int64_t>(q) & 3) {
    case 0:
      s = sr, c = cr;
      break;
    case 1:
      s = cr, c = -sr;
      break;
    case 2:
      s = -sr, c = -cr;
      break;
    default:
      s = -cr, c = sr;
      break;
  }
}

// Written into k in place (the sketches are made again as the copy is
// walked).
void SketchInto(const TDataField& d, Sketch& k) {
  if (d.t == FigureKind::Line) {
    k.arc = k.circle = false;
    k.s = {d.x1, d.y1}, k.e = {d.x2, d.y2};
    k.r = k.span = 0.0;
    k.x0 = std::min(d.x1, d.x2), k.x1 = std::max(d.x1, d.x2);
    k.y0 = std::min(d.y1, d.y2), k.y1 = std::max(d.y1, d.y2);
    return;
  }
  k.arc = true;
  const plane::Arc a = ArcOfNumbers(d.cx, d.cy, d.cr, d.ch, d.sa, d.ea, d.ka);
  // Arc::Span without the remainder where the turn needs no wrapping.
  const double turn = a.end - a.start;
  const double span = turn > 0 && turn < 2 * std::numbers::pi ? turn : a.Span();
  k.span = span;
  double sk = 0.0, ck = 1.0;
  if (d.ka != 0.0) QuickSinCos(a.ellipse.tilt.radians(), sk, ck);
  auto at = [&](double t) {
    double st = 0.0, ct = 1.0;
    QuickSinCos(t, st, ct);
    const double x = d.cr * ct, y = d.cr * d.ch * st;
    return PPoint{d.cx + ck * x - sk * y, d.cy + sk * x + ck * y};
  };
  k.s = at(a.start), k.e = at(a.start + span);
  k.circle = a.ellipse.Circular() && std::isfinite(d.cr) && d.cr != 0.0;
  k.c = {d.cx, d.cy}, k.r = std::fabs(d.cr);
  // As the exact figure's box (Box above), a little wider for the fast
  // sine and cosine.
  const double reach = std::fabs(d.cr) * std::max(1.0, std::fabs(d.ch));
  const double grow = std::min(reach * span * span / 8, 2 * reach) + 1e-8 * reach;
  k.x0 = std::max(std::min(k.s.x, k.e.x) - grow, d.cx - reach - 1e-8 * reach);
  k.x1 = std::min(std::max(k.s.x, k.e.x) + grow, d.cx + reach + 1e-8 * reach);
  k.y0 = std::max(std::min(k.s.y, k.e.y) - grow, d.cy - reach - 1e-8 * reach);
  k.y1 = std::min(std::max(k.s.y, k.e.y) + grow, d.cy + reach + 1e-8 * reach);
}

// Whether two neighbours of a copy, a line or circular arc each, can meet
// nowhere but near their joint: every point the two whole lines or circles
// share lies within `near` of it, with room for the rounding of a tangent
// meeting. False sends the pair to the exact crossing.
bool MeetOnlyAtJoint(const Sketch& a, const Sketch& b, PPoint joint, double near, double size) {
  if ((a.arc && !a.circle) || (b.arc && !b.circle)) return false;
  constexpr double kRootEps = 1.5e-8;  // about the square root of the unit round-off
  auto nearJoint = [&](PPoint p, double noise) { return Dist(p, joint) + noise <= near; };
  if (!a.arc && !b.arc) {
    // Two lines not nearly parallel meet once: where their lines cross.
    const plane::Vec da = a.e - a.s, db = b.e - b.s;
    const double la = Len(da), lb = Len(db);
    if (!(la > 0) || !(lb > 0)) return false;
    const double sine = plane::Cross(da, db) / (la * lb);
    if (!(std::fabs(sine) > 1e-6)) return false;
    const double t = plane::Cross(b.s - a.s, db) / plane::Cross(da, db);
    return nearJoint(a.s + t * da, 1e-12 * std::max(size, la + lb) / std::fabs(sine));
  }
  if (a.arc != b.arc) {
    const Sketch& l = a.arc ? b : a;
    const Sketch& c = a.arc ? a : b;
    const plane::Vec d = l.e - l.s;
    const double len = Len(d);
    if (!(len > 0)) return false;
    const plane::Vec u{d.x / len, d.y / len};
    const double noise = 4 * kRootEps * std::max({c.r, size, len});
    const plane::Vec toC = c.c - l.s;
    const double along = toC.x * u.x + toC.y * u.y;
    const double h = plane::Cross(u, toC);
    const PPoint foot = l.s + along * u;
    const double w2 = c.r * c.r - h * h;
    // Points of the whole circle on the segment (a little beyond its ends).
    auto onSeg = [&](double t) { return t >= -0.01 * len && t <= 1.01 * len; };
    if (!(w2 > 0)) return !onSeg(along) || nearJoint(foot, noise);
    const double w = std::sqrt(w2);
    for (const double t : {along - w, along + w})
      if (onSeg(t) && !nearJoint(l.s + t * u, noise)) return false;
    return true;
  }
  // Two circles: the points they share, from the line of their centres.
  const plane::Vec cc = b.c - a.c;
  const double dist = Len(cc);
  const double rMax = std::max(a.r, b.r);
  if (!(dist > 1e-6 * rMax)) return false;
  const double noise = 4 * kRootEps * std::max(rMax, size) + 8e-16 * rMax * rMax / dist;
  const plane::Vec u{cc.x / dist, cc.y / dist};
  const double along = (a.r * a.r - b.r * b.r + dist * dist) / (2 * dist);
  const PPoint foot = a.c + along * u;
  const double h2 = a.r * a.r - along * along;
  if (!(h2 > 0)) return nearJoint(foot, noise);
  const double h = std::sqrt(h2);
  const plane::Vec side{-u.y * h, u.x * h};
  return nearJoint(foot + side, noise) && nearJoint(foot + (-1.0) * side, noise);
}

// Whether segment a–b and the circular arc about c from s to e (counter-
// clockwise, at most half a turn) lie more than `limit` + `margin` apart,
// told from the arc's ends alone. From a point behind the radius through an
// end of the arc (on its side away from the arc) the arc's nearest point is
// one of its ends; a segment reaching past that radius by δ comes at most
// 2δ nearer than the nearer end. This settles a copy's figure against an
// element beside its own when they meet the joint's radius there (a bend's
// inner side, where the whole circle runs through the other figure). False
// when it cannot tell.
[[gnu::always_inline]] inline bool ApartPastArcEnds(PPoint a, PPoint b, PPoint c, PPoint s,
                                                    PPoint e, double limit, double margin) {
  const double near = limit + margin;
  if (!(limit > 0) || !(near < INFINITY)) return false;
  // The arc's ends each further than `near` from the segment.
  const plane::Vec d = b - a;
  const double dd = Square(d);
  auto gap2 = [&](PPoint p) {
    const plane::Vec v = p - a;
    const double along = plane::Dot(v, d);
    if (along <= 0 || !(dd > 0)) return Square(v);
    if (along >= dd) return Square(p - b);
    const double across = plane::Cross(d, v);
    return across * across / dd;
  };
  const double least = std::min(gap2(s), gap2(e));
  if (!(least > near * near)) return false;
  // How far the segment reaches past each end's radius, towards the arc:
  // not past one of them, the ends decide.
  const plane::Vec va = a - c, vb = b - c, us = s - c;
  const double pastS = std::max(plane::Cross(us, va), plane::Cross(us, vb));
  if (pastS <= 0) return true;
  const plane::Vec ue = e - c;
  const double pastE = std::max(plane::Cross(va, ue), plane::Cross(vb, ue));
  if (pastE <= 0) return true;
  const double ls = Len(us), le = Len(ue);
  if (!(ls > 0) || !(le > 0)) return false;
  const double reach = near + 2 * std::min(pastS / ls, pastE / le);
  return least > reach * reach;
}

// The usual copy neither crosses itself nor comes too near: told from
// sketches of its figures, each made once as the copy is walked, so that
// nothing of the size of the copy but its boxes is held. The tests are
// those of the mending below, never more lenient: a clean answer here is
// one the mending would give; any sign of a fault, or a pair the sketches
// cannot settle, sends the copy there.
Quick QuickCheck(const SourceFigures& source, bool closed, double o,
                 const std::vector<TDataField>& figs, Work& work) {
  std::vector<int32_t>& live = work.live;
  std::vector<FigureBox>& boxes = work.boxes;
  live.clear();
  // A bound on the copy's size from the records alone; the source's size
  // (never more than the mending's) where less is the stricter choice.
  double sizeHi = source.size;
  size_t removed = 0;
  for (size_t i = 0; i < figs.size(); ++i) {
    const TDataField& d = figs[i];
    if (d.t == FigureKind::Removed) {
      ++removed;
      continue;
    }
    if (d.t == FigureKind::Line) {
      sizeHi =
          std::max({sizeHi, std::fabs(d.x1), std::fabs(d.y1), std::fabs(d.x2), std::fabs(d.y2)});
    } else {
      const double reach = std::fabs(d.cr) * std::max(1.0, std::fabs(d.ch));
      sizeHi = std::max({sizeHi, std::fabs(d.cx) + reach, std::fabs(d.cy) + reach});
    }
  }
  // The live figures in sending order: listed only when some were removed.
  const size_t n = figs.size() - removed;
  if (n == 0) return Quick::Empty;
  if (removed > 0) {
    live.reserve(n);
    for (size_t i = 0; i < figs.size(); ++i)
      if (figs[i].t != FigureKind::Removed) live.push_back(static_cast<int32_t>(i));
  }
  auto fig = [&](size_t i) -> const TDataField& {
    return figs[removed == 0 ? i : static_cast<size_t>(live[i])];
  };
  // Beyond what the boxes' floats hold: the mending's own search decides.
  if (!(sizeHi < 1e30)) return Quick::Mend;
  const double boxEps = 1e-9 * std::max(1.0, sizeHi);
  const double nearEps = 0.5e-9 * std::max(1.0, source.size);
  const double joinTol = kJoinShare * std::max(1.0, source.size);
  const double distance = std::fabs(o);
  const auto elements = static_cast<int32_t>(source.figs.size());
  auto elOf = [&](size_t i) { return fig(i).el; };

  // Sketches made again, by index: the few around the one looked at.
  std::array<std::pair<size_t, Sketch>, 4> made;
  for (auto& m : made) m.first = n;
  auto sketch = [&](size_t i) -> const Sketch& {
    auto& m = made[i % made.size()];
    if (m.first != i) {
      m.first = i;
      SketchInto(fig(i), m.second);
    }
    return m.second;
  };
  // The figure of a sketch as the nearness tests take it; an elliptic arc
  // exactly.
  PlaneFigure quick;
  auto quickFigure = [&](size_t i, const Sketch& k) -> const PlaneFigure& {
    const TDataField& d = fig(i);
    if (!k.arc) {
      quick = LineFigure(k.s.x, k.s.y, k.e.x, k.e.y);
    } else if (!k.circle) {
      quick = FigureOf(d);
    } else {
      quick = PlaneFigure{};
      quick.arc = quick.circle = true;
      quick.arcFig = ArcOfNumbers(k.c.x, k.c.y, d.cr, d.ch, d.sa, d.ea, d.ka);
      quick.wide = k.span > std::numbers::pi;
      quick.seg = {k.s, k.e};
      quick.x0 = k.x0, quick.y0 = k.y0, quick.x1 = k.x1, quick.y1 = k.y1;
    }
    return quick;
  };
  // Held to every element near but its own (a joint arc to its own and the
  // next too): never fewer than the mending holds it to.
  auto owners = [&](size_t i, const Sketch& f) {
    SourceFigures::Owners o2{elOf(i), -1};
    if (o2.own < 0 || o2.own >= elements) return o2;
    const auto el = static_cast<size_t>(o2.own);
    if (!f.arc) {
      o2.skip = !source.figs.IsArc(el);
      return o2;
    }
    if (source.figs.IsArc(el) && Dist(source.figs.Centre(el), f.c) <= joinTol * 0.5) return o2;
    o2.skip = false;
    return o2;
  };
  // Which way the chain runs through arc i (as the mending tells it); ends
  // nearly as near to the neighbour as each other leave it unsettled.
  auto direction = [&](size_t i, bool& settled) {
    const Sketch& fi = sketch(i);
    settled = true;
    if (!fi.arc || n <= 1) return false;
    const bool usePrev = i > 0 || closed;
    const Sketch& nb = sketch(usePrev ? (i > 0 ? i - 1 : n - 1) : i + 1);
    auto gap = [&](PPoint q) { return std::sqrt(std::min(Square(q - nb.s), Square(q - nb.e))); };
    const double g0 = gap(fi.s), g1 = gap(fi.e);
    settled = std::fabs(g0 - g1) > joinTol;
    return usePrev ? g1 < g0 : g0 < g1;
  };
  // Whether figures i < j may be left as they are, as the mending would:
  // they do not meet, or meet only at the joint of two neighbours.
  // pairClean's first answer for figure i and the next, j, taken from the
  // sketches at hand (the walk's last few): false when it cannot tell.
  auto nextClean = [&](size_t i, const Sketch& fj) {
    const auto& mi = made[i % made.size()];
    if (mi.first != i) return false;
    const Sketch& fi = mi.second;
    bool rev = false;
    if (fi.arc) {
      const bool usePrev = i > 0 || closed;
      const size_t k = usePrev ? (i > 0 ? i - 1 : n - 1) : i + 1;
      const auto& mk = made[k % made.size()];
      if (mk.first != k) return false;
      const Sketch& nb = mk.second;
      auto gap = [&](PPoint q) { return std::sqrt(std::min(Square(q - nb.s), Square(q - nb.e))); };
      const double g0 = gap(fi.s), g1 = gap(fi.e);
      if (!(std::fabs(g0 - g1) > joinTol)) return false;
      rev = usePrev ? g1 < g0 : g0 < g1;
    }
    return MeetOnlyAtJoint(fi, fj, rev ? fi.s : fi.e, joinTol * 50, sizeHi);
  };
  auto pairClean = [&](size_t i, size_t j) {
    const bool next = j == i + 1 || (closed && i == 0 && j == n - 1);
    if (next) {
      bool settled = false;
      const bool rev = direction(i, settled);
      const Sketch& fi = sketch(i);
      const PPoint joint = (j == i + 1) != rev ? fi.e : fi.s;
      if (settled && MeetOnlyAtJoint(fi, sketch(j), joint, joinTol * 50, sizeHi)) return true;
    }
    // The exact figures and crossing, with the mending's own reading.
    const PlaneFigure a = FigureOf(fig(i));
    const PlaneFigure b = FigureOf(fig(j));
    const plane::Crossing c = CrossOf(a, b);
    if (c.kind == plane::CrossKind::None) return true;
    if (!next || c.kind == plane::CrossKind::Overlap) return c.count == 0;
    bool rev = false;
    if (a.arc && n > 1) {
      const bool usePrev = i > 0 || closed;
      const PlaneFigure nb = FigureOf(fig(usePrev ? (i > 0 ? i - 1 : n - 1) : i + 1));
      const PPoint s0 = PointAt(a, 0.0), s1 = PointAt(a, EndOf(a));
      const PPoint n0 = PointAt(nb, 0.0), n1 = PointAt(nb, EndOf(nb));
      auto gap = [&](PPoint q) { return std::min(plane::Distance(q, n0), plane::Distance(q, n1)); };
      rev = usePrev ? gap(s1) < gap(s0) : gap(s0) < gap(s1);
    }
    const PPoint joint = (j == i + 1) != rev ? PointAt(a, EndOf(a)) : PointAt(a, 0.0);
    for (int k = 0; k < c.count; ++k)
      if (plane::Distance(c.at[static_cast<size_t>(k)].p, joint) > joinTol * 50) return false;
    return true;
  };
  // A line and a circular arc settled by the arc's ends (beside the exact
  // test's rounding and the sketches' error, far below 1e-12 of the numbers).
  const double margin = 1e-12 * std::max(1.0, sizeHi);
  auto apartAtArcEnds = [&](const Sketch& k, const FigureCore& g, int32_t e, double limit) {
    if (!k.arc && g.arc && g.circle && !g.wide)
      return ApartPastArcEnds(k.s, k.e, source.figs.Centre(static_cast<size_t>(e)), g.seg.a,
                              g.seg.b, limit, margin);
    if (k.arc && k.circle && k.span <= std::numbers::pi && !g.arc)
      return ApartPastArcEnds(g.seg.a, g.seg.b, k.c, k.s, k.e, limit, margin);
    return false;
  };
  auto overlap = [&](const FigureBox& a, const FigureBox& b) {
    return a.x0 <= b.x1 + boxEps && b.x0 <= a.x1 + boxEps && a.y0 <= b.y1 + boxEps &&
           b.y0 <= a.y1 + boxEps;
  };
  auto boxOf = [](const Sketch& f) {
    return FigureBox{Below(f.x0), Below(f.y0), Above(f.x1), Above(f.y1)};
  };
  boxes.resize(n);

  // Crossings looked for among the figures of the elements near each one's
  // (listed once per run), while every figure lies near its element: each
  // figure against those before it, as it is sketched.
  bool lists = !source.nearStart.empty() && distance <= source.listReach;
  for (size_t i = 0; i < n && lists; ++i) lists = elOf(i) >= 0 && elOf(i) < elements;
  std::vector<int32_t>& byStart = work.byElementStart;
  std::vector<int32_t>& byEl = work.byElement;
  if (lists) {
    // The copy's figures by element, each element's in sending order;
    // listed only when the elements do not already come in order.
    byStart.assign(static_cast<size_t>(elements) + 2, 0);
    bool ordered = true;
    for (size_t i = 0; i < n; ++i) {
      ++byStart[static_cast<size_t>(elOf(i)) + 1];
      ordered = ordered && (i == 0 || elOf(i - 1) <= elOf(i));
    }
    for (size_t e = 1; e < byStart.size(); ++e) byStart[e] += byStart[e - 1];
    if (!ordered) byEl.resize(n);
    for (size_t i = n; i-- > 0;) {
      const int32_t at = --byStart[static_cast<size_t>(elOf(i)) + 1];
      if (!ordered) byEl[static_cast<size_t>(at)] = static_cast<int32_t>(i);
    }
    // firstOf[e] is element e's first now, firstOf[e + 1] past its last.
    const int32_t* const firstOf = byStart.data() + 1;
    const int32_t* const byElement = byEl.data();
    const int32_t* const nearStart = source.nearStart.data();
    const int32_t* const nearItems = source.nearItems.data();
    const ChainFigures::Record* const elFigs = source.figs.Records().data();
    FigureBox* const box = boxes.data();
    const double g = source.listGrow - boxEps;
    PlaneFigure nearFigure;  // a chain figure, made in place
    size_t j = 0;
    for (; j < n; ++j) {
      const Sketch& b = sketch(j);
      const FigureBox bb = boxOf(b);
      box[j] = bb;
      const auto e = static_cast<size_t>(elOf(j));
      const ChainFigures::Record& ef = elFigs[e];
      if (!(bb.x0 >= ef.x0 - g && bb.x1 <= ef.x1 + g && bb.y0 >= ef.y0 - g && bb.y1 <= ef.y1 + g))
        break;  // far from its element: the grid below
      if (b.r * 1e-13 > nearEps) return Quick::Mend;
      // Its nearness to the elements near its own (as SourceFigures::Touches
      // looks at them), in the same walk as the crossings with the figures
      // of those elements.
      const SourceFigures::Owners own = owners(j, b);
      const int32_t skipOwn = own.skip ? own.own : -1, skipNext = own.next;
      const double ownSlack = ef.slack;
      const PlaneFigure* whole = nullptr;
      for (int32_t k = nearStart[e], kEnd = nearStart[e + 1]; k < kEnd; ++k) {
        const int32_t e2 = nearItems[k];
        if (e2 != skipOwn && e2 != skipNext) {
          const ChainFigures::Record& f = elFigs[e2];
          const double limit = distance * (1 - std::max(f.slack, ownSlack)) - nearEps;
          if (bb.x0 <= f.x1 + limit && f.x0 <= bb.x1 + limit && bb.y0 <= f.y1 + limit &&
              f.y0 <= bb.y1 + limit && !apartAtArcEnds(b, f, e2, limit)) {
            if (whole == nullptr) whole = &quickFigure(j, b);
            source.figs.Fill(static_cast<size_t>(e2), nearFigure);
            if (FiguresNear(*whole, nearFigure, limit, own.skip ? &ef : nullptr, joinTol))
              return Quick::Mend;
          }
        }
        for (int32_t q = firstOf[e2], qEnd = firstOf[e2 + 1]; q < qEnd; ++q) {
          const auto i = static_cast<size_t>(ordered ? q : byElement[q]);
          if (i >= j) break;
          // Each element is listed once, so each pair comes once.
          if (overlap(box[i], bb) && !(i + 1 == j && nextClean(i, b)) && !pairClean(i, j))
            return Quick::Mend;
        }
      }
    }
    if (j == n) return Quick::Clean;
  }

  // Otherwise on a grid of all the boxes.
  std::vector<int32_t>& seen = work.seenBy;  // the figure each was last paired with
  seen.assign(n, -1);
  size_t visits = 0;
  const size_t visitBudget = kNeighboursPerFigure * n + 65536;
  for (size_t i = 0; i < n; ++i) boxes[i] = boxOf(sketch(i));
  work.grid.Build(boxes);
  for (size_t i = 0; i < n; ++i) {
    const Sketch& a = sketch(i);
    if (a.r * 1e-13 > nearEps || source.Touches(quickFigure(i, a), distance, nearEps, owners(i, a)))
      return Quick::Mend;
    const FigureBox& ab = boxes[i];
    bool fault = false;
    const bool over = work.grid.Any(ab.x0 - boxEps, ab.y0 - boxEps, ab.x1 + boxEps, ab.y1 + boxEps,
                                    [&](int32_t jj) {
                                      if (++visits > visitBudget) return true;
                                      const auto j = static_cast<size_t>(jj);
                                      if (j <= i || seen[j] == static_cast<int32_t>(i))
                                        return false;
                                      seen[j] = static_cast<int32_t>(i);
                                      fault = overlap(ab, boxes[j]) && !pairClean(i, j);
                                      return fault;
                                    });
    if (fault || over) return Quick::Mend;
  }
  return Quick::Clean;
}

}  // namespace

bool MendCopy(const SourceFigures& source, bool closed, double o, std::vector<TDataField>& figs) {
  thread_local Work work;
  switch (QuickCheck(source, closed, o, figs, work)) {
    case Quick::Clean:
      return true;
    case Quick::Empty:
      return false;
    case Quick::Mend:
      break;
  }
  // The live figures in sending order.
  std::vector<int32_t>& live = work.live;
  std::vector<PlaneFigure>& pf = work.pf;
  live.clear();
  pf.clear();
  double size = source.size;
  for (size_t i = 0; i < figs.size(); ++i) {
    if (figs[i].t == FigureKind::Removed) continue;
    live.push_back(static_cast<int32_t>(i));
    pf.push_back(FigureOf(figs[i]));
    const PlaneFigure& f = pf.back();
    size = std::max({size, std::fabs(f.x0), std::fabs(f.x1), std::fabs(f.y0), std::fabs(f.y1)});
  }
  const size_t n = pf.size();
  if (n == 0) return false;
  const double eps = 1e-9 * std::max(1.0, size);
  const double joinTol = kJoinShare * std::max(1.0, size);
  const double distance = std::fabs(o);
  const auto elements = static_cast<int32_t>(source.figs.size());
  auto owners = [&](size_t i) {
    SourceFigures::Owners o2{figs[static_cast<size_t>(live[i])].el, -1};
    if (o2.own < 0 || o2.own >= elements) return o2;
    if (!pf[i].arc) {
      o2.skip = !source.figs.IsArc(static_cast<size_t>(o2.own));
      return o2;
    }
    const PlaneFigure& el = source.figs[static_cast<size_t>(o2.own)];
    const PPoint c = pf[i].arcFig.ellipse.centre;
    if (el.arc && plane::Distance(el.arcFig.ellipse.centre, c) <= joinTol) return o2;
    // A joint arc: at the copy's distance from the vertex of both elements.
    o2.next = o2.own + 1 < elements ? o2.own + 1 : (closed ? 0 : -1);
    ExemptJointArc(pf[i], source, o2);
    return o2;
  };
  // Held to every element but the figure's own, whose offset it is by the
  // rules (an ellipse's scaled offset comes nearer in places).
  auto tooNear = [&](size_t i) { return source.Touches(pf[i], distance, eps, owners(i)); };

  // Arcs are held counter-clockwise; the chain may run through one the
  // other way: told by which end meets a neighbour.
  std::vector<char>& rev = work.rev;
  rev.assign(n, 0);
  auto ends = [&](size_t j) {
    return std::pair{PointAt(pf[j], 0.0), PointAt(pf[j], EndOf(pf[j]))};
  };
  for (size_t i = 0; i < n && n > 1; ++i) {
    if (!pf[i].arc) continue;
    const bool usePrev = i > 0 || closed;
    const auto [s0, s1] = ends(i);
    const auto [n0, n1] = ends(usePrev ? (i > 0 ? i - 1 : n - 1) : i + 1);
    auto gap = [&](PPoint q) { return std::min(plane::Distance(q, n0), plane::Distance(q, n1)); };
    rev[i] = usePrev ? gap(s1) < gap(s0) : gap(s0) < gap(s1);
  }
  auto chainEnd = [&](size_t j) { return PointAt(pf[j], rev[j] ? 0.0 : EndOf(pf[j])); };
  auto chainStart = [&](size_t j) { return PointAt(pf[j], rev[j] ? EndOf(pf[j]) : 0.0); };

  // Crossings of any two figures, but not the joint of two neighbours.
  FigureGrid& grid = work.grid;
  grid.Build(pf);
  std::vector<std::vector<Cut>>& cuts = work.cuts;
  if (cuts.size() < n) cuts.resize(n);
  for (size_t i = 0; i < n; ++i) cuts[i].clear();
  bool mend = false;
  std::vector<size_t>& seen = work.seen;  // the figure j was last paired with
  seen.assign(n, n);
  size_t visits = 0;
  const size_t visitBudget = kNeighboursPerFigure * n + 65536;
  for (size_t i = 0; i < n; ++i) {
    if (tooNear(i)) mend = true;
    const PlaneFigure& a = pf[i];
    const bool over = grid.Any(a.x0 - eps, a.y0 - eps, a.x1 + eps, a.y1 + eps, [&](int32_t jj) {
      if (++visits > visitBudget) return true;
      const auto j = static_cast<size_t>(jj);
      if (j <= i || seen[j] == i) return false;
      seen[j] = i;
      const PlaneFigure& b = pf[j];
      if (!Overlaps(a, b, eps)) return false;
      const plane::Crossing c = CrossOf(a, b);
      if (c.kind == plane::CrossKind::None) return false;
      const bool next = j == i + 1 || (closed && i == 0 && j == n - 1);
      for (int k = 0; k < c.count; ++k) {
        const plane::CrossPoint& x = c.at[static_cast<size_t>(k)];
        if (next && c.kind != plane::CrossKind::Overlap) {
          // The shared end of two neighbours is their joint.
          const PPoint joint = j == i + 1 ? chainEnd(i) : chainStart(i);
          if (plane::Distance(x.p, joint) <= joinTol * 100) continue;
        }
        cuts[i].push_back({x.on1, x.p});
        cuts[j].push_back({x.on2, x.p});
        mend = true;
      }
      return false;
    });
    if (over) return true;
  }
  if (!mend) return true;

  // Pieces between the cuts, in sending order.
  std::vector<Piece> pieces;
  for (size_t i = 0; i < n; ++i) {
    const PlaneFigure& f = pf[i];
    const double end = EndOf(f);
    std::vector<Cut>& cs = cuts[i];
    std::sort(cs.begin(), cs.end(), [](const Cut& x, const Cut& y) { return x.on < y.on; });
    double from = 0.0;
    PPoint a = PointAt(f, 0.0);
    constexpr double minStep = 1e-12;
    for (const Cut& c : cs) {
      if (plane::Distance(c.p, a) <= joinTol || c.on - from <= minStep) continue;
      if (plane::Distance(c.p, PointAt(f, end)) <= joinTol) break;
      pieces.push_back({static_cast<int32_t>(i), from, c.on, a, c.p});
      from = c.on;
      a = c.p;
    }
    pieces.push_back({static_cast<int32_t>(i), from, end, a, PointAt(f, end)});
  }
  // A piece that comes too near in part (past a crossing chain, whose
  // offsets do not bound the stretch) is split where it enters and leaves
  // the nearness; the parts too near are dropped.
  {
    std::vector<Piece> split;
    split.reserve(pieces.size());
    for (const Piece& p : pieces) {
      const auto i = static_cast<size_t>(p.fig);
      const PlaneFigure& f = pf[i];
      const SourceFigures::Owners own = owners(i);
      auto nearAt = [&](double t) { return source.Within(PointAt(f, t), distance, eps, own); };
      // Samples: the ends, evenly between, and where the piece comes
      // nearest to an end or centre of an element near it or crosses one
      // (a stretch too near lies around one of those).
      std::vector<double>& ts = work.samples;
      ts.clear();
      for (int k = 0; k < kSplitSamples; ++k)
        ts.push_back(p.from + (p.to - p.from) * (k + 0.5) / kSplitSamples);
      const double lo0 = std::min(p.from, p.to), hi0 = std::max(p.from, p.to);
      auto add = [&](double t) {
        if (t > lo0 && t < hi0) ts.push_back(t);
      };
      // And where it crosses the edge of an element's nearness, with a
      // sample on either side of each such crossing: a stretch too near at
      // a piece's very end lies between one and the end.
      std::vector<double>& edges = work.edges;
      edges.clear();
      auto addEdge = [&](double t) {
        if (t > lo0 && t < hi0) edges.push_back(t);
      };
      const double ownSlack = own.own >= 0 && own.own < elements
                                  ? source.figs.Slack(static_cast<size_t>(own.own))
                                  : kNearShare;
      const double reach = distance + eps;
      PlaneFigure g;  // a chain figure, made in place when its box is near
      source.Grid().Any(f.x0 - reach, f.y0 - reach, f.x1 + reach, f.y1 + reach, [&](int32_t gi) {
        if (!Overlaps(f, source.figs.Box(static_cast<size_t>(gi)), reach)) return false;
        source.figs.Fill(static_cast<size_t>(gi), g);
        const PPoint marks[3] = {EndAt(g, false), EndAt(g, true), g.arcFig.ellipse.centre};
        for (int m = 0; m < (g.arc ? 3 : 2); ++m) add(NearestOn(f, marks[m]));
        const plane::Crossing c = CrossOf(f, g);
        for (int k = 0; k < c.count; ++k) add(c.at[static_cast<size_t>(k)].on1);
        if ((gi != own.own || !own.skip) && gi != own.next)
          BandEdges(f, g, distance * (1 - std::max(g.slack, ownSlack)) - eps, addEdge);
        return false;
      });
      if (!edges.empty()) {
        std::sort(edges.begin(), edges.end());
        edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
        std::vector<double>& marks = work.marks;
        marks.assign(ts.begin(), ts.end());
        marks.insert(marks.end(), edges.begin(), edges.end());
        marks.push_back(lo0);
        marks.push_back(hi0);
        std::sort(marks.begin(), marks.end());
        marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
        auto isEdge = [&](double t) { return std::binary_search(edges.begin(), edges.end(), t); };
        for (size_t k = 0; k + 1 < marks.size(); ++k)
          if (isEdge(marks[k]) || isEdge(marks[k + 1]))
            ts.push_back(0.5 * (marks[k] + marks[k + 1]));
        ts.insert(ts.end(), edges.begin(), edges.end());
      }
      std::sort(ts.begin(), ts.end());
      if (p.to < p.from) std::reverse(ts.begin(), ts.end());
      ts.erase(std::unique(ts.begin(), ts.end()), ts.end());
      auto sample = [&](size_t k) { return ts[k]; };
      bool state = nearAt(sample(0));
      Piece cur = p;
      for (size_t k = 1; k < ts.size(); ++k) {
        const bool next = nearAt(sample(k));
        if (next == state) continue;
        double lo = sample(k - 1), hi = sample(k);
        for (int it = 0; it < 60; ++it) {
          const double mid = 0.5 * (lo + hi);
          (nearAt(mid) == state ? lo : hi) = mid;
        }
        const double t = 0.5 * (lo + hi);
        cur.to = t;
        cur.b = PointAt(f, t);
        cur.nearB = true;
        cur.kept = !state;
        split.push_back(cur);
        cur.from = t;
        cur.a = cur.b;
        cur.nearA = true;
        cur.to = p.to;
        cur.b = p.b;
        cur.nearB = p.nearB;
        state = next;
      }
      cur.kept = !state;
      split.push_back(cur);
    }
    // In chain order: a reversed arc's pieces run from its end back.
    for (size_t g = 0; g < split.size();) {
      size_t h = g;
      while (h < split.size() && split[h].fig == split[g].fig) ++h;
      if (rev[static_cast<size_t>(split[g].fig)]) {
        std::reverse(split.begin() + static_cast<std::ptrdiff_t>(g),
                     split.begin() + static_cast<std::ptrdiff_t>(h));
        for (size_t k = g; k < h; ++k) {
          std::swap(split[k].a, split[k].b);
          std::swap(split[k].nearA, split[k].nearB);
        }
      }
      g = h;
    }
    pieces.swap(split);
  }
  // The same stretch twice (two figures over one
  // another): kept once.
  std::unordered_map<int64_t, std::vector<size_t>> byStart;
  auto key = [&](PPoint p) {
    const auto kx = static_cast<int64_t>(std::floor(p.x / (4 * joinTol)));
    const auto ky = static_cast<int64_t>(std::floor(p.y / (4 * joinTol)));
    return kx * 73856093 ^ ky * 19349663;
  };
  std::unordered_map<int64_t, std::vector<size_t>> byEnd;
  auto nearIn = [&](const std::unordered_map<int64_t, std::vector<size_t>>& map, PPoint p, auto g) {
    for (int dx = -1; dx <= 1; ++dx) {
      for (int dy = -1; dy <= 1; ++dy) {
        const PPoint q{p.x + dx * 4 * joinTol, p.y + dy * 4 * joinTol};
        const auto it = map.find(key(q));
        if (it == map.end()) continue;
        for (const size_t k : it->second)
          if (g(k)) return k;
      }
    }
    return pieces.size();
  };
  auto near = [&](PPoint p, auto g) { return nearIn(byStart, p, g); };
  for (size_t k = 0; k < pieces.size(); ++k) {
    Piece& p = pieces[k];
    const PlaneFigure& f = pf[static_cast<size_t>(p.fig)];
    if (!p.kept) continue;
    const PPoint mid = PointAt(f, 0.5 * (p.from + p.to));
    auto same = [&](size_t q) {
      const Piece& o2 = pieces[q];
      if (!o2.kept) return false;
      const bool fwd =
          plane::Distance(o2.a, p.a) <= joinTol && plane::Distance(o2.b, p.b) <= joinTol;
      const bool back =
          plane::Distance(o2.a, p.b) <= joinTol && plane::Distance(o2.b, p.a) <= joinTol;
      if (!fwd && !back) return false;
      const PlaneFigure& g = pf[static_cast<size_t>(o2.fig)];
      return plane::Distance(PointAt(g, 0.5 * (o2.from + o2.to)), mid) <= joinTol * 100;
    };
    if (near(p.a, same) != pieces.size() || near(p.b, same) != pieces.size()) {
      p.kept = false;
      continue;
    }
    byStart[key(p.a)].push_back(k);
    byEnd[key(p.b)].push_back(k);
  }
  // A closed chain's copies are loops: a piece that nothing leads into or
  // out of (a spur left where a copy was cut by nearness) goes, and so on
  // until every piece is part of a loop.
  for (bool changed = closed; changed;) {
    changed = false;
    for (size_t k = 0; k < pieces.size(); ++k) {
      Piece& p = pieces[k];
      if (!p.kept) continue;
      auto joins = [&](PPoint at, bool atStart) {
        return [&, at, atStart](size_t q) {
          const PPoint end = atStart ? pieces[q].b : pieces[q].a;
          return q != k && pieces[q].kept && plane::Distance(end, at) <= joinTol;
        };
      };
      if (nearIn(byEnd, p.a, joins(p.a, true)) == pieces.size() ||
          nearIn(byStart, p.b, joins(p.b, false)) == pieces.size()) {
        p.kept = false;
        changed = true;
      }
    }
  }

  // An open chain's copy may end where a stretch too near was cut off; but
  // a piece that ends there and whose other end meets two or more pieces is
  // a spur off the copy (a wall's copy reaching into a slot's mouth, or the
  // overshoot past a crossing the nearness allows): it goes, and so on.
  auto endsAt = [&](PPoint at, size_t k) {
    int count = 0;
    auto meets = [&](bool starts) {
      return [&, starts](size_t q) {
        const PPoint end = starts ? pieces[q].a : pieces[q].b;
        if (q != k && pieces[q].kept && plane::Distance(end, at) <= joinTol) ++count;
        return false;
      };
    };
    nearIn(byStart, at, meets(true));
    nearIn(byEnd, at, meets(false));
    return count;
  };
  for (bool changed = !closed; changed;) {
    changed = false;
    for (size_t k = 0; k < pieces.size(); ++k) {
      Piece& p = pieces[k];
      if (!p.kept) continue;
      const bool spur = (p.nearA && endsAt(p.a, k) == 0 && endsAt(p.b, k) >= 2) ||
                        (p.nearB && endsAt(p.b, k) == 0 && endsAt(p.a, k) >= 2);
      if (spur) {
        p.kept = false;
        changed = true;
      }
    }
  }

  // Joined: from each unused piece, on to the next in order when it starts
  // where this one ends, else to any unused piece starting there.
  std::vector<TDataField> out;
  auto emit = [&](size_t k0, size_t k1) {
    // Pieces k0..k1 of one figure, contiguous: one figure again.
    const Piece& p = pieces[k0];
    const Piece& q = pieces[k1];
    const PlaneFigure& f = pf[static_cast<size_t>(p.fig)];
    TDataField d = figs[static_cast<size_t>(live[static_cast<size_t>(p.fig)])];
    const double lo = std::min(p.from, q.from), hi = std::max(p.to, q.to);
    if (lo == 0.0 && hi == EndOf(f)) {
      out.push_back(d);
      return;
    }
    if (d.t == FigureKind::Line) {
      d.x1 = p.a.x, d.y1 = p.a.y, d.x2 = q.b.x, d.y2 = q.b.y;
    } else {
      const double sa = d.sa;
      d.sa = Wrap360SubFirst(sa + Deg(lo));
      d.ea = Wrap360SubFirst(sa + Deg(hi));
    }
    out.push_back(d);
  };
  // The area a loop of pieces encloses: positive counter-clockwise.
  auto loopArea = [&](const std::vector<size_t>& path) {
    double area = 0.0;
    for (const size_t k : path) {
      const Piece& p = pieces[k];
      area += 0.5 * (p.a.x * p.b.y - p.b.x * p.a.y);
      const PlaneFigure& f = pf[static_cast<size_t>(p.fig)];
      if (!f.arc) continue;
      // The part of the (scaled) circle between the chord and the arc.
      const plane::Ellipse& el = f.arcFig.ellipse;
      // Walked from its end back where the chain runs through it clockwise.
      const double turned = rev[static_cast<size_t>(p.fig)] ? p.from - p.to : p.to - p.from;
      area += 0.5 * el.r * el.r * el.flat * (turned - std::sin(turned));
    }
    return area;
  };
  size_t keptCount = 0;
  for (const Piece& p : pieces) keptCount += p.kept ? 1 : 0;
  if (keptCount == 0) {
    figs.clear();
    return false;
  }
  std::vector<std::vector<size_t>> paths;
  for (size_t s = 0; s < pieces.size(); ++s) {
    if (!pieces[s].kept || pieces[s].used) continue;
    std::vector<size_t> path{s};
    pieces[s].used = true;
    for (;;) {
      const Piece& cur = pieces[path.back()];
      size_t nx = path.back() + 1 == pieces.size() && closed ? 0 : path.back() + 1;
      if (!(nx < pieces.size() && pieces[nx].kept && !pieces[nx].used &&
            plane::Distance(pieces[nx].a, cur.b) <= joinTol)) {
        nx = near(cur.b, [&](size_t q) {
          return pieces[q].kept && !pieces[q].used &&
                 plane::Distance(pieces[q].a, cur.b) <= joinTol;
        });
      }
      if (nx >= pieces.size()) break;
      pieces[nx].used = true;
      path.push_back(nx);
    }
    paths.push_back(std::move(path));
  }
  // A closed chain's copy bounds the ground within the distance of the
  // chain (outwards) or beyond it (inwards): where the copy as made winds
  // round a point as the chain does, once or more. A loop of the copy is
  // part of that bound only where it parts ground from no ground: a loop
  // turning the chain's way lying within no other, or a hole, turning the
  // other way within exactly one (inside a closed chain there are none). A
  // pocket where mitres crossed over, at the distance or beyond, is not.
  // Each path is taken apart into its loops where it comes back to a point
  // it passed.
  if (closed && source.turn != 0) {
    const bool inward = (o > 0) == (source.turn > 0);
    struct Loop {
      std::vector<size_t> pieces;
      bool against = false;  // turning against the chain
      bool closed = true;
    };
    std::vector<Loop> loops;
    std::vector<size_t>& stack = work.loopStack;
    std::unordered_map<int64_t, std::vector<size_t>>& starts = work.loopStarts;
    for (const std::vector<size_t>& path : paths) {
      stack.clear();
      starts.clear();
      for (const size_t k : path) {
        stack.push_back(k);
        starts[key(pieces[k].a)].push_back(stack.size() - 1);
        // The latest place on the stack this piece's end comes back to.
        size_t back = stack.size();
        const PPoint end = pieces[k].b;
        for (int dx = -1; dx <= 1; ++dx) {
          for (int dy = -1; dy <= 1; ++dy) {
            const auto it = starts.find(key({end.x + dx * 4 * joinTol, end.y + dy * 4 * joinTol}));
            if (it == starts.end()) continue;
            for (const size_t at : it->second) {
              if (at < stack.size() && plane::Distance(pieces[stack[at]].a, end) <= joinTol &&
                  (back == stack.size() || at > back))
                back = at;
            }
          }
        }
        if (back == stack.size()) continue;
        Loop loop;
        loop.pieces.assign(stack.begin() + static_cast<std::ptrdiff_t>(back), stack.end());
        loop.against = loopArea(loop.pieces) * source.turn < 0;
        loops.push_back(std::move(loop));
        for (size_t at = back; at < stack.size(); ++at) {
          std::vector<size_t>& list = starts[key(pieces[stack[at]].a)];
          list.erase(std::remove(list.begin(), list.end(), at), list.end());
        }
        stack.resize(back);
      }
      // What is left never came back to its start: kept as it is.
      if (!stack.empty()) loops.push_back({stack, false, false});
    }
    // How many times the loops other than `skip` wind round p, counted in
    // the chain's sense.
    auto winding = [&](PPoint p, size_t skip) {
      double turned = 0.0;
      for (size_t l = 0; l < loops.size(); ++l) {
        if (l == skip || !loops[l].closed) continue;
        for (const size_t k : loops[l].pieces) {
          const Piece& piece = pieces[k];
          const PlaneFigure& f = pf[static_cast<size_t>(piece.fig)];
          // An arc as a few chords: p is a point of another loop, not near.
          const int steps = f.arc ? 16 : 1;
          PPoint from = piece.a;
          for (int m = 1; m <= steps; ++m) {
            const double share =
                rev[static_cast<size_t>(piece.fig)] ? 1.0 - m / double(steps) : m / double(steps);
            const PPoint to =
                m == steps ? piece.b : PointAt(f, piece.from + (piece.to - piece.from) * share);
            const plane::Vec u = from - p, v = to - p;
            turned += std::atan2(plane::Cross(u, v), plane::Dot(u, v));
            from = to;
          }
        }
      }
      return static_cast<int>(std::lround(turned / (2 * std::numbers::pi))) * source.turn;
    };
    // Many loops over many pieces: only the loops against the chain inside it.
    size_t loopPieces = 0;
    for (const Loop& loop : loops) loopPieces += loop.pieces.size();
    const bool wind = loops.size() > 1 && loops.size() * loopPieces <= kWindingWork;
    std::vector<char>& dropped = work.dropped;
    dropped.assign(pieces.size(), 0);
    bool any = false;
    const bool someLoop =
        std::any_of(loops.begin(), loops.end(), [](const Loop& loop) { return loop.closed; });
    for (size_t l = 0; l < loops.size(); ++l) {
      const Loop& loop = loops[l];
      // A stretch left over between two crossings of a copy made of loops
      // (a rung across a pocket the walk went round) is part of none.
      bool drop = !loop.closed && someLoop;
      if (!loop.closed && !drop) continue;
      drop = drop || (loop.against && inward);
      if (!drop && wind) {
        const Piece& first = pieces[loop.pieces.front()];
        const PlaneFigure& f = pf[static_cast<size_t>(first.fig)];
        const int around = winding(PointAt(f, 0.5 * (first.from + first.to)), l);
        drop = around != (loop.against ? 1 : 0);
      } else if (!drop && loop.against) {
        drop = loops.size() == 1;  // nothing it could be a hole in
      }
      if (!drop) continue;
      for (const size_t k : loop.pieces) dropped[k] = 1;
      any = true;
    }
    if (any) {
      // In the order walked, less the loops dropped.
      for (std::vector<size_t>& path : paths)
        path.erase(std::remove_if(path.begin(), path.end(), [&](size_t k) { return dropped[k]; }),
                   path.end());
    }
  }
  for (const std::vector<size_t>& path : paths) {
    for (size_t i = 0; i < path.size();) {
      size_t j = i;
      while (j + 1 < path.size() && path[j + 1] == path[j] + 1 &&
             pieces[path[j + 1]].fig == pieces[path[i]].fig)
        ++j;
      emit(path[i], path[j]);
      i = j + 1;
    }
  }
  figs.swap(out);
  return !figs.empty();
}

namespace {
std::function<void(const CopyObservation&)>& Observer() {
  static std::function<void(const CopyObservation&)> observer;
  return observer;
}
}  // namespace

void SetCopyObserverForTesting(std::function<void(const CopyObservation&)> observer) {
  Observer() = std::move(observer);
}

const std::function<void(const CopyObservation&)>& CopyObserver() { return Observer(); }

}  // namespace k524::engine
