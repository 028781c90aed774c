#pragma once
// Smoothing of a traced chain's moves before it becomes polygon vertices: the chain is rated
// for how ragged it is (its noise class, 1 to 3), then one to five passes recognise small
// stair and notch patterns and replace their moves by fewer, longer ones. The noise class
// also steers the later stages of the fit.

#include <cstdint>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/tracing/chains/chain_code.h"

namespace kelvra {

struct ChainSmoothingOptions {
  int noise_level = 2;     // 0 .. 3
  double tolerance = 1.0;  // pixels
  bool straight_only = false;
};

/// 10 when no pass ran (the moves are handed on unchanged), 2 when the last pass changed the
/// chain, 15 when it changed nothing.
enum class SmoothingOutcome : std::int16_t { kNoPass = 10, kChanged = 2, kUnchanged = 15 };

struct SmoothedChain {
  std::vector<ChainMove> moves;
  int noise_class = 1;
  host::Point2D start;  // pixel coordinates of the corner where the first move begins
  SmoothingOutcome outcome = SmoothingOutcome::kNoPass;
};

/// Smooths a closed chain of axis moves of the given kind, whose move 0 begins at `start`.
SmoothedChain SmoothChainRuns(const ChainSmoothingOptions& options, std::vector<ChainMove> moves,
                              ChainKind kind, host::Point2D start);

/// The first rating of a chain's noise, before the passes.
int RateChainNoise(const ChainSmoothingOptions& options, const std::vector<ChainMove>& moves);

/// One pass from move `start`: the output's move 0 is input move `start`. Changed when at least
/// one segment was recognised.
struct SimplifiedRuns {
  std::vector<ChainMove> moves;
  bool changed = false;
};
SimplifiedRuns SimplifyRunsOnce(const ChainSmoothingOptions& options, int noise_class,
                                ChainKind kind, std::int64_t start,
                                const std::vector<ChainMove>& moves);

}  // namespace kelvra
