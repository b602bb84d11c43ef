// Offsets of everyday drawings, swept over their variants: every family of
// drawing_families.h open and closed, both ways round, mirrored, turned in
// fine steps through a full turn, offset inwards and outwards by 1 to 3
// copies. Every copy must lie at k times the interval from the source, keep
// a counterpart of every source element, form one connected path, carry no
// vanishing or full-turn arc, and turn with the drawing. With both sides on,
// the run draws the copies of the two one-sided runs, in that order.
// K524_SWEEP=long (tools/regress/sweep.sh) sweeps every degree, more sizes and
// drawings moved far from the origin.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "answer.h"
#include "drawing_families.h"
#include "engine/offset_run.h"
#include "host_drawing.h"
#include "host_run.h"
#include "platform/platform.h"
#include "test_support.h"

namespace k524::sweep {
namespace {

// One figure the engine sent: a line or an (elliptic) arc.
struct Fig {
  bool arc = false;
  P a, b;
  P c;
  double r = 0, sa = 0, ea = 0, h = 1, ka = 0;
  P At(double deg) const {
    const double t = deg * kPi / 180;
    return Add(c, Turn({r * std::cos(t), r * h * std::sin(t)}, ka * kPi / 180));
  }
  double Span() const { return Wrap(ea - sa); }
  P First() const { return arc ? At(sa) : a; }
  P Last() const { return arc ? At(ea) : b; }
  double Length() const {
    if (!arc) return Len(Sub(b, a));
    return Span() * kPi / 180 * r * std::max(1.0, h);
  }
};

// The figures the engine sent, in order.
std::vector<Fig> Figures(const TJGdata& jg) {
  std::vector<std::string> lines;
  for (const Text& text : jg.MemLines()) lines.push_back(platform::ToUtf8(text));
  std::vector<Fig> figs;
  for (const test::AnswerFigure& f : test::AnswerFigures(lines)) {
    Fig g;
    g.arc = f.arc;
    g.a = {f.x1, f.y1}, g.b = {f.x2, f.y2}, g.c = {f.cx, f.cy};
    g.r = f.r, g.sa = f.sa, g.ea = f.ea, g.h = f.h, g.ka = f.ka;
    figs.push_back(g);
  }
  return figs;
}

// Runs the engine (run mode 1) on the selection read into `jg` and returns
// the figures it sent.
std::vector<Fig> RunFigures(TJGdata& jg, const TOneLineTable& pa) {
  jg.S_Init();
  OffsetRun(jg, pa, 1);
  return Figures(jg);
}

double SegmentDistance(P p, P a, P b) {
  const P ab = Sub(b, a);
  const double l2 = Dot(ab, ab);
  double t = l2 > 0 ? Dot(Sub(p, a), ab) / l2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return Len(Sub(p, Add(a, Mul(ab, t))));
}

// Whether direction angle `deg` lies on the arc's sweep.
bool OnSweep(const Elem& e, double deg) {
  const double sweep = std::fabs(e.t1 - e.t0);
  const double rel = e.ccw ? Wrap(deg - e.t0) : Wrap(e.t0 - deg);
  return rel <= sweep;
}

// Distance from p to the source path..
double PathDistance(const Path& path, P p) {
  double best = 1e300;
  for (const Elem& e : path.el) {
    if (!e.arc) {
      best = std::min(best, SegmentDistance(p, e.a, e.b));
    } else if (e.he == 1) {
      const P rel = Sub(p, e.c);
      const double deg = std::atan2(rel.y, rel.x) * 180 / kPi;
      const double d = OnSweep(e, deg) ? std::fabs(Len(rel) - e.r)
                                       : std::min(Len(Sub(p, e.Start())), Len(Sub(p, e.End())));
      best = std::min(best, d);
    } else {
      // The nearest of 256 samples, then a ternary search beside it.
      constexpr int kN = 256;
      const double step = (e.t1 - e.t0) / kN;
      double bt = e.t0, bd = 1e300;
      for (int i = 0; i <= kN; ++i) {
        const double t = e.t0 + step * i, d = Len(Sub(p, e.At(t)));
        if (d < bd) bd = d, bt = t;
      }
      double lo = bt - step, hi = bt + step;
      const double tlo = std::min(e.t0, e.t1), thi = std::max(e.t0, e.t1);
      lo = std::clamp(lo, tlo, thi);
      hi = std::clamp(hi, tlo, thi);
      for (int i = 0; i < 60; ++i) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
        if (Len(Sub(p, e.At(m1))) < Len(Sub(p, e.At(m2)))) {
          hi = m2;
        } else {
          lo = m1;
        }
      }
      best = std::min({best, bd, Len(Sub(p, e.At((lo + hi) / 2)))});
    }
  }
  return best;
}

double Extent(const Path& path) {
  double lo = 1e300, hi = -1e300, lo2 = 1e300, hi2 = -1e300;
  for (const Elem& e : path.el) {
    for (int i = 0; i <= 16; ++i) {
      const P q =
          e.arc ? e.At(e.t0 + (e.t1 - e.t0) * i / 16) : Add(e.a, Mul(Sub(e.b, e.a), i / 16.0));
      lo = std::min(lo, q.x), hi = std::max(hi, q.x), lo2 = std::min(lo2, q.y),
      hi2 = std::max(hi2, q.y);
    }
  }
  return std::hypot(hi - lo, hi2 - lo2);
}

// Twice the signed area of the closed path (positive: counter-clockwise).
double SignedArea(const Path& path) {
  double s = 0;
  for (const Elem& e : path.el) {
    const int n = e.arc ? 64 : 1;
    for (int i = 0; i < n; ++i) {
      const P a = e.arc ? e.At(e.t0 + (e.t1 - e.t0) * i / n) : e.a;
      const P b = e.arc ? e.At(e.t0 + (e.t1 - e.t0) * (i + 1) / n) : e.b;
      s += Cross(a, b);
    }
  }
  return s;
}

struct Member {
  std::string family;
  Path path;
};

// The drawings of every family; `sizes` picks how many radii each gets.
std::vector<Member> Members(bool longSweep) {
  std::vector<double> radii = {50, 600, 1500};
  if (longSweep) radii = {5, 50, 150, 600, 1000, 1500};
  std::vector<Member> m;
  for (bool closed : {false, true}) {
    for (double r : radii) {
      m.push_back({"fillet-room", FilletRoom(5000, 4000, r, closed)});
      m.push_back({"l-room", LRoom(6000, 5000, r, closed)});
      m.push_back({"u-room", URoom(6000, 5000, r, closed)});
      m.push_back({"rounded-wall", RoundedWall(4000, r, closed)});
    }
    for (double r : {1000.0, 300.0}) {
      m.push_back({"bay-room", BayRoom(5000, 4000, r, closed)});
      m.push_back({"track", Track(4000, r, closed)});
      m.push_back({"elliptic-arch", EllipticArch(r * 1.5, 0.6, 2000, closed)});
    }
  }
  for (double r : radii) {
    m.push_back({"s-curve", SCurve(2000, r, r * 2, 60)});
    m.push_back({"s-curve", SCurve(2000, 2 * r, r, 90)});
  }
  if (longSweep) {
    m.push_back({"elliptic-arch", EllipticArch(900, 1.6, 1500, true)});
    m.push_back({"elliptic-arch", EllipticArch(900, 1.6, 1500, false)});
  }
  return m;
}

// One variant of a member with the settings of its run.
struct Case {
  Path path;
  bool left = true;  // the copies lie left of the path's direction
  double d = 0;
  int cnt = 1;
  Listing how;  // how the host lists it
  // One interval per copy, repeating (d is then the first); empty: k·d.
  std::vector<double> steps;
  // The distance of copy k from the source.
  double At(int k) const {
    if (steps.empty()) return k * d;
    double sum = 0;
    for (int i = 0; i < k; ++i) sum += steps[static_cast<size_t>(i) % steps.size()];
    return sum;
  }
};

// Start point: the first line's start; side point: half an interval beside
// the middle of that line.
P SidePoint(const Case& run) {
  const Elem& first = run.path.el.front();
  const P dir = Sub(first.b, first.a);
  const P mid = Mul(Add(first.a, first.b), 0.5);
  return Add(mid, Mul(Turn(dir, kPi / 2), (run.left ? 0.5 : -0.5) * run.d / Len(dir)));
}

// Runs the engine on the drawing as the host would hand it over, with
// `cnt` copies (on both sides with `both`); returns every figure sent.
std::vector<Fig> OffsetFigures(const Case& run, int cnt, bool both = false) {
  TJGdata jg;
  jg.ReadTempText(platform::FromUtf8("hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nlg0\nly0\nlc2\nlt1\n"));
  ToEntities(run.path, jg, run.how);
  const P start = Written(run.path.el.front().a, run.how);
  const P side = Written(SidePoint(run), run.how);
  jg.IPoints[1] = {true, start.x, start.y};
  jg.IPoints[2] = {true, side.x, side.y};
  TOneLineTable pa;
  pa.dist = run.d;
  pa.steps = run.steps;
  pa.cnt = cnt;
  pa.both = both;
  return RunFigures(jg, pa);
}

// The run as the host hands it over (JWC_TEMP.TXT) and its settings file,
// kept for a failed run so that it can be rerun and drawn.
void KeepFailure(const Case& run, int n) {
  TJGdata jg;
  ToEntities(run.path, jg, run.how);
  const P start = Written(run.path.el.front().a, run.how);
  const P side = Written(SidePoint(run), run.how);
  std::vector<std::string> figures;
  for (const TJwwEntLine& l : jg.EntLine)
    figures.push_back(test::LineFigure(l.x1, l.y1, l.x2, l.y2));
  for (const TJwwEntArc& a : jg.EntArc)
    figures.push_back(test::ArcFigure(a.cx, a.cy, a.cr, a.sa, a.ea, a.he, a.ka));
  const test::fs::path folder =
      test::BinaryDir() / "tests" / "engine" / "sweep-failures" / std::to_string(n);
  test::fs::create_directories(folder);
  test::WriteBytes(folder / "JWC_TEMP.TXT",
                   test::HostExchange(start.x, start.y, side.x, side.y, figures));
  char b[32];
  std::string steps;
  for (double v : run.steps) {
    std::snprintf(b, sizeof b, "%.17g", v);
    steps += (steps.empty() ? "" : " ") + std::string(b);
  }
  test::WriteBytes(folder / "k524.dat",
                   test::SettingsFile({.dist = run.d, .cnt = run.cnt, .steps = steps}));
}

// The figures of each copy: the attributes are sent only once, so copy k is
// what a run of k copies sends beyond a run of k - 1.
// `all`, when given, is what the run of `cnt` copies sent.
std::vector<std::vector<Fig>> Offset(const Case& run, const std::vector<Fig>* given = nullptr) {
  const std::vector<Fig> all = given ? *given : OffsetFigures(run, run.cnt);
  std::vector<std::vector<Fig>> copies;
  size_t from = 0;
  for (int k = 1; k <= run.cnt; ++k) {
    const size_t to = k == run.cnt ? all.size() : OffsetFigures(run, k).size();
    copies.emplace_back(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(to));
    from = to;
  }
  return copies;
}

// The least share of its distance at which a concentric copy of the
// path's elliptic arcs lies from them (1 without any): at parameter t the
// copy moves by k·d along (cos t, sin t) in the ellipse's frame, of which
// the share (b cos²t + a sin²t) / |(b cos t, a sin t)| is along the normal.
double ConcentricShare(const Path& path) {
  double least = 1;
  for (const Elem& e : path.el) {
    if (!e.arc || e.he == 1) continue;
    const double a = e.r, b = e.r * e.he;
    for (int i = 0; i <= 1000; ++i) {
      const double u = i / 1000.0;  // sin²t
      least = std::min(least, (b * (1 - u) + a * u) / std::sqrt(b * b * (1 - u) + a * a * u));
    }
  }
  return least;
}

// Everything wrong with the copies of one run, one line each.
std::vector<std::string> Faults(const Case& run, const std::vector<std::vector<Fig>>& copies,
                                double eps) {
  std::vector<std::string> faults;
  auto fault = [&](int k, const std::string& what) {
    faults.push_back("copy " + std::to_string(k) + ": " + what);
  };
  if (static_cast<int>(copies.size()) != run.cnt) {
    faults.push_back(std::to_string(copies.size()) + " copies");
    return faults;
  }
  const double s = run.left ? 1 : -1;
  const double concentric = ConcentricShare(run.path);
  for (int k = 1; k <= run.cnt; ++k) {
    const std::vector<Fig>& figs = copies[static_cast<size_t>(k - 1)];
    const double kd = run.At(k);
    for (size_t i = 0; i < figs.size(); ++i) {
      const Fig& f = figs[i];
      if (f.arc) {
        const double tolDeg = eps / std::min(f.r, f.r * f.h) * 180 / kPi;
        if (f.sa == f.ea || f.Span() <= tolDeg || f.Span() >= 360 - tolDeg) {
          char b[160];
          std::snprintf(b, sizeof b, "arc %zu spans %.17g to %.17g (radius %.17g)", i, f.sa, f.ea,
                        f.r);
          fault(k, b);
        }
      }
      // A joint arc (centred on a vertex of the source, of radius k·d)
      // rounds the chain's turn there, less than half a turn.
      if (f.arc && f.h == 1 && std::fabs(f.r - kd) < eps && f.Span() > 180 + 1e-6) {
        for (const Elem& src : run.path.el) {
          if (Len(Sub(f.c, src.Start())) < eps || Len(Sub(f.c, src.End())) < eps) {
            char b[160];
            std::snprintf(b, sizeof b, "joint arc %zu spans %.17g degrees", i, f.Span());
            fault(k, b);
            break;
          }
        }
      }
      // Every point at least k·d from the source. An elliptic copy keeps the
      // centre and moves both semi-axes by k·d: concentric, not parallel, so
      // between its axes it comes closer (to 0.84 k·d for a flatness of
      // 0.3). A line's copy or joint arc beside it ends where it meets that
      // copy, past the tangent point: the same share.
      const auto elliptic = [&](size_t j) {
        return j < figs.size() && figs[j].arc && figs[j].h != 1;
      };
      const bool nearEllipse = f.h != 1 || elliptic(i - 1) || elliptic(i + 1);
      const double least = nearEllipse ? std::min(0.9, 0.97 * concentric) * kd : kd - eps;
      for (int j = 0; j <= 16; ++j) {
        const P q = f.arc ? f.At(f.sa + f.Span() * j / 16) : Add(f.a, Mul(Sub(f.b, f.a), j / 16.0));
        const double dist = PathDistance(run.path, q);
        if (dist < least) {
          char b[160];
          std::snprintf(b, sizeof b, "figure %zu comes %.6g from the source (k·d = %g)", i, dist,
                        kd);
          fault(k, b);
          break;
        }
      }
      // One connected path.
      const size_t n = i + 1 < figs.size() ? i + 1 : 0;
      if (n != 0 || (run.path.closed && figs.size() > 1)) {
        const Fig& g = figs[n];
        double gap = 1e300;
        for (P p : {f.First(), f.Last()})
          for (P q : {g.First(), g.Last()}) gap = std::min(gap, Len(Sub(p, q)));
        if (gap > eps)
          fault(k, "gap of " + std::to_string(gap) + " after figure " + std::to_string(i));
      }
    }
    // A counterpart of every source element.
    for (size_t e = 0; e < run.path.el.size(); ++e) {
      const Elem& src = run.path.el[e];
      bool found = false;
      if (!src.arc) {
        const P dir = Sub(src.b, src.a);
        const double len = Len(dir);
        const P u = Mul(dir, 1 / len), n = Turn(u, kPi / 2);
        for (const Fig& f : figs) {
          if (f.arc || f.Length() <= eps) continue;
          const double d1 = Dot(Sub(f.a, src.a), n), d2 = Dot(Sub(f.b, src.a), n);
          const double p1 = Dot(Sub(f.a, src.a), u), p2 = Dot(Sub(f.b, src.a), u);
          if (std::fabs(d1 - s * kd) < eps && std::fabs(d2 - s * kd) < eps &&
              std::max(p1, p2) > 0 && std::min(p1, p2) < len)
            found = true;
        }
      } else {
        const bool shrinks = src.ccw == run.left;
        const double dr = shrinks ? -kd : kd;
        for (const Fig& f : figs) {
          if (!f.arc) continue;
          if (Len(Sub(f.c, src.c)) < eps && std::fabs(f.r - (src.r + dr)) < eps &&
              std::fabs(f.r * f.h - (src.r * src.he + dr)) < eps)
            found = true;
        }
      }
      if (!found) fault(k, "no counterpart of source element " + std::to_string(e));
    }
  }
  return faults;
}

// The copies of the unturned drawing, turned and moved as the drawing was,
// match the copies of the turned drawing figure by figure.
std::string Equivariance(const std::vector<std::vector<Fig>>& base,
                         const std::vector<std::vector<Fig>>& turned, double deg, P by,
                         double eps) {
  if (base.size() != turned.size()) return "copy counts differ";
  const double rad = deg * kPi / 180;
  auto place = [&](P p) { return Add(Turn(p, rad), by); };
  for (size_t k = 0; k < base.size(); ++k) {
    std::vector<Fig> a, b;
    for (const Fig& f : base[k])
      if (f.Length() > eps) a.push_back(f);
    for (const Fig& f : turned[k])
      if (f.Length() > eps) b.push_back(f);
    if (a.size() != b.size())
      return "copy " + std::to_string(k + 1) + ": " + std::to_string(a.size()) +
             " figures, turned " + std::to_string(b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      if (a[i].arc != b[i].arc) return "figure kinds differ";
      const bool same = Len(Sub(place(a[i].First()), b[i].First())) < eps &&
                        Len(Sub(place(a[i].Last()), b[i].Last())) < eps &&
                        (!a[i].arc || (Len(Sub(place(a[i].c), b[i].c)) < eps &&
                                       std::fabs(a[i].r - b[i].r) < eps));
      if (!same) {
        char why[400];
        std::snprintf(why, sizeof why,
                      " (%.17g %.17g - %.17g %.17g r %.17g; %.17g %.17g - %.17g %.17g r %.17g)",
                      place(a[i].First()).x, place(a[i].First()).y, place(a[i].Last()).x,
                      place(a[i].Last()).y, a[i].r, b[i].First().x, b[i].First().y, b[i].Last().x,
                      b[i].Last().y, b[i].r);
        return "copy " + std::to_string(k + 1) + " figure " + std::to_string(i) + " differs" + why;
      }
    }
  }
  return {};
}

bool SameFigures(const std::vector<Fig>& a, const std::vector<Fig>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Fig& f = a[i];
    const Fig& g = b[i];
    if (f.arc != g.arc || f.a.x != g.a.x || f.a.y != g.a.y || f.b.x != g.b.x || f.b.y != g.b.y ||
        f.c.x != g.c.x || f.c.y != g.c.y || f.r != g.r || f.sa != g.sa || f.ea != g.ea ||
        f.h != g.h || f.ka != g.ka)
      return false;
  }
  return true;
}

