// One copy of an ordered chain: the figures of hand-worked chains, and the
// same figures whatever copies were made before with the same lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "engine/chain_order.h"
#include "engine/corner_joints.h"
#include "engine/element_offset.h"
#include "engine/offset_copy.h"
#include "engine/path_assembly.h"
#include "engine/true_offset.h"
#include "test_support.h"
#include "util/fmath.h"
#include "util/geometry.h"
#include "util/plane.h"

namespace k524::engine {
namespace {

TChain Polyline(const std::vector<Point>& corners) {
  TChain chain;
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const int n = static_cast<int>(i);
    chain.pts.push_back({corners[i].x, corners[i].y, 0, 0, n, true});
    chain.pts.push_back({corners[i + 1].x, corners[i + 1].y, 0, 1, n, true});
  }
  return chain;
}

TEST(OffsetCopy, SquareCopiesMeetAtTheirCorners) {
  // Counter-clockwise: positive distances lie inside.
  const PreparedChain square = PrepareChain(Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  ASSERT_TRUE(square.closed);
  struct Case {
    double o;
    std::vector<Point> corners;  // where each side of the copy starts
  };
  const std::vector<Case> cases = {
      {1, {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
      {-2, {{-2, -2}, {12, -2}, {12, 12}, {-2, 12}}},
  };
  for (const Case& c : cases) {
    CopyLists copy;
    OffsetCopy(square, c.o, copy);
    ASSERT_EQ(copy.figs.size(), 4u) << c.o;
    for (size_t i = 0; i < 4; ++i) {
      const TDataField& f = copy.figs[i];
      const Point& from = c.corners[i];
      const Point& to = c.corners[(i + 1) % 4];
      EXPECT_EQ(f.t, FigureKind::Line) << c.o;
      EXPECT_NEAR(f.x1, from.x, 1e-9) << c.o << " side " << i;
      EXPECT_NEAR(f.y1, from.y, 1e-9) << c.o << " side " << i;
      EXPECT_NEAR(f.x2, to.x, 1e-9) << c.o << " side " << i;
      EXPECT_NEAR(f.y2, to.y, 1e-9) << c.o << " side " << i;
    }
  }
}

// The bits of every number of a copy, for exact comparison.
std::vector<double> Numbers(const std::vector<TDataField>& figs) {
  std::vector<double> v;
  for (const TDataField& f : figs) {
    v.push_back(static_cast<double>(f.t));
    for (double d : {f.x1, f.y1, f.x2, f.y2, f.cx, f.cy, f.cr, f.sa, f.ea, f.ch, f.ka})
      v.push_back(d);
  }
  return v;
}

// A line, a U-turn arc (a joint arc round the vertex on the inside), a
// tilted elliptic arc and a line back: every kind of entry.
TChain EveryKindChain() {
  TChain chain = Polyline({{0, 0}, {10, 0}});
  chain.arcs.push_back({10, -3, 3, 1, 90, 180, 0});
  chain.pts.push_back({10, 0, 1, 0, 0, true});
  chain.pts.push_back({7, -3, 1, 1, 0, true});
  chain.arcs.push_back({7, -6, 5, 0.6, 90, 180, 0});  // from (7, -3) to (2, -6)
  chain.pts.push_back({7, -3, 1, 0, 1, true});
  chain.pts.push_back({2, -6, 1, 1, 1, true});
  chain.pts.push_back({2, -6, 0, 0, 1, true});
  chain.pts.push_back({2, -20, 0, 1, 1, true});
  return chain;
}

// The chain's figures are kept as small records, an arc's ellipse worked
// out again from the chain's arc when a test needs it: each comes back as
// the very plane figure of its element, to the bit, tilted and elliptic
// arcs included.
TEST(OffsetCopy, ChainFiguresComeBackAsTheirElementsFigures) {
  TChain chain = EveryKindChain();
  chain.arcs.push_back({2, -25, 5, 1, 10, 75.5, 33.3});       // a tilted circular arc
  chain.arcs.push_back({-8, -30, 7, 0.45, 200, 20, -17.25});  // a tilted ellipse, past a turn
  // Taken in the other order than listed: an element's arc is found by its
  // own place among the chain's arcs.
  for (int32_t a = 3; a >= 2; --a) {
    chain.pts.push_back({0, 0, 1, 0, a, true});
    chain.pts.push_back({1, 1, 1, 1, a, true});
  }
  const PreparedChain prepared = PrepareChain(chain);
  const SourceFigures source(prepared);
  ASSERT_EQ(source.figs.size(), prepared.chain.pts.size() / 2);
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  auto numbers = [](const PlaneFigure& f) {
    const plane::Ellipse& el = f.arcFig.ellipse;
    return std::array<double, 16>{f.seg.a.x,
                                  f.seg.a.y,
                                  f.seg.b.x,
                                  f.seg.b.y,
                                  f.x0,
                                  f.y0,
                                  f.x1,
                                  f.y1,
                                  el.centre.x,
                                  el.centre.y,
                                  el.r,
                                  el.flat,
                                  el.tilt.radians(),
                                  el.tilt.degrees(),
                                  f.arcFig.start,
                                  f.arcFig.end};
  };
  for (size_t e = 0; e < source.figs.size(); ++e) {
    const TPntField& p0 = prepared.chain.pts[2 * e];
    const TPntField& p1 = prepared.chain.pts[2 * e + 1];
    TDataField d;
    if (p0.t1 == 0) {
      d.t = FigureKind::Line;
      d.x1 = p0.x, d.y1 = p0.y, d.x2 = p1.x, d.y2 = p1.y;
    } else {
      const TArcField& a = prepared.chain.ArcOf(p0);
      d.t = FigureKind::Arc;
      d.cx = a.cx, d.cy = a.cy, d.cr = a.cr, d.sa = a.sa, d.ea = a.ea, d.ch = a.he, d.ka = a.ka;
    }
    const PlaneFigure want = FigureOf(d);
    const PlaneFigure got = source.figs[e];
    EXPECT_EQ(got.arc, want.arc) << e;
    EXPECT_EQ(got.circle, want.circle) << e;
    EXPECT_EQ(got.wide, want.wide) << e;
    const auto gotNumbers = numbers(got), wantNumbers = numbers(want);
    for (size_t k = 0; k < gotNumbers.size(); ++k)
      EXPECT_TRUE(same(gotNumbers[k], wantNumbers[k]))
          << "element " << e << ", number " << k << ": " << gotNumbers[k] << " against "
          << wantNumbers[k];
    // An elliptic arc's copies are scaled, not offset: they may come nearer.
    EXPECT_EQ(source.figs.Slack(e) > source.figs.Slack(0), got.arc && !got.circle) << e;
  }
}

TEST(OffsetCopy, ReusedListsGiveTheSameCopyAsFreshOnes) {
  const PreparedChain prepared = PrepareChain(EveryKindChain());

  CopyLists reused;
  for (double o : {1.0, -0.5, 2.5, 1.0, -4.0, 0.25}) {
    CopyLists fresh;
    OffsetCopy(prepared, o, fresh);
    OffsetCopy(prepared, o, reused);
    EXPECT_FALSE(fresh.figs.empty()) << o;
    EXPECT_EQ(Numbers(reused.figs), Numbers(fresh.figs)) << o;
  }
}

// Figures assembled while the offset list is made are those assembled from
// the whole list, bit for bit, connectors and joint arcs included.
TEST(OffsetCopy, FiguresMadeOnTheFlyMatchThoseOfTheWholeList) {
  TChain open = EveryKindChain();
  // A gap after the first line: a connector comes in.
  open.pts[1].x = 9.5;
  const std::vector<PreparedChain> chains = {
      PrepareChain(EveryKindChain()), PrepareChain(open),
      PrepareChain(Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}))};
  for (const PreparedChain& prepared : chains) {
    for (double o : {1.0, -0.5, 2.5, -4.0, 0.25}) {
      std::vector<TOffsetField> list;
      BuildOffsetList(prepared, o, list);
      std::vector<TDataField> whole;
      AssembleFigures(list, whole);
      std::vector<TDataField> onTheFly = {TDataField{}};  // left over from before: replaced
      BuildFigures(prepared, o, onTheFly);
      ASSERT_FALSE(whole.empty()) << o;
      EXPECT_EQ(Numbers(onTheFly), Numbers(whole)) << o;
    }
  }
}

// Consecutive elements are joined copy by copy whether or not they touch
// (the run hands over only linked ones; the copy itself does not ask). Two
// lines and an arc of 316 degrees offset inward that do not touch, in the
// order the ordering gives them: the line's copies cross the arc's, and at
// copies 5 and 6 the arc's ends are taken at its own, the line still meeting
// each copy where it met the one before. The figures recorded in
// tests/fixtures, within 1e-9.
TEST(OffsetCopy, NearFullArcCrossedByALineKeepsItsJoints) {
  TChain chain;
  const double lines[2][4] = {
      {88, -92.9247178351306, -53.3705220829491, 55},
      {20.5095441016221, -63.0619534083943, -37.7483625996632, 73.0292423085827}};
  for (int i = 0; i < 2; ++i) {
    chain.pts.push_back({lines[i][0], lines[i][1], 0, 0, i, true});
    chain.pts.push_back({lines[i][2], lines[i][3], 0, 1, i, true});
  }
  const TArcField arc{-70.3082912615574, 52.3912287921283, 52, 1, 335.86736085567,
                      -67.9997226627714, 159.317865536079, 0};
  chain.arcs.push_back(arc);
  for (int e = 0; e < 2; ++e) {
    const double s = DegToRad(e == 0 ? arc.sa : arc.ea);
    double x = 0, y = 0;
    RotatePointDeg(arc.cx + arc.cr * Cos(s), arc.cy + arc.cr * arc.he * Sin(s), arc.cx, arc.cy,
                   arc.ka, x, y);
    chain.pts.push_back({x, y, 1, e, 0, true});
  }
  const double hp1x = -38.5440061453909, hp1y = 57.44902297002;
  int nearest = 0;
  for (size_t i = 1; i < chain.pts.size(); ++i) {
    if (PointDistance(hp1x, hp1y, chain.pts[i].x, chain.pts[i].y) <
        PointDistance(hp1x, hp1y, chain.pts[static_cast<size_t>(nearest)].x,
                      chain.pts[static_cast<size_t>(nearest)].y))
      nearest = static_cast<int>(i);
  }
  OrderChain(chain.pts, nearest);
  const bool left = ChainSideFlag(chain, -46.8870736150137, 70.4701756416972);
  const PreparedChain prepared = PrepareChain(chain);

  std::vector<std::vector<double>> want;
  std::istringstream in(test::ReadBytes(test::SourceDir() / "tests" / "fixtures" /
                                        "near-full-arc-crossed-by-line-joined.txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("ci ", 0) == 0) line = line.substr(3);
    std::istringstream nums(line);
    std::vector<double> v;
    for (double d = 0; nums >> d;) v.push_back(d);
    if (v.size() == 4 || v.size() == 7) want.push_back(v);
  }
  std::vector<std::vector<double>> got;
  for (int k = 1; k <= 6; ++k) {
    CopyLists copy;
    OffsetCopy(prepared, left ? 4.0 * k : -4.0 * k, copy);
    for (const TDataField& f : copy.figs) {
      if (f.t == FigureKind::Line) got.push_back({f.x1, f.y1, f.x2, f.y2});
      if (f.t == FigureKind::Arc) got.push_back({f.cx, f.cy, f.cr, f.sa, f.ea, f.ch, f.ka});
    }
  }
  ASSERT_EQ(got.size(), want.size());
  ASSERT_EQ(want.size(), 18u);
  for (size_t i = 0; i < want.size(); ++i) {
    ASSERT_EQ(got[i].size(), want[i].size()) << "figure " << i;
    for (size_t j = 0; j < want[i].size(); ++j)
      EXPECT_NEAR(got[i][j], want[i][j], 1e-9 * (1 + std::fabs(want[i][j]))) << "figure " << i;
  }
}

// A zigzag with hairpin turns, offset left by 3, 6 and 9. Copy 2's last
// line and copy 3's first and last run backwards (their joints have passed
// the chain's ends): they start inside the far mitre tips of the copy
// before and leave them across its arms. Made after that copy, they are
// left out and the copy runs from joint to joint, every other figure as
// made alone; copy 2 made alone keeps its backwards line.
TEST(OffsetCopy, BackwardsEndsThatCrossTheCopyBeforeAreLeftOut) {
  const PreparedChain zigzag = PrepareChain(Polyline({{0, 0},
                                                      {100, 0},
                                                      {40.6626458741569, 8.89260396870857},
                                                      {100.5096384422131, 4.610375511581925},
                                                      {5.567903234210149, 18.825399806089948}}));
  struct Case {
    double o, previous;
    std::vector<size_t> leftOut;
  };
  for (const Case& c : {Case{6, 3, {3}}, Case{9, 6, {0, 3}}}) {
    CopyLists alone, after;
    OffsetCopy(zigzag, c.o, alone);
    OffsetCopy(zigzag, c.o, after, c.previous);
    ASSERT_EQ(alone.figs.size(), 4u) << c.o;
    ASSERT_EQ(after.figs.size(), 4u) << c.o;
    for (size_t i = 0; i < 4; ++i) {
      const bool out = std::find(c.leftOut.begin(), c.leftOut.end(), i) != c.leftOut.end();
      EXPECT_EQ(alone.figs[i].t, FigureKind::Line) << c.o << " figure " << i;
      if (out) {
        EXPECT_EQ(after.figs[i].t, FigureKind::Removed) << c.o << " figure " << i;
      } else {
        EXPECT_EQ(Numbers({after.figs[i]}), Numbers({alone.figs[i]})) << c.o << " figure " << i;
      }
    }
  }
}

TEST(OffsetCopy, NearbyListsMendAsTheGridAlone) {
  // Each element's nearby figures listed for the run's farthest copy, or
  // the grid alone: the same mended copies, clean or cut.
  const std::vector<TChain> drawings = {
      // A room with an alcove narrower than two intervals.
      Polyline(
          {{0, 0}, {100, 0}, {100, 60}, {52, 60}, {52, 90}, {48, 90}, {48, 60}, {0, 60}, {0, 0}}),
      // A zigzag whose copies pass their reach.
      Polyline({{0, 0}, {10, 30}, {20, 0}, {30, 30}, {40, 0}, {50, 30}}),
      // A square that fits every copy.
      Polyline({{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}}),
      EveryKindChain(),
  };
  const std::vector<double> distances = {1, 3, -3, 7, 12, -20};
  double farthest = 0;
  for (const double o : distances) farthest = std::max(farthest, std::fabs(o));
  for (size_t d = 0; d < drawings.size(); ++d) {
    const PreparedChain prepared = PrepareChain(drawings[d]);
    const SourceFigures grid(prepared), lists(prepared, farthest);
    ASSERT_FALSE(lists.nearStart.empty()) << d;
    for (const double o : distances) {
      CopyLists a, b;
      const bool leftA = OffsetCopy(prepared, grid, o, a);
      const bool leftB = OffsetCopy(prepared, lists, o, b);
      EXPECT_EQ(leftA, leftB) << d << " at " << o;
      EXPECT_EQ(Numbers(a.figs), Numbers(b.figs)) << d << " at " << o;
    }
  }
}

// A copy's figure held to the element beside its own, which it meets at
// their joint: the true offsets on either side of a bend are left as they
// are; a figure whose ends keep their distance but whose middle comes nearer
// to the next element than the copy's distance is mended. What is near is
// told by sampling, against the element lists and the grid alone.
TEST(OffsetCopy, FiguresBesideABendAreHeldToTheWholeNextElement) {
  // A line along the x axis from the origin, then an arc of radius 5
  // turning a quarter left (centre (10, 5)) or right (centre (10, -5)).
  auto bend = [](bool left) {
    TChain chain = Polyline({{0, 0}, {10, 0}});
    if (left) {
      chain.arcs.push_back({10, 5, 5, 1, 270, 360, 0});
      chain.pts.push_back({10, 0, 1, 0, 0, true});
      chain.pts.push_back({15, 5, 1, 1, 0, true});
    } else {
      chain.arcs.push_back({10, -5, 5, 1, 0, 90, 0});
      chain.pts.push_back({10, 0, 1, 1, 0, true});
      chain.pts.push_back({15, -5, 1, 0, 0, true});
    }
    return chain;
  };
  auto line = [](double x1, double y1, double x2, double y2) {
    TDataField d;
    d.t = FigureKind::Line;
    d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
    d.el = 0;
    return d;
  };
  auto arc = [](double cx, double cy, double r, double sa, double ea) {
    TDataField d;
    d.t = FigureKind::Arc;
    d.cx = cx, d.cy = cy, d.cr = r, d.sa = sa, d.ea = ea, d.ch = 1, d.ka = 0;
    d.el = 1;
    return d;
  };
  struct Case {
    const char* what;
    bool left;
    TDataField fig;
    bool near;  // what sampling finds, checked below
  };
  const std::vector<Case> cases = {
      {"the line's offset inside the bend", true, line(0, 1, 10, 1), false},
      {"the line's offset outside the bend", false, line(0, 1, 10, 1), false},
      {"the arc's offset inside the bend", true, arc(10, 5, 4, 270, 360), false},
      {"the arc's offset outside the bend", false, arc(10, -5, 6, 0, 90), false},
      {"the line's offset run on over the arc's middle", true, line(0, 1, 14, 1), true},
      {"an arc of the arc's centre dipping to the line's middle", true, arc(10, 5, 4.8, 225, 360),
       true},
  };
  const double k = 1.0;
  constexpr int kSamples = 4000;
  auto sampled = [](const PlaneFigure& f, int i) {
    const double t = static_cast<double>(i) / kSamples;
    if (!f.arc) return f.seg.a + t * (f.seg.b - f.seg.a);
    return f.arcFig.At(f.arcFig.start + t * f.arcFig.Span());
  };
  // The least distance of a figure's samples to the chain's element `other`.
  auto nearest = [&](const TDataField& d, const PlaneFigure& other) {
    const PlaneFigure f = FigureOf(d);
    double least = INFINITY;
    for (int i = 0; i <= kSamples; ++i) {
      const plane::Point p = sampled(f, i);
      least = std::min(
          least, other.arc ? plane::Distance(p, other.arcFig) : plane::Distance(p, other.seg));
    }
    return least;
  };
  for (const Case& c : cases) {
    const PreparedChain prepared = PrepareChain(bend(c.left));
    const SourceFigures grid(prepared), lists(prepared, 10 * k);
    ASSERT_FALSE(lists.nearStart.empty()) << c.what;
    const PlaneFigure& other = lists.figs[c.fig.el == 0 ? 1 : 0];
    const double least = nearest(c.fig, other);
    ASSERT_EQ(least < 0.99 * k, c.near) << c.what << ": " << least;
    if (!c.near) {
      ASSERT_GT(least, k * (1 - 1e-9)) << c.what;
    }
    for (const SourceFigures* source : {&grid, &lists}) {
      std::vector<TDataField> figs{c.fig};
      EXPECT_TRUE(MendCopy(*source, false, k, figs)) << c.what;
      if (!c.near) {
        EXPECT_EQ(Numbers(figs), Numbers({c.fig})) << c.what;
        continue;
      }
      EXPECT_NE(Numbers(figs), Numbers({c.fig})) << c.what;
      for (const TDataField& d : figs) EXPECT_GT(nearest(d, other), 0.999 * k - 1e-6) << c.what;
    }
  }
}

// A closed copy whose arc and the line after it cross away from their
// joint, every figure at the copy's distance or further from the room: the
// loop they make is cut off, though no figure comes too near; the copy
// without it is left as it is.
TEST(OffsetCopy, NeighboursCrossingAwayFromTheirJointAreMended) {
  const PreparedChain room = PrepareChain(Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}));
  const SourceFigures source(room, 10.0);
  ASSERT_FALSE(source.nearStart.empty());
  ASSERT_EQ(source.turn, 1);
  auto line = [](double x1, double y1, double x2, double y2, int32_t el) {
    TDataField d;
    d.t = FigureKind::Line;
    d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
    d.el = el;
    return d;
  };
  TDataField loop;  // a circle's arc from its lowest point round to its left
  loop.t = FigureKind::Arc;
  loop.cx = 5, loop.cy = 3, loop.cr = 2, loop.sa = 270, loop.ea = 180, loop.ch = 1, loop.ka = 0;
  loop.el = 0;
  const std::vector<TDataField> square = {line(1, 1, 9, 1, 0), line(9, 1, 9, 9, 1),
                                          line(9, 9, 1, 9, 2), line(1, 9, 1, 1, 3)};
  // Along the bottom to the arc, round it and across it back to the corner:
  // the line crosses the arc at (6.6, 1.8).
  const std::vector<TDataField> looped = {line(1, 1, 5, 1, 0), loop,
                                          line(3, 3, 9, 1, 0), line(9, 1, 9, 9, 1),
                                          line(9, 9, 1, 9, 2), line(1, 9, 1, 1, 3)};
  const plane::Crossing c = plane::Cross(FigureOf(looped[2]).seg, FigureOf(loop).arcFig);
  ASSERT_EQ(c.count, 2);
  ASSERT_GT(std::max(plane::Distance(c.at[0].p, plane::Point{3, 3}),
                     plane::Distance(c.at[1].p, plane::Point{3, 3})),
            1.0);

  std::vector<TDataField> figs = square;
  EXPECT_TRUE(MendCopy(source, true, 1.0, figs));
  EXPECT_EQ(Numbers(figs), Numbers(square));
  figs = looped;
  EXPECT_TRUE(MendCopy(source, true, 1.0, figs));
  EXPECT_NE(Numbers(figs), Numbers(looped));
  // What is left runs up the arc to the crossing and on along the line:
  // the loop beyond the crossing (up to (5, 5) and back from (3, 3)) is
  // gone, so nothing between the walls' copies reaches far above the bottom.
  for (const TDataField& d : figs) {
    const PlaneFigure f = FigureOf(d);
    EXPECT_FALSE(f.x1 < 8.5 && f.x0 > 1.5 && f.y1 > 2.5) << f.x0 << " " << f.y0;
  }
}

}  // namespace
}  // namespace k524::engine
