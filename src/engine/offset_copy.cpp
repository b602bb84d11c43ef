// One copy of an ordered chain.
#include "engine/offset_copy.h"

#include "engine/path_assembly.h"

namespace k524::engine {

void OffsetCopy(const PreparedChain& chain, double o, CopyLists& out) {
  BuildFigures(chain, o, out.figs);
  RemoveCrossings(out.figs, chain.closed);
}

}  // namespace k524::engine
