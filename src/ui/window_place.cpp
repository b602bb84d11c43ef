// The opening position of a window against the screens' work areas.
#include "ui/window_place.h"

#include <algorithm>

namespace k524 {

bool OverlapsAnyArea(int left, int top, int width, int height,
                     const std::vector<ScreenRect>& workAreas) {
  // In 64 bits: stored positions are any 32-bit numbers.
  const long long l = left, t = top, r = l + std::max(width, 1), b = t + std::max(height, 1);
  return std::any_of(workAreas.begin(), workAreas.end(), [&](const ScreenRect& a) {
    return l < a.right && a.left < r && t < a.bottom && a.top < b;
  });
}

void OpeningPosition(int& left, int& top, int width, int height,
                     const std::vector<ScreenRect>& workAreas, int defaultLeft, int defaultTop) {
  // Without any known screen the stored position is all there is.
  if (workAreas.empty() || OverlapsAnyArea(left, top, width, height, workAreas)) return;
  left = defaultLeft;
  top = defaultTop;
}

}  // namespace k524
