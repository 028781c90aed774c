// The host's entry to redundant point removal on a bare pair of point and code arrays.

#include <cstddef>
#include <cstdint>

#include "host/export.h"
#include "host/geometry_types.h"
#include "host/guards.h"
#include "kelvra/kernel/path/element_tables.h"
#include "kelvra/regions/contour_join.h"
#include "kelvra/tracing/smoothing/redundant_points.h"

namespace kelvra {

namespace {

/// The short-form path of the caller's arrays, its elements counted; kBadElement when a step
/// between two slots is one the codes cannot make or runs past the last slot, and for the long
/// form, which the pass does not write.
Result<PathRecord> ReadCallerPath(const host::Point2D* points, const std::int16_t* codes,
                                  std::int32_t count) {
  PathRecord path;
  path.points.assign(points, points + count);
  path.codes.reserve(static_cast<std::size_t>(count));
  for (std::int32_t i = 0; i < count; ++i) path.codes.push_back(static_cast<ElementCode>(codes[i]));
  if (path.code(0) != ElementCode::kStart) return Code::kBadElement;
  for (std::int32_t slot = 0; slot < count - 1; ++path.element_count) {
    const std::int16_t step = StepBetween(path.code(slot), path.code(slot + 1));
    if (step <= 0 || slot + step > count - 1) return Code::kBadElement;
    slot += step;
  }
  path.box = {{0, 0}, {0, 0}};
  return path;
}

Code RemoveRedundantPointsFromArrays(host::Point2D* points, std::int16_t* codes,
                                     std::int32_t* count, double tolerance) {
  Result<PathRecord> path = ReadCallerPath(points, codes, *count);
  if (!path) return path.code();
  const Result<ZeroLengthOutcome> zero = RemoveZeroLengthElements(tolerance, *path);
  if (!zero) return zero.code();
  if (*zero == ZeroLengthOutcome::kNothingLeft) {
    path->points.resize(1);
    path->codes.resize(1);
    path->element_count = 0;
  }
  if (const Code code = RemoveRedundantPoints(tolerance, *path); Failed(code)) return code;
  // The path never grows, so it fits the caller's arrays.
  for (std::int32_t i = 0; i < path->slot_count(); ++i) {
    points[i] = path->point(i);
    codes[i] = static_cast<std::int16_t>(path->code(i));
  }
  *count = path->slot_count();
  return Code::kDone;
}

}  // namespace

}  // namespace kelvra

/// Removes the elements shorter than the tolerance and replaces flat cubics by lines in the
/// caller's short-form arrays, writing the new slot count. 10, also when an array is missing or
/// the count is at most 1 (nothing changes); -14 for codes that do not walk as elements, with
/// the arrays and the count untouched.
SARVELLO_EXPORT std::int16_t BZ_RmRedundentPtsFromPath(host::Point2D* points, std::int16_t* codes,
                                                       std::int32_t* count, double tolerance) {
  using kelvra::Code;
  const Code code = host::GuardExport(Code::kOutOfMemory, Code::kGeometryError, [&] {
    if (!points || !codes || !count || *count <= 1) return Code::kDone;
    return kelvra::RemoveRedundantPointsFromArrays(points, codes, count, tolerance);
  });
  return static_cast<std::int16_t>(code);
}
