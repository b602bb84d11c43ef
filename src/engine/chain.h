// The selection's lines and partial arcs as the chain-mode steps use them:
// collected once from the exchange state, then ordered into one chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/engine_types.h"

namespace k524 {

// A partial arc of the selection: centre, radius, flatness, and the start
// and end angles and the tilt in degrees.
struct TArcField {
  double cx = 0.0, cy = 0.0, cr = 0.0;
  double he = 1.0;
  double sa = 0.0, ea = 0.0;
  double ka = 0.0;
  int32_t src = 0;  // index of the arc in the host's arc list
};

// End points in pairs (entries 2e and 2e+1 form element e); an arc entry's
// n is the index of its arc in `arcs`, a line entry's n its index in the
// selection's lines.
struct TChain {
  std::vector<TPntField> pts;
  std::vector<TArcField> arcs;

  const TArcField& ArcOf(const TPntField& p) const {
    return arcs.at(static_cast<std::size_t>(p.n));
  }
};

}  // namespace k524
