// Attribute commands: each remembers what it last sent and writes a line only
// when the host's attribute has to change (or a flag forces it).
#include <cstdint>

#include "exchange/jgdata.h"
#include "util/convert.h"

namespace k524 {

namespace {

// Layer group and layer travel as upper-case hexadecimal; a negative value
// shows as its 32-bit two's complement.
Text HexText(int v) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  auto u = static_cast<uint32_t>(v);
  Text out;
  do {
    out.insert(out.begin(), kDigits[u & 0xFu]);
    u >>= 4;
  } while (u != 0);
  return out;
}

// The codes wrap around in 32 bits like the host's integers: a list position
// near the top of the range (a hand-edited settings file) must not overflow.
int AddWrapping(int v, int d) {
  return static_cast<int>(static_cast<uint32_t>(v) + static_cast<uint32_t>(d));
}

}  // namespace

void TJGdata::S_LGrp(int lgrp) {
  if (!w_FlgLGrp && lgrp == w_LGrp) return;
  SendMem(u"lg" + HexText(lgrp));
  w_LGrp = lgrp;
  w_FlgLGrp = false;
  // A new layer group leaves the host's layer unknown.
  w_FlgLay = true;
}

void TJGdata::S_Lay(int lay) {
  if (!w_FlgLay && lay == w_Lay) return;
  SendMem(u"ly" + HexText(lay));
  w_Lay = lay;
  w_FlgLay = false;
}

void TJGdata::S_Col(int col, int mode) {
  if (mode == 1) col = GetColorItems(col);
  if (!w_FlgCol && col == w_Col) return;
  SendMem(u"lc" + IntToText(col));
  w_Col = col;
  w_FlgCol = false;
  w_FlgSCol = false;
}

void TJGdata::S_Ltp(int ltp, int mode) {
  if (mode == 1) ltp = GetLtypeItems(ltp);
  if (!w_FlgLtp && ltp == w_Ltp) return;
  SendMem(u"lt" + IntToText(ltp));
  w_Ltp = ltp;
  w_FlgLtp = false;
}

int TJGdata::WidthFor(int wid) const {
  if (wid == -1) wid = CurWid;
  return (wid < 0 || wid > kMaxLineWidth) ? 0 : wid;
}

TJGdata::TTextKind TJGdata::TextKindFor(int mjs, double mw, double mh, double md, int col,
                                        int mode) const {
  if (mode == 1) col = GetColorItems(col);
  if (mjs >= 0 && mjs <= 10) return {mjs, mw, mh, md, col};
  if (CurMjs == 0) return {CurMjs, CurMjsW, CurMjsH, CurMjsD, CurMjsC};
  return {CurMjs, mw, mh, md, col};
}

void TJGdata::S_Wid(int wid) {
  // The host only takes widths when its own file carried one.
  if (!WidF) return;
  wid = WidthFor(wid);
  if (!w_FlgWid && wid == w_Wid) return;
  SendMem(u"lw" + IntToText(wid));
  w_Wid = wid;
  w_FlgWid = false;
}