// The interval of a run: a tenth of the shortest line, and below the radius
// of every arc that shrinks on the side `left` (its smallest radius of
// curvature).
double IntervalFor(const Path& path, bool left, int cnt) {
  double shortest = 1e300, shrink = 1e300;
  for (const Elem& e : path.el) {
    if (!e.arc) {
      shortest = std::min(shortest, Len(Sub(e.b, e.a)));
    } else if (e.ccw == left) {
      const double a = std::max(e.r, e.r * e.he), b = std::min(e.r, e.r * e.he);
      shrink = std::min(shrink, b * b / a);
    }
  }
  return std::min(shortest / 10, 0.9 * shrink / cnt);
}

// Both sides (両側): the side point's copies, then the same copies on the
// other side, each as a one-sided run to that side draws them. Where the
// interval also suits the other side, its copies must pass every check.
// `copies` are the one-sided run's copies, as Offset made them.
std::vector<std::string> BothSidesFaults(const Case& run,
                                         const std::vector<std::vector<Fig>>& copies, double eps,
                                         long& otherChecked) {
  Case other = run;
  other.left = !run.left;
  std::vector<Fig> expected;
  for (const std::vector<Fig>& copy : copies)
    expected.insert(expected.end(), copy.begin(), copy.end());
  const std::vector<Fig> second = OffsetFigures(other, run.cnt);
  std::vector<std::string> faults;
  if (run.d <= IntervalFor(run.path, other.left, run.cnt)) {
    ++otherChecked;
    for (const std::string& f : Faults(other, Offset(other, &second), eps))
      faults.push_back("other side: " + f);
  }
  expected.insert(expected.end(), second.begin(), second.end());
  if (!SameFigures(OffsetFigures(run, run.cnt, true), expected))
    faults.insert(faults.begin(), "both sides: not the copies of the two one-sided runs");
  return faults;
}

