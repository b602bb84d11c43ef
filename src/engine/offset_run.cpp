// OffsetRun: collects the selection, picks circle or chain mode by what lies
// nearest to the start point, and sends pa.cnt offset copies (on each side
// of the figures when pa.both is set).
#include "engine/offset_run.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <span>
#include <thread>
#include <utility>
#include <vector>

#include "engine/chain.h"
#include "engine/chain_figure.h"
#include "engine/chain_order.h"
#include "engine/corner_joints.h"
#include "engine/element_offset.h"
#include "engine/engine_types.h"
#include "engine/offset_copy.h"
#include "engine/path_assembly.h"
#include "engine/run_failure.h"
#include "engine/true_offset.h"
#include "util/convert.h"
#include "util/fmath.h"
#include "util/geometry.h"
#include "util/parallel.h"

namespace k524 {

namespace {

using engine::DegToRad;
using engine::Point;

// OffsetCopy with the mending; with a copy observer set, the copy as made
// and as mended are shown to it (`leftOut`: the copy is not sent).
bool MakeCopy(const engine::PreparedChain& prepared, const engine::SourceFigures& source, int64_t j,
              double o, std::optional<double> previous, engine::CopyLists& copy,
              bool leftOut = false) {
  const auto& observer = engine::CopyObserver();
  if (!observer) return engine::OffsetCopy(prepared, source, o, copy, previous);
  engine::OffsetCopy(prepared, o, copy, previous);
  engine::CopyObservation seen;
  seen.source = &source;
  seen.index = j;
  seen.o = o;
  seen.leftOut = leftOut;
  seen.made = copy.figs;
  const bool left = engine::MendCopy(source, prepared.closed, o, copy.figs);
  seen.mended = copy.figs;
  observer(seen);
  return left;
}

// Circle copies between two looks at the Escape key.
constexpr int64_t kEscapeEvery = 1024;

struct Selection {
  TChain chain;                   // lines first, then partial arcs
  std::vector<TCircField> circs;  // circles first, then closed arcs
};

// The rounding a point written by the host carries: 15 significant digits
// of its larger coordinate.
double WrittenPointRounding(double x, double y) {
  return HostDigitsRounding(std::max(std::fabs(x), std::fabs(y)));
}

// The rounding an arc's end computed at parameter angle `at` carries: that
// of its written centre and radius, of the flatness and the two angles
// (times the larger semi-axis, the length they turn), and a few units in
// the last place of the arithmetic.
double ArcEndRounding(const TArcField& a, double at) {
  constexpr double kArithmetic = 8 * 0x1.0p-52;
  const double c = std::max(std::fabs(a.cx), std::fabs(a.cy));
  const double reach = std::fabs(a.cr) * std::max(1.0, std::fabs(a.he));
  const double turn =
      (HostDigitsRounding(at) + HostDigitsRounding(a.ka)) * (std::numbers::pi / 180);
  return HostDigitsRounding(c) + HostDigitsRounding(a.cr) +
         std::fabs(a.cr) * HostDigitsRounding(a.he) + reach * turn + kArithmetic * (c + reach);
}

// The selection in the engine's own records: everything below works on
// these and not on the exchange state. The arcs' end points are shared out
// among `threads` threads.
Selection Collect(const TJGdata& jg, int threads) {
  Selection sel;
  for (int i = 0; i < jg.EntCircN; ++i) {
    const TJwwEntCircle& c = jg.EntCirc[static_cast<size_t>(i)];
    sel.circs.push_back({c.cx, c.cy, c.cr, 1.0, plane::Tilt::Radians(0.0), 0, i});
  }
  std::vector<TPntField>& pts = sel.chain.pts;
  std::vector<TArcField>& arcs = sel.chain.arcs;
  pts.reserve(2 * static_cast<size_t>(jg.EntLineN + jg.EntArcN));
  arcs.reserve(static_cast<size_t>(jg.EntArcN));
  for (int i = 0; i < jg.EntLineN; ++i) {
    const TJwwEntLine& l = jg.EntLine[static_cast<size_t>(i)];
    pts.push_back({l.x1, l.y1, 0, 0, i, true, WrittenPointRounding(l.x1, l.y1)});
    pts.push_back({l.x2, l.y2, 0, 1, i, true, WrittenPointRounding(l.x2, l.y2)});
  }
  for (int i = 0; i < jg.EntArcN; ++i) {
    const TJwwEntArc& a = jg.EntArc[static_cast<size_t>(i)];
    const double span = engine::Wrap360SubFirst(a.ea - a.sa);
    if (std::fabs(span) <= engine::kClosedSpan || std::fabs(span - 360.0) <= engine::kClosedSpan) {
      sel.circs.push_back({a.cx, a.cy, a.cr, a.he, plane::Tilt::Radians(DegToRad(a.ka)), 1, i});
    } else {
      arcs.push_back({a.cx, a.cy, a.cr, a.he, a.sa, a.ea, a.ka, i});
    }
  }
  // Each partial arc's two end points follow the lines' points.
  const size_t first = pts.size();
  pts.resize(first + 2 * arcs.size());
  RunInParts(arcs.size(), threads, [&](size_t begin, size_t end) {
    for (size_t n = begin; n < end; ++n) {
      const TArcField& a = arcs[n];
      for (int32_t e = 0; e < 2; ++e) {
        const double s = DegToRad(e == 0 ? a.sa : a.ea);
        double x = 0.0, y = 0.0;
        RotatePointDeg(a.cx + a.cr * Cos(s), a.cy + a.cr * a.he * Sin(s), a.cx, a.cy, a.ka, x, y);
        pts[first + 2 * n + static_cast<size_t>(e)] = {
            x, y, 1, e, static_cast<int32_t>(n), true, ArcEndRounding(a, e == 0 ? a.sa : a.ea)};
      }
    }
  });
  return sel;
}

// How a length of the settings becomes one of the drawing: divided by the
// current layer group's scale when the drawing is in paper millimetres (図寸),
// multiplied by it when the settings are. A factor not in force is 1, which
// changes no bit.
struct UnitConversion {
  double divideBy = 1.0;
  double multiplyBy = 1.0;
  double Apply(double o) const { return o / divideBy * multiplyBy; }
};

// What a run takes from the exchange state besides the selection, read once
// at the entry: everything below works on these.
struct RunRequest {
  Point start, side;  // the two indicated points
  UnitConversion units;
  bool mode2 = false;  // the interval is the side point's distance
};

RunRequest ReadRequest(const TJGdata& jg, const TOneLineTable& pa, int mode) {
  const TJwwIndPoint& ip1 = jg.IPoints.at(1);
  const TJwwIndPoint& ip2 = jg.IPoints.at(2);
  RunRequest r;
  r.start = {ip1.x, ip1.y};
  r.side = {ip2.x, ip2.y};
  r.mode2 = mode == 2;
  const double scale = jg.LGrpScale.at(static_cast<size_t>(jg.CurLGrp));
  if (jg.Zusun) r.units.divideBy = scale;
  if (pa.zusu) r.units.multiplyBy = scale;
  return r;
}

// The interval of repetition k: run mode 2 takes k times the side point's
// distance from the figure, measured once; mode 1 takes k times pa.dist, or
// with a list of steps the sum of its first k numbers (the list repeating),
// converted between paper and real millimetres.
class Interval {
 public:
  Interval(const TOneLineTable& pa, const RunRequest& request) : pa_(pa), request_(request) {
    // Running sums: sums_[i] is the sum of the first i steps.
    if (pa.steps.size() > 1) {
      sums_.push_back(0.0);
      for (const double step : pa.steps) sums_.push_back(sums_.back() + step);
    }
  }

