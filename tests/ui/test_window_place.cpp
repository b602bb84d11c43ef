// Where a window opens: its stored position while it still reaches a
// screen's work area, else its default.
#include <gtest/gtest.h>

#include <climits>

#include "ui/window_place.h"

namespace k524 {
namespace {

TEST(WindowPlace, StoredPositionOffEveryScreenFallsBackToTheDefault) {
  const std::vector<ScreenRect> one{{0, 0, 1024, 738}};
  const std::vector<ScreenRect> two{{0, 0, 1920, 1040}, {-1280, 0, 0, 984}};
  struct Case {
    const char* name;
    std::vector<ScreenRect> areas;
    int left, top;
    int expectLeft, expectTop;
  } cases[] = {
      {"inside", one, 120, 90, 120, 90},
      {"partly off the right edge", one, 1000, 700, 1000, 700},
      {"one pixel on the screen", one, 1023 - 0, 737, 1023, 737},
      {"just right of the screen", one, 1024, 100, 50, 50},
      {"just below the work area (the taskbar)", one, 100, 738, 50, 50},
      {"left of the screen, window ends on its edge", one, -537, 10, 50, 50},
      {"above the screen, one pixel reaching in", one, 10, -238, 10, -238},
      {"far away", one, 5000, 4000, 50, 50},
      {"extreme values", one, INT_MAX, INT_MIN, 50, 50},
      {"on a second screen left of the first", two, -1000, 100, -1000, 100},
      {"the second screen was removed", one, -1000, 100, 50, 50},
      {"no screen known: kept as stored", {}, 5000, 4000, 5000, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int left = c.left, top = c.top;
    OpeningPosition(left, top, 537, 239, c.areas, 50, 50);
    EXPECT_EQ(left, c.expectLeft);
    EXPECT_EQ(top, c.expectTop);
  }
}

}  // namespace
}  // namespace k524
