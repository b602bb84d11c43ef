// Reader of JWC_TEMP.TXT: splits each line into fields and applies the first
// matching rule of the key table. Tolerant by design: what it cannot use it skips.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "exchange/entity_append.h"
#include "exchange/jgdata.h"
#include "exchange/text_lines.h"
#include "util/convert.h"
#include "util/tolerances.h"

namespace k524 {

namespace {

// The field store of one line; fields beyond it are dropped with the rest of the line.
constexpr size_t kMaxFields = 400;

using Fields = std::vector<Text>;

// Blanks and tabs separate fields (runs count once). A double quote or "="
// ends splitting: the rest of the line, blanks included, belongs to the current
// field, which keeps a text string or a file name whole. Only half-width units
// and the tab act as separators or quotes; every other unit (full-width
// characters, surrogate halves, control characters) is just field content.
// The separators and quotes are all half-width or the tab, so only they need
// looking at; the units between them are appended a piece at a time.
Fields SplitFields(const Text& s) {
  Fields f(1);
  size_t start = 0;  // the piece of the current field not yet appended
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'"') {
      f.back().append(s, start, i - start).append(s, i + 1);
      return f;
    }
    if (c == u'=') {
      f.back().append(s, start);  // the "=" stays in the field
      return f;
    }
    if (c == u' ' || c == u'\t') {
      f.back().append(s, start, i - start);
      start = i + 1;
      if (!f.back().empty()) {
        if (f.size() == kMaxFields) return f;
        f.emplace_back();
      }
    }
  }
  f.back().append(s, start);
  return f;
}

struct Pt {
  double x = 0, y = 0;
};

bool SameCorner(const Pt& a, const Pt& b) {
  return std::fabs(a.x - b.x) <= tol::kSolidSamePoint &&
         std::fabs(a.y - b.y) <= tol::kSolidSamePoint;
}

// The per-entity state ends with each entity; polyline and dimension
// context end too, except after a line (a polyline continues over its lines).
void EndEntity(TJGdata& jg, bool isLine) {
  jg.w_Attr = 0;
  jg.w_IPNo = 0;
  if (!isLine) {
    jg.w_CrvFl = false;
    jg.w_DimFl = false;
  }
}

void AddCircle(TJGdata& jg, double cx, double cy, double cr) {
  auto& c = Append(jg, kEntCircle, jg.EntCirc, jg.EntCircN);
  c.cx = cx, c.cy = cy, c.cr = cr;
  EndEntity(jg, false);
}

// v: centre x and y, radius, start and end angle, flatness, tilt.
void AddArc(TJGdata& jg, const std::array<double, 7>& v) {
  auto& a = Append(jg, kEntArc, jg.EntArc, jg.EntArcN);
  a.cx = v[0], a.cy = v[1], a.cr = v[2], a.sa = v[3], a.ea = v[4], a.he = v[5], a.ka = v[6];
  EndEntity(jg, false);
}

// Four numbers with no other meaning: a straight line, or the line of the
// open dimension (kept aside until its "cs" text arrives).
void AddLineOrDimensionLine(TJGdata& jg, double x1, double y1, double x2, double y2) {
  if (jg.w_DimFl) {
    TJwwEntLine& l = jg.EntSunLine;
    jg.SetEntAttr(l.att);
    l.CrvNo = 0;
    l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
    jg.w_Attr = 0;
    jg.w_IPNo = 0;
    return;
  }
  auto& l = Append(jg, kEntLine, jg.EntLine, jg.EntLineN);
  l.CrvNo = jg.w_CrvFl ? jg.w_CrvNo : 0;
  l.x1 = x1, l.y1 = y1, l.x2 = x2, l.y2 = y2;
  EndEntity(jg, true);
}

// The reading of one line: the fields and the object they go into.
class LineReader {
 public:
  LineReader(TJGdata& jg, Fields f) : jg_(jg), f_(std::move(f)), n_(f_.size()) {}