void TJGdata::S_Mjs(int mjs, double mw, double mh, double md, int col, int mode) {
  const TTextKind k = TextKindFor(mjs, mw, mh, md, col, mode);
  const bool sizeChanged =
      k.mjs == 0 && (k.mw != w_MjsW || k.mh != w_MjsH || k.md != w_MjsD || k.col != w_MjsC);
  if (!w_FlgMjs && k.mjs == w_Mjs && !sizeChanged) return;
  if (k.mjs != 0) {
    SendMem(u"cn" + IntToText(k.mjs));
  } else {
    SendMem(u"cn0 " + FloatToText(k.mw) + u" " + FloatToText(k.mh) + u" " + FloatToText(k.md) +
            u" " + FloatToText(static_cast<double>(k.col)));
    w_MjsW = k.mw;
    w_MjsH = k.mh;
    w_MjsD = k.md;
    w_MjsC = k.col;
  }
  w_Mjs = k.mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mbs(int mbs) {
  if (mbs < 0 || mbs > 8) mbs = 0;
  if (!w_FlgMbs && mbs == w_Mbs) return;
  SendMem(u"cc" + IntToText(mbs));
  w_Mbs = mbs;
  w_FlgMbs = false;
}

void TJGdata::S_Font(const Text& fnt) {
  const Text& name = (fnt.empty() || fnt == u"<>") ? CurFont : fnt;
  if (!w_FlgFont && name == w_Font) return;
  // The host's font line has an opening quote only.
  SendMem(u"cn\"$" + name);
  w_Font = name;
  w_FlgFont = false;
}

void TJGdata::S_PCol(int col, int mode) {
  if (mode == 1) col = GetColorItems(col);
  if (!w_FlgPCol && col == w_PtCol) return;
  SendMem(u"pn" + IntToText(col));
  w_PtCol = col;
  w_FlgPCol = false;
}

void TJGdata::S_SCol(int col) {
  if (col < 0 || col > 0xFFFFFF) col = 0;
  // Suppressed only when the host is known to be on colour 10 with this value.
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
  SendMem(u"lc10 " + IntToText(col));
  w_SlCol = col;
  w_FlgSCol = false;
  w_Col = 10;
  w_FlgCol = false;
}

void TJGdata::S_SColRGB(int r, int g, int b) {
  auto component = [](int c) { return (c < 0 || c > 255) ? 0 : c; };
  S_SCol(MakeRGBValue(component(r), component(g), component(b)));
}

void TJGdata::S_Attr(int att) {
  S_Attr((att & 1) != 0, (att & 2) != 0, (att & 4) != 0, (att & 8) != 0, (att & 16) != 0);
}

void TJGdata::S_Attr(bool a1, bool a2, bool a3, bool a4, bool a5) {
  if (a1) SendMem(u"z1");
  if (a2) SendMem(u"z2");
  if (a3) SendMem(u"z3");
  // "z5" includes what "z4" says; the host takes only the stronger one.
  if (a4 && !a5) SendMem(u"z4");
  if (a5) SendMem(u"z5");
}

void TJGdata::S_Attr(int a1, int a2, int a3, int a4, int a5) {
  S_Attr(a1 != 0, a2 != 0, a3 != 0, a4 != 0, a5 != 0);
}

int TJGdata::GetColorItems(int col) const {
  if (col <= 0) return CurCol;
  if (col <= 9) return col;
  return AddWrapping(col, 91);  // SXF colours 1.. follow the nine plain ones
}

int TJGdata::GetLtypeItems(int ltp) const {
  if (ltp <= 0) return CurLtp;
  if (ltp <= 9) return ltp;
  if (ltp <= 18) return ltp + 1;  // random and double-length types skip code 10
  return AddWrapping(ltp, 12);    // SXF types start at code 31
}

int TJGdata::GetColorDisp(int col) {
  struct Rgb {
    int r, g, b;
  };
  static constexpr Rgb kPlain[10] = {{0, 0, 0},     {0, 192, 192},  {0, 0, 0},   {0, 192, 0},
                                     {192, 192, 0}, {192, 0, 192},  {0, 0, 255}, {0, 128, 128},
                                     {255, 0, 128}, {255, 128, 255}};
  // SXF colours 101..116; 108 (SXF white) is shown black on the white screen.
  static constexpr Rgb kSxf[16] = {{0, 0, 0},     {255, 0, 0},    {0, 255, 0},     {0, 0, 255},
                                   {255, 255, 0}, {255, 0, 255},  {0, 255, 255},   {0, 0, 0},
                                   {192, 0, 128}, {192, 128, 64}, {255, 128, 0},   {128, 192, 128},
                                   {0, 128, 255}, {128, 64, 255}, {192, 192, 192}, {128, 128, 128}};
  Rgb c{0, 0, 0};
  if (col >= 1 && col <= 9) {
    c = kPlain[col];
  } else if (col >= 101 && col <= 116) {
    c = kSxf[col - 101];
  }
  return MakeRGBValue(c.r, c.g, c.b);
}

}  // namespace k524
