// Entity re-emission: stored entities written back as command lines, with
// their own attributes or the caller's overrides, one by one or all in order.
#include <algorithm>
#include <utility>
#include <vector>

#include "exchange/jgdata.h"
#include "util/convert.h"

namespace k524 {

namespace {

// Escape is polled once per this many entities of the main pass.
constexpr int kEscapeStride = 100;

// The element at `i`, or null when `i` lies outside the valid part of the
// list: a bad index writes nothing instead of reading foreign memory.
template <class T>
const T* Item(const std::vector<T>& list, int count, int i) {
  if (i < 0 || i >= count || static_cast<size_t>(i) >= list.size()) return nullptr;
  return &list[static_cast<size_t>(i)];
}

// Valid EntNo positions: the count, never beyond the stored entries.
int IndexCount(const TJGdata& jg) {
  return std::clamp(jg.EntN, 0, static_cast<int>(jg.EntNo.size()));
}

// Every override but layer group and layer keeps the entity's value only at -1.
int Keep(int given, int own) { return given == -1 ? own : given; }

void SendLayer(TJGdata& jg, const TJwwEntAttr& at, int a1, int a2) {
  jg.S_LGrp(a1 >= 0 && a1 <= 15 ? a1 : at.LGrp);
  jg.S_Lay(a2 >= 0 && a2 <= 15 ? a2 : at.Lay);
}

// Colour, line type and width of lines, circles, arcs and dimension lines.
void SendPen(TJGdata& jg, const TJwwEntAttr& at, int a3, int a4, int a5) {
  jg.S_Col(Keep(a3, at.Col), 0);
  jg.S_Ltp(Keep(a4, at.Ltp), 0);
  jg.S_Wid(Keep(a5, at.Wid));
}

// Text type, "cc" code and font of a text or of a dimension's text. An
// overridden colour needs the free text type, which carries its own colour.
void SendTextStyle(TJGdata& jg, const TJwwEntText& t, int col, int mbs) {
  if (col == -1) {
    jg.S_Mjs(t.cn, t.mw, t.mh, t.md, t.att.Col, 0);
  } else {
    jg.S_Mjs(0, t.mw, t.mh, t.md, col, 0);
  }
  jg.S_Mbs(Keep(mbs, t.cc));
  jg.S_Font(t.fo);
}

// Solids carry their RGB value beside colour code 10.
void SendSolidColour(TJGdata& jg, const TJwwEntAttr& at, int ownRgb, int a3, int a4) {
  if (a3 == -1) {
    if (at.Col == 10) {
      jg.S_SCol(ownRgb);
    } else {
      jg.S_Col(at.Col, 0);
    }
  } else if (a3 == 10) {
    jg.S_SCol(a4);
  } else {
    jg.S_Col(a3, 0);
  }
}

bool IsCurveLine(const TJGdata& jg, int pos, int crv) {
  const TJwwEntNo& e = jg.EntNo[static_cast<size_t>(pos)];
  if (e.yn != kEntLine) return false;
  const TJwwEntLine* l = Item(jg.EntLine, jg.EntLineN, e.no);
  return l != nullptr && l->CrvNo == crv;
}

}  // namespace

void TJGdata::S_EntLine(int i, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntLine* l = Item(EntLine, EntLineN, i);
  if (!l) return;
  SendLayer(*this, l->att, a1, a2);
  SendPen(*this, l->att, a3, a4, a5);
  S_Attr(l->att.Attr);
  S_Line(l->x1, l->y1, l->x2, l->y2);
}

void TJGdata::S_EntLine(int i, int j, int& cn, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntLine* l = Item(EntLine, EntLineN, i);
  if (!l) return;
  SendLayer(*this, l->att, a1, a2);
  SendPen(*this, l->att, a3, a4, a5);
  if (l->CrvNo > 0 && l->CrvNo != cn) {
    S_PLineStart();
    cn = l->CrvNo;
  }
  S_Attr(l->att.Attr);
  S_Line(l->x1, l->y1, l->x2, l->y2);
  // The group stays open while the next index entry is a line of this curve.
  const long long next = static_cast<long long>(j) + 1;
  if (next >= 0 && next < IndexCount(*this) && cn > 0 &&
      IsCurveLine(*this, static_cast<int>(next), cn)) {
    return;
  }
  if (cn > 0) S_PLineEnd();
  cn = 0;
}

void TJGdata::S_EntCircle(int i, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntCircle* c = Item(EntCirc, EntCircN, i);
  if (!c) return;
  SendLayer(*this, c->att, a1, a2);
  SendPen(*this, c->att, a3, a4, a5);
  S_Attr(c->att.Attr);
  S_Circle(c->cx, c->cy, c->cr);
}

void TJGdata::S_EntArc(int i, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntArc* c = Item(EntArc, EntArcN, i);
  if (!c) return;
  SendLayer(*this, c->att, a1, a2);
  SendPen(*this, c->att, a3, a4, a5);
  S_Attr(c->att.Attr);
  S_Arc(c->cx, c->cy, c->cr, c->sa, c->ea, c->he, c->ka);
}

void TJGdata::S_EntTen(int i, int a1, int a2, int a3, int a5) {
  const TJwwEntPnt* p = Item(EntPnt, EntPntN, i);
  if (!p) return;
  SendLayer(*this, p->att, a1, a2);
  S_PCol(Keep(a3, p->att.Col), 0);
  S_Wid(Keep(a5, p->att.Wid));
  S_Attr(p->att.Attr);
  S_Ten(p->px, p->py);
}

void TJGdata::S_EntMark(int i, int a1, int a2, int a3, int a5) {
  const TJwwEntMark* p = Item(EntMark, EntMarkN, i);
  if (!p) return;
  SendLayer(*this, p->att, a1, a2);
  S_PCol(Keep(a3, p->att.Col), 0);
  S_Wid(Keep(a5, p->att.Wid));
  S_Attr(p->att.Attr);
  S_Mark(p->px, p->py, p->bai, p->ang, p->cod);
}

void TJGdata::S_EntText(int i, int a1, int a2, int a3, int a4) {
  const TJwwEntText* t = Item(EntText, EntTextN, i);
  if (!t) return;
  SendLayer(*this, t->att, a1, a2);
  SendTextStyle(*this, *t, a3, a4);
  S_Attr(t->att.Attr);
  S_Text(t->no, t->x1, t->y1, t->x2, t->y2, t->st);
}

void TJGdata::S_EntDim(int i, int a1, int a2, int a3, int a4, int a5, int a6, int a7) {
  const TJwwEntDim* d = Item(EntDim, EntDimN, i);
  if (!d) return;
  SendLayer(*this, d->att, a1, a2);
  SendPen(*this, d->lin.att, a3, a4, a5);
  SendTextStyle(*this, d->txt, a6, a7);
  // The reader puts a dimension's "z" flags on its line, not on the record.
  S_Attr(d->att.Attr | d->lin.att.Attr);
  const TJwwEntLine& l = d->lin;
  const TJwwEntText& t = d->txt;
  S_Dim(l.x1, l.y1, l.x2, l.y2, t.x1, t.y1, t.x2, t.y2, t.st);
}

void TJGdata::S_EntSolid2(int i, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntSld2* s = Item(EntSld2, EntSld2N, i);
  if (!s) return;
  SendLayer(*this, s->att, a1, a2);
  SendSolidColour(*this, s->att, s->Color, a3, a4);
  S_Wid(Keep(a5, s->att.Wid));
  S_Attr(s->att.Attr);
  S_Solid2(s->x1, s->y1, s->x2, s->y2);
}

void TJGdata::S_EntSolid3(int i, int a1, int a2, int a3, int a4) {
  const TJwwEntSld3* s = Item(EntSld3, EntSld3N, i);
  if (!s) return;
  SendLayer(*this, s->att, a1, a2);
  SendSolidColour(*this, s->att, s->Color, a3, a4);
  S_Attr(s->att.Attr);
  S_Solid3(s->x1, s->y1, s->x2, s->y2, s->x3, s->y3);
}

void TJGdata::S_EntSolid4(int i, int a1, int a2, int a3, int a4) {
  const TJwwEntSld4* s = Item(EntSld4, EntSld4N, i);
  if (!s) return;
  SendLayer(*this, s->att, a1, a2);
  SendSolidColour(*this, s->att, s->Color, a3, a4);
  S_Attr(s->att.Attr);
  S_Solid4(s->x1, s->y1, s->x2, s->y2, s->x3, s->y3, s->x4, s->y4);
}

void TJGdata::S_EntSolidC(int i, int a1, int a2, int a3, int a4) {
  const TJwwEntSldC* s = Item(EntSldC, EntSldCN, i);
  if (!s) return;
  SendLayer(*this, s->att, a1, a2);
  SendSolidColour(*this, s->att, s->Color, a3, a4);
  S_Attr(s->att.Attr);
  S_SolidC(s->cx, s->cy, s->cr, s->he, s->ka, s->sa, s->da, s->fl);
}

void TJGdata::S_EntSolidD(int i, int a1, int a2, int a3, int a4, int a5) {
  const TJwwEntSldC* s = Item(EntSldE, EntSldEN, i);
  if (!s) return;
  SendLayer(*this, s->att, a1, a2);
  SendSolidColour(*this, s->att, s->Color, a3, a4);
  S_Wid(Keep(a5, s->att.Wid));
  S_Attr(s->att.Attr);
  S_SolidD(s->cx, s->cy, s->cr, s->he, s->ka, s->sa, s->da, s->fl);
}

void TJGdata::S_EntSolidO(int i, int a1, int a2, int a3, int a4) {
  const TJwwEntSldD* s = Item(EntSldO, EntSldON, i);
  if (!s) return;
  SendLayer(*this, s->att, a1, a2);
  SendSolidColour(*this, s->att, s->Color, a3, a4);
  S_Attr(s->att.Attr);
  S_SolidO(s->cx, s->cy, s->cr, s->he, s->ka, s->sa, s->da, s->ri);
}

void TJGdata::S_EntSolidG(int i, int a1, int a2, int a3, int a4) {
  const TJwwEntSldD* s = Item(EntSldG, EntSldGN, i);
  if (!s) return;
  SendLayer(*this, s->att, a1, a2);
  SendSolidColour(*this, s->att, s->Color, a3, a4);
  S_Attr(s->att.Attr);
  S_SolidG(s->cx, s->cy, s->cr, s->he, s->ka, s->sa, s->da, s->ri);
}

namespace {

// One entity of the main pass, lines excepted (the callers differ there).
void SendOther(TJGdata& jg, const TJwwEntNo& e, int a1, int a2, int a3, int a4, int a5, int a6,
               int a7, int a8) {
  const int n = e.no;
  // clang-format off
  switch (e.yn) {
    case kEntCircle: jg.S_EntCircle(n, a1, a2, a3, a4, a5); break;
    case kEntArc: jg.S_EntArc(n, a1, a2, a3, a4, a5); break;
    case kEntText: jg.S_EntText(n, a1, a2, a6, a7); break;
    case kEntPnt: jg.S_EntTen(n, a1, a2, a3, a5); break;
    case kEntMark: jg.S_EntMark(n, a1, a2, a3, a5); break;
    case kEntDim: jg.S_EntDim(n, a1, a2, a3, a4, a5, a6, a7); break;
    case kEntSld2: jg.S_EntSolid2(n, a1, a2, a3, a8, a5); break;
    case kEntSld3: jg.S_EntSolid3(n, a1, a2, a3, a8); break;
    case kEntSld4: jg.S_EntSolid4(n, a1, a2, a3, a8); break;
    case kEntSldC: jg.S_EntSolidC(n, a1, a2, a3, a8); break;
    case kEntSldE: jg.S_EntSolidD(n, a1, a2, a3, a8, a5); break;
    case kEntSldO: jg.S_EntSolidO(n, a1, a2, a3, a8); break;
    case kEntSldG: jg.S_EntSolidG(n, a1, a2, a3, a8); break;
    default: break;  // blocks and unknown kinds are not written
  }
  // clang-format on
}

bool EscapeDue(int p) { return p % kEscapeStride == 0 && EscapePressed(); }

}  // namespace

void TJGdata::S_EntAll(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (Zusun) SendMem(u"bz");
  const int count = IndexCount(*this);
  for (int p = 0; p < count; ++p) {
    if (EscapeDue(p)) {
      StopJwwGaibu();
      break;
    }
    const TJwwEntNo e = EntNo[static_cast<size_t>(p)];
    if (e.yn == kEntLine) {
      S_EntLine(e.no, a1, a2, a3, a4, a5);
    } else {
      SendOther(*this, e, a1, a2, a3, a4, a5, a6, a7, a8);
    }
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

void TJGdata::S_EntAllp(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8) {
  if (Zusun) SendMem(u"bz");
  int cn = 0;
  bool stopped = false;
  // Grouped lines wait for the second pass, bucketed by curve number: one
  // sort instead of one scan of the whole index per curve number.
  std::vector<std::pair<int, int>> grouped;  // (curve number, index position)
  const int count = IndexCount(*this);
  for (int p = 0; p < count; ++p) {
    if (EscapeDue(p)) {
      stopped = true;
      break;
    }
    const TJwwEntNo e = EntNo[static_cast<size_t>(p)];
    if (e.yn != kEntLine) {
      SendOther(*this, e, a1, a2, a3, a4, a5, a6, a7, a8);
      continue;
    }
    const TJwwEntLine* l = Item(EntLine, EntLineN, e.no);
    if (!l) continue;
    if (l->CrvNo <= 0) {
      S_EntLine(e.no, p, cn, a1, a2, a3, a4, a5);
    } else {
      grouped.emplace_back(l->CrvNo, p);
    }
  }
  if (!stopped) {
    std::sort(grouped.begin(), grouped.end());
    // Curve numbers without lines write nothing, so polling Escape once per
    // curve that has lines stops at the same place in the output.
    for (size_t g = 0; g < grouped.size();) {
      if (EscapePressed()) {
        stopped = true;
        break;
      }
      const int crv = grouped[g].first;
      size_t end = g;
      while (end < grouped.size() && grouped[end].first == crv) ++end;
      cn = 0;
      for (size_t k = g; k < end; ++k) {
        const int p = grouped[k].second;
        // j is the position before the next line of this curve, or past the
        // index when this is its last line, so the group closes there.
        const int j = k + 1 < end ? grouped[k + 1].second - 1 : count + 1;
        S_EntLine(EntNo[static_cast<size_t>(p)].no, j, cn, a1, a2, a3, a4, a5);
      }
      g = end;
    }
  }
  if (stopped) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

}  // namespace k524
