// Ordering of the point list into one chain from the start point, and the
// side on which the offsets lie.
#pragma once

#include <vector>

#include "engine/chain.h"
#include "engine/engine_types.h"

namespace k524::engine {

// Two ends coincide: SamePointAt, or within the sum of their own roundings
// (TPntField::tol, at most tol::kLinkMost).
bool SameEnd(const TPntField& a, const TPntField& b);

// Exchanges x, y, t1, t2, n and tol of the entries of elements a and b.
void ExchangeElements(std::vector<TPntField>& pts, int a, int b);
// Exchanges x, y, t2 and tol of element e's two entries.
void ReverseElement(std::vector<TPntField>& pts, int e);

// Makes the element holding entry `nearest` element 0, entered at that entry.
void PlaceStartElement(std::vector<TPntField>& pts, int nearest);

// Links elements 1, 2, ... to the end of the previous one: for each element
// the lowest current position whose point coincides (SameEnd) with the
// previous end is brought next and turned to start there; where nothing
// matches, the element standing next stays as it is. An index of grid cells
// finds the candidates, so the cost grows about linearly; `threads` threads
// share out building it.
void ChainElements(std::vector<TPntField>& pts, int threads = 1);

// The same result by comparing every end point with every later one (about
// n^2/2 comparisons); kept as the reference the indexed form is checked against.
void ChainElementsLiteral(std::vector<TPntField>& pts);

// PlaceStartElement, then ChainElements.
void OrderChain(std::vector<TPntField>& pts, int nearest, int threads = 1);

// Keeps of the selection only the chain through the start element (the one
// holding entry `nearest`): the elements linked end to end with it, grown
// from its end as OrderChain links them (at a branch the same element is
// taken), and, when that run does not close, from its start the other way.
// The chain keeps the start element's direction. A run that came back to
// the start point and went on is cut where it closed. Returns the start
// element's place in the chain.
int PickChain(std::vector<TPntField>& pts, int nearest, int threads = 1);

// True when the offsets lie to the left of the element `element` of the
// ordered chain in chain direction, seen from the side point (sx, sy).
bool ChainSideFlag(const TChain& chain, double sx, double sy, int element = 0);

}  // namespace k524::engine
