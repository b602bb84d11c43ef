// The offset engine's entry: draws pa.cnt offset copies of the selection
// held in `jg` (and as many on the other side when pa.both is set) through
// its attribute and figure commands.
#pragma once

#include "engine/one_line_table.h"
#include "engine/run_failure.h"
#include "exchange/jgdata.h"

namespace k524 {

// mode 2: the interval is the side point's distance; any other value runs as mode 1.
// Throws OffsetRunError before anything of the run is sent when a copy's
// interval is not finite or every copy would lie on the selection (interval
// 0), and when a copy's coordinates are not finite.
void OffsetRun(TJGdata& jg, const TOneLineTable& pa, int mode);

struct OffsetRunOptions {
  // Threads that make a chain's copies; 0 leaves it to the run. The output
  // is the same whatever the number.
  int threads = 0;
};
// OffsetRun with options other than the defaults.
void OffsetRunWith(TJGdata& jg, const TOneLineTable& pa, int mode, const OffsetRunOptions& options);

}  // namespace k524
