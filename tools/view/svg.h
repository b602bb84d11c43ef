// k524-view: a scene placed on an SVG page, y axis turned to point up.
#pragma once

#include <string>

#include "scene.h"

namespace k524::view {

struct PageOptions {
  double sizePx = 1000.0;  // the longer side of the drawing's extents
  double marginPx = 24.0;  // around the extents
};

std::string RenderSvg(const Scene& scene, const PageOptions& options = {});

}  // namespace k524::view
