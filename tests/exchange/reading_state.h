// Everything the reader stores in a TJGdata, written out as one text, so
// that two readings can be compared whole. Reals are written exactly (as
// hexadecimal floating point), texts as UTF-8.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "exchange/jgdata.h"

namespace k524::test {

// StateText turns values into one text through chained calls of its overloaded operator(). Each
// call appends the value followed by a space, so ReadingState can compare two readings as a single
// string.
class StateText {
 public:
  // "%a" writes the hexadecimal floating form, which keeps every bit of the value, so two reals
  // differing only in their last bit give different text. The 40 bytes hold the longest such form
  // of a double, with sign and exponent.
  StateText& operator()(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%a ", v);
    s_ += buf;
    return *this;
  }
  StateText& operator()(int v) {
    s_ += std::to_string(v) + ' ';
    return *this;
  }
  // A bool goes through the int overload and is written as 0 or 1.
  StateText& operator()(bool v) { return (*this)(static_cast<int>(v)); }
  // The quotes keep an empty text visible as "" rather than leaving only a space.
  StateText& operator()(const Text& t) {
    s_ += '"' + platform::ToUtf8(t) + "\" ";
    return *this;
  }
  // Each entity overload chains its fields in a fixed order, most starting with the shared
  // attribute written here. A change in any listed field changes the text, while fields not listed
  // are never compared.
  StateText& operator()(const TJwwEntAttr& a) {
    return (*this)(a.IPNo)(a.LGrp)(a.Lay)(a.Col)(a.Ltp)(a.Wid)(a.Attr);
  }
  StateText& operator()(const TJwwEntLine& e) {
    return (*this)(e.att)(e.CrvNo)(e.x1)(e.y1)(e.x2)(e.y2);
  }
  StateText& operator()(const TJwwEntCircle& e) { return (*this)(e.att)(e.cx)(e.cy)(e.cr); }
  StateText& operator()(const TJwwEntArc& e) {
    return (*this)(e.att)(e.cx)(e.cy)(e.cr)(e.sa)(e.ea)(e.he)(e.ka);
  }
  StateText& operator()(const TJwwEntText& e) {
    return (*this)(e.att)(e.no)(e.cc)(e.cn)(e.mw)(e.mh)(e.md)(e.x1)(e.y1)(e.x2)(e.y2)(e.fo)(e.st);
  }
  StateText& operator()(const TJwwEntPnt& e) { return (*this)(e.att)(e.px)(e.py); }
  StateText& operator()(const TJwwEntMark& e) {
    return (*this)(e.att)(e.px)(e.py)(e.bai)(e.ang)(e.cod);
  }
  // A dimension is written as its line entity followed by its text entity, both through the
  // overloads above.
  StateText& operator()(const TJwwEntDim& e) { return (*this)(e.att)(e.lin)(e.txt); }
  StateText& operator()(const TJwwEntBlk& e) { return (*this)(e.att)(e.px)(e.py)(e.nam); }
  StateText& operator()(const TJwwEntSld2& e) {
    return (*this)(e.att)(e.Color)(e.x1)(e.y1)(e.x2)(e.y2);
  }
  StateText& operator()(const TJwwEntSld3& e) {
    return (*this)(e.att)(e.Color)(e.x1)(e.y1)(e.x2)(e.y2)(e.x3)(e.y3);
  }
  StateText& operator()(const TJwwEntSld4& e) {
    return (*this)(e.att)(e.Color)(e.x1)(e.y1)(e.x2)(e.y2)(e.x3)(e.y3)(e.x4)(e.y4);
  }
  StateText& operator()(const TJwwEntSldC& e) {
    return (*this)(e.att)(e.Color)(e.cx)(e.cy)(e.cr)(e.he)(e.ka)(e.sa)(e.da)(e.fl);
  }
  StateText& operator()(const TJwwEntSldD& e) {
    return (*this)(e.att)(e.Color)(e.cx)(e.cy)(e.cr)(e.he)(e.ka)(e.sa)(e.da)(e.ri);
  }
  StateText& operator()(const TJwwMojisyu& m) { return (*this)(m.W)(m.H)(m.D)(m.C); }
  StateText& operator()(const TJwwIndPoint& p) { return (*this)(p.flg)(p.x)(p.y)(p.sta); }
  StateText& operator()(const TJwwEntNo& e) { return (*this)(e.yn)(e.no); }
  // The first `count` elements of a list (only they are valid).
  template <class T>
  StateText& List(const char* name, const std::vector<T>& list, int count) {
    // Each list starts a new line with its name and the count, so two states whose lists differ
    // only in count still give different texts.
    s_ += std::string("\n") + name + ' ';
    (*this)(count);
    // The loop stops at the smaller of count and the vector's size. For example, count 5 over a
    // vector of 3 writes "5" and then three elements.
    for (int i = 0; i < count && static_cast<size_t>(i) < list.size(); ++i) {
      (*this)(list[static_cast<size_t>(i)]);
    }
    return *this;
  }
  // All serves any container with begin, end, size and value_type: it copies the items into a
  // vector and passes its full size to List as the count.
  template <class C>
  StateText& All(const char* name, const C& items) {
    return List(name, std::vector<typename C::value_type>(items.begin(), items.end()),
                static_cast<int>(items.size()));
  }
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

// The header, current-attribute and writer fields come first, then the whole tables through All.
// Each entity list goes through List, cut at its own count field (EntLine at EntLineN and so on),
// so entries past a count never affect the comparison.
inline std::string ReadingState(const TJGdata& g) {
  StateText t;
  t(g.MojiCode)(g.Jikukaku)(g.ZumenFile)(g.ZumenXsize)(g.ZumenYsize)(g.Zusun)(g.AreaX1)(g.AreaY1);
  t(g.AreaX2)(g.AreaY2)(g.CurLGrp)(g.CurLay)(g.CurCol)(g.CurLtp)(g.CurWid)(g.CurMjs)(g.CurMjsW);
  t(g.CurMjsH)(g.CurMjsD)(g.CurMjsC)(g.CurFont)(g.IPointN)(g.WidF);
  t(g.w_FlgLGrp)(g.w_FlgLay)(g.w_FlgCol)(g.w_FlgLtp)(g.w_FlgWid)(g.w_FlgMjs)(g.w_IPNo)(g.w_LGrp);
  t(g.w_Lay)(g.w_Col)(g.w_Ltp)(g.w_Wid)(g.w_Mjs)(g.w_MjsW)(g.w_MjsH)(g.w_MjsD)(g.w_MjsC)(g.w_Mbs);
  t(g.w_Font)(g.w_Attr)(g.w_CrvNo)(g.w_CrvFl)(g.w_DimFl)(g.w_PtCol)(g.w_SlCol)(g.EntSunLine);
  t.All("LGrpScale", g.LGrpScale).All("Mojisyu", g.Mojisyu).All("RGB", g.RGB);
  t.All("IPoints", g.IPoints).All("LGrpStat", g.LGrpStat).All("LGrpName", g.LGrpName);
  t.All("LayStat", g.LayStat).All("LayName", g.LayName);
  t.List("EntNo", g.EntNo, g.EntN).List("EntLine", g.EntLine, g.EntLineN);
  t.List("EntCirc", g.EntCirc, g.EntCircN).List("EntArc", g.EntArc, g.EntArcN);
  t.List("EntText", g.EntText, g.EntTextN).List("EntPnt", g.EntPnt, g.EntPntN);
  t.List("EntMark", g.EntMark, g.EntMarkN).List("EntDim", g.EntDim, g.EntDimN);
  t.List("EntBlk", g.EntBlk, g.EntBlkN).List("EntSld2", g.EntSld2, g.EntSld2N);
  t.List("EntSld3", g.EntSld3, g.EntSld3N).List("EntSld4", g.EntSld4, g.EntSld4N);
  t.List("EntSldC", g.EntSldC, g.EntSldCN).List("EntSldE", g.EntSldE, g.EntSldEN);
  t.List("EntSldO", g.EntSldO, g.EntSldON).List("EntSldG", g.EntSldG, g.EntSldGN);
  return t.str();
}

}  // namespace k524::test
