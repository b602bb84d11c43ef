// Drawings past the reach of their copies (rooms with more copies than fit,
// alcoves, slots and corridors narrower than two intervals, fillets smaller
// than the interval), turned, mirrored and on both sides: every copy keeps
// its distance from the drawing, never crosses itself or the next copy,
// draws nothing twice, and a closed drawing's copies are closed loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "drawing_families.h"
#include "engine/offset_run.h"
#include "engine/true_offset.h"
#include "platform/platform.h"
#include "util/plane.h"

namespace k524::sweep {
namespace {

using Figure = std::variant<plane::Segment, plane::Arc>;

plane::Point Pt(P p) { return {p.x, p.y}; }

Figure PlaneOf(const TDataField& d) {
  const engine::PlaneFigure f = engine::FigureOf(d);
  if (f.arc) return f.arcFig;
  return f.seg;
}

// The copies of one run as sent, by side and repetition: `copies`
// repetitions at interval d on the side point's side or, with `both`, on
// both sides (the far side's after the near side's). Made on one thread, a
// copy is sent exactly when it is not left out and something of it is left.
std::vector<std::vector<Figure>> Copies(const Path& path, double d, int copies, bool left,
                                        bool both) {
  TJGdata jg;
  jg.ReadTempText(platform::FromUtf8("hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\nlg0\nly0\nlc2\nlt1\n"));
  ToEntities(path, jg);
  const Elem& first = path.el.front();
  const P dir = Sub(first.b, first.a);
  const P side = Add(Mul(Add(first.a, first.b), 0.5),
                     Mul(Turn(dir, kPi / 2), (left ? 0.5 : -0.5) * d / Len(dir)));
  jg.IPoints[1] = {true, first.a.x, first.a.y};
  jg.IPoints[2] = {true, side.x, side.y};
  jg.S_Init();
  TOneLineTable pa;
  pa.dist = d;
  pa.cnt = copies;
  pa.both = both;
  std::vector<std::vector<Figure>> out(static_cast<size_t>(copies * (both ? 2 : 1)));
  std::mutex guard;
  engine::SetCopyObserverForTesting([&](const engine::CopyObservation& c) {
    const std::lock_guard<std::mutex> lock(guard);
    if (c.leftOut) return;
    for (const TDataField& f : c.mended)
      if (f.t != FigureKind::Removed) out.at(static_cast<size_t>(c.index)).push_back(PlaneOf(f));
  });
  OffsetRunOptions options;
  options.threads = 1;
  OffsetRunWith(jg, pa, 1, options);
  engine::SetCopyObserverForTesting({});
  size_t figures = 0;
  for (const auto& copy : out) figures += copy.size();
  // What the observer saw is what was sent: as many figures.
  size_t sent = 0;
  for (const Text& text : jg.MemLines()) {
    const std::string line = platform::ToUtf8(text);
    sent +=
        line.rfind("ci ", 0) == 0 ||
        (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) || line[0] == '-'));
  }
  EXPECT_EQ(figures, sent);
  return out;
}

std::vector<Figure> Source(const Path& path) {
  std::vector<Figure> src;
  for (const Elem& e : path.el) {
    if (!e.arc) {
      src.push_back(plane::Segment{Pt(e.a), Pt(e.b)});
      continue;
    }
    const double from = e.ccw ? e.t0 : e.t1, to = e.ccw ? e.t1 : e.t0;
    src.push_back(plane::Arc{
        {Pt(e.c), e.r, e.he, plane::Tilt::Degrees(e.ka)}, from * kPi / 180, to * kPi / 180});
  }
  return src;
}

double DistanceTo(plane::Point p, const Figure& f) {
  return std::visit([&](const auto& g) { return plane::Distance(p, g); }, f);
}

plane::Point At(const Figure& f, double share) {
  if (const auto* s = std::get_if<plane::Segment>(&f)) return s->a + share * (s->b - s->a);
  const auto& a = std::get<plane::Arc>(f);
  return a.At(a.start + share * a.Span());
}