  void Apply();

 private:
  double R(size_t i) const { return StrToFloatZero(f_[i]); }
  int I(size_t i) const { return StrToIntZero(f_[i]); }
  const Text& f0() const { return f_[0]; }
  bool Is(std::u16string_view key) const { return f0() == key; }
  bool Begins(std::u16string_view key) const { return f0().starts_with(key); }
  bool IsOneOf(std::initializer_list<std::u16string_view> keys) const;
  Pt P(size_t first) const { return {R(first), R(first + 1)}; }

  bool Settings();
  bool Attributes();
  bool ContextAndPoints();
  bool Entities();

  // f0 from `from` on, then one blank and each further field: a name line.
  Text NameFromFields(int from) const;
  void IndicatedPoint();
  void IndicatedPointReference();

  bool Layers();
  void LayerGroup();
  void Layer();
  bool LineStyle();
  bool TextStyle();
  void TextType();
  bool PointStyleAndFlags();

  // The entity helpers, on this line's object.
  template <class T>
  T& Append(int kind, std::vector<T>& list, int& count) {
    return k524::Append(jg_, kind, list, count);
  }
  void EndEntity(bool isLine) { k524::EndEntity(jg_, isLine); }
  bool CircleOrArc();
  bool TextOrDimension();
  bool PointOrBlock();
  bool Solid();
  void FillText(TJwwEntText& t, int no) const;
  void TextEntity(int no);
  void Dimension();
  void Solid2(const Pt& a, const Pt& b);
  void Solid3(const Pt& a, const Pt& b, const Pt& c);
  void Solid4(const Pt& a, const Pt& b, const Pt& c, const Pt& d);
  void ThreePointSolid();
  void FourPointSolid();
  void CircularSolid();

  TJGdata& jg_;
  Fields f_;
  size_t n_;
};

bool LineReader::IsOneOf(std::initializer_list<std::u16string_view> keys) const {
  for (auto k : keys) {
    if (Is(k)) return true;
  }
  return false;
}

void LineReader::Apply() {
  if (n_ == 1 && f0().empty()) return;  // empty or blank-only line
  // The rules are tried in table order; the first that matches applies.
  if (!Settings() && !Attributes() && !ContextAndPoints()) Entities();
}

// Drawing settings handed over by the host.
bool LineReader::Settings() {
  if (f0().find(u"file=") != Text::npos) {
    jg_.ZumenFile = TextFrom(f0(), 5);
  } else if (Is(u"hk") && n_ >= 2) {
    jg_.Jikukaku = R(1);
  } else if (Is(u"hs") && n_ >= 17) {
    for (size_t k = 0; k < 16; ++k) jg_.LGrpScale[k] = R(k + 1);
  } else if (Is(u"hzs") && n_ >= 3) {
    jg_.ZumenXsize = R(1);
    jg_.ZumenYsize = R(2);
  } else if (Is(u"hcw") && n_ >= 11) {
    for (size_t k = 1; k <= 10; ++k) jg_.Mojisyu[k].W = R(k);
  } else if (Is(u"hch") && n_ >= 11) {
    for (size_t k = 1; k <= 10; ++k) jg_.Mojisyu[k].H = R(k);
  } else if (Is(u"hcd") && n_ >= 11) {
    for (size_t k = 1; k <= 10; ++k) jg_.Mojisyu[k].D = R(k);
  } else if (Is(u"hcc") && n_ >= 11) {
    for (size_t k = 1; k <= 10; ++k) jg_.Mojisyu[k].C = I(k);
  } else if (Is(u"bz")) {
    jg_.Zusun = true;
  } else if (Is(u"hn") && n_ >= 5) {
    jg_.AreaX1 = R(1);
    jg_.AreaY1 = R(2);
    jg_.AreaX2 = R(3);
    jg_.AreaY2 = R(4);
  } else if (Is(u"hrgb") && n_ >= 9) {
    // Values beyond what RGB holds are dropped.
    for (size_t k = 0; k + 1 < n_ && k < jg_.RGB.size(); ++k) jg_.RGB[k] = I(k + 1);
  } else {
    return false;
  }
  return true;
}

