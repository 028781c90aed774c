// Smooth path of a line of twenty bold letters flattened to 0.0002 inch, as the program runs it:
// every outline a polygon of its own, all selected, smoothed and written back.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "host/entities.h"
#include "host/params/smoothing.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/exports.h"
#include "kelvra/kernel/fit/flatten_bezier.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/regions/conversion.h"
#include "tests/support/measure.h"
#include "tests/support/shapes.h"

namespace {

constexpr std::string_view kFont = "DejaVu Sans Bold";
constexpr double kLetterHeight = 1.0;  // inches
/// Twenty letters; the spaces between the words do not count.
constexpr const char* kLine = "ABBA 840 SIGNS SHOP OPEN";
constexpr double kFlattening = 0.0002;

/// Every edge of the closed polygon cut into pieces of at most `step`.
std::vector<host::Point2D> Densified(const std::vector<host::Point2D>& points, double step) {
  std::vector<host::Point2D> dense;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const host::Point2D a = points[i];
    const host::Point2D b = points[(i + 1) % points.size()];
    const int pieces = std::max(1, static_cast<int>(std::ceil(host::PointDistance(a, b) / step)));
    for (int k = 0; k < pieces; ++k)
      dense.push_back(host::Lerp(a, b, static_cast<double>(k) / pieces));
  }
  return dense;
}

/// The outlines of the line's letters as closed polygons in the current layer, each curve
/// within 0.0002 inch of its polygon; with `dense`, no edge longer than 0.0002 inch either.
std::vector<host::Handle> DrawFlattenedLine(bool dense) {
  std::vector<host::Handle> polygons;
  const host::Handle text = sarvello::test::DrawWord(kLine, {kFont, kLetterHeight});
  for (const host::Handle glyph : sarvello::test::CopyGlyphPaths(text)) {
    kelvra::Result<kelvra::RegionList> regions = kelvra::ObjectPathRegions(glyph);
    if (!regions) continue;
    for (const kelvra::RegionRecord* region : *regions) {
      for (const kelvra::ContourRecord* contour : region->contours) {
        std::vector<host::Point2D> points{contour->path->point(0)};
        for (const kelvra::Segment& segment : contour->path->segments()) {
          if (const host::Cubic* curve = segment.cubic()) {
            const auto flat = kelvra::FlattenBezier({kFlattening, 4, *curve});
            if (flat) points.insert(points.end(), flat->points.begin() + 1, flat->points.end());
          } else {
            points.push_back(segment.end());
          }
        }
        points.pop_back();  // the polygon closes itself
        polygons.push_back(
            sarvello::test::DrawPolygon(dense ? Densified(points, kFlattening) : points));
      }
    }
  }
  host::ClearEntityList(host::lists::kFirstScratch);
  host::DeleteEntity(text);
  return polygons;
}

void SmoothFlattenedLine(benchmark::State& state, bool dense) {
  host::ResetHost();
  kelvra::Bound().state = &host::GetHostState();
  const std::vector<host::Handle> polygons = DrawFlattenedLine(dense);
  host::SmoothPathParams params;
  host::FuncStatus status;
  for (auto _ : state) {
    host::ClearSelection();
    for (const host::Handle polygon : polygons) host::AddToSelection(polygon);
    host::BeginCommand();
    const int done = HF_SmoothPath(&status, &params);
    host::EndCommand(done == 1);
    if (done != 1) state.SkipWithError("the smoothing failed");
    state.PauseTiming();
    host::Undo();
    state.ResumeTiming();
  }
  double nodes = 0;
  for (const host::Handle polygon : polygons)
    nodes += static_cast<double>(sarvello::test::NodeCount(polygon));
  state.counters["polygons"] = static_cast<double>(polygons.size());
  state.counters["nodes"] = nodes;
}
void BM_SmoothPathOfTwentyFlattenedLetters(benchmark::State& state) {
  SmoothFlattenedLine(state, false);
}
BENCHMARK(BM_SmoothPathOfTwentyFlattenedLetters)->Unit(benchmark::kMillisecond);

/// The same letters as a digitizer gives them: a node every 0.0002 inch.
void BM_SmoothPathOfTwentyDenseLetters(benchmark::State& state) {
  SmoothFlattenedLine(state, true);
}
BENCHMARK(BM_SmoothPathOfTwentyDenseLetters)->Unit(benchmark::kMillisecond);

}  // namespace
