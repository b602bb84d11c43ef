// Copies that are true offsets: a copy that crosses itself or comes nearer
// to the chain than its distance is cut at its crossings, the pieces too
// near are dropped and the rest joined again.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <numbers>
#include <vector>

#include "engine/corner_joints.h"
#include "engine/engine_types.h"
#include "util/plane.h"

namespace k524::engine {

// What a figure of a chain or a copy is besides an arc's ellipse.
struct FigureCore {
  // A line's ends; a circular arc's ends too, for distances without angles.
  plane::Segment seg;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // box
  // The share of a copy's distance it may come nearer to this figure by.
  double slack = 0.0;
  bool arc = false;
  bool circle = false, wide = false;  // wide: more than half a turn
  int32_t place = -1;                 // where the chain's figures keep an arc's ellipse
};

// One figure of a chain or a copy as plane geometry.
struct PlaneFigure : FigureCore {
  plane::Arc arcFig;
};

// A uniform grid over figure boxes: the figures near a point or a box
// without looking at every one.
class FigureGrid {
 public:
  // Over anything with a box (x0, y0, x1, y1).
  template <typename Boxed>
  void Build(const std::vector<Boxed>& figs);
  // Calls f(index) for every figure listed in a cell the box touches (a
  // figure may come more than once); stops when f returns true.
  template <typename F>
  bool Any(double x0, double y0, double x1, double y1, F f) const;
  // The cell range of a box.
  void Cells(double x0, double y0, double x1, double y1, int64_t& cx0, int64_t& cy0, int64_t& cx1,
             int64_t& cy1) const;
  int64_t nx = 0, ny = 0;
  std::vector<int32_t> start;  // per cell, into items (nx·ny + 1 entries)
  std::vector<int32_t> items;

 private:
  double ox_ = 0, oy_ = 0, cell_ = 1;
};

// Figures hashed by the cells their boxes touch into about two buckets per
// figure: cells sized to the figures and the searches, however sparse the
// drawing (a long diagonal chain fills few of the cells of its box).
class BucketGrid {
 public:
  // Over anything with a box (x0, y0, x1, y1); `reach`: how far beyond a
  // figure's box the searches mostly look.
  template <typename Boxed>
  void Build(const std::vector<Boxed>& figs, double reach);
  // Calls f(index) for every figure hashed into a bucket of a cell the box
  // touches, and for every figure whose box is not finite (a figure may
  // come more than once); stops when f returns true.
  template <typename F>
  bool Any(double x0, double y0, double x1, double y1, F f) const;

 private:
  size_t Bucket(int64_t cx, int64_t cy) const;
  int64_t nx_ = 0, ny_ = 0;
  double ox_ = 0, oy_ = 0, cell_ = 1;
  std::vector<int32_t> start_;  // per bucket, into items_
  std::vector<int32_t> items_;
  std::vector<int32_t> wild_;  // figures whose boxes are not finite
};

// An arc's ellipse and angles from the numbers a figure record holds
// (degrees).
inline plane::Arc ArcOfNumbers(double cx, double cy, double cr, double ch, double sa, double ea,
                               double ka) {
  constexpr double kRad = std::numbers::pi / 180;
  return {{{cx, cy}, cr, ch, plane::Tilt::Degrees(ka)}, sa * kRad, ea * kRad};
}

// The chain's figures, element by element, in about half the room of plane
// figures: each keeps its ends, box and slack; an arc's ellipse is made
// from the chain's arc when needed. figs[e] makes element e's plane figure;
// the box and the slack are at hand without it, for the tests that settle
// most pairs by their boxes. Holds on to the chain's arcs.
class ChainFigures {
 public:
  using Record = FigureCore;
  // Room for n elements whose arcs are `arcs`; then each element's figure,
  // an arc's with its place among them.
  void Resize(size_t n, const std::vector<TArcField>& arcs);
  void Set(size_t e, int32_t arcPlace, const PlaneFigure& f);
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  const Record& Box(size_t e) const { return records_[e]; }
  // The share of a copy's distance it may come nearer to element e by.
  double Slack(size_t e) const { return records_[e].slack; }
  bool IsArc(size_t e) const { return records_[e].arc; }
  // An arc element's centre.
  plane::Point Centre(size_t e) const {
    const TArcField& a = (*arcs_)[static_cast<size_t>(records_[e].place)];
    return {a.cx, a.cy};
  }
  // Element e's plane figure made in f (a figure kept from one to the next
  // costs no new one each time).
  void Fill(size_t e, PlaneFigure& f) const {
    static_cast<FigureCore&>(f) = records_[e];
    if (!f.arc) {
      f.arcFig = plane::Arc{};
      return;
    }
    const TArcField& a = (*arcs_)[static_cast<size_t>(f.place)];
    f.arcFig = ArcOfNumbers(a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka);
  }
  PlaneFigure operator[](size_t e) const {
    PlaneFigure f;
    Fill(e, f);
    return f;
  }
  // The records, as the grids take figures with boxes.
  const std::vector<Record>& Records() const { return records_; }

