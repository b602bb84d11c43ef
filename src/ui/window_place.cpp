// The opening position of a window against the screens' work areas.
#include "ui/window_place.h"

#include <algorithm>

namespace k524 {

namespace {

// In 64 bits throughout: stored positions are any 32-bit numbers.
using Wide = long long;

bool Inside(Wide x, Wide y, const ScreenRect& a) {
  return a.left <= x && x < a.right && a.top <= y && y < a.bottom;
}

bool InsideAny(Wide x, Wide y, const std::vector<ScreenRect>& areas) {
  return std::any_of(areas.begin(), areas.end(),
                     [&](const ScreenRect& a) { return Inside(x, y, a); });
}

// Moves [pos, pos + size) into [low, high); a window larger than the range
// keeps its start (its caption and left edge) on it.
int Clamp(Wide pos, Wide size, Wide low, Wide high) {
  // Example: pos 1900, size 300, range [0, 1920) gives 1620; with size 2000 it first gives -80,
  // and the second test moves it back to 0.
  if (pos + size > high) pos = high - size;
  if (pos < low) pos = low;
  return static_cast<int>(pos);
}

Wide Gap(Wide lo, Wide hi, Wide areaLo, Wide areaHi) {
  // Touching counts as a gap of 1, so any area that does not overlap scores at least 1 and an
  // overlapping one scores 0; [0, 10) against [10, 20) gives 1.
  if (hi <= areaLo) return areaLo - hi + 1;
  if (areaHi <= lo) return lo - areaHi + 1;
  return 0;
}

}  // namespace

bool CaptionReachable(int left, int top, int width, int captionHeight,
                      const std::vector<ScreenRect>& workAreas) {
  // r and b are the last column and row, inclusive, hence the -1. Sizes below 1 count as 1. Each
  // corner may fall in a different area.
  const Wide l = left, t = top, r = l + std::max(width, 1) - 1,
             b = t + std::max(captionHeight, 1) - 1;
  return InsideAny(l, t, workAreas) && InsideAny(r, t, workAreas) && InsideAny(l, b, workAreas) &&
         InsideAny(r, b, workAreas);
}

const ScreenRect& NearestArea(int left, int top, int width, int height,
                              const std::vector<ScreenRect>& workAreas) {
  // Here r and b are exclusive, unlike in CaptionReachable.
  const Wide l = left, t = top, r = l + std::max(width, 1), b = t + std::max(height, 1);
  const ScreenRect* best = &workAreas.front();
  // Starting at -1 makes the first area win its comparison.
  Wide bestOverlap = -1, bestGap = -1;
  for (const ScreenRect& a : workAreas) {
    const Wide w = std::min<Wide>(r, a.right) - std::max<Wide>(l, a.left);
    const Wide h = std::min<Wide>(b, a.bottom) - std::max<Wide>(t, a.top);
    const Wide overlap = (w > 0 && h > 0) ? w * h : 0;
    const Wide gx = Gap(l, r, a.left, a.right), gy = Gap(t, b, a.top, a.bottom);
    // Squares of far-away positions overflow; the sum of the gaps orders well enough.
    const Wide gap = gx + gy;
    // Any positive overlap beats zero. Among zero overlaps the smaller gap wins. Ties keep the
    // earlier area.
    if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && gap < bestGap)) {
      best = &a;
      bestOverlap = overlap;
      bestGap = gap;
    }
  }
  return *best;
}

void OpeningPosition(int& left, int& top, int width, int height, int captionHeight,
                     const std::vector<ScreenRect>& workAreas) {
  // The stored position is kept as it is when no screen is known or the caption is reachable.
  if (workAreas.empty() || CaptionReachable(left, top, width, captionHeight, workAreas)) return;
  const ScreenRect& a = NearestArea(left, top, width, height, workAreas);
  left = Clamp(left, width, a.left, a.right);
  top = Clamp(top, height, a.top, a.bottom);
}

void BesidePosition(int& left, int& top, int width, int height, const ScreenRect& owner,
                    const std::vector<ScreenRect>& workAreas) {
  left = owner.right;
  top = owner.top;
  if (workAreas.empty()) return;
  const ScreenRect& a = NearestArea(owner.left, owner.top, owner.right - owner.left,
                                    owner.bottom - owner.top, workAreas);
  // Example: owner [100, 500), width 300, area right edge 700. 800 overflows, but 100 - 300 is
  // below 0, so left stays 500 and Clamp makes it 400.
  if (static_cast<Wide>(left) + width > a.right && static_cast<Wide>(owner.left) - width >= a.left)
    left = owner.left - width;
  left = Clamp(left, width, a.left, a.right);
  top = Clamp(top, height, a.top, a.bottom);
}

}  // namespace k524