  // Mode 2: the distance of one repetition, the side point's from the
  // circle, or from the chain (an open one's start element; a closed one's
  // nearest point, so the first copy passes through the side point).
  void Measure(double distance) { distance_ = distance; }

  double At(int64_t k) const {
    const double kk = static_cast<double>(k);
    if (request_.mode2) return kk * distance_;
    double o = kk * pa_.dist;
    if (!sums_.empty()) {
      // Whole rounds of the list, then the first steps of the next.
      const auto n = static_cast<int64_t>(sums_.size() - 1);
      o = static_cast<double>(k / n) * sums_.back() + sums_[static_cast<size_t>(k % n)];
    }
    return request_.units.Apply(o);
  }

  // Refuses the whole run before anything is sent when a scale of 0 (or a
  // wild setting) would put the copies at infinity, or when every copy would
  // lie on the selection (interval 0: duplicates that are hard to see and to
  // clean up). The interval is k times a fixed figure, multiplied and divided
  // by fixed factors; each step keeps the order of magnitudes, so the last
  // repetition, the farthest, decides for all of them whatever the count.
  // A list of steps has one sign (the settings refuse any other), so its
  // sums grow with k as well.
  void Check(int cnt) const {
    if (cnt < 1) return;
    const double last = At(cnt);
    if (!std::isfinite(last)) throw OffsetRunError(OffsetFailure::IntervalNotFinite);
    if (std::fabs(last) <= engine::kZeroInterval) throw OffsetRunError(OffsetFailure::ZeroInterval);
  }

