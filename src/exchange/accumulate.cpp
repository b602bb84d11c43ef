// Entity accumulation: figures appended to the in-memory entity lists, with
// the current accumulation attributes or explicit ones, instead of written.
#include <cmath>

#include "exchange/entity_append.h"
#include "exchange/figure_checks.h"
#include "exchange/jgdata.h"
#include "util/convert.h"
#include "util/geometry.h"

namespace k524 {

namespace {

using figure::Coincide;
using figure::ReducedSolid4;
using figure::RingOk;
using figure::SolidCorners;
using figure::Tiny;

// True only for a radius above kFigureSame with a flatness that Tiny does not reject. A_SolidC,
// A_SolidD, A_SolidO and A_SolidG use it to drop degenerate shapes before appending.
bool Circular(double r, double h) { return r > tol::kFigureSame && !Tiny(h); }

// Runs `append` and, when it added an element, gives that element the
// explicit attributes. They are copied first: `at` may be an element of the
// very list that is about to grow and move.
template <class T, class F>
void Stamped(const TJwwEntAttr& at, std::vector<T>& list, const int& count, F append) {
  const TJwwEntAttr own = at;
  // count is a reference to the list's own counter (EntLineN and the like), so it moves when
  // append adds an element; before is the value ahead of the call.
  const int before = count;
  append();
  // The new element is the last one, at count - 1. When append dropped the figure (a zero-length
  // line, a tiny radius), count is unchanged and no element gets stamped.
  if (count > before) list[static_cast<size_t>(count) - 1].att = own;
}

}  // namespace

// ---- attribute setters ----

void TJGdata::A_LGrp(int lgrp) { w_LGrp = lgrp; }

// The layer is stored as given, with no range check.
void TJGdata::A_Lay(int lay) { w_Lay = lay; }

void TJGdata::A_Col(int col, int mode) {
  // With mode 1 the number goes through GetColorItems before it is stored; any other mode stores
  // it as given.
  if (mode == 1) col = GetColorItems(col);
  w_Col = col;
  // aCol is shared with A_Mjs and A_PCol, so whichever of the three ran last decides it.
  aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int ltp, int mode) {
  // The same mode rule as A_Col. A line type has no display value to refresh.
  if (mode == 1) ltp = GetLtypeItems(ltp);
  w_Ltp = ltp;
}

// The width is stored only after WidthFor has mapped it.
void TJGdata::A_Wid(int wid) { w_Wid = WidthFor(wid); }

void TJGdata::A_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  // TextKindFor settles the text kind's width, height, spacing, colour and number together. All
  // five fields are set from that one result, and the display colour follows the text's colour.
  const TTextKind k = TextKindFor(mjs, mw, mh, md, col, mode);
  w_MjsW = k.mw;
  w_MjsH = k.mh;
  w_MjsD = k.md;
  w_MjsC = k.col;
  w_Mjs = k.mjs;
  aCol = GetColorDisp(k.col);
}

// Any number outside 0..8 becomes 0, e.g. 9 → 0.
void TJGdata::A_Mbs(int mbs) { w_Mbs = (mbs < 0 || mbs > 8) ? 0 : mbs; }

// An empty name or "<>" falls back to CurFont.
void TJGdata::A_Font(const Text& fnt) { w_Font = (fnt.empty() || fnt == u"<>") ? CurFont : fnt; }

