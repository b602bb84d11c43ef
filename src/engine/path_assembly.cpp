// Path assembly of one chain-mode repetition.
#include "engine/path_assembly.h"

#include <cmath>

#include "engine/run_failure.h"
#include "util/geometry.h"

namespace k524::engine {

void FigureAssembler::push_back(const TOffsetField& p) {
  if (!first_ && !SamePointAt(end_.x, end_.y, p.x1, p.y1)) {
    TDataField c;
    c.t = FigureKind::Line;
    c.x1 = end_.x, c.y1 = end_.y, c.x2 = p.x1, c.y2 = p.y1;
    c.el = el_;
    figs_.push_back(c);
  }
  first_ = false;
  TDataField f;
  if (p.t == OffsetKind::Line) {
    f.t = FigureKind::Line;
    f.x1 = p.x1, f.y1 = p.y1, f.x2 = p.x2, f.y2 = p.y2;
  } else {
    f.t = FigureKind::Arc;  // its ellipse alone: the figure list keeps no points for it
    f.cx = p.cx, f.cy = p.cy, f.cr = p.cr, f.sa = p.sa, f.ea = p.ea, f.ch = p.ch, f.ka = p.ka;
  }
  f.el = p.el;
  figs_.push_back(f);
  el_ = p.el;
  end_ = {p.x2, p.y2};
}

void AssembleFigures(const std::vector<TOffsetField>& offsets, std::vector<TDataField>& figs) {
  figs.clear();
  FigureAssembler assemble(figs);
  for (const TOffsetField& p : offsets) assemble.push_back(p);
}

void RemoveCrossings(std::vector<TDataField>& figs, bool closed) {
  const int k = static_cast<int>(figs.size());
  if (k <= 3) return;
  const int first = closed ? 0 : 1;
  const int last = closed ? k - 1 : k - 2;
  for (int i = first; i <= last; ++i) {
    const int before = i == 0 ? k - 1 : i - 1;
    const int after = i == k - 1 ? 0 : i + 1;
    TDataField& mid = figs[static_cast<size_t>(i)];
    TDataField& b = figs[static_cast<size_t>(before)];
    TDataField& a = figs[static_cast<size_t>(after)];
    if (mid.t != FigureKind::Line || b.t != FigureKind::Line || a.t != FigureKind::Line) continue;
    double x = 0.0, y = 0.0;
    if (LineCross(b.x1, b.y1, b.x2, b.y2, a.x1, a.y1, a.x2, a.y2, x, y) != kCrossInside) continue;
    mid.t = FigureKind::Removed;
    mid.x1 = x, mid.y1 = y;
    b.x2 = x, b.y2 = y;
    a.x1 = x, a.y1 = y;
  }
}

// The largest magnitude whose 15-digit text reads back as a finite number:
// from the next real on, the text rounds up to 1.79769313486232E308, beyond
// the largest real.
constexpr double kLargestWritten = 1.797693134862315e308;

void RequireFinite(std::initializer_list<double> numbers) {
  for (double v : numbers) {
    // Also false for NaN.
    if (!(std::fabs(v) <= kLargestWritten))
      throw OffsetRunError(OffsetFailure::CoordinatesNotFinite);
  }
}

void RequireFiniteFigures(const std::vector<TDataField>& figs) {
  for (const TDataField& f : figs) {
    if (f.t == FigureKind::Line) RequireFinite({f.x1, f.y1, f.x2, f.y2});
    if (f.t == FigureKind::Arc) RequireFinite({f.cx, f.cy, f.cr, f.sa, f.ea, f.ch, f.ka});
  }
}

}  // namespace k524::engine
