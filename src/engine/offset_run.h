// The offset engine's entry: draws pa.cnt offset copies of the selection
// held in `jg` (and as many on the other side when pa.both is set) through
// its attribute and figure commands.
#pragma once

#include "engine/one_line_table.h"
#include "exchange/jgdata.h"

namespace k524 {

// mode 2: the interval is the side point's distance; any other value runs as mode 1.
// Throws std::runtime_error when the interval of a repetition is not finite.
void OffsetRun(TJGdata& jg, const TOneLineTable& pa, int mode);

}  // namespace k524
