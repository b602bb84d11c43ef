// One copy of an ordered chain.
#include "engine/offset_copy.h"

#include "engine/path_assembly.h"

namespace k524::engine {

void OffsetCopy(const PreparedChain& chain, double o, CopyLists& out) {
  BuildFigures(chain, o, out.figs);
  RemoveCrossings(out.figs, chain.closed);
}

bool OffsetCopy(const PreparedChain& chain, const SourceFigures& source, double o, CopyLists& out) {
  OffsetCopy(chain, o, out);
  return MendCopy(source, chain.closed, o, out.figs);
}

}  // namespace k524::engine