plane::Crossing CrossOf(const Figure& f, const Figure& g) {
  return std::visit(
      [](const auto& a, const auto& b) -> plane::Crossing {
        using A = std::decay_t<decltype(a)>;
        using B = std::decay_t<decltype(b)>;
        if constexpr (std::is_same_v<A, plane::Arc> && std::is_same_v<B, plane::Segment>) {
          return plane::Cross(b, a);
        } else {
          return plane::Cross(a, b);
        }
      },
      f, g);
}

bool IsEnd(plane::Point p, const Figure& f, double tol) {
  return plane::Distance(p, At(f, 0)) <= tol || plane::Distance(p, At(f, 1)) <= tol;
}

// Points where two figures cross or overlap other than at an end of both.
// Within one copy, a free end (one no other figure's end meets: where an
// open copy starts or ends) may lie on another figure: the copy touches
// itself there, where what lay beyond a crossing was too near and dropped.
int InnerCrossings(const std::vector<Figure>& a, const std::vector<Figure>& b, bool same,
                   double tol) {
  std::vector<plane::Point> free;
  for (size_t i = 0; same && i < a.size(); ++i) {
    for (const double e : {0.0, 1.0}) {
      bool met = false;
      for (size_t j = 0; j < a.size() && !met; ++j) met = j != i && IsEnd(At(a[i], e), a[j], tol);
      if (!met) free.push_back(At(a[i], e));
    }
  }
  auto isFree = [&](plane::Point p) {
    return std::any_of(free.begin(), free.end(),
                       [&](plane::Point q) { return plane::Distance(p, q) <= tol; });
  };
  int found = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (size_t j = same ? i + 1 : 0; j < b.size(); ++j) {
      const plane::Crossing c = CrossOf(a[i], b[j]);
      if (c.kind == plane::CrossKind::Overlap) {
        ++found;
        continue;
      }
      for (int k = 0; k < c.count; ++k) {
        const plane::Point p = c.at[static_cast<size_t>(k)].p;
        if (!(same && ((IsEnd(p, a[i], tol) && IsEnd(p, b[j], tol)) || isFree(p)))) ++found;
      }
    }
  }
  return found;
}

struct Drawing {
  const char* name;
  Path path;
  double d;
  int copies;
  bool both;
  int fit;  // closed drawings offset inward: how many copies fit (-1: not checked)
};

// Walks a closed room from the origin, east first: inside lies to the left.
Path Alcove(double width) {
  Walker k({0, 0}, 0);
  k.Line(6000).Corner(90).Line(4000).Corner(90).Line(3000 - width / 2).Corner(-90).Line(2000);
  k.Corner(90).Line(width).Corner(90).Line(2000).Corner(-90).Line(3000 - width / 2);
  return k.Close();
}

Path Dumbbell(double corridor) {
  const double side = (3000 - corridor) / 2;
  Walker k({0, 0}, 0);
  k.Line(3000).Corner(90).Line(side).Corner(-90).Line(1000).Corner(-90).Line(side).Corner(90);
  k.Line(3000).Corner(90).Line(3000).Corner(90).Line(3000).Corner(90).Line(side).Corner(-90);
  k.Line(1000).Corner(-90).Line(side).Corner(90).Line(3000);
  return k.Close();
}

Path Slot(double width) {
  Walker k({0, 0}, 0);
  k.Line(3000).Corner(90).Line(2000).Corner(-90).Line(width).Corner(-90).Line(2000).Corner(90);
  k.Line(3000);
  return k.Open();
}

// A bend whose arc meets the next line in a sharp turn towards the copies:
// the joint arc the rules make there lies inside the turn.
Path BendIntoSharpTurn(double turn) {
  Walker k({0, 0}, 0);
  k.Line(1500).Arc(1900, 60).Corner(turn).Line(2600);
  return k.Open();
}

// An open zigzag whose turns fold back by `turn` degrees, each line
// shorter than the one before.
Path Hairpins(double turn, int lines) {
  Walker k({0, 0}, 0);
  double len = 2400;
  for (int i = 0; i < lines; ++i, len *= 0.8) {
    if (i > 0) k.Corner(i % 2 ? turn : -turn);
    k.Line(len);
  }
  return k.Open();
}

