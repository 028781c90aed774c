#pragma once
// What the exported chain services see: the tables of the tracing under way. A tracing shows
// its tables while it holds them (the runs until the chain walk is done, the chains until the
// fit is done); between tracings there are none, and the services then draw, select and find
// nothing.

#include <cstdint>
#include <optional>

#include "host/geometry_types.h"

#include "kelvra/tracing/chains/chain_code.h"
#include "kelvra/tracing/raster/bitmap_runs.h"

namespace kelvra {

/// A pixel of the image, from its top left.
struct BitmapPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

/// The data of the polyline band: the points so far and their count.
struct PolylineBand {
  const host::Point2D* points = nullptr;
  const std::int16_t* count = nullptr;
};
/// The data of the chain band: the image's resolution and top-left corner, and a flag that
/// the band clears once it has drawn.
struct ChainBand {
  const std::uint16_t* n = nullptr;
  const double* x0 = nullptr;
  const double* y0 = nullptr;
  std::int16_t* flag = nullptr;
};

/// The tables of the tracing under way; either may be null.
struct ActiveTracing {
  const RunTable* runs = nullptr;
  TracedChains* chains = nullptr;
};
const ActiveTracing& CurrentTracing();

/// Shows a tracing's tables to the services for the scope's life.
class TracingScope {
 public:
  TracingScope(const RunTable* runs, TracedChains* chains);
  ~TracingScope();
  TracingScope(const TracingScope&) = delete;
  TracingScope& operator=(const TracingScope&) = delete;
  /// The run tables are gone; the chains stay.
  void DropRuns();

 private:
  ActiveTracing previous_;
};

/// Toggles a chain's selection: true when it is selected now. None for a chain that does not
/// exist.
std::optional<bool> ToggleChain(TracedChains& chains, std::int64_t index);

/// The chain that ran along the run edge nearest a clicked pixel, searching the clicked row and
/// then the rows up to `reach` below and above it (at least one each way) within
/// [first_row, end_row), and `tolerance` pixels either side (0: the pixel's own column). None
/// when no run was chosen; kNoChain when no chain ran along the chosen edge.
std::optional<std::int32_t> FindChainAtPixel(const RunTable& runs, std::int32_t first_row,
                                             std::int32_t end_row, BitmapPoint click,
                                             std::int32_t tolerance, std::int32_t reach);

}  // namespace kelvra
