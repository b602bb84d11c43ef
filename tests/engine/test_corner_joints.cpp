// Corner joints of one repetition: the offset list for small chains whose
// corners can be worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/corner_joints.h"
#include "engine/path_assembly.h"

namespace k524::engine {
namespace {

constexpr double kTol = 1e-9;

// A chain already in order: lines given by their points, arcs entered from
// `sa` (reverse = from `ea`).
class Chain {
 public:
  Chain& Line(double x1, double y1, double x2, double y2) {
    chain.pts.push_back({x1, y1, 0, 0, lines_, true});
    chain.pts.push_back({x2, y2, 0, 1, lines_, true});
    ++lines_;
    return *this;
  }
  Chain& Arc(double cx, double cy, double r, double sa, double ea, bool reverse = false) {
    const int n = static_cast<int>(chain.arcs.size());
    chain.arcs.push_back({cx, cy, r, 1, sa, ea, 0});
    const double d = std::acos(-1.0) / 180;
    TPntField s{cx + r * std::cos(sa * d), cy + r * std::sin(sa * d), 1, 0, n, true};
    TPntField e{cx + r * std::cos(ea * d), cy + r * std::sin(ea * d), 1, 1, n, true};
    if (reverse) std::swap(s, e);
    chain.pts.push_back(s);
    chain.pts.push_back(e);
    return *this;
  }
  TChain chain;

 private:
  int lines_ = 0;
};

std::vector<TOffsetField> Offsets(const Chain& ch, double o) {
  std::vector<TOffsetField> list;
  BuildOffsetList(PrepareChain(ch.chain), o, list);
  return list;
}

std::vector<TDataField> Figures(const std::vector<TOffsetField>& list) {
  std::vector<TDataField> figs;
  AssembleFigures(list, figs);
  return figs;
}

void ExpectPoint(double x, double y, double ex, double ey, const char* what) {
  EXPECT_NEAR(x, ex, kTol) << what;
  EXPECT_NEAR(y, ey, kTol) << what;
}

TEST(CornerJoints, TwoLinesMeetAtTheCrossingOfTheirOffsets) {
  struct Case {
    const char* name;
    double o, cx, cy;
  };
  // (0,0)-(10,0)-(10,10): a left turn; +1 is inside it, -1 outside.
  for (const Case& c : {Case{"inside", 1, 9, 1}, Case{"outside", -1, 11, -1}}) {
    Chain ch;
    ch.Line(0, 0, 10, 0).Line(10, 0, 10, 10);
    const auto list = Offsets(ch, c.o);
    ASSERT_EQ(list.size(), 2u) << c.name;
    ExpectPoint(list[0].x1, list[0].y1, 0, c.o, c.name);
    ExpectPoint(list[0].x2, list[0].y2, c.cx, c.cy, c.name);
    ExpectPoint(list[1].x1, list[1].y1, c.cx, c.cy, c.name);
    ExpectPoint(list[1].x2, list[1].y2, 10 - c.o, 10, c.name);
  }
}

TEST(CornerJoints, SharpAngleUsesTheCrossingWhereverItLies) {
  Chain ch;
  ch.Line(0, 0, 10, 0).Line(10, 0, 0, 1);
  const auto list = Offsets(ch, -1);  // outside of the sharp turn
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0].x2, list[0].y2, list[1].x1, list[1].y1, "shared corner");
  EXPECT_GT(list[0].x2, 20);  // far beyond the element's end
  // The corner lies 1 away from both source lines.
  EXPECT_NEAR(list[0].y2, -1, kTol);
  const double d = std::fabs(1 * list[0].x2 + 10 * list[0].y2 - 10) / std::hypot(1, 10);
  EXPECT_NEAR(d, 1, 1e-8);
}

TEST(CornerJoints, CollinearLinesKeepTheirCoincidingTentativePoints) {
  Chain ch;
  ch.Line(0, 0, 10, 0).Line(10, 0, 20, 0);
  const auto list = Offsets(ch, 2);
  ASSERT_EQ(list.size(), 2u);
  ExpectPoint(list[0].x2, list[0].y2, 10, 2, "first end");
  ExpectPoint(list[1].x1, list[1].y1, 10, 2, "second start");
  EXPECT_EQ(Figures(list).size(), 2u);  // no connector needed
}

TEST(CornerJoints, ClosedTriangleStartsAndEndsAtTheSameCrossing) {
  Chain ch;
  ch.Line(0, 0, 10, 0).Line(10, 0, 0, 10).Line(0, 10, 0, 0);
  ASSERT_TRUE(ChainIsClosed(ch.chain.pts));
  const auto list = Offsets(ch, 1);  // counter-clockwise: inside
  ASSERT_EQ(list.size(), 3u);
  ExpectPoint(list[0].x1, list[0].y1, 1, 1, "first start");
  ExpectPoint(list[2].x2, list[2].y2, 1, 1, "last end");
  const double t = 10 - 1 - std::sqrt(2.0);  // inner triangle's corners
  ExpectPoint(list[0].x2, list[0].y2, t, 1, "corner at (10,0)");
  ExpectPoint(list[1].x2, list[1].y2, 1, t, "corner at (0,10)");
}

