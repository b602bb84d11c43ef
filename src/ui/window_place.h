// Where a window opens: at its stored position as long as that leaves it on
// some screen, else at its default position (another PC's layout, a screen
// that has been removed).
#pragma once

#include <vector>

namespace k524 {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// True when a window of `width` x `height` at (left, top) shares at least
// one pixel with one of the work areas.
bool OverlapsAnyArea(int left, int top, int width, int height,
                     const std::vector<ScreenRect>& workAreas);

// The stored position when the window overlaps a work area there, else
// (defaultLeft, defaultTop).
void OpeningPosition(int& left, int& top, int width, int height,
                     const std::vector<ScreenRect>& workAreas, int defaultLeft, int defaultTop);

}  // namespace k524
