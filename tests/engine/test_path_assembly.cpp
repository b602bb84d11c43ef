// Path assembly: connector lines, crossing removal on rings and open
// chains, and the commands sent.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/offset_run.h"
#include "engine/path_assembly.h"
#include "engine/run_failure.h"
#include "platform/platform.h"
#include "util/convert.h"

namespace k524::engine {
namespace {

constexpr FigureKind kLine = FigureKind::Line, kRemoved = FigureKind::Removed;

// An entry of the figure list or of the offset list from its end points.
template <class Field>
Field Entry(decltype(Field::t) t, double x1, double y1, double x2, double y2) {
  Field d;
  d.t = t;
  d.x1 = x1, d.y1 = y1, d.x2 = x2, d.y2 = y2;
  return d;
}

TDataField Line(FigureKind t, double x1, double y1, double x2, double y2) {
  return Entry<TDataField>(t, x1, y1, x2, y2);
}

TOffsetField Offset(OffsetKind t, double x1, double y1, double x2, double y2) {
  return Entry<TOffsetField>(t, x1, y1, x2, y2);
}

// The kinds as digits: 0 removed, 1 line, 2 arc.
std::string Kinds(const std::vector<TDataField>& figs) {
  std::string s;
  for (const auto& f : figs) s += std::to_string(static_cast<int>(f.t));
  return s;
}

TEST(PathAssembly, ConnectorsOnlyOverGaps) {
  TOffsetField arc = Offset(OffsetKind::Arc, 2, 0, 3, 1);
  arc.cx = 2, arc.cy = 1, arc.cr = 1, arc.sa = 270, arc.ea = 0, arc.ch = 1, arc.ka = 0;
  constexpr OffsetKind kOffsetLine = OffsetKind::Line;
  const std::vector<TOffsetField> offsets = {
      Offset(kOffsetLine, 5, 5, 1, 0),  // first entry: no connector before it, whatever (0,0) says
      Offset(kOffsetLine, 1, 0.5, 2, 0),        // gap of 0.5: connector
      arc,                                      // starts where the line ended
      Offset(kOffsetLine, 3, 1 + 5e-11, 4, 1),  // within 1e-10: no connector
  };
  std::vector<TDataField> figs = {Line(kLine, 7, 7, 7, 7)};  // left over: replaced
  AssembleFigures(offsets, figs);
  ASSERT_EQ(Kinds(figs), "11121");
  EXPECT_EQ(figs[1].x1, 1);
  EXPECT_EQ(figs[1].y1, 0);
  EXPECT_EQ(figs[1].x2, 1);
  EXPECT_EQ(figs[1].y2, 0.5);
  // Arcs keep their ellipse, not their points.
  EXPECT_EQ(figs[3].cx, 2);
  EXPECT_EQ(figs[3].cy, 1);
  EXPECT_EQ(figs[3].cr, 1);
  EXPECT_EQ(figs[3].sa, 270);
  EXPECT_EQ(figs[3].ea, 0);
}

TEST(PathAssembly, AConnectorBelongsToTheElementBeforeIt) {
  std::vector<TOffsetField> offsets = {Offset(OffsetKind::Line, 0, 0, 1, 0),
                                       Offset(OffsetKind::Line, 1, 1, 2, 1)};
  offsets[0].el = 4;
  offsets[1].el = 5;
  std::vector<TDataField> figs;
  AssembleFigures(offsets, figs);
  ASSERT_EQ(Kinds(figs), "111");
  EXPECT_EQ(figs[0].el, 4);
  EXPECT_EQ(figs[1].el, 4) << "the connector";
  EXPECT_EQ(figs[2].el, 5);
}

TEST(PathAssembly, InnerCornerConnectorIsRemoved) {
  std::vector<TDataField> figs = {Line(kLine, 0, 0, 10, 0), Line(kLine, 10, 0, 9, -1),
                                  Line(kLine, 9, -1, 9, 10), Line(kLine, 9, 10, 0, 10)};
  RemoveCrossings(figs, false);
  EXPECT_EQ(Kinds(figs), "1011");
  EXPECT_EQ(figs[0].x2, 9);
  EXPECT_EQ(figs[0].y2, 0);
  EXPECT_EQ(figs[2].x1, 9);
  EXPECT_EQ(figs[2].y1, 0);
}

TEST(PathAssembly, CrossingRemovalRingOnlyForClosedChains) {
  // F0 is a short stub; the last line and F1 cross within their extents. The
  // arc keeps every other figure from being a middle entry between lines.
  TDataField arc;
  arc.t = FigureKind::Arc;
  const std::vector<TDataField> base = {Line(kLine, 0, 0, 1, 0), Line(kLine, 1, 0, 1, 10), arc,
                                        Line(kLine, 3, 12, 0, 5), Line(kLine, 0, 5, 2, 5)};
  // Lines all crossing near the origin: after a removal the next entry is skipped.
  const std::vector<TDataField> star = {Line(kLine, -1, 0, 1, 0), Line(kLine, 0, -1, 0, 1),
                                        Line(kLine, -1, -1, 1, 1), Line(kLine, -1, 1, 1, -1),
                                        Line(kLine, -1, 0.5, 1, -0.5)};
  struct Case {
    const char* name;
    const std::vector<TDataField>* figs;
    bool closed;
    const char* kinds;
  };
  const std::vector<Case> cases = {
      {"open: first figure kept", &base, false, "11211"},
      {"closed: first figure removed through the ring", &base, true, "01211"},
      {"open star: every second", &star, false, "10101"},
      {"closed star: every second from the first", &star, true, "01011"},
      {"three figures: left alone", nullptr, true, "111"},
  };
  for (const auto& c : cases) {
    std::vector<TDataField> figs =
        c.figs ? *c.figs : std::vector<TDataField>(star.begin(), star.begin() + 3);
    RemoveCrossings(figs, c.closed);
    EXPECT_EQ(Kinds(figs), c.kinds) << c.name;
  }
}

TEST(PathAssembly, SendsLinesAndArcsInOrder) {
  TJGdata jg;
  TDataField arc;
  arc.t = FigureKind::Arc, arc.cx = 1, arc.cy = 2, arc.cr = 3, arc.sa = 10, arc.ea = 20,
  arc.ch = 0.5, arc.ka = 30;
  SendFigures(
      jg, {Line(kLine, 0, 0, 1.5, -2), Line(kRemoved, 9, 9, 8, 8), arc, Line(kLine, 0, 0, 0, 0)});
  // Removed entries and zero-length lines send nothing.
  EXPECT_EQ(jg.t_MemN, 2);
  EXPECT_EQ(jg.MemLines(), (std::vector<Text>{u"0 0 1.5 -2", u"ci 1 2 3 10 20 0.5 30"}));
}

}  // namespace
}  // namespace k524::engine

