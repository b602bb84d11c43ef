// Drawings as the host hands them over: the exchange file of a range
// selection, written by the tests, the bench and the tools alike.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace k524::test {

// A line figure as the host writes it (a leading blank, then the two ends),
// with 17 significant digits, which read back as the same doubles.
inline std::string LineFigure(double x1, double y1, double x2, double y2) {
  char b[128];
  std::snprintf(b, sizeof b, " %.17g %.17g %.17g %.17g", x1, y1, x2, y2);
  return b;
}

// An arc of an ellipse: centre, radius, start and end angle, flatness and
// tilt, the angles in degrees.
inline std::string ArcFigure(double cx, double cy, double r, double sa, double ea, double h,
                             double ka) {
  char b[224];
  std::snprintf(b, sizeof b, "ci %.17g %.17g %.17g %.17g %.17g %.17g %.17g", cx, cy, r, sa, ea, h,
                ka);
  return b;
}

// The exchange file of a selection: every layer group at scale 1, group 0,
// layer 0, colour 2, line type 1, the start point (sx, sy) and the side
// point (px, py), then the figures; CR LF.
inline std::string HostExchange(double sx, double sy, double px, double py,
                                const std::vector<std::string>& figures) {
  std::string text = "hq\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\nlc2\r\nlt1\r\n";
  char b[160];
  std::snprintf(b, sizeof b, "hp1 %.17g %.17g\r\nhp2 %.17g %.17g\r\n", sx, sy, px, py);
  text += b;
  for (const std::string& f : figures) text += f + "\r\n";
  return text;
}

}  // namespace k524::test