 private:
  std::vector<Record> records_;
  const std::vector<TArcField>* arcs_ = nullptr;
};

// The chain a run offsets, as plane figures with their grid; shared by
// every copy of the run.
struct SourceFigures {
  // `farthest`: the largest distance of the run's copies, for which each
  // element gets the list of figures near it once (0: none, the grid only);
  // the work shared among `threads`.
  explicit SourceFigures(const PreparedChain& chain, double farthest = 0.0, int threads = 1);
  ChainFigures figs;
  // The grid over `figs`. With the lists below it is let go once they are
  // made, and made again on first use (a run of clean copies never needs it).
  const BucketGrid& Grid() const;
  // Per element, the figures whose boxes come within listReach of its box
  // grown by listGrow: all that can lie within `farthest` of a point there.
  std::vector<int32_t> nearStart, nearItems;
  double listGrow = 0.0, listReach = 0.0;
  double size = 0.0;  // the largest coordinate or reach
  // A closed chain's sense: +1 counter-clockwise, -1 clockwise, 0 open or
  // enclosing nothing.
  int turn = 0;
  // The elements a copy's figure is the offset of: its own, and for a
  // joint arc (centred on a vertex) the element after the vertex too. Only
  // an arc is left out of the test against them: a line made for an arc
  // (an ellipse collapsed to its axis) is held to it as well.
  struct Owners {
    int32_t own = -1, next = -1;
    bool skip = true;
  };
  // Whether some figure other than the owners lies nearer to p than the
  // distance less that figure's slack and eps.
  bool Within(plane::Point p, double distance, double eps, Owners owners) const;
  // Whether some point of figure f does.
  bool Touches(const PlaneFigure& f, double distance, double eps, Owners owners) const;

 private:
  mutable BucketGrid grid_;
  mutable std::once_flag gridMade_;
  bool gridKept_ = true;
  double gridReach_ = 0.0;
  // Whether test(figure, limit) holds for a figure other than the owners
  // that may lie within the distance of the box (x0, y0)–(x1, y1): looked
  // up in the element's list when the box lies near it, else in the grid.
  template <typename Test>
  bool AnyNear(double x0, double y0, double x1, double y1, double distance, double eps,
               Owners owners, Test test) const;
};

// Mends the copy at distance o in `figs` (as OffsetCopy left it): unchanged
// when it neither crosses itself nor comes nearer to the chain than |o|
// (less the tolerance the offset rules need). False when nothing is left.
bool MendCopy(const SourceFigures& source, bool closed, double o, std::vector<TDataField>& figs);

// A plane figure of a copy's or a chain's figure record.
PlaneFigure FigureOf(const TDataField& d);

// One copy of a run as made and as mended, for tools that hold the mending
// to what it removed. `leftOut`: not sent, an earlier copy of the closed
// chain on its side being empty. `index`: side · count + repetition.
struct CopyObservation {
  const SourceFigures* source = nullptr;
  int64_t index = 0;
  double o = 0.0;
  bool leftOut = false;
  std::vector<TDataField> made, mended;
};
// Called for every copy of every run, from the threads that make them;
// empty (the default) for none. Not for the program itself.
void SetCopyObserverForTesting(std::function<void(const CopyObservation&)> observer);
const std::function<void(const CopyObservation&)>& CopyObserver();

}  // namespace k524::engine
