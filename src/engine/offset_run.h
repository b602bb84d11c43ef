// The offset engine's door: the processing run on the exchange state, and
// the engine that draws pa.cnt offset copies of the selection held in `jg`
// (and as many on the other side when pa.both is set) through its attribute
// and figure commands. Nothing else of the engine reads or writes `jg`.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/chain.h"
#include "engine/engine_types.h"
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

// What a processing run came to. The layer lines and whatever the engine
// sent before a refusal stay buffered in the exchange state.
struct RunOutcome {
  // A count above 0 and an empty selection: a mistake the user must hear
  // about; nothing was offset.
  bool nothingSelected = false;
  // The engine refused the run (its reason and, for too many figures, the
  // count that fits).
  std::optional<OffsetRunError> refused;
  // Lines buffered before the engine ran: the layer lines.
  int sentBefore = 0;
};

// What draws the copies of a run: OffsetRun, or a stand-in.
using OffsetEngine = std::function<void(TJGdata&, const TOneLineTable&, int)>;

// The processing run on the exchange file read into `jg`: the layer lines
// (bz when the drawing is in paper units, then the current group and
// layer), and with run mode 1 or 2 the copies drawn by `engine` (none when
// it is empty). A refusal of the engine is returned; any other error
// escapes.
RunOutcome RunProcessing(TJGdata& jg, const TOneLineTable& pa, int mode,
                         const OffsetEngine& engine);
// The same with OffsetRunWith and `options`.
RunOutcome RunProcessing(TJGdata& jg, const TOneLineTable& pa, int mode,
                         const OffsetRunOptions& options = {});

namespace engine {

// The selection's lines and partial arcs as the engine collects them, lines
// first, each element as the host handed it over (circles and closed arcs
// left out).
TChain CollectChain(const TJGdata& jg, int threads = 1);

// Sends one figure (nothing for a removed one).
void SendFigure(TJGdata& jg, const TDataField& f);

// Sends the remaining figures, checked by RequireFiniteFigures, in order as
// S_Line and S_Arc.
void SendFigures(TJGdata& jg, const std::vector<TDataField>& figs);

}  // namespace engine

}  // namespace k524