Text LineReader::NameFromFields(int from) const {
  Text name = TextFrom(f0(), from);
  for (size_t k = 1; k < n_; ++k) {
    name += u' ';
    name += f_[k];
  }
  return name;
}

// The first line of a kind also gives the host's current value.
void FirstIsCurrent(bool& first, int& current, int& inForce, int value) {
  if (first) {
    current = value;
    first = false;
  }
  inForce = value;
}

// One hexadecimal digit at position 2 of f0; anything else is group or layer 0.
int HexDigitAt2(const Text& f0) {
  Text digit = u"$";
  digit += TextMid(f0, 2, 1);
  const int v = StrToIntZero(digit);
  return (v >= 0 && v <= 15) ? v : 0;
}

// Attribute lines, in table order. The first line of each kind also gives
// the host's current value.
bool LineReader::Attributes() {
  return Layers() || LineStyle() || TextStyle() || PointStyleAndFlags();
}

// Layer group and layer names, and the selection of a group or a layer.
bool LineReader::Layers() {
  TJGdata& g = jg_;
  if (Begins(u"lgn")) {
    if (g.w_LGrp >= 0 && static_cast<size_t>(g.w_LGrp) < g.LGrpName.size()) {
      g.LGrpName[static_cast<size_t>(g.w_LGrp)] = NameFromFields(3);
    }
  } else if (Begins(u"lyn")) {
    const long idx = g.w_LGrp * 16L + g.w_Lay;
    if (idx >= 0 && static_cast<size_t>(idx) < g.LayName.size()) {
      g.LayName[static_cast<size_t>(idx)] = NameFromFields(3);
    }
  } else if (Begins(u"lg")) {
    LayerGroup();
  } else if (Begins(u"ly")) {
    Layer();
  } else {
    return false;
  }
  return true;
}

// "lg<digit> [state]".
void LineReader::LayerGroup() {
  TJGdata& g = jg_;
  const int grp = HexDigitAt2(f0());
  FirstIsCurrent(g.w_FlgLGrp, g.CurLGrp, g.w_LGrp, grp);
  if (n_ >= 2 && static_cast<size_t>(grp) < g.LGrpStat.size()) {
    g.LGrpStat[static_cast<size_t>(grp)] = I(1);
  }
  g.w_CrvFl = false;
}

// "ly<digit> [state]": a layer of the group in force.
void LineReader::Layer() {
  TJGdata& g = jg_;
  const int lay = HexDigitAt2(f0());
  FirstIsCurrent(g.w_FlgLay, g.CurLay, g.w_Lay, lay);
  const long idx = g.w_LGrp * 16L + lay;
  if (n_ >= 2 && idx >= 0 && static_cast<size_t>(idx) < g.LayStat.size()) {
    g.LayStat[static_cast<size_t>(idx)] = I(1);
  }
  g.w_CrvFl = false;
}

// Colour, line type and width of the figures that follow.
bool LineReader::LineStyle() {
  TJGdata& g = jg_;
  if (Begins(u"lc")) {
    const int c = StrToIntZero(TextFrom(f0(), 2));
    FirstIsCurrent(g.w_FlgCol, g.CurCol, g.w_Col, c);
    if (c == 10 && n_ >= 2) g.w_SlCol = I(1);
  } else if (Begins(u"lt")) {
    const int t = StrToIntZero(TextFrom(f0(), 2));
    FirstIsCurrent(g.w_FlgLtp, g.CurLtp, g.w_Ltp, t);
  } else if (Begins(u"lw")) {
    const int w = StrToIntZero(TextFrom(f0(), 2));
    FirstIsCurrent(g.w_FlgWid, g.CurWid, g.w_Wid, w);
    g.WidF = true;
  } else {
    return false;
  }
  g.w_CrvFl = false;
  return true;
}

