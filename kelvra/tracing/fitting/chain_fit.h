#pragma once
// The curve fit of traced chains: every chain of a traced image becomes one closed path of
// lines and cubics in the document, or, below the least fitting tolerance, the exact polygon of
// its pixel cracks.
//
// A chain's moves are smoothed and turned into polygon vertices (the chain stages), then fitted
// by the staged vertex fit (fit_pipeline.h) in pixels and mapped to drawing coordinates. A speck
// of at most four runs and six pixels gives no path. The progress moves through a range of the
// progress bar, each chain by its share of the chains' bytes.

#include <cstdint>
#include <optional>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/tracing/chains/chain_code.h"
#include "kelvra/tracing/fitting/fit_pipeline.h"

namespace kelvra {

/// The options of fitting a traced image.
struct ChainFitOptions {
  FitOptions fit;  // the tolerance in pixels
  /// The progress range: 10 .. 99 alone, 30 .. 55 or 40 .. 70 as a stage of a longer trace.
  bool staged_progress = false;
  bool later_stage = false;
  /// True moves the progress bar; false only steps the busy state.
  bool show_progress = true;
};

/// At most four runs that cover at most six pixels.
bool IsTrivialChain(const std::vector<ChainMove>& moves);

/// The fitted path of one closed chain whose first move begins at `start` (pixels), in drawing
/// coordinates; none for a trivial chain. `progress` receives the shares of the chain's fit in
/// percent (100 in all, the path's creation aside).
Result<std::optional<PathRecord>> FitTracedChain(const FitOptions& options, ChainKind kind,
                                                 PixelPoint start, std::vector<ChainMove> moves,
                                                 const PixelMapping& mapping,
                                                 const FitProgress& progress = {});

/// Fits every chain and writes one closed path per chain into the target, in chain order. The
/// first failure stops the walk with its code; the paths made before it stay.
Code FitBitmapChains(const TracedChains& chains, const PixelMapping& mapping,
                     const ChainFitOptions& options, const WriteTarget& target);

/// The exact polygon of a chain's cracks: one line per move, back to its start.
PathRecord ChainPolygonPath(PixelPoint start, const std::vector<ChainMove>& moves,
                            const PixelMapping& mapping);

/// Writes the crack polygon of every chain into the target; the first failure stops the walk.
Code ChainsToPolylines(const TracedChains& chains, const PixelMapping& mapping,
                       const WriteTarget& target);

/// Advances the progress by `step`: with `show` the bar moves to it (capped at 100) once it
/// has grown by 5 since last shown; without, the busy state steps.
void StepProgress(bool show, double& value, double& shown, double step);

}  // namespace kelvra
