// The program's settings file as the tests, the bench and the tools write
// it: the values of one run, and the bytes of k524.dat holding them.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace k524::test {

// One value as the program reads it from its settings file or command line:
// a number or flag written as the program writes it, or any text (what a
// hand-edited file or a fuzz finding holds).
struct Value {
  std::string text;
  Value(const char* t) : text(t) {}
  Value(std::string t) : text(std::move(t)) {}
  Value(int v) : text(std::to_string(v)) {}
  Value(bool v) : text(v ? "1" : "0") {}
  Value(double v) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    text = buf;
  }
};

// The settings a processing run takes from k524.dat. Left out, a field is a
// run that draws: an interval of 10, three copies, the host's current
// colour, line type and width, on one side; the windows at their default
// places and short suggestion lists.
struct HostSettings {
  Value left = 50, top = 50;        // the settings dialog
  Value listLeft = 0, listTop = 0;  // the list editor
  Value dist = 10;
  Value zusu = false;
  Value col = 0;
  Value ltp = 0;
  Value wid = -1;
  Value cnt = 3;
  std::string dists = "100,200,300", widths = "-1,0,13", counts = "1,2,5";  // suggestions
  bool both = false;    // 両側: the 14th line "1"
  std::string steps{};  // line 15: the intervals, blank-separated; empty: none
  bool caps = false;    // 留線: line 16 "1"
};

// The settings file: 13 lines, then 両側, the intervals and 留線 as far as
// they are needed; UTF-8 with a byte-order mark, CR LF.
inline std::string SettingsFile(const HostSettings& s) {
  std::vector<std::string> lines = {s.left.text, s.top.text,  s.listLeft.text, s.listTop.text,
                                    s.dist.text, s.zusu.text, s.col.text,      s.ltp.text,
                                    s.wid.text,  s.cnt.text,  s.dists,         s.widths,
                                    s.counts};
  if (s.caps || !s.steps.empty()) {
    lines.push_back(s.both ? "1" : "0");
    lines.push_back(s.steps);
    if (s.caps) lines.push_back("1");
  } else if (s.both) {
    lines.push_back("1");
  }
  std::string bytes = "\xEF\xBB\xBF";
  for (const std::string& l : lines) bytes += l + "\r\n";
  return bytes;
}

}  // namespace k524::test
