// Test helper: fills the entity lists of a TJGdata the way the reader does
// (index entry first, then the element), one record at a time.
#pragma once

#include <vector>

#include "exchange/jgdata.h"

namespace k524::test {

class Drawing {
 public:
  explicit Drawing(TJGdata& d) : d_(d) {}

  Drawing& Add(const TJwwEntLine& e) { return Put(kEntLine, d_.EntLine, d_.EntLineN, e); }
  Drawing& Add(const TJwwEntCircle& e) { return Put(kEntCircle, d_.EntCirc, d_.EntCircN, e); }
  Drawing& Add(const TJwwEntArc& e) { return Put(kEntArc, d_.EntArc, d_.EntArcN, e); }
  Drawing& Add(const TJwwEntText& e) { return Put(kEntText, d_.EntText, d_.EntTextN, e); }
  Drawing& Add(const TJwwEntPnt& e) { return Put(kEntPnt, d_.EntPnt, d_.EntPntN, e); }
  Drawing& Add(const TJwwEntMark& e) { return Put(kEntMark, d_.EntMark, d_.EntMarkN, e); }
  Drawing& Add(const TJwwEntDim& e) { return Put(kEntDim, d_.EntDim, d_.EntDimN, e); }
  Drawing& Add(const TJwwEntBlk& e) { return Put(kEntBlk, d_.EntBlk, d_.EntBlkN, e); }
  Drawing& Add(const TJwwEntSld2& e) { return Put(kEntSld2, d_.EntSld2, d_.EntSld2N, e); }
  Drawing& Add(const TJwwEntSld3& e) { return Put(kEntSld3, d_.EntSld3, d_.EntSld3N, e); }
  Drawing& Add(const TJwwEntSld4& e) { return Put(kEntSld4, d_.EntSld4, d_.EntSld4N, e); }
  Drawing& AddSc(const TJwwEntSldC& e) { return Put(kEntSldC, d_.EntSldC, d_.EntSldCN, e); }
  Drawing& AddSe(const TJwwEntSldC& e) { return Put(kEntSldE, d_.EntSldE, d_.EntSldEN, e); }
  Drawing& AddSo(const TJwwEntSldD& e) { return Put(kEntSldO, d_.EntSldO, d_.EntSldON, e); }
  Drawing& AddSg(const TJwwEntSldD& e) { return Put(kEntSldG, d_.EntSldG, d_.EntSldGN, e); }

  // An index entry alone, e.g. one naming no stored element.
  Drawing& Entry(int yn, int no) {
    d_.SetEntNo(yn, no);
    return *this;
  }

 private:
  template <class T>
  Drawing& Put(int kind, std::vector<T>& list, int& count, const T& e) {
    d_.SetEntNo(kind, count);
    AppendToList(list, count) = e;
    return *this;
  }

  TJGdata& d_;
};

}  // namespace k524::test
