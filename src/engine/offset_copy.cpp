// One copy of an ordered chain.
#include "engine/offset_copy.h"

#include <cmath>

#include "engine/path_assembly.h"
#include "util/geometry.h"

namespace k524::engine {

namespace {

// Directions this close (sine of the angle between them) are one line's.
constexpr double kParallelSine = 1e-9;

// Whether figure f is the copy of line element f.el running against the
// line's own direction, so that it lies wholly beyond the part of the line
// it stands for. A connector, which shares the element's number, is not
// parallel to it.
bool RunsBackwards(const TDataField& f, const TChain& chain) {
  if (f.t != FigureKind::Line) return false;
  const TPntField& p0 = chain.pts[2 * static_cast<size_t>(f.el)];
  const TPntField& p1 = chain.pts[2 * static_cast<size_t>(f.el) + 1];
  if (p0.t1 != 0) return false;
  const double ux = f.x2 - f.x1, uy = f.y2 - f.y1;
  const double vx = p1.x - p0.x, vy = p1.y - p0.y;
  if (!(ux * vx + uy * vy < 0.0)) return false;
  const double size = std::hypot(ux, uy) * std::hypot(vx, vy);
  return std::fabs(ux * vy - uy * vx) <= kParallelSine * size;
}

bool CrossesLines(const TDataField& f, const std::vector<TDataField>& figs) {
  for (const TDataField& g : figs) {
    if (g.t != FigureKind::Line) continue;
    double x = 0.0, y = 0.0;
    if (LineCross(f.x1, f.y1, f.x2, f.y2, g.x1, g.y1, g.x2, g.y2, x, y) == kCrossInside)
      return true;
  }
  return false;
}

}  // namespace

void OffsetCopy(const PreparedChain& chain, double o, CopyLists& out,
                std::optional<double> previous) {
  BuildFigures(chain, o, out.figs);
  RemoveCrossings(out.figs, chain.closed);
  if (!previous) return;
  // An open chain's end line whose copy runs backwards (its joint has
  // passed the chain's end) starts inside the far mitre tip the copy before
  // made at the next corner, and leaves it across its arm: the two copies
  // cross. That line is left out, and the copy starts (ends) at the joint;
  // every point left is a point of the copy as made, at its distance.
  if (chain.closed || out.figs.empty()) return;
  TDataField& head = out.figs.front();
  TDataField& tail = out.figs.back();
  const bool headBack = RunsBackwards(head, chain.chain);
  const bool tailBack = out.figs.size() > 1 && RunsBackwards(tail, chain.chain);
  if (!headBack && !tailBack) return;
  BuildFigures(chain, *previous, out.previous);
  RemoveCrossings(out.previous, chain.closed);
  if (headBack && CrossesLines(head, out.previous)) head.t = FigureKind::Removed;
  if (tailBack && CrossesLines(tail, out.previous)) tail.t = FigureKind::Removed;
}

bool OffsetCopy(const PreparedChain& chain, const SourceFigures& source, double o, CopyLists& out,
                std::optional<double> previous) {
  OffsetCopy(chain, o, out, previous);
  return MendCopy(source, chain.closed, o, out.figs);
}

}  // namespace k524::engine