 private:
  const TOneLineTable& pa_;
  const RunRequest& request_;
  double distance_ = 0.0;
  std::vector<double> sums_;
};

// The side point's distance from an open chain's start element.
double StartElementDistance(const TChain& chain, int start, Point side) {
  const TPntField& p0 = chain.pts[2 * static_cast<size_t>(start)];
  const TPntField& p1 = chain.pts[2 * static_cast<size_t>(start) + 1];
  if (p0.t1 == 1) {
    const TArcField& a = chain.ArcOf(p0);
    return std::fabs(EllipseRadiusDeg(side.x, side.y, a.cx, a.cy, a.cr, a.he, a.ka) - a.cr);
  }
  return PointLineDistance(p0.x, p0.y, p1.x, p1.y, side.x, side.y);
}

// The sides a run draws on, in order: the side point's (false), then with
// 両側 on the other one (true). Each side's copies are taken from the original.
std::span<const bool> Sides(const TOneLineTable& pa) {
  static constexpr bool kSides[] = {false, true};
  return {kSides, pa.both ? 2u : 1u};
}

bool UsesOwnAttributes(const TOneLineTable& pa) {
  return pa.col == kSameAsSource || pa.ltp == kSameAsSource || pa.wid == kWidthSameAsSource;
}

// The attributes of the copies that follow: the settings', or for those set
// to follow the source, `own`, the entity's as the host sent them.
void SendAttributes(TJGdata& jg, const TOneLineTable& pa, const TJwwEntAttr* own = nullptr) {
  if (pa.col == kSameAsSource && own != nullptr) {
    jg.S_Col(own->Col, 0);
  } else {
    jg.S_Col(pa.col, 1);
  }
  if (pa.ltp == kSameAsSource && own != nullptr) {
    jg.S_Ltp(own->Ltp, 0);
  } else {
    jg.S_Ltp(pa.ltp, 1);
  }
  jg.S_Wid(pa.wid == kWidthSameAsSource && own != nullptr ? own->Wid : pa.wid);
}

const TJwwEntAttr& CircleAttributes(const TJGdata& jg, const TCircField& c) {
  const auto i = static_cast<size_t>(c.src);
  return c.ty == 0 ? jg.EntCirc.at(i).att : jg.EntArc.at(i).att;
}

// The host entity of chain element k.
const TJwwEntAttr& ElementAttributes(const TJGdata& jg, const TChain& chain, int32_t k) {
  const TPntField& p = chain.pts.at(2 * static_cast<size_t>(k));
  if (p.t1 == 0) return jg.EntLine.at(static_cast<size_t>(p.n)).att;
  return jg.EntArc.at(static_cast<size_t>(chain.ArcOf(p).src)).att;
}

// Refuses the run when `copies` copies of `perCopy` figures each would
// exceed the bound, naming the count per side that fits.
void CheckAnswerSize(int64_t copies, int64_t perCopy, int64_t sides) {
  perCopy = std::max<int64_t>(perCopy, 1);
  if (copies <= kMaxAnswerFigures / perCopy) return;
  throw OffsetRunError(OffsetFailure::TooManyFigures, kMaxAnswerFigures / perCopy / sides);
}

void CircleMode(TJGdata& jg, const TOneLineTable& pa, const TCircField& c, Point side,
                Interval& interval) {
  // The copies grow when the side point lies outside the figure.
  const double d = EllipseRadius(side.x, side.y, c.cx, c.cy, c.cr, c.ch, c.tilt.radians());
  const bool sideFlag = !(d < c.cr);
  interval.Measure(std::fabs(d - c.cr));
  interval.Check(pa.cnt);
  // Repetition k's offset on one side; false when it cannot be drawn.
  auto offset = [&](int64_t k, bool otherSide, double& o) {
    o = interval.At(k);
    if (sideFlag == otherSide) o = -o;
    const double r = c.cr + o;
    // An ellipse stops with its smaller semi-axis: past it the copy would
    // be no offset of anything (a negative flatness).
    const double least = c.ty == 0 || c.ch < 0.0 ? r : std::min(r, c.cr * c.ch + o);
    return least > engine::kMinRadius;
  };
  // Counted before anything is sent: copies that shrink to nothing are not
  // drawn, so a large count inwards stays a small answer. Outwards the
  // offset only grows with k, so once a copy is drawn every later one is.
  int64_t drawn = 0;
  for (const bool otherSide : Sides(pa)) {
    for (int64_t k = 1; k <= pa.cnt && drawn <= kMaxAnswerFigures; ++k) {
      double o = 0.0;
      if (offset(k, otherSide, o)) {
        if (o >= 0) {
          drawn += pa.cnt - k + 1;
          break;
        }
        ++drawn;
      } else if (o < 0) {
        break;
      }
    }
  }
  CheckAnswerSize(drawn, 1, static_cast<int64_t>(Sides(pa).size()));
  int64_t sent = 0;
  for (const bool otherSide : Sides(pa)) {
    // k is wider than the count, so a count of 2147483647 ends.
    for (int64_t k = 1; k <= pa.cnt; ++k) {
      // Escape stops the run as in chain mode; looked at now and then, as a
      // circle is quickly sent.
      if (sent++ % kEscapeEvery == 0 && EscapePressed()) return;
      double o = 0.0;
      const bool drawable = offset(k, otherSide, o);
      SendAttributes(jg, pa, &CircleAttributes(jg, c));
      const double r = c.cr + o;
      if (!drawable) {
        // The radius only shrinks as k grows when o is negative, so no later
        // copy on this side can be drawn; later attribute commands would
        // write nothing new.
        if (o < 0) break;
        continue;
      }
      if (c.ty == 0) {
        engine::RequireFinite({c.cx, c.cy, r});
        jg.S_Circle(c.cx, c.cy, r);
      } else {
        // The second semi-axis cr*ch moves by o as well.
        const double ch = (c.cr * c.ch - c.cr) / r + 1.0;
        const double ka = engine::RadToDeg(c.tilt.radians());
        engine::RequireFinite({c.cx, c.cy, r, ch, ka});
        jg.S_Arc(c.cx, c.cy, r, 0.0, 360.0, ch, ka);
      }
    }
  }
}

// Where the drawn figure of an offset list entry starts (or ends): a line's
// own point; for an arc, the end of the drawn arc nearer to the entry's point.
Point DrawnEnd(const TOffsetField& f, bool start) {
  const Point p = start ? Point{f.x1, f.y1} : Point{f.x2, f.y2};
  if (f.t == OffsetKind::Line) return p;
  Point best = p;
  double nearest = -1.0;
  for (const double a : {f.sa, f.ea}) {
    const double s = DegToRad(a);
    double x = 0.0, y = 0.0;
    RotatePointDeg(f.cx + f.cr * Cos(s), f.cy + f.cr * f.ch * Sin(s), f.cx, f.cy, f.ka, x, y);
    const double d = PointDistance(p.x, p.y, x, y);
    if (nearest < 0.0 || d < nearest) {
      nearest = d;
      best = Point{x, y};
    }
  }
  return best;
}

// 留線: a line across each end of an open chain, from the end of the
// outermost copy on one side to that on the other (the two copies at
// `outer`), in the attributes of the element at that end.
void SendCaps(TJGdata& jg, const TOneLineTable& pa, const engine::PreparedChain& prepared,
              std::array<double, 2> outer) {
  std::array<std::vector<TOffsetField>, 2> lists;
  for (size_t s = 0; s < 2; ++s) {
    engine::BuildOffsetList(prepared, outer[s], lists[s]);
    if (lists[s].empty()) return;
  }
  const Point a0 = DrawnEnd(lists[0].front(), true), b0 = DrawnEnd(lists[1].front(), true);
  const Point a1 = DrawnEnd(lists[0].back(), false), b1 = DrawnEnd(lists[1].back(), false);
  engine::RequireFinite({a0.x, a0.y, b0.x, b0.y, a1.x, a1.y, b1.x, b1.y});
  const auto last = static_cast<int32_t>(prepared.elements.size()) - 1;
  SendAttributes(jg, pa, &ElementAttributes(jg, prepared.chain, 0));
  jg.S_Line(a0.x, a0.y, b0.x, b0.y);
  SendAttributes(jg, pa, &ElementAttributes(jg, prepared.chain, last));
  jg.S_Line(a1.x, a1.y, b1.x, b1.y);
}

// How many threads share out a run's work on `items` elements (and a
// chain's copies): one for a short selection, quicker done than a thread is
// started; two otherwise. Each thread making copies holds one copy's
// figures, so more would cost memory for little.
int WorkThreads(const OffsetRunOptions& options, size_t items) {
  if (options.threads > 0) return options.threads;
  constexpr size_t kParallelItems = 1000;
  constexpr unsigned kMaxThreads = 2;
  if (items < kParallelItems) return 1;
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
}

void ChainMode(TJGdata& jg, const TOneLineTable& pa, TChain chain, int nearest, Point side,
               bool mode2, Interval& interval, const OffsetRunOptions& options) {
  const int threads = WorkThreads(options, chain.pts.size() / 2);
  // Only what is linked to the start element is offset; a closed chain's
  // copies go inwards exactly when the side point lies inside it.
  const int start = engine::PickChain(chain.pts, nearest, threads);
  const bool closed = engine::ChainIsClosed(chain.pts);
  const bool sideFlag = closed ? engine::ClosedChainSideFlag(chain, side.x, side.y)
                               : engine::ChainSideFlag(chain, side.x, side.y, start);
  if (mode2) {
    interval.Measure(closed ? engine::ChainDistance(chain, side.x, side.y)
                            : StartElementDistance(chain, start, side));
  }
  const engine::PreparedChain prepared = engine::PrepareChain(std::move(chain), threads);
  interval.Check(pa.cnt);
  const std::span<const bool> sides = Sides(pa);
  const int64_t copies = static_cast<int64_t>(sides.size()) * pa.cnt;
  CheckAnswerSize(copies, static_cast<int64_t>(prepared.chain.pts.size() / 2),
                  static_cast<int64_t>(sides.size()));
  // One copy's figures per thread; the storage is kept from copy to copy.
  std::vector<engine::CopyLists> lists(static_cast<size_t>(threads));
  // Per side, the first repetition of a closed chain with nothing left: the
  // later ones lie further in and cannot fit either.
  std::array<std::atomic<int64_t>, 2> gone{pa.cnt, pa.cnt};
  OrderedJobs jobs;
  // Copy j is repetition j % cnt + 1 on side j / cnt; the other side's
  // copies stop with the first Escape as well.
  bool stopped = false;
  jobs.proceed = [&stopped](int64_t) {
    stopped = EscapePressed();
    return !stopped;
  };
  auto offsetOf = [&](int64_t j) {
    const double o = interval.At(j % pa.cnt + 1);
    // Positive o lies left of the chain direction.
    return sideFlag == sides[static_cast<size_t>(j / pa.cnt)] ? -o : o;
  };
  // The farthest copy, for the lists of figures near each element (a few
  // thousand repetitions at most are looked at).
  double farthest = 0.0;
  if (pa.cnt <= 4096) {
    for (int64_t j = 0; j < copies; ++j) farthest = std::max(farthest, std::fabs(offsetOf(j)));
  }
  const engine::SourceFigures source(prepared, farthest, threads);
  jobs.make = [&](int64_t j, int slot) {
    engine::CopyLists& copy = lists[static_cast<size_t>(slot)];
    std::atomic<int64_t>& sideGone = gone[static_cast<size_t>(j / pa.cnt)];
    // The copy before it on the same side, for an end that runs backwards.
    std::optional<double> previous;
    if (j % pa.cnt > 0) previous = offsetOf(j - 1);
    if (j % pa.cnt > sideGone.load()) {
      copy.figs.clear();
      if (engine::CopyObserver()) {
        engine::CopyLists made;
        MakeCopy(prepared, source, j, offsetOf(j), previous, made, true);
      }
      return;
    }
    if (!MakeCopy(prepared, source, j, offsetOf(j), previous, copy) && prepared.closed) {
      int64_t seen = sideGone.load();
      while (j % pa.cnt < seen && !sideGone.compare_exchange_weak(seen, j % pa.cnt)) {
      }
    }
    // A copy the host cannot draw stops the run when its turn comes.
    engine::RequireFiniteFigures(copy.figs);
  };
  const bool own = UsesOwnAttributes(pa);
  jobs.send = [&](int64_t j, int slot) {
    const std::vector<TDataField>& figs = lists[static_cast<size_t>(slot)].figs;
    if (figs.empty()) return;  // nothing of this copy is left
    // Made on another thread before an earlier copy came out empty: it lies
    // further in, so it cannot fit either. Every earlier copy is made by now.
    if (j % pa.cnt > gone[static_cast<size_t>(j / pa.cnt)].load()) return;
    if (!own) {
      SendAttributes(jg, pa);
      engine::SendFigures(jg, figs);
      return;
    }
    for (const TDataField& f : figs) {
      if (f.t == FigureKind::Removed) continue;
      SendAttributes(jg, pa, &ElementAttributes(jg, prepared.chain, f.el));
      engine::SendFigure(jg, f);
    }
  };
  RunOrderedJobs(copies, threads, jobs);
  if (stopped || !pa.caps || sides.size() < 2 || prepared.closed || pa.cnt < 1) return;
  SendCaps(jg, pa, prepared, {offsetOf(pa.cnt - 1), offsetOf(2 * pa.cnt - 1)});
}

}  // namespace

namespace engine {

TChain CollectChain(const TJGdata& jg, int threads) { return Collect(jg, threads).chain; }

void SendFigure(TJGdata& jg, const TDataField& f) {
  if (f.t == FigureKind::Line) {
    jg.S_Line(f.x1, f.y1, f.x2, f.y2);
  } else if (f.t == FigureKind::Arc) {
    jg.S_Arc(f.cx, f.cy, f.cr, f.sa, f.ea, f.ch, f.ka);
  }
}

void SendFigures(TJGdata& jg, const std::vector<TDataField>& figs) {
  for (const TDataField& f : figs) SendFigure(jg, f);
}

}  // namespace engine

OffsetRunError::OffsetRunError(OffsetFailure why, int64_t fits)
    : std::runtime_error(why == OffsetFailure::ZeroInterval        ? "offset interval is 0"
                         : why == OffsetFailure::IntervalNotFinite ? "offset interval not finite"
                         : why == OffsetFailure::TooManyFigures    ? "answer too large"
                                                                   : "coordinates not finite"),
      reason(why),
      fittingCount(fits) {}

void OffsetRun(TJGdata& jg, const TOneLineTable& pa, int mode) { OffsetRunWith(jg, pa, mode, {}); }

RunOutcome RunProcessing(TJGdata& jg, const TOneLineTable& pa, int mode,
                         const OffsetEngine& engine) {
  RunOutcome out;
  if (jg.Zusun) jg.SendMem(u"bz");
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
  out.sentBefore = jg.t_MemN;
  if ((mode != 1 && mode != 2) || !engine) return out;
  // A count of 0 draws nothing because the user asked for none; an empty
  // selection is a mistake the user must hear about.
  if (pa.cnt > 0 && jg.EntLineN == 0 && jg.EntArcN == 0 && jg.EntCircN == 0) {
    out.nothingSelected = true;
    return out;
  }
  try {
    engine(jg, pa, mode);
  } catch (const OffsetRunError& e) {
    out.refused = e;
  }
  return out;
}

RunOutcome RunProcessing(TJGdata& jg, const TOneLineTable& pa, int mode,
                         const OffsetRunOptions& options) {
  return RunProcessing(jg, pa, mode, [&options](TJGdata& j, const TOneLineTable& p, int m) {
    OffsetRunWith(j, p, m, options);
  });
}

void OffsetRunWith(TJGdata& jg, const TOneLineTable& pa, int mode,
                   const OffsetRunOptions& options) {
  Selection sel = Collect(jg, WorkThreads(options, static_cast<size_t>(jg.EntLineN + jg.EntArcN)));
  if (sel.chain.pts.empty() && sel.circs.empty()) return;

  const RunRequest request = ReadRequest(jg, pa, mode);
  const Point start = request.start, side = request.side;

  // Nearest end point first, then circles; ties keep the earlier candidate,
  // so a circle wins only when strictly nearer than every end point.
  double best = -1.0;
  int nearestPoint = -1, nearestCircle = -1;
  const std::vector<TPntField>& pts = sel.chain.pts;
  for (size_t i = 0; i < pts.size(); ++i) {
    const double d = PointDistance(start.x, start.y, pts[i].x, pts[i].y);
    if (best < 0.0 || d < best) {
      best = d;
      nearestPoint = static_cast<int>(i);
    }
  }
  for (size_t i = 0; i < sel.circs.size(); ++i) {
    const TCircField& c = sel.circs[i];
    // For a flattened or tilted figure: the point whose parameter angle is
    // the start point's direction measured from the tilt.
    const double v = VectorAngle(start.x - c.cx, start.y - c.cy) - c.tilt.radians();
    double qx = 0.0, qy = 0.0;
    RotatePoint(c.cx + c.cr * Cos(v), c.cy + c.cr * c.ch * Sin(v), c.cx, c.cy, c.tilt.radians(), qx,
                qy);
    const double d = PointDistance(start.x, start.y, qx, qy);
    if (best < 0.0 || d < best) {
      best = d;
      nearestCircle = static_cast<int>(i);
    }
  }

  Interval interval(pa, request);
  if (nearestCircle >= 0) {
    CircleMode(jg, pa, sel.circs[static_cast<size_t>(nearestCircle)], side, interval);
  } else {
    ChainMode(jg, pa, std::move(sel.chain), nearestPoint, side, request.mode2, interval, options);
  }
}

}  // namespace k524
