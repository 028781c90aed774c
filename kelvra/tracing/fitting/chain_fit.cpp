/*
 * Turns traced pixel outlines into path entities, either fitted or as plain polylines that keep
 * the outline's steps. For a fit, each chain passes the speck test, then run smoothing, polygon
 * tracing and polygon fitting, and is written before the next one starts. The noise class found by
 * the smoothing steers both later stages. One progress record is shared by all chains of an image,
 * and its weight is reset for each chain. Both routes stop at the first failure and return its
 * code, without removing what was already written.
 */
#include "kelvra/tracing/fitting/chain_fit.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "host/messages.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/tracing/chains/chain_polygon.h"
#include "kelvra/tracing/chains/chain_smoothing.h"

namespace kelvra {
namespace {

/// A speck: at most this many runs covering at most this many pixels.
constexpr std::size_t kSpeckRuns = 4;
constexpr std::int64_t kSpeckPixels = 6;
/// The progress bar moves in steps of at least this many percent.
constexpr double kProgressStep = 5.0;

/// The shares of one chain's fit, in percent of its weight.
constexpr double kAfterSmoothing = 14;
constexpr double kAfterPolygon = 17;
// With the two shares above this makes 61, which leaves 39 for what the polygon fit reports
// through its callback.
constexpr double kAfterCreation = 30;

/// The progress of one image's fit, and of the chain being fitted.
struct ChainProgress {
  bool show = true;
  double value = 0;
  double shown = 0;
  double weight = 1;  // of the chain being fitted

