// Appending one entity to its list, and the text fields that follow from the
// current text settings: shared by the reader and the accumulation commands.
#pragma once

#include <vector>

#include "exchange/jgdata.h"

namespace k524 {

// Records the entity in EntNo, appends a fresh element and stamps it with
// the current attributes.
template <class T>
T& Append(TJGdata& jg, int kind, std::vector<T>& list, int& count) {
  jg.SetEntNo(kind, count);
  T& e = AppendToList(list, count);
  e = T{};
  jg.SetEntAttr(e.att);
  return e;
}

// Texts take size and colour from the text type: one of the ten types, or
// the explicit values of the last "cn0" line; the "lc" colour does not apply.
inline void FillText(const TJGdata& jg, TJwwEntText& t, int no, double x1, double y1, double x2,
                     double y2, const Text& st) {
  t.no = no;
  t.cc = jg.w_Mbs;
  t.cn = jg.w_Mjs;
  if (jg.w_Mjs >= 1 && jg.w_Mjs <= 10) {
    const TJwwMojisyu& m = jg.Mojisyu[static_cast<size_t>(jg.w_Mjs)];
    t.mw = m.W;
    t.mh = m.H;
    t.md = m.D;
    t.att.Col = m.C;
  } else {
    t.mw = jg.w_MjsW;
    t.mh = jg.w_MjsH;
    t.md = jg.w_MjsD;
    t.att.Col = jg.w_MjsC;
  }
  t.x1 = x1;
  t.y1 = y1;
  t.x2 = x2;
  t.y2 = y2;
  t.fo = jg.w_Font;
  t.st = st;
}

}  // namespace k524
