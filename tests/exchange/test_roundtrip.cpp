// The exchange library as a whole: a drawing read, re-emitted and read again,
// and figures accumulated, written and read back, keep what the file carries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "exchange/jgdata.h"
#include "platform/platform.h"
#include "support/test_support.h"

namespace k524 {
namespace {

using test::TempDir;
using test::ToText;

// Which attributes the command lines of a kind carry back to the host. The
// indicated-point number is never written; texts carry their colour through
// the text type; solids carry no line type and only some a width.
struct Carried {
  bool col, ltp, wid;
};

Carried CarriedBy(int kind) {
  switch (kind) {
    case kEntLine:
    case kEntCircle:
    case kEntArc:
    case kEntDim:
      return {true, true, true};
    case kEntPnt:
    case kEntMark:
    case kEntSld2:
    case kEntSldE:
      return {true, false, true};
    default:
      return {true, false, false};
  }
}

std::string Att(const TJwwEntAttr& a, Carried c) {
  std::ostringstream s;
  s << "lg" << a.LGrp << " ly" << a.Lay;
  if (c.col) s << " col" << a.Col;
  if (c.ltp) s << " ltp" << a.Ltp;
  if (c.wid) s << " wid" << a.Wid;
  s << " z" << a.Attr;
  return s.str();
}

std::string Str(const Text& t) { return "\"" + platform::ToUtf8(t) + "\""; }

std::string Nums(std::initializer_list<double> values) {
  std::ostringstream s;
  s.precision(17);
  for (double v : values) s << ' ' << v;
  return s.str();
}

std::string TextPart(const TJwwEntText& t) {
  std::ostringstream s;
  s << "key" << t.no << " cc" << t.cc << " cn" << t.cn << Nums({t.mw, t.mh, t.md}) << " at"
    << Nums({t.x1, t.y1, t.x2, t.y2}) << " font" << Str(t.fo) << ' ' << Str(t.st);
  return s.str();
}

// Everything of one entity that the exchange file can carry, as text, so
// that a difference shows plainly. `crv` renumbers polylines.
std::string Describe(const TJGdata& d, const TJwwEntNo& e, const std::map<int, int>& crv) {
  const size_t i = static_cast<size_t>(e.no);
  const Carried c = CarriedBy(e.yn);
  std::ostringstream s;
  s << "kind" << e.yn << ' ';
  auto solidColour = [&](const TJwwEntAttr& a, int rgb) {
    // The RGB value means something only on colour 10.
    s << Att(a, c) << (a.Col == 10 ? " rgb" + std::to_string(rgb) : std::string()) << ' ';
  };
  switch (e.yn) {
    case kEntLine: {
      const TJwwEntLine& l = d.EntLine[i];
      const auto it = crv.find(l.CrvNo);
      s << Att(l.att, c) << " crv" << (it == crv.end() ? l.CrvNo : it->second)
        << Nums({l.x1, l.y1, l.x2, l.y2});
      break;
    }
    case kEntCircle: {
      const TJwwEntCircle& x = d.EntCirc[i];
      s << Att(x.att, c) << Nums({x.cx, x.cy, x.cr});
      break;
    }
    case kEntArc: {
      const TJwwEntArc& x = d.EntArc[i];
      s << Att(x.att, c) << Nums({x.cx, x.cy, x.cr, x.sa, x.ea, x.he, x.ka});
      break;
    }
    case kEntText:
      s << Att(d.EntText[i].att, c) << ' ' << TextPart(d.EntText[i]);
      break;
    case kEntPnt:
      s << Att(d.EntPnt[i].att, c) << Nums({d.EntPnt[i].px, d.EntPnt[i].py});
      break;
    case kEntMark: {
      const TJwwEntMark& x = d.EntMark[i];
      s << Att(x.att, c) << Nums({x.px, x.py, x.bai, x.ang}) << " cod" << x.cod;
      break;
    }
    case kEntDim: {
      const TJwwEntDim& x = d.EntDim[i];
      s << Att(x.att, c) << " line " << Att(x.lin.att, c) << " crv" << x.lin.CrvNo
        << Nums({x.lin.x1, x.lin.y1, x.lin.x2, x.lin.y2}) << " text " << Att(x.txt.att, c) << ' '
        << TextPart(x.txt);
      break;
    }
    case kEntSld2: {
      const TJwwEntSld2& x = d.EntSld2[i];
      solidColour(x.att, x.Color);
      s << Nums({x.x1, x.y1, x.x2, x.y2});
      break;
    }
    case kEntSld3: {
      const TJwwEntSld3& x = d.EntSld3[i];
      solidColour(x.att, x.Color);
      s << Nums({x.x1, x.y1, x.x2, x.y2, x.x3, x.y3});
      break;
    }
    case kEntSld4: {
      const TJwwEntSld4& x = d.EntSld4[i];
      solidColour(x.att, x.Color);
      s << Nums({x.x1, x.y1, x.x2, x.y2, x.x3, x.y3, x.x4, x.y4});
      break;
    }
    case kEntSldC:
    case kEntSldE: {
      const TJwwEntSldC& x = (e.yn == kEntSldC ? d.EntSldC : d.EntSldE)[i];
      solidColour(x.att, x.Color);
      s << Nums({x.cx, x.cy, x.cr, x.he, x.ka, x.sa, x.da}) << " fl" << x.fl;
      break;
    }
    case kEntSldO:
    case kEntSldG: {
      const TJwwEntSldD& x = (e.yn == kEntSldO ? d.EntSldO : d.EntSldG)[i];
      solidColour(x.att, x.Color);
      s << Nums({x.cx, x.cy, x.cr, x.he, x.ka, x.sa, x.da, x.ri});
      break;
    }
    default:
      s << "block or unknown";
      break;
  }
  return s.str();
}

std::vector<std::string> DescribeAll(const TJGdata& d, const std::vector<int>& positions,
                                     const std::map<int, int>& crv = {}) {
  std::vector<std::string> out;
  for (int p : positions) out.push_back(Describe(d, d.EntNo[static_cast<size_t>(p)], crv));
  return out;
}

std::vector<int> AllPositions(const TJGdata& d) {
  std::vector<int> p(static_cast<size_t>(d.EntN));
  for (int i = 0; i < d.EntN; ++i) p[static_cast<size_t>(i)] = i;
  return p;
}

int CurveOf(const TJGdata& d, int p) {
  const TJwwEntNo& e = d.EntNo[static_cast<size_t>(p)];
  return e.yn == kEntLine ? d.EntLine[static_cast<size_t>(e.no)].CrvNo : 0;
}

// Reads `path` into `d` after giving it the host's text types, which the
// host applies to the "cn" lines it reads but which are not written back.
void ReadBack(TJGdata& d, const TJGdata& original, const test::fs::path& path) {
  d.Mojisyu = original.Mojisyu;
  ASSERT_TRUE(d.OpenTempFile(ToText(path)));
}

// A drawing with every kind the writer expresses, polylines among other
// entities, flags inside a polyline and on a dimension, and a block.
const char kDrawing[] =
    "\xEF\xBB\xBFhq\r\n"
    "hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n"
    "hcw 2 2.5 3 4 5 6 7 8 9 10\r\nhch 2 2.5 3 4 5 6 7 8 9 10\r\n"
    "hcd 0 0 0.5 0.5 0.5 0.5 1 1 1 1\r\nhcc 1 1 2 2 3 3 4 4 5 5\r\n"
    "lg0\r\nly0\r\nlc2\r\nlt1\r\nlw0\r\ncn2\r\ncn\"$<ＭＳ ゴシック>\r\n"
    "0 0 100 0\r\nz1\r\n100 0 100 50.5\r\n"
    "lg1\r\nlyA\r\nlc3\r\nlt2\r\nlw5\r\n"
    "pl\r\n0 0 10 0\r\n10 0 10 10\r\nz2\r\n10 10 0 10\r\n#\r\n"
    "ci 5 5 2.5\r\nci 5 5 3 30 120 0.5 15\r\n"
    "pl\r\n20 0 30 0\r\n30 0 30 5\r\n#\r\n"
    "lc5\r\npn4\r\npt 1 1\r\npt 2 2 1.5 30 3\r\n"
    "cn0 2.5 3 0.5 6\r\ncc3\r\nch 0 0 1 0 \"text one\r\n"
    "cn4\r\ncc0\r\ncn\"$ＭＳ 明朝\r\ncv 0 5 0 1 \"縦 書き \"引用\"\r\n"
    "lc1\r\nlt3\r\nlw2\r\nz3\r\nmsg\r\n0 -5 100 -5\r\ncs 50 -4 1 0 \"100\r\n"
    "lc10 255\r\nsl 0 0 10 10\r\nsl 0 0 10 0 10 10\r\nsl 0 0 10 0 10 10 0 10\r\n"
    "lc6\r\nsc 0 0 5 1 0 0 360 100\r\nse 0 0 5 0.5 30 0 180 0\r\n"
    "so 0 0 5 1 0 0 360 2\r\nsg 0 0 5 1 0 90 270 2.5\r\n"
    "BL 0 0 \"block\r\n"
    "lgF\r\nly7\r\nhhp3\r\n0 0 -50 -50\r\npl\r\n1 1 2 2\r\n#\r\n";

struct Input {
  std::string name;
  std::string bytes;
};

TEST(ExchangeRoundTrip, ReadEmitReadKeepsEveryEntity) {
  const std::vector<Input> inputs = {
      {"every kind", kDrawing},
      {"host file in Shift-JIS", test::ReadBytes(test::FixturePath("host-line-shift-jis.txt"))},
  };
  for (const auto& in : inputs) {
    SCOPED_TRACE(in.name);
    TempDir dir;
    test::WriteBytes(dir / "JWC_TEMP.TXT", in.bytes);
    TJGdata first;
    ASSERT_TRUE(first.OpenTempFile(ToText(dir / "JWC_TEMP.TXT")));
    first.S_Init();
    first.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
    ASSERT_TRUE(first.SaveTempFile(ToText(dir / "JWC_TEMP.TXT")));
    TJGdata second;
    ReadBack(second, first, dir / "JWC_TEMP.TXT");

    // Expected order: everything but blocks and grouped lines as read, then
    // the polylines by curve number, renumbered from 1 as they are read.
    std::vector<int> expected;
    std::vector<int> grouped;
    for (int p : AllPositions(first)) {
      if (first.EntNo[static_cast<size_t>(p)].yn == kEntBlk) continue;
      (CurveOf(first, p) > 0 ? grouped : expected).push_back(p);
    }
    std::stable_sort(grouped.begin(), grouped.end(),
                     [&](int a, int b) { return CurveOf(first, a) < CurveOf(first, b); });
    std::map<int, int> renumber;
    for (int p : grouped)
      renumber.emplace(CurveOf(first, p), static_cast<int>(renumber.size()) + 1);
    expected.insert(expected.end(), grouped.begin(), grouped.end());

    EXPECT_EQ(DescribeAll(second, AllPositions(second)), DescribeAll(first, expected, renumber));
    EXPECT_EQ(second.MojiCode, first.MojiCode);
    EXPECT_EQ(second.CurLGrp, first.CurLGrp);
    EXPECT_EQ(second.CurLay, first.CurLay);
  }
}

TEST(ExchangeRoundTrip, TheDrawingOfEveryKindIsRichEnough) {
  // Guards the test above against a reader that drops half the drawing.
  TJGdata d;
  d.ReadTempText(platform::FromUtf8(std::string(kDrawing + 3)));
  std::vector<int> kinds;
  for (int p : AllPositions(d)) kinds.push_back(d.EntNo[static_cast<size_t>(p)].yn);
  for (int k = kEntLine; k <= kEntSldG; ++k) {
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), k), kinds.end()) << "kind " << k;
  }
  EXPECT_EQ(d.EntLineN, 9);
  EXPECT_EQ(d.EntDim[0].lin.att.Attr, 4);
}

