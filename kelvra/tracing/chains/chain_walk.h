#pragma once
// The boundary chain walk: from every chain start of a linked run table, follows the edges of
// the runs and writes one closed chain per outer boundary and per hole.
//
// Outer boundaries start at the top right of a top run and run leftwards along its top, down
// its left side, along the bottom and up the right side (counter-clockwise with y up); holes
// start at the right end of the run left of the hole and run rightwards along the hole's top,
// down its right side, along its bottom and up its left side (clockwise). A one-row run with
// nothing above or below gives no chain, and neither does a start that forks above with
// nothing below. Every run edge passed records the number of the chain that ran along it.

#include "kelvra/kernel/result.h"
#include "kelvra/tracing/chains/chain_code.h"
#include "kelvra/tracing/raster/bitmap_runs.h"

namespace kelvra {

/// Walks every chain start of the table. kBadArgument when a move is too long for the stream.
Result<TracedChains> TraceChains(RunTable& table);

}  // namespace kelvra