// A spiral of quarter arcs tightening to the left, offset inwards past its
// smallest radius.
Path Spiral() {
  Walker k({0, 0}, 0);
  k.Line(800);
  for (const double r : {2400.0, 1800.0, 1200.0, 700.0, 350.0}) k.Arc(r, 90);
  return k.Open();
}

// Tangent arcs turning one way then the other (an S between straights).
Path SCurve(double r) {
  Walker k({0, 0}, 0);
  k.Line(1000).Arc(r, 80).Arc(r, -80).Line(1000);
  return k.Open();
}

// A stadium room with a thin wall jutting in from its lower straight: the
// copies go round the wall, crossing themselves at its foot, and are mostly
// arcs (their chords alone enclose little).
Path StadiumWithFin() {
  Walker k({0, 0}, 0);
  k.Line(100).Corner(90).Line(300).Corner(-90).Line(50).Corner(-90).Line(300).Corner(90);
  k.Line(100).Arc(1000, 180).Line(300).Arc(1000, 180);
  return k.Close();
}

Path Rectangle(double w, double h) {
  Walker k({0, 0}, 0);
  k.Line(w).Corner(90).Line(h).Corner(90).Line(w);
  return k.Close();
}

// Every copy of one run at least k intervals from the drawing, never
// crossing itself or the copy before, no figure twice, a closed drawing's
// copies closed loops and, with fit >= 0, exactly `fit` copies drawn on the
// side point's side.
void ExpectTrueOffsets(const Path& path, double d, int count, bool left, bool both, int fit,
                       const std::string& name) {
  const std::vector<Figure> src = Source(path);
  const std::vector<std::vector<Figure>> copies = Copies(path, d, count, left, both);
  for (const bool other : both ? std::vector<bool>{false, true} : std::vector<bool>{false}) {
    std::vector<Figure> before;
    int drawn = 0;
    for (int k = 1; k <= count; ++k) {
      SCOPED_TRACE(name + (other ? ", far side" : "") + ", copy " + std::to_string(k));
      const std::vector<Figure>& copy = copies[static_cast<size_t>((other ? count : 0) + k - 1)];
      const double tol = 1e-6 * d;
      // Every point at least k intervals from the drawing, less a share
      // of 1e-3 for the rounding at the joints.
      double nearest = INFINITY;
      for (const Figure& f : copy) {
        for (int s = 0; s <= 40; ++s) {
          const plane::Point p = At(f, s / 40.0);
          for (const Figure& g : src) nearest = std::min(nearest, DistanceTo(p, g));
        }
      }
      // The program's own rounding is relative to the size of the copy.
      double size = 1;
      for (const Figure& f : copy)
        for (const double e : {0.0, 1.0})
          size = std::max({size, std::fabs(At(f, e).x), std::fabs(At(f, e).y)});
      if (!copy.empty()) {
        EXPECT_GE(nearest, k * d * (1 - 1e-3) - tol - 1e-8 * size);
      }
      EXPECT_EQ(InnerCrossings(copy, copy, true, tol), 0);
      EXPECT_EQ(InnerCrossings(copy, before, false, tol), 0);
      // Closed loops: every end meets exactly one other end; and no
      // figure twice.
      if (path.closed) {
        for (size_t i = 0; i < copy.size(); ++i) {
          for (const double e : {0.0, 1.0}) {
            int meets = 0;
            for (size_t j = 0; j < copy.size(); ++j) {
              if (j != i && IsEnd(At(copy[i], e), copy[j], 1e-6 * d)) ++meets;
            }
            EXPECT_EQ(meets, 1) << "figure " << i << " end " << e;
          }
        }
      }
      for (size_t i = 0; i < copy.size(); ++i) {
        for (size_t j = i + 1; j < copy.size(); ++j) {
          const plane::Point a0 = At(copy[i], 0), a1 = At(copy[i], 1);
          const plane::Point b0 = At(copy[j], 0), b1 = At(copy[j], 1);
          const bool same = (plane::Distance(a0, b0) <= tol && plane::Distance(a1, b1) <= tol) ||
                            (plane::Distance(a0, b1) <= tol && plane::Distance(a1, b0) <= tol);
          EXPECT_FALSE(same && plane::Distance(At(copy[i], 0.5), At(copy[j], 0.5)) <= tol);
        }
      }
      if (!copy.empty()) ++drawn;
      before = copy;
    }
    if (fit >= 0 && !other) {
      EXPECT_EQ(drawn, fit) << name;
    }
  }
}