// Random attributes and figures appended with the A_ operations.
class Accumulator {
 public:
  explicit Accumulator(uint32_t seed) : rng_(seed) {}

  void Fill(TJGdata& d) {
    for (int n = Pick(120); n > 0; --n) {
      SetSomething(d);
      Append(d);
    }
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  // Values with few digits, which the file keeps exactly.
  double Coord() { return (Pick(20001) - 10000) / 100.0; }
  double Pos() { return 0.5 + Pick(1000) / 10.0; }

  void SetSomething(TJGdata& d) {
    switch (Pick(10)) {
      case 0:
        d.A_LGrp(Pick(16));
        break;
      case 1:
        d.A_Lay(Pick(16));
        break;
      case 2:
        d.A_Col(Pick(30), Pick(2));
        break;
      case 3:
        d.A_Ltp(Pick(40), Pick(2));
        break;
      case 4:
        d.A_Wid(Pick(4) == 0 ? -1 : Pick(30));
        break;
      case 5:
        d.A_Mjs(Pick(11), Pos(), Pos(), Pick(3) / 2.0, 1 + Pick(9), 0);
        break;
      case 6:
        d.A_Mbs(Pick(9));
        break;
      case 7:
        d.A_Font(Pick(2) ? u"ＭＳ 明朝" : u"<>");
        break;
      case 8:
        d.A_PCol(1 + Pick(9), 0);
        break;
      default:
        d.A_SCol(Pick(3) * 65793);
        d.A_Attr(Pick(32));
        break;
    }
  }

  void Append(TJGdata& d) {
    const double x = Coord(), y = Coord(), r = Pos();
    switch (Pick(14)) {
      case 0:
        d.A_Line(x, y, Coord(), Coord());
        break;
      case 1:
        d.A_Ten(x, y);
        break;
      case 2:
        d.A_Mark(x, y, Pick(3) / 2.0, Coord(), Pick(21) - 9);
        break;
      case 3:
        d.A_Circle(x, y, r);
        break;
      case 4:
        d.A_Arc(x, y, r, Coord(), Coord(), Pick(3) / 2.0, Coord());
        break;
      case 5:
        d.A_Text(Pick(12) - 1, x, y, Pick(3) - 1, Pick(3) - 1, Pick(2) ? u" A \"q\"" : u"文字");
        break;
      case 6:
        d.A_Attr(0);  // a dimension's own flags do not survive reading (its line's do)
        d.A_Dim(x, y, Coord(), Coord(), x, y, 1, Pick(3) - 1, Pick(2) ? u"" : u"12.5");
        break;
      case 7:
        d.A_Solid2(x, y, Coord(), Coord());
        break;
      case 8:
        d.A_Solid3(x, y, Coord(), y, x, Coord());
        break;
      case 9:
        d.A_Solid4(x, y, Coord(), y, Coord(), Coord(), x, Coord());
        break;
      case 10:
        d.A_SolidC(x, y, r, Pick(3) / 2.0, Coord(), Coord(), Coord(), Pick(2) * 100);
        break;
      case 11:
        d.A_SolidD(x, y, r, Pick(3) / 2.0, Coord(), Coord(), Coord(), Pick(2) * 100);
        break;
      case 12:
        d.A_SolidO(x, y, r + 1, 1, 0, Coord(), Coord(), r);
        break;
      default:
        d.A_SolidG(x, y, r + 1, 0.5, Coord(), 0, 360, r);
        break;
    }
  }

  std::mt19937 rng_;
};

TEST(ExchangeRoundTrip, AccumulatedFiguresReadBackAsAppended) {
  int total = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    TempDir dir;
    TJGdata first;
    first.MojiCode = seed % 2 == 0;
    first.WidF = true;  // widths reach the host only when it sent one
    first.Mojisyu[4] = TJwwMojisyu{4, 4.5, 1, 7};
    Accumulator(seed).Fill(first);
    // The setters move the record of what was sent; the writer starts afresh.
    first.S_Init();
    first.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
    ASSERT_TRUE(first.SaveTempFile(ToText(dir / "JWC_TEMP.TXT")));
    TJGdata second;
    ReadBack(second, first, dir / "JWC_TEMP.TXT");
    EXPECT_EQ(DescribeAll(second, AllPositions(second)), DescribeAll(first, AllPositions(first)));
    total += first.EntN;
  }
  EXPECT_GT(total, 1500);  // most calls appended something
}

}  // namespace
}  // namespace k524
