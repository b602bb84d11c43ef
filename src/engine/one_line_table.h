// The settings of one run, as the dialog edits them and the settings file keeps them.
#pragma once

#include <cstdint>

namespace k524 {

struct TOneLineTable {
  double dist = 0.0;  // interval, real mm (or paper mm when zusu)
  bool zusu = false;  // dist is in paper millimetres
  int32_t col = 0;    // position in the colour list, 0 = host's current colour
  int32_t ltp = 0;    // position in the line-type list, 0 = host's current type
  int32_t wid = -1;   // line width, -1 = host's current width
  int32_t cnt = 1;    // number of offset copies
  bool both = false;  // 両側: the same copies on the other side as well
};

}  // namespace k524