TEST(CornerJoints, OpenChainKeepsItsTentativeEnds) {
  Chain ch;
  ch.Line(0, 0, 10, 0).Line(10, 0, 10, 10).Line(10, 10, 0, 10);
  EXPECT_FALSE(ChainIsClosed(ch.chain.pts));
  const auto list = Offsets(ch, 1);
  ASSERT_EQ(list.size(), 3u);
  ExpectPoint(list[0].x1, list[0].y1, 0, 1, "open start");
  ExpectPoint(list[2].x2, list[2].y2, 0, 9, "open end");
}

TEST(CornerJoints, LineMeetsArcAtTheNearerCrossing) {
  // Line along +x to (10,0), then the circle about (20,0) of radius 10 from
  // its 180 degree end (its ea) clockwise up to 90 degrees. Left of the
  // chain is outside the circle: the offset radius is 11.
  Chain ch;
  ch.Line(0, 0, 10, 0).Arc(20, 0, 10, 90, 180, true);
  const auto list = Offsets(ch, 1);
  ASSERT_EQ(list.size(), 2u);
  const double x = 20 - std::sqrt(121.0 - 1.0);
  ExpectPoint(list[0].x2, list[0].y2, x, 1, "line end");
  ExpectPoint(list[1].x1, list[1].y1, x, 1, "arc start");
  EXPECT_EQ(list[1].t, OffsetKind::Arc);
  EXPECT_NEAR(list[1].cr, 11, kTol);
  // Entered at ea, so the recorded angles are exchanged back: sa at the far end.
  EXPECT_NEAR(list[1].ea, 180 - std::asin(1.0 / 11) * 180 / std::acos(-1.0), 1e-7);
}

TEST(CornerJoints, MissedArcGetsAJointArcAroundTheVertex) {
  // Line along +x to (10,0), then a U-turn on the circle about (10,-3) of
  // radius 3, counter-clockwise from 90 degrees. Offset +1 (left, inside the
  // U): the line y = 1 misses the offset circle of radius 2, so both end on
  // the vertex circle of radius 1 and a joint arc joins (10,1) to (10,-1).
  Chain ch;
  ch.Line(0, 0, 10, 0).Arc(10, -3, 3, 90, 180);
  const auto list = Offsets(ch, 1);
  ASSERT_EQ(list.size(), 3u);
  ExpectPoint(list[0].x2, list[0].y2, 10, 1, "line end");
  const TOffsetField& j = list[1];
  EXPECT_EQ(j.t, OffsetKind::Arc);
  ExpectPoint(j.cx, j.cy, 10, 0, "joint arc centre");
  EXPECT_EQ(j.cr, 1);
  ExpectPoint(j.x1, j.y1, 10, 1, "joint arc start");
  ExpectPoint(j.x2, j.y2, 10, -1, "joint arc end");
  // Counter-clockwise from 270 to 90: round the outside of the turn.
  EXPECT_NEAR(j.sa, 270, 1e-7);
  EXPECT_NEAR(j.ea, 90, 1e-7);
  EXPECT_EQ(j.ch, 1);
  EXPECT_EQ(j.ka, 0);
  ExpectPoint(list[2].x1, list[2].y1, 10, -1, "arc starts where the joint arc ends");
  EXPECT_NEAR(list[2].cr, 2, kTol);
  EXPECT_NEAR(list[2].sa, 90, 1e-7);
  EXPECT_EQ(Figures(list).size(), 3u);  // shared points: no connectors
  // The joint arc is the line's, for its attributes.
  EXPECT_EQ(list[0].el, 0);
  EXPECT_EQ(j.el, 0);
  EXPECT_EQ(list[2].el, 1);
}

TEST(CornerJoints, ReversingTheChainAndTheSideGivesTheSameCorners) {
  // An invariant beside the hand-worked cases: the same figures, traversed the
  // other way with the offset negated, meet at the same points.
  Chain fwd, back;
  fwd.Line(0, 0, 10, 0).Line(10, 0, 14, 7).Line(14, 7, 3, 12).Line(3, 12, -2, 4);
  back.Line(-2, 4, 3, 12).Line(3, 12, 14, 7).Line(14, 7, 10, 0).Line(10, 0, 0, 0);
  const auto a = Offsets(fwd, 1.5);
  const auto b = Offsets(back, -1.5);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    const TOffsetField& r = b[b.size() - 1 - i];
    ExpectPoint(a[i].x1, a[i].y1, r.x2, r.y2, "start");
    ExpectPoint(a[i].x2, a[i].y2, r.x1, r.y1, "end");
  }
}

TEST(CornerJoints, ArcOffsetPastItsCentreIsStillRecorded) {
  Chain ch;
  ch.Arc(0, 0, 10, 0, 90);
  const auto list = Offsets(ch, 15);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].cr, 1e-10);
}

}  // namespace
}  // namespace k524::engine