  void Advance(double percent) { StepProgress(show, value, shown, percent * weight); }
  static void AdvanceShare(void* data, double percent) {
    static_cast<ChainProgress*>(data)->Advance(percent);
  }
};

Point2D AsPoint(PixelPoint p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

}  // namespace

// Both limits must hold, and the pixels are summed run lengths, so boundary length and not area. A
// 2 by 1 rectangle (2 + 1 + 2 + 1 = 6) is trivial, a 2 by 2 square (8) is not. An empty chain is
// trivial too, so it never reaches the smoothing.
bool IsTrivialChain(const std::vector<ChainMove>& moves) {
  if (moves.size() > kSpeckRuns) return false;
  std::int64_t pixels = 0;
  for (const ChainMove& move : moves) pixels += move.run;
  return pixels <= kSpeckPixels;
}

// The value grows at every call, but the bar is only redrawn once it is 5 or more ahead of what
// was last shown. From 10, a step of 6.23 shows 16 and stores 16.23 as shown, so fractions are not
// lost.
void StepProgress(bool show, double& value, double& shown, double step) {
  if (!show) {
    host::SetBusyState(host::BusyState::kStep);
    return;
  }
  value = std::min(value + step, 100.0);
  if (value - shown >= kProgressStep) {
    host::SetProgressPercent(static_cast<int>(value));
    shown = value;
  }
}

// An empty optional means a speck that was skipped on purpose; an error code means the fit failed.
// Callers must test the two apart.
Result<std::optional<PathRecord>> FitTracedChain(const FitOptions& options, ChainKind kind,
                                                 PixelPoint start, std::vector<ChainMove> moves,
                                                 const PixelMapping& mapping,
                                                 const FitProgress& progress) {
  if (IsTrivialChain(moves)) return std::optional<PathRecord>();
  const ChainSmoothingOptions smoothing{options.noise_level, options.tolerance,
                                        options.straight_only};
  const SmoothedChain smoothed = SmoothChainRuns(smoothing, std::move(moves), kind, AsPoint(start));
  progress.Advance(kAfterSmoothing);

  const ChainPolygonOptions polygon_options{options.noise_level, options.tolerance,
                                            smoothed.noise_class};
  // The smoothed moves belong with the start that the smoothing returned, not with the traced one.
  const std::vector<Point2D> polygon =
      TraceChainToPolygon(polygon_options, smoothed.moves, smoothed.start);
  progress.Advance(kAfterPolygon);
  // This also keeps the size() - 1 below from wrapping round on an empty polygon.
  if (polygon.size() < 2) return Code::kDegenerate;

  PolygonFit fit;
  fit.options = options;
  fit.noise_class = smoothed.noise_class;
  fit.closed = true;
  fit.mapping = mapping;
  fit.path_n = mapping.n;
  fit.path_tolerance = options.tolerance / mapping.n;
  fit.progress = progress;
  // The polygon repeats its first vertex at the end.
  Result<PathRecord> path = FitPolygon(fit, std::span(polygon).first(polygon.size() - 1));
  if (!path) return path.code();
  return std::optional<PathRecord>(std::move(*path));
}

Code FitBitmapChains(const TracedChains& chains, const PixelMapping& mapping,
                     const ChainFitOptions& options, const WriteTarget& target) {
  double start = 10;
  double end = 99;
  if (options.staged_progress) {
    start = options.later_stage ? 30 : 40;
    end = options.later_stage ? 55 : 70;
  }
  ChainProgress progress{options.show_progress, start, start};
  const double weight_step = (end - start) / 100;
  const double total = static_cast<double>(chains.TotalLength());
  // Holds a pointer to the local record, so a weight set later in the loop applies to reports made
  // through it.
  const FitProgress shares{&ChainProgress::AdvanceShare, &progress};

  Code result = Code::kDone;
  for (std::size_t i = 0; i < chains.chains.size(); ++i) {
    const ChainRecord& chain = chains.chains[i];
    // A chain with half the total length in the range 10 to 99 weighs 0.5 * 0.89 = 0.445, so its
    // smoothing share of 14 moves the bar by 6.23. The test on the total avoids a division by
    // zero.
    progress.weight =
        total > 0 ? std::min(static_cast<double>(chain.length) * weight_step / total, 1.0) : 1.0;
    Result<std::optional<PathRecord>> path =
        FitTracedChain(options.fit, chain.kind, chain.start, chains.Moves(i), mapping, shares);
    if (!path) {
      result = path.code();
      break;
    }
    if (!path->has_value()) {
      progress.Advance(1);
      continue;
    }
    const Result<host::Handle> written = CreatePathEntity(std::move(**path), target, false);
    if (!written) {
      result = written.code();
      break;
    }
    progress.Advance(kAfterCreation);
  }
  // Reached after a failure as well, and it makes up for skipped specks, which advance by only 1
  // percent of their weight.
  if (options.show_progress) host::SetProgressPercent(static_cast<int>(end));
  return result;
}

PathRecord ChainPolygonPath(PixelPoint start, const std::vector<ChainMove>& moves,
                            const PixelMapping& mapping) {
  PathRecord path;
  Point2D at = AsPoint(start);
  Point2D mapped = PixelToDrawing(mapping, at);
  path.points.reserve(moves.size() + 1);
  path.codes.reserve(moves.size() + 1);
  for (const ChainMove& move : moves) {
    const double run = static_cast<double>(move.run);
    switch (move.direction) {
      case ChainDirection::kRight:
        at.x += run;
        break;
      case ChainDirection::kUp:
        // Pixel y grows downwards, so going up subtracts.
        at.y -= run;
        break;
      case ChainDirection::kLeft:
        at.x -= run;
        break;
      case ChainDirection::kDown:
        at.y += run;
        break;
      default:
        break;
    }
    const Point2D next = PixelToDrawing(mapping, at);
    AppendSegment(path, Line{mapped, next});
    mapped = next;
  }
  return path;
}

// There is no speck test here, so even the smallest chain becomes a polyline.
Code ChainsToPolylines(const TracedChains& chains, const PixelMapping& mapping,
                       const WriteTarget& target) {
  for (std::size_t i = 0; i < chains.chains.size(); ++i) {
    const PathRecord path = ChainPolygonPath(chains.chains[i].start, chains.Moves(i), mapping);
    const Result<host::Handle> written = CreatePathEntity(path, target, false);
    if (!written) return written.code();
  }
  return Code::kDone;
}

}  // namespace kelvra