void TJGdata::A_PCol(int col, int mode) {
  if (mode == 1) col = GetColorItems(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int col) {
  // Values outside 0 and the largest 24-bit RGB value become 0.
  if (col < 0 || col > 16777215) col = 0;
  w_SlCol = col;
  // An RGB value is its own display colour (the colour-code table knows
  // nothing of it), as A_SColRGB keeps it.
  aSCol = col;
}

void TJGdata::A_SColRGB(int r, int g, int b) {
  // Each component is checked on its own, so (300, 10, 20) becomes (0, 10, 20).
  auto component = [](int v) { return (v < 0 || v > 255) ? 0 : v; };
  w_SlCol = MakeRGBValue(component(r), component(g), component(b));
  aSCol = w_SlCol;
}

void TJGdata::A_Attr(int att) {
  // Only bits 1, 2, 4 and 16 pass as given. For example, att = 24 (8 | 16) leaves 16, and att = 9
  // leaves 9.
  int bits = att & (1 | 2 | 4 | 16);
  if ((att & 8) != 0 && (att & 16) == 0) bits |= 8;  // "z5" outranks "z4"
  w_Attr = bits;
}

// ---- figures with the current attributes ----

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  // A line whose ends coincide is dropped, so nothing is appended.
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  // Append hands back the new element of EntLine. Only the line's own fields are set here.
  TJwwEntLine& e = Append(*this, kEntLine, EntLine, EntLineN);
  e.CrvNo = 0;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& e = Append(*this, kEntPnt, EntPnt, EntPntN);
  e.px = ax;
  e.py = ay;
  // A point takes the point colour rather than the line colour.
  e.att.Col = w_PtCol;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int acod) {
  TJwwEntMark& e = Append(*this, kEntMark, EntMark, EntMarkN);
  e.px = ax;
  e.py = ay;
  // A scale that Tiny rejects becomes 1. Codes outside -7..11 become -3.
  e.bai = Tiny(abai) ? 1.0 : abai;
  e.ang = aang;
  e.cod = (acod < -7 || acod > 11) ? -3 : acod;
  e.att.Col = w_PtCol;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  // A radius at or below kFigureSame, zero and negatives included, appends nothing.
  if (ar <= tol::kFigureSame) return;
  TJwwEntCircle& e = Append(*this, kEntCircle, EntCirc, EntCircN);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
}

void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  // The same radius rule as A_Circle. The start and end angles are stored unchecked.
  if (ar <= tol::kFigureSame) return;
  // A flatness of zero would be dropped when written; keep it as a circle's.
  TJwwEntArc& e = Append(*this, kEntArc, EntArc, EntArcN);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.sa = asa;
  e.ea = aea;
  e.he = Tiny(ah) ? 1.0 : ah;
  e.ka = aka;
}

void TJGdata::A_Text(int ano, double ax1, double ay1, double ax2, double ay2, const Text& am) {
  if (Tiny(ax2) && Tiny(ay2)) return;  // a text needs a direction
  // Text that is blank after StripBlanks is dropped.
  if (StripBlanks(am).empty()) return;
  TJwwEntText& e = Append(*this, kEntText, EntText, EntTextN);
  // A text kind outside 0..9 becomes 0.
  FillText(*this, e, (ano < 0 || ano > 9) ? 0 : ano, ax1, ay1, ax2, ay2, am);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const Text& m) {
  // Both the measured line and the text direction must be non-degenerate, or no dimension is
  // appended.
  if (Coincide(lx1, ly1, lx2, ly2)) return;
  if (Tiny(tx2) && Tiny(ty2)) return;
  Text text = m;
  if (StripBlanks(m).empty()) {
    // A blank text shows the line's length, kept to 1e-10.
    const double len = PointDistance(lx1, ly1, lx2, ly2);
    // KeptLength's result is cast back to double before FloatToText formats it.
    text = FloatToText(static_cast<double>(figure::KeptLength(len)));
  }
  TJwwEntDim& e = Append(*this, kEntDim, EntDim, EntDimN);
  // The line and the text each get the current attributes through SetEntAttr, apart from whatever
  // Append gives the dimension itself.
  SetEntAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  SetEntAttr(e.txt.att);
  FillText(*this, e.txt, 2, tx1, ty1, tx2, ty2, text);  // 2: the "cs" key
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (Coincide(ax1, ay1, ax2, ay2)) return;
  TJwwEntSld2& e = Append(*this, kEntSld2, EntSld2, EntSld2N);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  // Any pair of coincident corners drops the triangle. Collinear but distinct corners are not
  // tested here.
  if (Coincide(ax1, ay1, ax2, ay2) || Coincide(ax2, ay2, ax3, ay3) ||
      Coincide(ax3, ay3, ax1, ay1)) {
    return;
  }
  TJwwEntSld3& e = Append(*this, kEntSld3, EntSld3, EntSld3N);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  // The same reduction as the four-point solid command.
  const SolidCorners c = ReducedSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
  // ReducedSolid4 gives a count of remaining corners: none appends nothing.
  if (c.count == 0) return;
  // Three corners are sent on as a triangle, which A_Solid3 may still drop. Any other count stores
  // the four original corners, not c's.
  if (c.count == 3) return A_Solid3(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2]);
  TJwwEntSld4& e = Append(*this, kEntSld4, EntSld4, EntSld4N);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
  e.x4 = ax4;
  e.y4 = ay4;
}

