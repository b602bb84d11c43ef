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
// line's own direction: the joints at its two ends have passed each other
// (or, at an open end, the joint has passed the chain's end), so it lies
// wholly beyond the part of the line it stands for. A connector, which
// shares the element's number, is not parallel to it.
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

// Leaves out figure i: at an open end the copy then starts (ends) at the
// joint; between two lines, these are joined where their lines cross.
// False when it cannot be left out without a gap.
bool LeaveOut(std::vector<TDataField>& figs, size_t i, bool closed) {
  const size_t n = figs.size();
  if (!closed && (i == 0 || i == n - 1)) {
    figs[i].t = FigureKind::Removed;
    return true;
  }
  TDataField& b = figs[i == 0 ? n - 1 : i - 1];
  TDataField& a = figs[i == n - 1 ? 0 : i + 1];
  if (b.t != FigureKind::Line || a.t != FigureKind::Line || &a == &b) return false;
  double x = 0.0, y = 0.0;
  if (LineCross(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1, a.x2, a.y2, x, y) == kLinesParallel)
    return false;
  figs[i].t = FigureKind::Removed;
  b.x2 = x, b.y2 = y;
  a.x1 = x, a.y1 = y;
  return true;
}

}  // namespace

void OffsetCopy(const PreparedChain& chain, double o, CopyLists& out,
                std::optional<double> previous) {
  BuildFigures(chain, o, out.figs);
  RemoveCrossings(out.figs, chain.closed);
  if (!previous) return;
  // A line whose copy runs backwards lies beyond its neighbours' mitre
  // tips. Where the copy before took that corner with a far tip, this line
  // starts inside the tip and leaves it across its arm: the two copies
  // cross. The line is cut there: at an open end the copy starts (ends)
  // at the joint, between two lines these meet directly.
  bool any = false;
  for (const TDataField& f : out.figs) any = any || RunsBackwards(f, chain.chain);
  if (!any) return;
  BuildFigures(chain, *previous, out.previous);
  RemoveCrossings(out.previous, chain.closed);
  for (size_t i = 0; i < out.figs.size(); ++i) {
    if (RunsBackwards(out.figs[i], chain.chain) && CrossesLines(out.figs[i], out.previous))
      LeaveOut(out.figs, i, chain.closed);
  }
}

}  // namespace k524::engine
