// One chain-mode repetition's offset list: every element offset by o, and
// consecutive offsets met, cut or joined by an arc around the vertex.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/chain.h"
#include "engine/element_offset.h"
#include "engine/engine_types.h"

namespace k524::engine {

// At least two elements and the last entry coincides with entry 0.
bool ChainIsClosed(const std::vector<TPntField>& pts);

// An ordered chain with what every repetition of it shares.
struct PreparedChain {
  TChain chain;
  bool closed = false;
  // The largest magnitude among the chain's coordinates, radii and second
  // semi-axes (0 for none): with the distance, the base of the tolerances
  // that grow with the drawing.
  double magnitude = 0.0;
  // One per element, in chain order: a line's left normal, an arc's place
  // in `chords`.
  struct Element {
    Vec normal;
    int32_t chords = -1;
  };
  std::vector<Element> elements;
  std::vector<ArcChords> chords;
  // The vertices where the chain may turn (a copy's joints may add a
  // figure at each); those between smooth lines and circular arcs are left
  // out.
  size_t turns = 0;
};

// Takes an ordered chain (OrderChain) for its repetitions; the elements are
// shared out among `threads` threads.
PreparedChain PrepareChain(TChain chain, int threads = 1);

// Fills `list` with the offset list for the signed distance o (positive:
// left of the chain direction). The caller's list is reused from one
// repetition to the next.
void BuildOffsetList(const PreparedChain& chain, double o, std::vector<TOffsetField>& list);

// The figures of the offset list for o, assembled as its entries are made
// (the same figures as AssembleFigures of BuildOffsetList's list).
void BuildFigures(const PreparedChain& chain, double o, std::vector<TDataField>& figs);

}  // namespace k524::engine
