// The pick tools' exported services: hit tests and the slanted marquee's polygon test, in the
// forms their callers pass.

#include <cstdint>

#include "host/guards.h"
#include "tormid/editing/hit_testing.h"
#include "tormid/editing/marquee.h"
#include "tormid/editing/pick_tool.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exports.h"

namespace {

// The 16-bit answers of the two path services; a caller's coordinates are overwritten only when
// the answer is kFound.
constexpr std::int16_t kFound = 1;
constexpr std::int16_t kNotFound = 0;

}  // namespace

SARVELLO_EXPORT std::uint32_t select_entity(double* x, double* y, double near_tolerance,
                                            double hit_tolerance, std::int16_t group,
                                            std::int16_t inside) {
  return host::GuardExport(host::kNoHandle, host::kNoHandle, [&] {
    if (x == nullptr || y == nullptr) return host::kNoHandle;
    // The 16-bit flags count as set for any nonzero value, so a caller's -1 works as well as 1.
    return tormid::SelectEntity({*x, *y}, {near_tolerance, hit_tolerance},
                                {group != 0, inside != 0});
  });
}

SARVELLO_EXPORT std::int16_t ClosestPointOnThePath(double* x, double* y, std::uint32_t path,
                                                   std::uint32_t* node) {
  return host::GuardExport(kNotFound, kNotFound, [&] {
    // The coordinates are both input and output, so neither pointer may be null, while the node
    // pointer may be.
    if (x == nullptr || y == nullptr) return kNotFound;
    const auto place = tormid::ClosestPointOnThePath({*x, *y}, path);
    if (!place) return kNotFound;
    *x = place->point.x;
    *y = place->point.y;
    if (node != nullptr) *node = place->node;
    return kFound;
  });
}

SARVELLO_EXPORT std::int16_t IsThisPointOnAPath(double* x, double* y, std::uint32_t* path,
                                                std::uint32_t* node, std::int16_t /*unused*/) {
  return host::GuardExport(kNotFound, kNotFound, [&] {
    if (x == nullptr || y == nullptr || path == nullptr) return kNotFound;
    // The path handle goes in by value and is written back only after a hit; on a miss the caller
    // still holds what it passed.
    const auto pick = tormid::IsThisPointOnAPath({*x, *y}, *path);
    if (!pick) return kNotFound;
    *x = pick->place.point.x;
    *y = pick->place.point.y;
    *path = pick->path;
    if (node != nullptr) *node = pick->place.node;
    return kFound;
  });
}

// A null extent answers 0, the same as a point outside.
SARVELLO_EXPORT std::int16_t PtInSlantExtent(const tormid::SlantExtent* extent, double x, double y,
                                             double tolerance) {
  if (extent == nullptr) return 0;
  return tormid::PtInSlantExtent(*extent, {x, y}, tolerance) ? 1 : 0;
}

// The result tells whether the edge is horizontal, not whether a crossing was found. The
// crossing's x is written in both cases, unless the caller passes null for it.
SARVELLO_EXPORT std::int16_t GetXVal(double* x, double y, double x0, double y0, double x1,
                                     double y1) {
  const tormid::EdgeCrossing crossing = tormid::GetXVal(y, {x0, y0}, {x1, y1});
  if (x != nullptr) *x = crossing.x;
  return crossing.horizontal ? 1 : 0;
}

SARVELLO_EXPORT int RubSlantPoly(host::ClientPoint cursor, void* data, int mode, int phase) {
  return host::GuardExport(0, 0, [&] { return tormid::RubSlantBand(cursor, data, mode, phase); });
}

SARVELLO_EXPORT int HF_Sketch(host::FuncStatus* status) {
  // The status is dereferenced only inside the callback, so RunCommand sees the pointer before
  // Sketch does.
  return tormid::RunCommand(status, [&] { return tormid::Sketch(*status); });
}
