// One copy of an ordered chain at a signed distance: the offset list, the
// figures with their connectors, and the crossings cut back.
#pragma once

#include <optional>
#include <vector>

#include "engine/corner_joints.h"
#include "engine/engine_types.h"
#include "engine/true_offset.h"

namespace k524::engine {

// The figures of one copy; each thread keeps its own from one copy to the
// next so that their storage is reused. The offset list is never held
// whole: its entries go into the figures as they are made.
struct CopyLists {
  std::vector<TDataField> figs;  // the copy, in sending order
  // The copy before it on the same side, made only when an end line of
  // this copy runs backwards and must be tested against it.
  std::vector<TDataField> previous;
};

// Makes the copy of `chain` at distance o (positive: left of the chain
// direction) in out.figs. `previous`, when given, is the distance of the
// copy before it on the same side: an open chain's end line whose copy runs
// backwards and crosses that copy is left out.
void OffsetCopy(const PreparedChain& chain, double o, CopyLists& out,
                std::optional<double> previous = std::nullopt);

// The same copy as a true offset of `source` (the chain's figures): cut
// where it crosses itself, without the pieces nearer than |o| (MendCopy).
// False when nothing of it is left.
bool OffsetCopy(const PreparedChain& chain, const SourceFigures& source, double o, CopyLists& out,
                std::optional<double> previous = std::nullopt);

}  // namespace k524::engine
