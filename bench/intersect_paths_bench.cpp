// The meetings of two long paths: the search should grow with the number of elements, not
// with its square.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "kelvra/kernel/intersect/path_intersection.h"
#include "kelvra/kernel/path/path_boxes.h"

namespace {

using host::Point2D;
using kelvra::ElementCode;
using kelvra::PathRecord;

/// A wave of `elements` cubics along the x axis, one unit a wave; `phase` shifts it so that
/// two waves cross about twice a wave.
PathRecord Wave(int elements, double phase) {
  PathRecord path;
  auto at = [&](double x) { return Point2D{x, std::sin(x * 2.0 * 3.141592653589793 + phase)}; };
  path.points.push_back(at(0));
  path.codes.push_back(ElementCode::kStart);
  constexpr double kStep = 0.25;
  for (int i = 0; i < elements; ++i) {
    const double x0 = i * kStep;
    path.points.insert(path.points.end(),
                       {at(x0 + kStep / 3), at(x0 + 2 * kStep / 3), at(x0 + kStep)});
    path.codes.insert(path.codes.end(),
                      {ElementCode::kControl, ElementCode::kControl, ElementCode::kCubicEnd});
  }
  path.element_count = elements;
  path.element_boxes.assign(static_cast<std::size_t>(elements), host::Box2D{});
  kelvra::ComputeElementBBoxes(path);
  return path;
}

void IntersectPaths(benchmark::State& state) {
  const int elements = static_cast<int>(state.range(0));
  const PathRecord a = Wave(elements, 0.0);
  const PathRecord b = Wave(elements, 1.0);
  std::size_t crossings = 0;
  for (auto _ : state) {
    const auto found = kelvra::IntersectPaths(a, b);
    crossings = found.ok() ? found->size() : 0;
    benchmark::DoNotOptimize(crossings);
  }
  state.counters["crossings"] = static_cast<double>(crossings);
  state.SetComplexityN(elements);
}
BENCHMARK(IntersectPaths)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
