// One chain-mode repetition's offset list: every element offset by o, and
// consecutive offsets met, cut or joined by an arc around the vertex.
#pragma once

#include <vector>

#include "engine/engine_types.h"
#include "exchange/jgdata.h"

namespace k524::engine {

// At least two elements and the last entry coincides with entry 0.
bool ChainIsClosed(const std::vector<TPntField>& pts);

// Fills `list` with the offset list (t 0 line, 1 arc) for the ordered point
// list and the signed distance o (positive: left of the chain direction).
// The caller's list is reused from one repetition to the next.
void BuildOffsetList(const std::vector<TPntField>& pts, const TJGdata& jg, double o,
                     std::vector<TDataField>& list);

}  // namespace k524::engine
