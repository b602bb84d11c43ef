// Where a window opens: at its stored position as long as its caption can be
// reached with the mouse, else moved into the nearest screen's work area
// (another PC's layout, a screen that has been removed, a caption above the
// top edge); a window with no stored position opens beside its owner.
#pragma once

#include <vector>

namespace k524 {

struct ScreenRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
};

// True when the caption strip (the top `captionHeight` rows of a window of
// `width` at (left, top)) lies inside the work areas at all four corners.
bool CaptionReachable(int left, int top, int width, int captionHeight,
                      const std::vector<ScreenRect>& workAreas);

// The work area a window at (left, top) of `width` x `height` belongs to:
// the one it overlaps most, else the closest. `workAreas` must not be empty.
const ScreenRect& NearestArea(int left, int top, int width, int height,
                              const std::vector<ScreenRect>& workAreas);

// The stored position when the caption is reachable there, else the same
// window moved the least into the nearest work area. Without any known
// screen the stored position is kept.
void OpeningPosition(int& left, int& top, int width, int height, int captionHeight,
                     const std::vector<ScreenRect>& workAreas);

// A window of `width` x `height` beside `owner` (right of it, else left of
// it, top edges level), kept inside the work area of the owner's screen.
void BesidePosition(int& left, int& top, int width, int height, const ScreenRect& owner,
                    const std::vector<ScreenRect>& workAreas);

}  // namespace k524