namespace k524::engine {
namespace {

// A number is sent only when its written text reads back as the finite
// number it stands for; at the top of the reals the 15-digit text rounds
// up beyond the largest real.
TEST(PathAssembly, NumbersWhoseTextReadsBackInfiniteAreRefused) {
  const double top = 1.797693134862315e308;
  const double above = std::nextafter(top, std::numeric_limits<double>::infinity());
  struct NumberCase {
    double v;
    bool sent;
  } cases[] = {
      {0.0, true},
      {top, true},
      {-top, true},
      {above, false},
      {-above, false},
      {std::numeric_limits<double>::max(), false},
      {std::numeric_limits<double>::infinity(), false},
      {std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.v);
    bool sent = true;
    try {
      RequireFinite({1.0, c.v});
    } catch (const OffsetRunError& e) {
      EXPECT_EQ(e.reason, OffsetFailure::CoordinatesNotFinite);
      sent = false;
    }
    EXPECT_EQ(sent, c.sent);
    // The writer's text of a finite number reads back to a nonzero finite
    // number exactly when it is sent (the reader gives 0 for an overflow).
    if (std::isfinite(c.v) && c.v != 0.0) {
      const double back = StrToFloatZero(FloatToText(c.v));
      EXPECT_EQ(std::isfinite(back) && back != 0.0, c.sent) << platform::ToUtf8(FloatToText(c.v));
    }
  }
}

}  // namespace
}  // namespace k524::engine