TEST(TrueOffsetSweep, CopiesPastTheirReachKeepTheirDistanceAndNeverCross) {
  const Drawing drawings[] = {
      {"room 6000 x 4000, interval 450", Rectangle(6000, 4000), 450, 6, false, 4},
      {"square 3000, interval 700", Rectangle(3000, 3000), 700, 4, false, 2},
      {"alcove 400 at 300", Alcove(400), 300, 2, false, -1},
      {"alcove 500 at 260, both sides", Alcove(500), 260, 2, true, -1},
      {"dumbbell, corridor 400 at 300", Dumbbell(400), 300, 3, false, -1},
      {"slot 300 at 200, both sides", Slot(300), 200, 2, true, -1},
      {"fillet 100 at 150, both sides", FilletRoom(3000, 2000, 100, true), 150, 3, true, -1},
      {"track r 500 at 200", Track(2000, 500, true), 200, 4, false, 2},
      {"bend into a turn of 152.7 at 113", BendIntoSharpTurn(152.7), 113, 2, false, -1},
      {"bend into a turn of 120 at 300", BendIntoSharpTurn(120), 300, 3, false, -1},
      {"hairpins of 179 at 150, both sides", Hairpins(179, 5), 150, 2, true, -1},
      {"hairpins of 179.9 at 200", Hairpins(179.9, 3), 200, 3, false, -1},
      {"hairpins of 170 at 150, both sides", Hairpins(170, 5), 150, 3, true, -1},
      {"hairpins of 175 at 200, both sides", Hairpins(175, 5), 200, 3, true, -1},
      {"S-curve r 300 at 250, both sides", SCurve(300), 250, 3, true, -1},
      {"hairpins of 172 at 100, six copies", Hairpins(172, 7), 100, 6, false, -1},
      {"U room, fillet 300 at 450, both sides", URoom(6000, 4000, 300, true), 450, 5, true, -1},
      {"bay room r 500 at 400, both sides", BayRoom(4000, 2500, 500, true), 400, 4, true, -1},
      {"stadium with a fin at 300", StadiumWithFin(), 300, 4, false, 2},
      {"spiral inwards at 300", Spiral(), 300, 4, false, -1},
      {"spiral, both sides at 450", Spiral(), 450, 3, true, -1},
      {"S-curve r 600 at 400, both sides", SCurve(600), 400, 3, true, -1},
  };
  for (const Drawing& dr : drawings) {
    for (const bool mirrored : {false, true}) {
      for (const double turn : {0.0, 17.0, 90.0, 133.0}) {
        const Path path = Placed(mirrored ? Mirrored(dr.path) : dr.path, turn, {250, -120});
        // Mirrored, the room runs clockwise: inside is to the right.
        ExpectTrueOffsets(path, dr.d, dr.copies, !mirrored, dr.both, dr.fit,
                          std::string(dr.name) + (mirrored ? ", mirrored" : "") + ", turned " +
                              std::to_string(turn));
      }
    }
  }
}

// A number drawn evenly from [lo, hi], the same on every platform (the
// standard distributions are not).
double Uniform(std::mt19937& random, double lo, double hi) {
  return lo + (hi - lo) * (static_cast<double>(random() - random.min()) /
                           static_cast<double>(random.max() - random.min()));
}