// Font, text type and the "cc" code of the texts that follow.
bool LineReader::TextStyle() {
  TJGdata& g = jg_;
  if (Begins(u"cn$")) {
    const Text name = TextFrom(f0(), 3);
    if (g.CurFont.empty()) g.CurFont = name;
    g.w_Font = name;
  } else if (Begins(u"cn")) {
    TextType();
  } else if (Begins(u"cc")) {
    const int b = StrToIntZero(TextMid(f0(), 2, 1));
    g.w_Mbs = (b >= 0 && b <= 8) ? b : 0;
  } else {
    return false;
  }
  g.w_CrvFl = false;
  return true;
}

// "cn<type>"; type 0 brings its own width, height, spacing and colour.
void LineReader::TextType() {
  TJGdata& g = jg_;
  const int m = StrToIntZero(TextFrom(f0(), 2));
  const bool sizes = m == 0 && n_ >= 5;
  auto readSizes = [&](double& w, double& h, double& d, int& c) {
    if (!sizes) return;
    w = R(1);
    h = R(2);
    d = R(3);
    c = I(4);
  };
  if (g.w_FlgMjs) {
    g.CurMjs = m;
    readSizes(g.CurMjsW, g.CurMjsH, g.CurMjsD, g.CurMjsC);
    g.w_FlgMjs = false;
  }
  g.w_Mjs = m;
  readSizes(g.w_MjsW, g.w_MjsH, g.w_MjsD, g.w_MjsC);
}

// The per-entity flags "z1" to "z5" and the point colour "pn".
bool LineReader::PointStyleAndFlags() {
  if (IsOneOf({u"z1", u"z2", u"z3", u"z4", u"z5"})) {
    jg_.w_Attr |= 1 << (f0()[1] - u'1');
  } else if (Begins(u"pn")) {
    jg_.w_PtCol = StrToIntZero(TextFrom(f0(), 2));
    jg_.w_CrvFl = false;
  } else {
    return false;
  }
  return true;
}

// Polyline and dimension context, indicated points.
bool LineReader::ContextAndPoints() {
  if (Is(u"pl")) {
    ++jg_.w_CrvNo;
    jg_.w_CrvFl = true;
    jg_.w_DimFl = false;
  } else if (Is(u"msg")) {
    jg_.w_DimFl = true;
    jg_.w_CrvFl = false;
  } else if (Is(u"#")) {
    jg_.w_CrvFl = false;
    jg_.w_DimFl = false;
  } else if (Begins(u"hp") && n_ >= 3) {
    IndicatedPoint();
  } else if (Begins(u"hhp")) {
    IndicatedPointReference();
  } else {
    return false;
  }
  return true;
}

// "hp<k>[marker] x y": point k; the last marker found gives its state.
void LineReader::IndicatedPoint() {
  struct Marker {
    std::u16string_view text;
    int sta;
  };
  static constexpr std::array<Marker, 4> kMarkers{{{u"-", 1}, {u"ln", 2}, {u"ci", 3}, {u"ch", 4}}};
  Text number = TextFrom(f0(), 2);
  int sta = 0;
  for (const Marker& m : kMarkers) {
    const int p = TextPos(k524::Text(m.text), f0());
    if (p >= 0) {
      number = TextMid(f0(), 2, p >= 2 ? p - 2 : 0);
      sta = m.sta;
    }
  }
  const int k = StrToIntZero(number);
  if (k < 1 || k > 99 || static_cast<size_t>(k) >= jg_.IPoints.size()) return;
  jg_.IPoints[static_cast<size_t>(k)] = TJwwIndPoint{true, R(1), R(2), sta};
  ++jg_.IPointN;
}

