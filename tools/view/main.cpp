// k524-view FILE [-o OUT.svg] [--size PX]: renders an exchange file (input or
// output of k524) to SVG, standing in for the host's drawing area.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "scene.h"
#include "svg.h"
#include "util/convert.h"

namespace {

int Usage() {
  std::cerr << "usage: k524-view FILE [-o OUT.svg] [--size PX]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace k524;
  std::string in, out;
  view::PageOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-o" && i + 1 < argc) {
      out = argv[++i];
    } else if (a == "--size" && i + 1 < argc) {
      options.sizePx = std::atof(argv[++i]);
      if (!(options.sizePx > 0)) return Usage();
    } else if (in.empty() && !a.empty() && a[0] != '-') {
      in = a;
    } else {
      return Usage();
    }
  }
  if (in.empty()) return Usage();

  TJGdata jg;
  if (!jg.OpenTempFile(platform::FromUtf8(in))) {
    std::cerr << "k524-view: cannot read " << in << "\n";
    return 1;
  }
  const std::string svg = view::RenderSvg(view::BuildScene(jg), options);
  if (out.empty()) {
    std::cout << svg;
    return std::cout.good() ? 0 : 1;
  }
  if (!platform::WriteFileBytes(platform::FromUtf8(out), svg)) {
    std::cerr << "k524-view: cannot write " << out << "\n";
    return 1;
  }
  return 0;
}