std::string Joined(const std::vector<std::string>& faults) {
  std::string s;
  for (size_t i = 0; i < faults.size() && i < 6; ++i) s += (i ? "; " : "") + faults[i];
  if (faults.size() > 6) s += "; ... (" + std::to_string(faults.size()) + " faults)";
  return s;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr size_t kTurnSlice = 3;
#else
constexpr size_t kTurnSlice = 1;
#endif

struct Tally {
  long runs = 0, failed = 0, otherSide = 0;
};

TEST(OffsetSweep, EverydayDrawingsOffsetCleanly) {
  const char* env = std::getenv("K524_SWEEP");
  const bool longSweep = env != nullptr && std::string(env) == "long";
  // Fine steps through a full turn, with the seams at multiples of 90
  // degrees and small turns off them.
  std::vector<double> turns;
  const double step = longSweep ? 1 : 15;
  for (double t = 0; t < 360; t += step) turns.push_back(t);
  for (double t : {0.5, 2.0, 89.5, 90.25, 179.75, 181.0, 269.5, 358.0}) turns.push_back(t);
  std::vector<P> moves = {{0, 0}};
  if (longSweep) moves.push_back({1e6, -7e5});

  std::map<std::string, Tally> tally;
  int shown = 0;
  int variant = 0;
  for (const Member& m : Members(longSweep)) {
    for (bool reverse : {false, true}) {
      for (bool mirror : {false, true}) {
        for (bool inward : {true, false}) {
          Path path = reverse ? Reversed(m.path) : m.path;
          if (mirror) path = Mirrored(path);
          Case run;
          run.path = path;
          run.cnt = 1 + variant++ % 3;
          // Inward: towards the inside of a closed drawing; for an open one
          // the side its first turn faces.
          const double area = path.closed ? SignedArea(path) : 0;
          run.left = path.closed ? (area > 0) == inward : inward;
          run.d = IntervalFor(path, run.left, run.cnt);
          // Every other group of three runs with a list of two intervals
          // (a wall and its finish): each copy at its own cumulative
          // distance, never beyond k·d.
          if ((variant - 1) / 3 % 2 == 1) run.steps = {run.d, 0.25 * run.d};
          const double eps = 1e-6 * Extent(path);
          const auto base = Offset(run);
          // The sanitizer build checks every third turn of each run, a
          // different third from run to run (its runs are slow; the other
          // builds check every turn).
          const size_t slice = static_cast<size_t>(variant / 3) % kTurnSlice;
          for (P by : moves) {
            for (size_t ti = 0; ti < turns.size(); ++ti) {
              if (ti % kTurnSlice != slice) continue;
              const double deg = turns[ti];
              Case turned = run;
              turned.path = Placed(path, deg, by);
              const auto copies = (deg == 0 && by.x == 0 && by.y == 0) ? base : Offset(turned);
              std::vector<std::string> faults = Faults(turned, copies, eps);
              const std::string eq = Equivariance(base, copies, deg, by, eps);
              if (!eq.empty()) faults.push_back("turned: " + eq);
              // Its circular arcs written with a tilt and their angles
              // turned back: the same drawing, the same copies.
              Case tilted = turned;
              tilted.how.tilt = variant % 2 == 0 ? 180 : 117.25;
              const std::string tilt = Equivariance(copies, Offset(tilted), 0, {0, 0}, eps);
              if (!tilt.empty()) faults.push_back("written with a tilt: " + tilt);
              Tally& t = tally[m.family];
              for (const std::string& f : BothSidesFaults(turned, copies, eps, t.otherSide))
                faults.push_back(f);
              ++t.runs;
              if (faults.empty()) continue;
              ++t.failed;
              if (shown < 20) {
                if (shown < 5) KeepFailure(turned, shown);
                ++shown;
                ADD_FAILURE() << m.family << (path.closed ? " closed" : " open")
                              << (reverse ? " reversed" : "") << (mirror ? " mirrored" : "")
                              << (inward ? " inward" : " outward") << " turned " << deg << " moved "
                              << by.x << "," << by.y << " d " << run.d
                              << (run.steps.empty() ? "" : " with steps d, d/4") << " x" << run.cnt
                              << ": " << Joined(faults);
              }
            }
          }
        }
      }
    }
  }
  long runs = 0, failed = 0, otherSide = 0;
  for (const auto& [family, t] : tally) {
    std::printf("%-14s %7ld runs %5ld with faults (%ld with the other side checked too)\n",
                family.c_str(), t.runs, t.failed, t.otherSide);
    runs += t.runs;
    failed += t.failed;
    otherSide += t.otherSide;
  }
  std::printf("%-14s %7ld runs %5ld with faults (%ld with the other side checked too)\n", "all",
              runs, failed, otherSide);
  EXPECT_EQ(failed, 0);
}

// Drawings as the host writes them: numbers with 15 significant digits, the
// selection in any order with lines in either direction, at sizes from 1 mm
// to 10 km and up to 1e7 from the origin. The copies must pass every check
// and be the figures of the same drawing written with every digit in chain
// order (within ε, a millionth of the drawing or 1e-13 of its distance
// from the origin, twenty times what the 15 digits round there).
struct HostMember {
  std::string family;
  Path path;
  std::vector<P> places;
  bool bothSides = false;  // checked with 両側 as well
};

std::vector<HostMember> HostMembers() {
  const std::vector<P> anywhere = {{0, 0}, {-3.1e5, 2.2e5}, {3.7e6, -4.3e6}, {9.6e6, 9.9e6}};
  std::vector<HostMember> m;
  // Sizes 1 mm to 10 km (the paths below are about 1000 across).
  for (double k : {1e-3, 1.0, 1e4}) {
    m.push_back({"arc-spline", Scaled(ArcSpline(300, 200, 350, 150), k), anywhere});
    m.push_back({"s-curve", Scaled(SCurve(400, 150, 300, 60), k), anywhere});
    m.push_back({"fillet-polygon", Scaled(FilletedPolygon(5, 700, 120), k), anywhere});
    m.push_back({"fillet-polygon", Scaled(FilletedPolygon(3, 900, 60), k), anywhere});
  }
  // Roads in mm: straights of 300 m, curves of 100 m to 2 km.
  for (double r : {1e5, 4.39695e5, 2e6})
    m.push_back({"road", RoadAlignment(3e5, r, 5.5 * 4.39695e5 / r), anywhere});
  // Tilted elliptic arcs tangent to lines at general points.
  for (double he : {0.3, 0.6, 0.9}) {
    m.push_back({"ellipse-tangent", TangentEllipse(2000, he, 23, 200, 330, 1500), anywhere, true});
    m.push_back({"ellipse-tangent", TangentEllipse(1500, he, -117, 35, 160, 900), anywhere, true});
  }
  // Details of 1 to 10 mm far from the origin.
  const std::vector<P> far = {{2904759.107, 3119544.772}, {-8.2e6, 6.1e6}};
  for (double k : {0.2, 1.0, 2.0})
    m.push_back({"far-detail", Scaled(RoadAlignment(2, 1.198, 12.6), k), far});
  return m;
}

TEST(OffsetSweep, HostDigitDrawingsAtAnySizeAndPlace) {
  std::map<std::string, Tally> tally;
  int shown = 0, variant = 0;
  size_t placing = 0;
  for (const HostMember& m : HostMembers()) {
    for (bool reverse : {false, true}) {
      for (bool mirror : {false, true}) {
        for (bool inward : {true, false}) {
          Path path = reverse ? Reversed(m.path) : m.path;
          if (mirror) path = Mirrored(path);
          const double area = path.closed ? SignedArea(path) : 0;
          Case exact;
          exact.cnt = 1 + variant++ % 3;
          exact.left = path.closed ? (area > 0) == inward : inward;
          exact.d = IntervalFor(path, exact.left, exact.cnt);
          // An elliptic copy is concentric, not parallel: it keeps within a
          // tenth of its distance for intervals up to a twentieth of the
          // smaller semi-axis.
          for (const Elem& e : path.el)
            if (e.arc && e.he != 1) exact.d = std::min(exact.d, 0.05 * std::min(e.r, e.r * e.he));
          for (P by : m.places) {
            for (double deg : {0.0, 37.0, 201.5}) {
              // The sanitizer build checks every third placing (its runs
              // are slow; the other builds check all).
              if (placing++ % kTurnSlice != 0) continue;
              exact.path = Placed(path, deg, by);
              const double eps =
                  std::max(1e-6 * Extent(exact.path), 1e-13 * (std::fabs(by.x) + std::fabs(by.y)));
              const auto twin = Offset(exact);
              Tally& t = tally[m.family];
              for (unsigned seed : {0u, 1u, 2u}) {
                Case run = exact;
                run.how = {true, seed};
                const auto copies = Offset(run);
                std::vector<std::string> faults = Faults(run, copies, eps);
                const std::string same = Equivariance(twin, copies, 0, {0, 0}, eps);
                if (!same.empty()) faults.push_back("against the exact twin: " + same);
                if (m.bothSides) {
                  for (const std::string& f : BothSidesFaults(run, copies, eps, t.otherSide))
                    faults.push_back(f);
                }
                ++t.runs;
                if (faults.empty()) continue;
                ++t.failed;
                if (shown < 20) {
                  if (shown < 5) KeepFailure(run, 100 + shown);
                  ++shown;
                  ADD_FAILURE() << m.family << (path.closed ? " closed" : " open")
                                << (reverse ? " reversed" : "") << (mirror ? " mirrored" : "")
                                << (inward ? " inward" : " outward") << " turned " << deg
                                << " moved " << by.x << "," << by.y << " listing " << seed << " d "
                                << run.d << " x" << run.cnt << ": " << Joined(faults);
                }
              }
            }
          }
        }
      }
    }
  }
  long runs = 0, failed = 0;
  for (const auto& [family, t] : tally) {
    std::printf("%-16s %7ld runs %5ld with faults\n", family.c_str(), t.runs, t.failed);
    runs += t.runs;
    failed += t.failed;
  }
  std::printf("%-16s %7ld runs %5ld with faults\n", "all", runs, failed);
  EXPECT_EQ(failed, 0);
}

// Selections as a range selection catches them: the drawing with one to
// three stray lines or arcs (inside and outside it, clear of it, one
// touching the middle of a wall), every element listed in a shuffled order
// and direction (half of them with 15 significant digits), the start point at any vertex, and for a
// closed drawing the side point anywhere inside or outside it (beside a wall, beyond the far one,
// in a notch). The copies must be exactly those of the drawing alone, pass every check of the sweep
// on the side due (closed: inside exactly when the side point is), and come nowhere near a stray
// element.
struct Selection {
  Path path;
  std::vector<Elem> strays;
  P start, side;
  unsigned seed = 0;
  bool hostDigits = false;  // every number written with 15 significant digits
};

// Whether p lies inside the closed path, by crossings with it drawn in fine steps.
bool InsideOf(const Path& path, P p) {
  bool in = false;
  for (const Elem& e : path.el) {
    const int n = e.arc ? 64 : 1;
    for (int i = 0; i < n; ++i) {
      const P a = e.arc ? e.At(e.t0 + (e.t1 - e.t0) * i / n) : e.a;
      const P b = e.arc ? e.At(e.t0 + (e.t1 - e.t0) * (i + 1) / n) : e.b;
      if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
        in = !in;
    }
  }
  return in;
}

// The unit direction of an element at its start (at its end when `atEnd`),
// in chain direction.
P DirectionAt(const Elem& e, bool atEnd) {
  if (!e.arc) return Mul(Sub(e.b, e.a), 1 / Len(Sub(e.b, e.a)));
  const double t = (atEnd ? e.t1 : e.t0) * kPi / 180;
  P d = Turn({-e.r * std::sin(t), e.r * e.he * std::cos(t)}, e.ka * kPi / 180);
  if (e.t1 < e.t0) d = Mul(d, -1);
  return Mul(d, 1 / Len(d));
}

// The figures a run sends for the selection with `cnt` copies, strays and all.
std::vector<Fig> SelectionFigures(const Selection& sel, double d, int cnt, bool withStrays) {
  std::mt19937 rng(sel.seed);
  const Listing how{sel.hostDigits};
  const auto num = [&](double v) { return sel.hostDigits ? HostDigits(v) : v; };
  std::vector<std::pair<bool, size_t>> order;  // (stray, index), lines and arcs mixed
  for (size_t i = 0; i < sel.path.el.size(); ++i) order.push_back({false, i});
  for (size_t i = 0; i < sel.strays.size(); ++i) order.push_back({true, i});
  std::shuffle(order.begin(), order.end(), rng);
  TJGdata jg;
  jg.ReadTempText(platform::FromUtf8("hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nlg0\nly0\nlc2\nlt1\n"));
  for (const auto& [stray, i] : order) {
    const bool back = rng() % 2 == 1;
    if (stray && !withStrays) continue;
    const Elem& e = stray ? sel.strays[i] : sel.path.el[i];
    if (!e.arc) {
      const P s = Written(back ? e.b : e.a, how), t = Written(back ? e.a : e.b, how);
      TJwwEntLine l;
      l.x1 = s.x, l.y1 = s.y, l.x2 = t.x, l.y2 = t.y;
      jg.EntLine.push_back(l);
      ++jg.EntLineN;
      continue;
    }
    TJwwEntArc a;
    a.cx = num(e.c.x), a.cy = num(e.c.y), a.cr = num(e.r), a.he = num(e.he), a.ka = num(e.ka);
    a.sa = num(Wrap(e.ccw ? e.t0 : e.t1));
    a.ea = num(Wrap(e.ccw ? e.t1 : e.t0));
    jg.EntArc.push_back(a);
    ++jg.EntArcN;
  }
  const P start = Written(sel.start, how), side = Written(sel.side, how);
  jg.IPoints[1] = {true, start.x, start.y};
  jg.IPoints[2] = {true, side.x, side.y};
  TOneLineTable pa;
  pa.dist = d;
  pa.cnt = cnt;
  return RunFigures(jg, pa);
}

TEST(OffsetSweep, StrayElementsShuffledSelectionsAnyStartAndSidePoint) {
  std::map<std::string, Tally> tally;
  int shown = 0;
  size_t variant = 0;
  for (const Member& m : Members(false)) {
    const Path& path = m.path;
    const double extent = Extent(path);
    const double eps = 1e-6 * extent;
    double lo = 1e300, hi = -1e300, lo2 = 1e300, hi2 = -1e300;
    for (const Elem& e : path.el) {
      for (int i = 0; i <= 16; ++i) {
        const P q =
            e.arc ? e.At(e.t0 + (e.t1 - e.t0) * i / 16) : Add(e.a, Mul(Sub(e.b, e.a), i / 16.0));
        lo = std::min(lo, q.x), hi = std::max(hi, q.x), lo2 = std::min(lo2, q.y),
        hi2 = std::max(hi2, q.y);
      }
    }
    std::vector<P> vertices;
    for (const Elem& e : path.el) vertices.push_back(e.Start());
    if (!path.closed) vertices.push_back(path.el.back().End());
    for (size_t vi = 0; vi < vertices.size(); ++vi) {
      // Each vertex with one kind of side point, the kinds taking turns.
      {
        const int sideKind = static_cast<int>(++variant % 3);
        if (variant / 3 % kTurnSlice != 0) continue;  // every kind of side point
        std::mt19937 rng(static_cast<unsigned>(variant));
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Selection sel;
        sel.path = path;
        sel.start = vertices[vi];
        sel.seed = static_cast<unsigned>(variant * 7919);
        sel.hostDigits = variant / 2 % 2 == 1;
        Case run;
        run.path = path;
        run.cnt = 1 + static_cast<int>(variant % 3);
        if (path.closed) {
          // 0: inside; 1: outside within reach of the drawing (notches);
          // 2: outside, beyond it.
          const bool inside = sideKind == 0;
          bool found = false;
          for (int tries = 0; tries < 2000 && !found; ++tries) {
            const double grow = sideKind == 2 ? 0.6 : 0.0;
            const P q{lo - grow * (hi - lo) + (1 + 2 * grow) * (hi - lo) * unit(rng),
                      lo2 - grow * (hi2 - lo2) + (1 + 2 * grow) * (hi2 - lo2) * unit(rng)};
            if (InsideOf(path, q) != inside || PathDistance(path, q) < 0.02 * extent) continue;
            sel.side = q;
            found = true;
          }
          if (!found) continue;  // no notch to click in
          run.left = (SignedArea(path) > 0) == inside;
          run.d = IntervalFor(path, run.left, run.cnt);
        } else {
          // Today's rule: the side of the start element, here beside the
          // start vertex on the bisector of the two elements' normals.
          run.left = sideKind != 1;
          run.d = IntervalFor(path, run.left, run.cnt);
          P n{0, 0};
          if (vi < path.el.size()) n = Add(n, Turn(DirectionAt(path.el[vi], false), kPi / 2));
          if (vi > 0) n = Add(n, Turn(DirectionAt(path.el[vi - 1], true), kPi / 2));
          n = Mul(n, (run.left ? 0.5 : -0.5) * run.d / Len(n));
          sel.side = Add(sel.start, n);
        }
        const double reach = 4 * run.At(run.cnt);
        // Strays: beyond the drawing's box, inside it clear of every wall,
        // and from the middle of a wall away from the copies.
        const int strays = 1 + static_cast<int>(variant % 3);
        const double small = 0.05 * extent;
        Elem out;
        out.a = {hi + reach + small, lo2};
        out.b = {hi + reach + small, lo2 + small};
        sel.strays.push_back(out);
        std::vector<Elem> clear = {out};
        if (strays >= 2) {
          for (int tries = 0; tries < 2000; ++tries) {
            const P q{lo + (hi - lo) * unit(rng), lo2 + (hi2 - lo2) * unit(rng)};
            if (!InsideOf(path, q) || PathDistance(path, q) < reach + 2 * small) continue;
            Elem arc;
            arc.arc = true;
            arc.c = q;
            arc.r = small;
            arc.t0 = 30;
            arc.t1 = 160;
            sel.strays.push_back(arc);
            clear.push_back(arc);
            break;
          }
        }
        if (strays >= 3) {
          for (size_t w = 0; w < path.el.size(); ++w) {
            const Elem& wall = path.el[(w + vi) % path.el.size()];
            if (wall.arc || Len(Sub(wall.b, wall.a)) < 4 * small) continue;
            const P mid = Mul(Add(wall.a, wall.b), 0.5);
            const P away = Turn(DirectionAt(wall, false), run.left ? -kPi / 2 : kPi / 2);
            Elem touching;
            touching.a = mid;
            touching.b = Add(mid, Mul(away, std::min(small, 0.25 * run.d)));
            sel.strays.push_back(touching);
            break;
          }
        }
        const std::vector<Fig> alone = SelectionFigures(sel, run.d, run.cnt, false);
        const std::vector<Fig> all = SelectionFigures(sel, run.d, run.cnt, true);
        std::vector<std::string> faults;
        if (!SameFigures(all, alone)) faults.push_back("not the copies of the drawing alone");
        std::vector<std::vector<Fig>> copies;
        size_t from = 0;
        for (int k = 1; k <= run.cnt; ++k) {
          const size_t to =
              k == run.cnt ? alone.size() : SelectionFigures(sel, run.d, k, false).size();
          copies.emplace_back(alone.begin() + static_cast<long>(from),
                              alone.begin() + static_cast<long>(to));
          from = to;
        }
        for (const std::string& f : Faults(run, copies, eps)) faults.push_back(f);
        Path strayPath;
        strayPath.el = clear;
        for (const Fig& f : all) {
          for (int j = 0; j <= 16; ++j) {
            const P q =
                f.arc ? f.At(f.sa + f.Span() * j / 16) : Add(f.a, Mul(Sub(f.b, f.a), j / 16.0));
            if (PathDistance(strayPath, q) < 0.5 * reach) {
              faults.push_back("a figure near a stray element");
              j = 17;
            }
          }
        }
        Tally& t = tally[m.family];
        ++t.runs;
        if (faults.empty()) continue;
        ++t.failed;
        if (shown++ < 20) {
          ADD_FAILURE() << m.family << (path.closed ? " closed" : " open") << " start at vertex "
                        << vi << " side point " << sel.side.x << "," << sel.side.y << " ("
                        << (run.left ? "left" : "right") << ") " << sel.strays.size()
                        << " strays, listing " << sel.seed << (sel.hostDigits ? " (15 digits)" : "")
                        << " d " << run.d << " x" << run.cnt << ": " << Joined(faults);
        }
      }
    }
  }
  long runs = 0, failed = 0;
  for (const auto& [family, t] : tally) {
    std::printf("%-14s %7ld runs %5ld with faults\n", family.c_str(), t.runs, t.failed);
    runs += t.runs;
    failed += t.failed;
  }
  std::printf("%-14s %7ld runs %5ld with faults\n", "all", runs, failed);
  EXPECT_GT(runs, 0);
  EXPECT_EQ(failed, 0);
}

// Closed tilted ellipses in circle mode, offset inward past their smaller
// semi-axis: the copies whose semi-axes both stay positive, then none, on
// each side with 両側; every copy keeps the centre and tilt and moves both
// semi-axes by k times the interval.
TEST(OffsetSweep, ClosedEllipsesStopAtTheirSmallerSemiAxis) {
  for (double he : {0.3, 0.45, 0.7, 0.9, 1.6}) {
    for (double ka : {0.0, 31.0, 174.5, -60.0}) {
      for (double share : {0.3, 0.55, 0.9, 1.2}) {
        for (bool both : {false, true}) {
          const double r = 1515, minor = std::min(r, r * he);
          const double d = share * minor, cx = 5488.147, cy = 10171.406;
          const int cnt = 4;
          TJGdata jg;
          jg.ReadTempText(platform::FromUtf8("lg0\nly0\nlc2\nlt1\n"));
          TJwwEntArc a;
          a.cx = cx, a.cy = cy, a.cr = r, a.sa = 0, a.ea = 360, a.he = he, a.ka = ka;
          jg.EntArc.push_back(a);
          ++jg.EntArcN;
          const double t = ka * kPi / 180;
          jg.IPoints[1] = {true, cx + r * std::cos(t), cy + r * std::sin(t)};
          jg.IPoints[2] = {true, cx, cy};  // inside: inward first
          TOneLineTable pa;
          pa.dist = d;
          pa.cnt = cnt;
          pa.both = both;
          const std::vector<Fig> figs = RunFigures(jg, pa);
          std::vector<double> want;
          for (double sign : {-1.0, 1.0}) {
            if (sign > 0 && !both) break;
            for (int k = 1; k <= cnt; ++k)
              if (minor + sign * k * d > 0) want.push_back(sign * k * d);
          }
          const std::string what = "flatness " + std::to_string(he) + " tilt " +
                                   std::to_string(ka) + " interval " + std::to_string(d);
          ASSERT_EQ(figs.size(), want.size()) << what;
          for (size_t i = 0; i < figs.size(); ++i) {
            const Fig& f = figs[i];
            EXPECT_GT(f.h, 0) << what;
            EXPECT_NEAR(f.c.x, cx, 1e-9) << what;
            EXPECT_NEAR(f.c.y, cy, 1e-9) << what;
            EXPECT_NEAR(f.r, r + want[i], 1e-9) << what;
            EXPECT_NEAR(f.r * f.h, r * he + want[i], 1e-9) << what;
            EXPECT_NEAR(f.ka, ka, 1e-9) << what;
          }
        }
      }
    }
  }
}

// The figures one run of the engine sends for `text` (the host's lines)
// with the interval d, cnt copies.
std::vector<Fig> RunText(const std::string& text, double d, int cnt) {
  TJGdata jg;
  jg.ReadTempText(platform::FromUtf8("lg0\nly0\nlc2\nlt1\n" + text));
  TOneLineTable pa;
  pa.dist = d;
  pa.cnt = cnt;
  return RunFigures(jg, pa);
}

// Arcs of 300 to 359 degrees, circular and elliptic, tilted or not, offset
// inward and outward by 1 to 3 copies: every copy is one arc on the side
// point's side (inward: both semi-axes k·d shorter) over about its own span:
// inward at least that (the ends taken at the arc's own where, moved along
// the chords' normals, they would pass each other), outward shorter by what
// moving the ends along those normals takes, as shorter arcs get it.
TEST(OffsetSweep, NearFullArcsKeepSideAndSpan) {
  for (double span : {300.0, 320.0, 340.0, 349.0, 355.0, 359.0}) {
    for (double sa : {0.0, 97.5, 250.0}) {
      for (double he : {1.0, 0.7}) {
        for (double ka : {0.0, 180.0, 33.0}) {
          for (bool inward : {true, false}) {
            for (int cnt = 1; cnt <= 3; ++cnt) {
              const double r = 10, d = 2 * he, ea = sa + span;
              const double t = sa * kPi / 180, k = ka * kPi / 180;
              const P start = Add({0, 0}, Turn({r * std::cos(t), r * he * std::sin(t)}, k));
              const P side = inward ? P{0, 0} : Mul(start, 2);
              char text[300];
              std::snprintf(text, sizeof text,
                            "hp1 %.17g %.17g\nhp2 %.17g %.17g\nci 0 0 %g %.17g %.17g %g %g\n",
                            start.x, start.y, side.x, side.y, r, sa, Wrap(ea), he, ka);
              const std::vector<Fig> figs = RunText(text, d, cnt);
              const std::string what = std::string(text) + " copies " + std::to_string(cnt);
              ASSERT_EQ(figs.size(), static_cast<size_t>(cnt)) << what;
              for (int i = 0; i < cnt; ++i) {
                const Fig& f = figs[static_cast<size_t>(i)];
                const double kd = (i + 1) * d * (inward ? -1 : 1);
                EXPECT_TRUE(f.arc) << what;
                EXPECT_NEAR(f.r, r + kd, 1e-9) << what << " copy " << i + 1;
                EXPECT_NEAR(f.r * f.h, r * he + kd, 1e-9) << what << " copy " << i + 1;
                if (inward) {
                  EXPECT_GE(f.Span(), span - 1e-9) << what << " copy " << i + 1;
                } else {
                  // Each end moves back along its chord's normal, nearly
                  // tangential here: by at most atan(k·d / b).
                  const double back = std::atan(std::fabs(kd) / (r * std::min(1.0, he)));
                  EXPECT_GT(f.Span(), span - 2 * back * 180 / kPi - 1) << what << " copy " << i + 1;
                  EXPECT_LE(f.Span(), span) << what << " copy " << i + 1;
                }
              }
            }
          }
        }
      }
    }
  }
}

// Elliptic arches offset inward by exactly their smaller semi-axis and just
// past it: the arc vanishes into its centre and the copy stays one path, no
// gap between consecutive figures but where it is cut for coming nearer than
// its distance, and no figure with a flatness of 0 or less.
TEST(OffsetSweep, EllipsesOffsetToTheirSmallerSemiAxisLeaveNoGap) {
  for (double he : {0.3, 0.6, 0.9}) {
    for (double share : {1.0, 1.0 + 1e-12, 1.01, 1.3}) {
      for (double tilt : {0.0, 41.0}) {
        Path path = EllipticArch(1000, he, 800, false);
        path = Placed(path, tilt, {0, 0});
        const double d = share * 1000 * he;
        Case run;
        run.path = path;
        run.d = d;
        run.cnt = 1;
        // Inward of the arch: right of its direction (up the right leg,
        // over the top leftwards, down the left leg).
        run.left = true;
        const std::vector<Fig> figs = OffsetFigures(run, 1);
        const std::string what = "flatness " + std::to_string(he) + " offset " + std::to_string(d) +
                                 " tilt " + std::to_string(tilt);
        // Past half the width between the legs (1000) every point of the
        // copy is nearer than its distance to one of them: nothing is drawn.
        EXPECT_EQ(figs.empty(), d > 1000) << what;
        for (size_t i = 0; i < figs.size(); ++i) {
          EXPECT_GT(figs[i].h, 0) << what << " figure " << i;
          if (i + 1 == figs.size()) break;
          const Fig& f = figs[i];
          const Fig& g = figs[i + 1];
          double gap = 1e300;
          P facing[2];
          // The end where the copy leaves f against the one where it enters
          // g first: they stand for a tie.
          for (P p : {f.Last(), f.First()}) {
            for (P q : {g.First(), g.Last()}) {
              if (Len(Sub(p, q)) >= gap - 1e-6) continue;
              gap = Len(Sub(p, q));
              facing[0] = p, facing[1] = q;
            }
          }
          if (gap < 1e-6) continue;
          // A copy that comes nearer than its distance to the arch (the
          // flattest arch's ends curve back within it) is cut there: both
          // facing ends lie on the edge of the nearness cut away, which
          // leaves a share of 5 % to the scaled ellipse.
          for (P p : facing) {
            const double at = PathDistance(path, p);
            EXPECT_GE(at, 0.95 * d - 1e-5) << what << " after figure " << i;
            EXPECT_LT(at, d) << what << " after figure " << i;
          }
        }
      }
    }
  }
}

// Whether segments a1-a2 and b1-b2 cross at a point inside both, by more
// than eps from every end.
bool SegmentsCross(P a1, P a2, P b1, P b2, double eps) {
  const P u = Sub(a2, a1), v = Sub(b2, b1);
  const double den = Cross(u, v);
  if (std::fabs(den) <= 1e-12 * Len(u) * Len(v)) return false;  // parallel
  const double s = Cross(Sub(b1, a1), v) / den, t = Cross(Sub(b1, a1), u) / den;
  return s * Len(u) > eps && (1 - s) * Len(u) > eps && t * Len(v) > eps && (1 - t) * Len(v) > eps;
}

// Zigzags with hairpin turns of 170 to 179.9 degrees whose lines shrink or
// grow from one to the next, open and closed, mirrored, turned, offset to
// either side by two or three copies, the interval up to the width between
// the shortest line and its neighbour: copies k and k+1 never cross, and
// every copy keeps k·d from the source. Far mitre tips are drawn; a line
// whose copy runs backwards (past its neighbours' tips) crosses the copy
// beside it unless it is left out.
TEST(OffsetSweep, HairpinZigzagCopiesNeverCross) {
  struct Shape {
    int n;
    bool closed;
  };
  long runs = 0, failed = 0;
  int shown = 0;
  for (double turn : {170.0, 175.0, 179.0, 179.9}) {
    for (double ratio : {0.6, 0.8, 1.25}) {
      for (Shape shape : {Shape{3, false}, Shape{5, false}, Shape{4, true}}) {
        // Closed, the lines shrink and the interval stays below half the
        // width: the far tips stay inside the loop and every copy of a line
        // keeps its direction (beyond, copies come nearer than k·d).
        if (shape.closed && ratio > 1) continue;
        for (bool mirror : {false, true}) {
          Path path = HairpinZigzag(shape.n, 100, ratio, turn, shape.closed);
          if (mirror) path = Mirrored(path);
          double shortest = 1e300;
          for (int i = 0; i < shape.n; ++i) {
            const Elem& e = path.el[static_cast<size_t>(i)];
            shortest = std::min(shortest, Len(Sub(e.b, e.a)));
          }
          const double width = shortest * std::sin((180 - turn) * kPi / 180);
          for (int cnt : {2, 3}) {
            for (double share : {0.35, 0.7}) {
              if (shape.closed && share > 0.5) continue;
              for (bool left : {true, false}) {
                for (double deg : {0.0, 37.0, 201.5}) {
                  Case run;
                  run.path = Placed(path, deg, {0, 0});
                  run.left = left;
                  run.cnt = cnt;
                  run.d = share * width / cnt;
                  const double eps = 1e-9 * Extent(run.path);
                  const auto copies = Offset(run);
                  std::vector<std::string> faults;
                  for (int k = 1; k <= cnt; ++k) {
                    const std::vector<Fig>& figs = copies[static_cast<size_t>(k - 1)];
                    for (size_t i = 0; i < figs.size(); ++i) {
                      const Fig& f = figs[i];
                      if (f.arc) faults.push_back("copy " + std::to_string(k) + ": an arc");
                      for (int j = 0; j <= 16; ++j) {
                        const P q = Add(f.a, Mul(Sub(f.b, f.a), j / 16.0));
                        if (PathDistance(run.path, q) < run.At(k) - eps) {
                          faults.push_back("copy " + std::to_string(k) + " figure " +
                                           std::to_string(i) + " nearer than k·d");
                          break;
                        }
                      }
                      if (k == cnt) continue;
                      for (const Fig& g : copies[static_cast<size_t>(k)]) {
                        if (SegmentsCross(f.a, f.b, g.a, g.b, eps))
                          faults.push_back("copies " + std::to_string(k) + " and " +
                                           std::to_string(k + 1) + " cross");
                      }
                    }
                  }
                  ++runs;
                  if (faults.empty()) continue;
                  ++failed;
                  if (shown < 10) {
                    if (shown < 5) KeepFailure(run, 200 + shown);
                    ++shown;
                    ADD_FAILURE() << "zigzag of " << shape.n << (shape.closed ? " closed" : " open")
                                  << " turn " << turn << " ratio " << ratio
                                  << (mirror ? " mirrored" : "") << " turned " << deg
                                  << (left ? " left" : " right") << " d " << run.d << " x" << cnt
                                  << ": " << Joined(faults);
                  }
                }
              }
            }
          }
        }
      }
    }
  }
  std::printf("%-14s %7ld runs %5ld with faults\n", "hairpin", runs, failed);
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace k524::sweep