// "hhp<k>[marker]": the next entity refers to indicated point k.
void LineReader::IndicatedPointReference() {
  int length = TextLength(f0());
  for (const char16_t* m : {u"ln", u"ci", u"ch"}) {
    const int p = TextPos(m, f0());
    if (p >= 3) length = p - 3;
  }
  jg_.w_IPNo = StrToIntZero(TextMid(f0(), 3, length));
}

// Figure lines, in table order; four fields with no other meaning are a line.
bool LineReader::Entities() {
  if (CircleOrArc() || TextOrDimension() || PointOrBlock() || Solid()) return true;
  if (n_ != 4) return false;
  AddLineOrDimensionLine(jg_, R(0), R(1), R(2), R(3));
  return true;
}

// "ci x y r" a circle; "ci x y r start end flatness tilt" an arc.
bool LineReader::CircleOrArc() {
  if (!Is(u"ci")) return false;
  if (n_ == 4) {
    AddCircle(jg_, R(1), R(2), R(3));
  } else if (n_ >= 8) {
    AddArc(jg_, {R(1), R(2), R(3), R(4), R(5), R(6), R(7)});
  } else {
    return false;
  }
  return true;
}

// A text key with four numbers and the text; "cs" after "msg" is the
// dimension's text.
bool LineReader::TextOrDimension() {
  static constexpr std::array<std::u16string_view, 10> kTextKeys{u"ch", u"cv", u"cs", u"cr", u"co",
                                                                 u"cp", u"ct", u"ck", u"cz", u"c2"};
  if (n_ < 6) return false;
  for (size_t no = 0; no < kTextKeys.size(); ++no) {
    if (!Is(kTextKeys[no])) continue;
    if (jg_.w_DimFl && no == 2) {
      Dimension();
    } else {
      TextEntity(static_cast<int>(no));
    }
    return true;
  }
  return false;
}

// "pt x y" a point, "pt x y size angle code" a marked point, "BL x y name" a block.
bool LineReader::PointOrBlock() {
  if (Is(u"pt") && n_ == 3) {
    auto& p = Append(kEntPnt, jg_.EntPnt, jg_.EntPntN);
    p.px = R(1);
    p.py = R(2);
    p.att.Col = jg_.w_PtCol;
  } else if (Is(u"pt") && n_ >= 6) {
    auto& m = Append(kEntMark, jg_.EntMark, jg_.EntMarkN);
    m.px = R(1);
    m.py = R(2);
    m.att.Col = jg_.w_PtCol;
    m.bai = R(3);
    m.ang = R(4);
    m.cod = I(5);
  } else if (Is(u"BL") && n_ >= 4) {
    auto& b = Append(kEntBlk, jg_.EntBlk, jg_.EntBlkN);
    b.px = R(1);
    b.py = R(2);
    b.nam = f_[3];
  } else {
    return false;
  }
  EndEntity(false);
  return true;
}

// "sl" with two, three or four corners; "sc", "se", "so", "sg" circular solids.
bool LineReader::Solid() {
  if (Is(u"sl") && n_ == 5) {
    Solid2(P(1), P(3));
  } else if (Is(u"sl") && n_ == 7) {
    ThreePointSolid();
  } else if (Is(u"sl") && n_ >= 9) {
    FourPointSolid();
  } else if (IsOneOf({u"sc", u"se", u"so", u"sg"}) && n_ >= 9) {
    CircularSolid();
  } else {
    return false;
  }
  return true;
}

void LineReader::FillText(TJwwEntText& t, int no) const {
  k524::FillText(jg_, t, no, R(1), R(2), R(3), R(4), f_[5]);
}

void LineReader::TextEntity(int no) {
  FillText(Append(kEntText, jg_.EntText, jg_.EntTextN), no);
  EndEntity(false);
}

// The "cs" text after "msg" completes the dimension whose line was kept aside.
void LineReader::Dimension() {
  auto& d = Append(kEntDim, jg_.EntDim, jg_.EntDimN);
  d.lin = jg_.EntSunLine;
  d.lin.CrvNo = 0;
  jg_.SetEntAttr(d.txt.att);
  FillText(d.txt, 2);
  EndEntity(false);
}

