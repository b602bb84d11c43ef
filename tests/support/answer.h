// Reading the program's answer back in the tests: the lines of the exchange
// file it left, and the figures among them.
#pragma once

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

namespace k524::test {

// The lines of an exchange file, without the byte-order mark and the CR LF.
inline std::vector<std::string> OutputLines(std::string bytes) {
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t end = bytes.find("\r\n", pos);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

// One figure of an answer: a line from (x1, y1) to (x2, y2), or an arc of
// an ellipse (centre, radius, start and end angle, flatness and tilt in
// degrees). A circle written with its centre and radius only is the whole
// turn, 0 to 360.
struct AnswerFigure {
  bool arc = false;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  double cx = 0, cy = 0, r = 0, sa = 0, ea = 0, h = 1, ka = 0;
};

// The figures among the answer's lines, in order; attribute lines are left out.
inline std::vector<AnswerFigure> AnswerFigures(const std::vector<std::string>& lines) {
  std::vector<AnswerFigure> figs;
  for (const std::string& line : lines) {
    std::istringstream in(line);
    AnswerFigure f;
    if (line.rfind("ci ", 0) == 0) {
      std::string key;
      in >> key >> f.cx >> f.cy >> f.r;
      if (!(in >> f.sa >> f.ea >> f.h >> f.ka)) f.sa = 0, f.ea = 360, f.h = 1, f.ka = 0;
      f.arc = true;
    } else if (!line.empty() && (std::isdigit(static_cast<unsigned char>(line[0])) ||
                                 line[0] == '-' || line[0] == '.')) {
      in >> f.x1 >> f.y1 >> f.x2 >> f.y2;
    } else {
      continue;
    }
    figs.push_back(f);
  }
  return figs;
}

}  // namespace k524::test
