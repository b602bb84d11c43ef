// Where a window opens: its stored position while its caption can be
// reached, else moved into the nearest work area; beside its owner when no
// position is stored.
#include <gtest/gtest.h>

#include <climits>

#include "ui/window_place.h"

namespace k524 {
namespace {

// kW and kH are the window's width and height, and kCaption is the caption height passed to
// OpeningPosition. The expected positions subtract them, for example 1024 - kW = 487.
constexpr int kW = 537, kH = 239, kCaption = 22;

TEST(WindowPlace, UnreachableCaptionIsMovedIntoTheNearestWorkArea) {
  // ScreenRect values read as left, top, right, bottom. The second area in two lies left of the
  // first.
  const std::vector<ScreenRect> one{{0, 0, 1024, 738}};
  const std::vector<ScreenRect> two{{0, 0, 1920, 1040}, {-1280, 0, 0, 984}};
  struct Case {
    const char* name;
    std::vector<ScreenRect> areas;
    int left, top;
    int expectLeft, expectTop;
  } cases[] = {
      {"inside", one, 120, 90, 120, 90},
      {"body below the work area, caption on it", one, 300, 700, 300, 700},
      {"caption just fits at the bottom", one, 300, 738 - kCaption, 300, 738 - kCaption},
      {"caption right end off the screen", one, 1000, 100, 1024 - kW, 100},
      {"caption above the top edge", one, 100, -5, 100, 0},
      {"left of the screen", one, -537, 10, 0, 10},
      {"far away", one, 5000, 4000, 1024 - kW, 738 - kH},
      {"extreme values", one, INT_MAX, INT_MIN, 1024 - kW, 0},
      {"on a second screen left of the first", two, -1000, 100, -1000, 100},
      {"caption across both screens stays", two, -200, 100, -200, 100},
      {"the second screen was removed", one, -1000, 100, 0, 100},
      {"below the shorter screen: into the nearest", two, -700, 990, -700, 984 - kH},
      {"no screen known: kept as stored", {}, 5000, 4000, 5000, 4000},
  };
  // Worked: "far away" at 5000,4000 on one is moved to 487 and 738 - 239 = 499. "extreme values"
  // must reach 487,0 without overflowing. With no areas known, the stored position is kept.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int left = c.left, top = c.top;
    OpeningPosition(left, top, kW, kH, kCaption, c.areas);
    EXPECT_EQ(left, c.expectLeft);
    EXPECT_EQ(top, c.expectTop);
  }
}

// The editor goes to the owner's right edge, otherwise to the left of the owner, otherwise inside
// the right edge of the area. It is lifted when its bottom would pass the area's bottom. Worked:
// owner 600..1000 gives 1000 + 279 > 1024, so left becomes 600 - 279 = 321.
TEST(WindowPlace, ListEditorOpensBesideItsOwnerOnTheOwnersScreen) {
  const std::vector<ScreenRect> one{{0, 0, 1024, 738}};
  const std::vector<ScreenRect> two{{0, 0, 1920, 1040}, {-1280, 0, 0, 984}};
  struct Case {
    const char* name;
    std::vector<ScreenRect> areas;
    ScreenRect owner;
    int expectLeft, expectTop;
  } cases[] = {
      {"room on the right", one, {50, 50, 587, 289}, 587, 50},
      {"no room on the right: on the left", one, {600, 50, 1000, 289}, 600 - 279, 50},
      {"room on neither side: inside the right edge", one, {200, 50, 900, 289}, 1024 - 279, 50},
      {"owner low on the screen: editor lifted", one, {50, 600, 587, 738}, 587, 738 - 318},
      {"owner on the left screen", two, {-1200, 10, -663, 249}, -663, 10},
      {"owner at the left screen's right edge: left of it",
       two,
       {-537, 10, 0, 249},
       -537 - 279,
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int left = 0, top = 0;
    // The editor's width 279 and height 318 are passed the same way as kW and kH. On two screens,
    // an owner ending at 0 puts the editor at -537 - 279 = -816, on the owner's own screen.
    BesidePosition(left, top, 279, 318, c.owner, c.areas);
    EXPECT_EQ(left, c.expectLeft);
    EXPECT_EQ(top, c.expectTop);
  }
}

}  // namespace
}  // namespace k524