void LineReader::Solid2(const Pt& a, const Pt& b) {
  auto& s = Append(kEntSld2, jg_.EntSld2, jg_.EntSld2N);
  s.Color = jg_.w_SlCol;
  s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y;
  EndEntity(false);
}

void LineReader::Solid3(const Pt& a, const Pt& b, const Pt& c) {
  auto& s = Append(kEntSld3, jg_.EntSld3, jg_.EntSld3N);
  s.Color = jg_.w_SlCol;
  s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y, s.x3 = c.x, s.y3 = c.y;
  EndEntity(false);
}

void LineReader::Solid4(const Pt& a, const Pt& b, const Pt& c, const Pt& d) {
  auto& s = Append(kEntSld4, jg_.EntSld4, jg_.EntSld4N);
  s.Color = jg_.w_SlCol;
  s.x1 = a.x, s.y1 = a.y, s.x2 = b.x, s.y2 = b.y;
  s.x3 = c.x, s.y3 = c.y, s.x4 = d.x, s.y4 = d.y;
  EndEntity(false);
}

// Coinciding corners reduce a solid to fewer corners.
void LineReader::ThreePointSolid() {
  const Pt p1 = P(1), p2 = P(3), p3 = P(5);
  if (SameCorner(p1, p2)) {
    Solid2(p1, p3);
  } else if (SameCorner(p2, p3)) {
    Solid2(p1, p2);
  } else {
    Solid3(p1, p2, p3);
  }
}

void LineReader::FourPointSolid() {
  const Pt p1 = P(1), p2 = P(3), p3 = P(5), p4 = P(7);
  const bool s12 = SameCorner(p1, p2), s13 = SameCorner(p1, p3), s14 = SameCorner(p1, p4);
  const bool s23 = SameCorner(p2, p3), s24 = SameCorner(p2, p4), s34 = SameCorner(p3, p4);
  if (s12 && s13) {
    Solid2(p1, p4);
  } else if (s23 && s24) {
    Solid2(p1, p2);
  } else if (s12 && s34) {
    Solid2(p1, p3);
  } else if (s14 || s24 || s34) {
    Solid3(p1, p2, p3);
  } else if (s13 || s23) {
    Solid3(p1, p2, p4);
  } else if (s12) {
    Solid3(p1, p3, p4);
  } else {
    Solid4(p1, p2, p3, p4);
  }
}

void LineReader::CircularSolid() {
  auto fill = [&](auto& s) {
    s.Color = jg_.w_SlCol;
    s.cx = R(1), s.cy = R(2), s.cr = R(3), s.he = R(4), s.ka = R(5), s.sa = R(6), s.da = R(7);
  };
  if (Is(u"sc") || Is(u"se")) {
    auto& s = Is(u"sc") ? Append(kEntSldC, jg_.EntSldC, jg_.EntSldCN)
                        : Append(kEntSldE, jg_.EntSldE, jg_.EntSldEN);
    fill(s);
    s.fl = I(8);
  } else {
    auto& s = Is(u"so") ? Append(kEntSldO, jg_.EntSldO, jg_.EntSldON)
                        : Append(kEntSldG, jg_.EntSldG, jg_.EntSldGN);
    fill(s);
    s.ri = R(8);
  }
  EndEntity(false);
}

// Plain figure lines are read straight from the file's bytes. They have at
// most this many fields; longer lines take the general reading.
constexpr size_t kMaxPlainFields = 9;

struct PlainFields {
  std::array<std::string_view, kMaxPlainFields> f;
  size_t n = 0;
};

