// The settings of one run, as the dialog edits them and the settings file keeps them.
#pragma once

#include <cstdint>
#include <vector>

namespace k524 {

// The colour and line-type positions (-1) and the width (-2) that draw each
// copy in the attributes of the element it was made from.
inline constexpr int32_t kSameAsSource = -1;
inline constexpr int32_t kWidthSameAsSource = -2;

struct TOneLineTable {
  double dist = 0.0;  // interval, real mm (or paper mm when zusu)
  bool zusu = false;  // dist is in paper millimetres
  int32_t col =
      0;  // position in the colour list, 0 = host's current colour, -1 = the element's own
  int32_t ltp =
      0;  // position in the line-type list, 0 = host's current type, -1 = the element's own
  int32_t wid = -1;   // line width, -1 = host's current width, -2 = the element's own
  int32_t cnt = 1;    // number of offset copies
  bool both = false;  // 両側: the same copies on the other side as well
  bool caps = false;  // 留線: with both, a line across each end of an open chain
  // One interval per copy, repeating, when it holds more than one number
  // (dist is then its first); empty: every copy dist further out.
  std::vector<double> steps{};
};

}  // namespace k524