namespace {

// Shared by the four circular solid kinds, which differ only in their record list and last field.
template <class T>
void FillCircular(T& e, int colour, double ax, double ay, double ar, double ah, double aka,
                  double asa, double ada) {
  e.Color = colour;
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.he = ah;
  e.ka = aka;
  e.sa = asa;
  e.da = ada;
}

}  // namespace

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
  if (!Circular(ar, ah)) return;
  // Only codes -1, 0, 5 and 100 are accepted. Any other code appends nothing.
  if (acod != -1 && acod != 0 && acod != 5 && acod != 100) return;
  TJwwEntSldC& e = Append(*this, kEntSldC, EntSldC, EntSldCN);
  FillCircular(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int acod) {
  if (!Circular(ar, ah)) return;
  // This kind accepts only 0 and 100, and goes to the EntSldE list with the same record type as
  // A_SolidC.
  if (acod != 0 && acod != 100) return;
  TJwwEntSldC& e = Append(*this, kEntSldE, EntSldE, EntSldEN);
  FillCircular(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  // The ring also needs RingOk to accept the outer and inner radius pair. A_SolidG applies the
  // same two checks.
  if (!Circular(ar, ah) || !RingOk(ar, ari)) return;
  TJwwEntSldD& e = Append(*this, kEntSldO, EntSldO, EntSldON);
  FillCircular(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (!Circular(ar, ah) || !RingOk(ar, ari)) return;
  TJwwEntSldD& e = Append(*this, kEntSldG, EntSldG, EntSldGN);
  FillCircular(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.ri = ari;
}

// ---- figures with explicit attributes ----

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  // Each overload with explicit attributes runs the plain version, so all its drop rules hold, and
  // then overwrites the new element's attributes.
  Stamped(at, EntLine, EntLineN, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  Stamped(at, EntPnt, EntPntN, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int acod) {
  Stamped(at, EntMark, EntMarkN, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  Stamped(at, EntCirc, EntCircN, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  Stamped(at, EntArc, EntArcN, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int ano, double ax1, double ay1, double ax2, double ay2,
                     const Text& am) {
  Stamped(at, EntText, EntTextN, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const Text& m) {
  // Stamped cannot serve here: a dimension carries three attribute sets, for itself, its line and
  // its text, and all three take `own`.
  const TJwwEntAttr own = at;
  const int before = EntDimN;
  A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
  // The dimension was dropped, so there is nothing to stamp.
  if (EntDimN == before) return;
  TJwwEntDim& e = EntDim[static_cast<size_t>(EntDimN) - 1];
  e.att = own;
  e.lin.att = own;
  e.txt.att = own;
  // The text of a dimension keeps the colour of its numbered text type.
  if (e.txt.cn >= 1 && e.txt.cn <= 10) e.txt.att.Col = Mojisyu[static_cast<size_t>(e.txt.cn)].C;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  Stamped(at, EntSld2, EntSld2N, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  Stamped(at, EntSld3, EntSld3N, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  // A quadrilateral reduced to a triangle lands in the three-point list; it
  // receives the explicit attributes as well.
  const TJwwEntAttr own = at;
  // The outer layer watches EntSld3N and the inner one EntSld4N, so whichever list grew gets the
  // attributes. Both read `own`, a copy taken before either list can move.
  Stamped(own, EntSld3, EntSld3N, [&] {
    Stamped(own, EntSld4, EntSld4N, [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
  });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int acod) {
  Stamped(at, EntSldC, EntSldCN, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int acod) {
  // Stamps the EntSldE list, the one A_SolidD appends to.
  Stamped(at, EntSldE, EntSldEN, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  Stamped(at, EntSldO, EntSldON, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  Stamped(at, EntSldG, EntSldGN, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}

}  // namespace k524