// The fields of an ASCII line, cut as SplitFields cuts them. False when the
// line needs the general reading: a quote or "=", or too many fields.
bool SplitPlain(std::string_view s, PlainFields& out) {
  auto separator = [](char c) { return c == ' ' || c == '\t'; };
  size_t n = 0;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && separator(s[i])) ++i;
    if (i == s.size()) break;
    const size_t start = i;
    for (; i < s.size() && !separator(s[i]); ++i) {
      if (s[i] == '"' || s[i] == '=') return false;
    }
    if (n == kMaxPlainFields) return false;
    out.f[n++] = s.substr(start, i - start);
  }
  // A separator after the last field opens an empty one, which counts; an
  // empty or blank-only line is one empty field.
  if (n == 0 || separator(s.back())) {
    if (n == kMaxPlainFields) return false;
    out.f[n++] = std::string_view();
  }
  out.n = n;
  return true;
}

// A first field of these characters matches no key: the line of four fields
// is a straight line (or the open dimension's line).
bool NumberLike(std::string_view f) {
  for (char c : f) {
    if ((c < '0' || c > '9') && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
      return false;
  }
  return true;
}

// Lines of four numbers and "ci" circles and arcs, the bulk of a selection,
// without the detour through UTF-16 fields. False for any other line.
bool ReadPlainLine(TJGdata& jg, std::string_view line) {
  PlainFields p;
  if (!SplitPlain(line, p)) return false;
  auto r = [&p](size_t i) { return StrToFloatZero(p.f[i]); };
  if (p.n == 4 && NumberLike(p.f[0])) {
    AddLineOrDimensionLine(jg, r(0), r(1), r(2), r(3));
    return true;
  }
  if (p.f[0] == "ci" && p.n == 4) {
    AddCircle(jg, r(1), r(2), r(3));
    return true;
  }
  if (p.f[0] == "ci" && p.n >= 8) {
    AddArc(jg, {r(1), r(2), r(3), r(4), r(5), r(6), r(7)});
    return true;
  }
  return false;
}

bool IsAscii(unsigned char b) { return b < 0x80; }

// Room in the line, circle and arc lists for as many entities as the file
// has lines that may hold one, judged by their first bytes and their length.
// A large selection then fills each list once instead of growing it step by
// step, copying it and touching fresh memory at every step. Only the room is
// counted: what is read stays the same. A line shorter than the shortest
// record of its kind cannot hold one, so blank or cut lines reserve nothing
// and the room stays in proportion to what the file can hold.
void ReserveFigureLists(TJGdata& jg, std::string_view bytes) {
  // "0 0 1 1", "ci 0 0 1" and "ci 0 0 1 0 9 1 0": four, three and seven
  // numbers of one digit with single blanks between them.
  constexpr size_t kShortestLine = 7, kShortestCircle = 8, kShortestArc = 16;
  size_t numbers = 0, circles = 0, arcs = 0;
  for (size_t pos = 0; pos < bytes.size();) {
    const void* lf = std::memchr(bytes.data() + pos, '\n', bytes.size() - pos);
    const size_t end = lf == nullptr
                           ? bytes.size()
                           : static_cast<size_t>(static_cast<const char*>(lf) - bytes.data());
    const size_t length = end - pos - (end > pos && bytes[end - 1] == '\r' ? 1 : 0);
    const char c = bytes[pos];
    if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == ' ') {
      numbers += length >= kShortestLine;
    } else if (c == 'c' && pos + 1 < bytes.size() && bytes[pos + 1] == 'i') {
      // Eight fields or more make an arc, fewer a circle at most: each
      // "ci" line takes room in one list only.
      const std::string_view line = bytes.substr(pos, length);
      size_t fields = 0;
      for (size_t i = 0; i < line.size(); ++i)
        fields += line[i] != ' ' && line[i] != '\t' &&
                  (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t');
      if (fields >= 8) {
        arcs += length >= kShortestArc;
      } else {
        circles += length >= kShortestCircle;
      }
    }
    if (lf == nullptr) break;
    pos = end + 1;
  }
  // AppendToList keeps up to a block of unused elements at the end.
  auto reserve = [](auto& list, size_t more) {
    if (more > 0) list.reserve(list.size() + more + kListBlock);
  };
  reserve(jg.EntLine, numbers);
  reserve(jg.EntCirc, circles);
  reserve(jg.EntArc, arcs);
  reserve(jg.EntNo, numbers + circles);
}

// The end of the line that starts at `pos` (its first CR or LF, or the end of
// the bytes) and whether the line is all ASCII. Runs of ASCII without a line
// end are passed over eight bytes at a time.
size_t LineEnd(std::string_view bytes, size_t pos, bool& ascii) {
  constexpr uint64_t kOnes = 0x0101010101010101, kHigh = 0x8080808080808080;
  // Nonzero exactly when some byte of w equals b.
  auto has = [](uint64_t w, unsigned char b) {
    const uint64_t x = w ^ (kOnes * b);
    return (x - kOnes) & ~x & kHigh;
  };
  size_t i = pos;
  for (; i + 8 <= bytes.size(); i += 8) {
    uint64_t w = 0;
    std::memcpy(&w, bytes.data() + i, 8);
    if ((w & kHigh) != 0 || has(w, '\r') != 0 || has(w, '\n') != 0) break;
  }
  ascii = true;
  for (; i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n'; ++i) {
    ascii = ascii && IsAscii(static_cast<unsigned char>(bytes[i]));
  }
  return i;
}

}  // namespace

