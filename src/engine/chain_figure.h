// A closed chain as a figure: which side of it a point lies on, its turning
// sense, and how far a point lies from the chain.
#pragma once

#include "engine/chain.h"

namespace k524::engine {

// How many times the ordered closed chain winds round (px, py):
// counter-clockwise turns count +1, clockwise -1; 0 outside. Its lines and
// the (elliptic) arcs themselves bound the figure, not polygons through them.
int ChainWinding(const TChain& chain, double px, double py);

// The area the ordered closed chain encloses: positive when it runs
// counter-clockwise.
double ChainSignedArea(const TChain& chain);

// The side flag of a closed chain: the offsets go inwards when (sx, sy) lies
// inside the figure, outwards otherwise, whatever element the chain starts
// with. A chain enclosing no area keeps the first element's rule.
bool ClosedChainSideFlag(const TChain& chain, double sx, double sy);

// Distance from (px, py) to the nearest point of the chain.
double ChainDistance(const TChain& chain, double px, double py);

}  // namespace k524::engine