// Zigzags of 3 to 7 lines of random lengths with hairpin turns of 170 to
// 179.9 degrees, offset within their width and far past it, on either side
// and both: middle lines whose copies run backwards, mitre tips reaching
// past the next copy.
TEST(TrueOffsetSweep, RandomHairpinZigzags) {
  std::mt19937 random(524);
  auto uniform = [&](double lo, double hi) { return Uniform(random, lo, hi); };
  for (int run = 0; run < 400; ++run) {
    const int lines = 3 + static_cast<int>(random() % 5);
    const double turn = uniform(170, 179.9);
    Walker k({0, 0}, uniform(0, 360));
    double shortest = INFINITY;
    for (int i = 0; i < lines; ++i) {
      if (i > 0) k.Corner(i % 2 ? turn : -turn);
      const double len = uniform(300, 3000);
      shortest = std::min(shortest, len);
      k.Line(len);
    }
    const double width = shortest * std::sin((180 - turn) * kPi / 180);
    const double d = width * (run % 2 ? uniform(0.1, 0.45) : uniform(1, 8));
    const int count = 2 + run % 3;
    ExpectTrueOffsets(k.Open(), d, count, run % 4 < 2, run % 5 == 0, -1,
                      "zigzag " + std::to_string(run) + " turn " + std::to_string(turn) + " d " +
                          std::to_string(d));
  }
}

// Rooms with a skyline of 3 to 7 bays of random widths and depths, every
// third with its corners rounded by random fillets, offset inwards (some on
// both sides) by intervals up to past their narrowest bay: copies split
// into several loops where a bay pinches off, and stop where nothing fits.
TEST(TrueOffsetSweep, RandomSkylineRooms) {
  std::mt19937 random(1524);
  auto uniform = [&](double lo, double hi) { return Uniform(random, lo, hi); };
  for (int run = 0; run < 300; ++run) {
    const int bays = 3 + static_cast<int>(random() % 5);
    std::vector<double> width, height;
    for (int i = 0; i < bays; ++i) {
      width.push_back(uniform(200, 2000));
      // Neighbouring bays differ in height by at least 100.
      double h = uniform(500, 4000);
      while (i > 0 && std::fabs(h - height.back()) < 100) h = uniform(500, 4000);
      height.push_back(h);
    }
    // The walls as lengths, each with the turn after it (the last back to
    // the first wall).
    double total = 0;
    for (const double w : width) total += w;
    std::vector<double> len{total, height.back()}, turn{90, 90};
    for (int i = bays - 1; i >= 0; --i) {
      len.push_back(width[static_cast<size_t>(i)]);
      if (i == 0) break;
      const double step = height[static_cast<size_t>(i - 1)] - height[static_cast<size_t>(i)];
      turn.push_back(step > 0 ? -90 : 90);
      len.push_back(std::fabs(step));
      turn.push_back(step > 0 ? 90 : -90);
    }
    turn.push_back(90);
    len.push_back(height.front());
    turn.push_back(90);
    // Fillets up to 40 % of the shorter wall at the corner.
    const size_t n = len.size();
    std::vector<double> fillet(n, 0.0);
    if (run % 3 == 2) {
      for (size_t i = 0; i < n; ++i)
        fillet[i] = uniform(0.05, 0.4) * std::min(len[i], len[(i + 1) % n]);
    }
    // From the middle of the first wall round to it.
    Walker k({0, 0}, uniform(0, 360));
    for (size_t i = 0; i < n; ++i) {
      k.Line((i == 0 ? len[0] / 2 : len[i] - fillet[i - 1]) - fillet[i]);
      if (fillet[i] > 0) {
        k.Arc(fillet[i], turn[i]);
      } else {
        k.Corner(turn[i]);
      }
    }
    const Path path = k.Close();
    const double d = uniform(50, 700);
    const int count = 2 + static_cast<int>(random() % 5);
    ExpectTrueOffsets(path, d, count, true, run % 4 == 0, -1,
                      "skyline " + std::to_string(run) + " d " + std::to_string(d));
  }
}

}  // namespace
}  // namespace k524::sweep