bool TJGdata::OpenTempFile(const Text& fn) {
  if (!FileExistsSafe(fn)) return false;
  std::string bytes;
  if (!platform::ReadFileBytes(fn, bytes)) return false;
  ReadTempBytes(bytes);
  return true;
}

void TJGdata::ReadTempBytes(std::string_view bytes) {
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  MojiCode = bytes.starts_with(kUtf8Mark);
  if (!MojiCode && (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))) {
    platform::TextEncoding encoding{};
    ReadTempText(platform::DecodeText(bytes, encoding));  // UTF-16: decoded whole
    return;
  }
  if (MojiCode) bytes.remove_prefix(kUtf8Mark.size());
  ReserveFigureLists(*this, bytes);
  const bool utf8 = MojiCode;
  // Lines are cut at the bytes CR and LF, which are never part of a
  // multi-byte character in UTF-8 or the ANSI code page. An ASCII line reads
  // the same whatever the encoding. Other lines are decoded in spans that
  // end after a line end whose previous byte is ASCII: the decoder cannot
  // have joined that line end to a character, so the span decodes as it does
  // within the whole file.
  const size_t n = bytes.size();
  constexpr size_t kNone = std::string_view::npos;
  size_t spanStart = kNone;
  auto readSpan = [&](size_t end) {
    const std::string_view span = bytes.substr(spanStart, end - spanStart);
    ReadTempText(utf8 ? platform::FromUtf8(span) : platform::FromAnsi(span));
    spanStart = kNone;
  };
  Text wide;
  size_t pos = 0;
  while (pos < n) {
    bool ascii = true;
    const size_t end = LineEnd(bytes, pos, ascii);
    size_t next = end;
    if (end < n) next += (bytes[end] == '\r' && end + 1 < n && bytes[end + 1] == '\n') ? 2 : 1;
    if (spanStart == kNone && ascii) {
      const std::string_view line = bytes.substr(pos, end - pos);
      if (!ReadPlainLine(*this, line)) {
        wide.assign(line.begin(), line.end());
        ParseTempLine(wide);
      }
    } else {
      if (spanStart == kNone) spanStart = pos;
      if (end == 0 || end == n || IsAscii(static_cast<unsigned char>(bytes[end - 1])))
        readSpan(next);
    }
    pos = next;
  }
  if (spanStart != kNone) readSpan(n);
}

void TJGdata::ReadTempText(const Text& text) {
  ForEachTextLine(text, [this](std::u16string_view line) { ParseTempLine(Text(line)); });
}

void TJGdata::ParseTempLine(const Text& s) { LineReader(*this, SplitFields(s)).Apply(); }

}  // namespace k524
