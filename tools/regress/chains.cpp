// k524-chains OUTDIR COUNT [SEED]: writes COUNT seeded random chains that
// the offset rules draw right (lines and circular or elliptic arcs meeting
// at real corners, intervals well below every radius) as host exchange
// files OUTDIR/NNNNN.txt, each with its settings OUTDIR/NNNNN.dat. Used by
// tools/regress/compare-builds.sh to hold two builds to the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "host_drawing.h"
#include "settings_file.h"

namespace {

constexpr double kPi = std::numbers::pi;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: k524-chains OUTDIR COUNT [SEED]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int count = std::atoi(argv[2]);
  const unsigned seed = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 1;
  std::filesystem::create_directories(dir);
  std::mt19937_64 rng(seed);
  auto u = [&rng](double a, double b) {
    return a + (b - a) * static_cast<double>(rng() >> 11) * 0x1.0p-53;
  };
  for (int n = 0; n < count; ++n) {
    // A walk: each element leaves the previous one's end at a real corner
    // (20 to 160 degrees either way); arcs turn 20 to 150 degrees.
    const int m = 2 + static_cast<int>(rng() % 7);
    const double scale = std::pow(10.0, u(0, 4));  // 1 to 10 000 mm
    double x = u(-5, 5) * scale, y = u(-5, 5) * scale, h = u(0, 2 * kPi);
    const double startX = x, startY = y;
    double shortest = 1e300, smallest = 1e300;
    std::vector<std::string> lines, arcs;
    int lineCount = 0;
    for (int i = 0; i < m; ++i) {
      if (i > 0) h += (rng() % 2 ? 1 : -1) * u(20, 160) * kPi / 180;
      if (rng() % 3 != 0) {
        const double len = u(1, 4) * scale;
        const double nx = x + len * std::cos(h), ny = y + len * std::sin(h);
        if (lineCount++ % 2)
          lines.push_back(k524::test::LineFigure(nx, ny, x, y));
        else
          lines.push_back(k524::test::LineFigure(x, y, nx, ny));
        x = nx, y = ny;
        shortest = std::min(shortest, len);
        continue;
      }
      const double r = u(1, 3) * scale;
      const double sweep = (rng() % 2 ? 1 : -1) * u(20, 150);
      const bool ellipse = rng() % 4 == 0;
      const double he = ellipse ? u(0.5, 0.9) : 1;
      // The centre lies on the normal towards the turn; the arc starts where
      // the walk stands (for an ellipse: at parameter 0 of a tilted frame
      // whose own x points from the centre to the walk).
      const double side = sweep > 0 ? 1 : -1;
      const double cx = x - side * r * std::sin(h), cy = y + side * r * std::cos(h);
      const double ka = std::atan2(y - cy, x - cx) * 180 / kPi;
      const double t0 = ellipse ? 0 : ka, t1 = t0 + sweep;
      const double tilt = ellipse ? ka : 0;
      const double sa = sweep > 0 ? t0 : t1, ea = sweep > 0 ? t1 : t0;
      arcs.push_back(k524::test::ArcFigure(cx, cy, r, std::fmod(sa + 720, 360),
                                           std::fmod(ea + 720, 360), he, tilt));
      // Where the host's arc ends: its own point at the end angle.
      const double te = t1 * kPi / 180, k = tilt * kPi / 180;
      const double px = r * std::cos(te), py = r * he * std::sin(te);
      x = cx + px * std::cos(k) - py * std::sin(k);
      y = cy + px * std::sin(k) + py * std::cos(k);
      // Leave along the arc's direction at its end.
      const double tx = -r * std::sin(te) * side, ty = r * he * std::cos(te) * side;
      h = std::atan2(tx * std::sin(k) + ty * std::cos(k), tx * std::cos(k) - ty * std::sin(k));
      smallest = std::min(smallest, r * he * he);
    }
    const double d = std::min(shortest / 12, smallest / 8) * u(0.3, 1);
    const int cnt = 1 + static_cast<int>(rng() % 3);
    const bool left = rng() % 2;
    // The side point: near the start, to the left or right of the first
    // element's first direction (any side is fine: both are drawn right).
    lines.insert(lines.end(), arcs.begin(), arcs.end());
    char name[32];
    std::snprintf(name, sizeof name, "%05d", n);
    std::ofstream(dir / (std::string(name) + ".txt"), std::ios::binary)
        << k524::test::HostExchange(startX, startY, startX + (left ? -1 : 1) * d * 0.1,
                                    startY + (left ? 1 : -1) * d * 0.1, lines);
    k524::test::HostSettings settings;
    settings.dist = d;
    settings.cnt = cnt;
    settings.dists = "100,200", settings.widths = "-1,0", settings.counts = "1,2";
    std::ofstream(dir / (std::string(name) + ".dat"), std::ios::binary)
        << k524::test::SettingsFile(settings);
  }
  return 0;
}
