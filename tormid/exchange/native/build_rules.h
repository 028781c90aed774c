#pragma once
// What the building operations share: where records may stand, the current target, and the
// group that every new object takes.

#include <cmath>
#include <initializer_list>

#include "host/entities.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/native/parse_context.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::native {

/// True where objects are kept: at depth 0, and in an open compound, label or dimension.
inline bool HoldsObjects(const DrawingParseContext& context) {
  if (context.depth == 0) return true;
  const CompoundKind kind = context.kinds[static_cast<std::size_t>(context.depth)];
  return kind == CompoundKind::kCompound || kind == CompoundKind::kLabel ||
         kind == CompoundKind::kDimension;
}

inline CompoundKind KindAtDepth(const DrawingParseContext& context) {
  return context.kinds[static_cast<std::size_t>(context.depth)];
}

/// The handle that the next creation call receives: the target of the current depth.
inline host::Handle TakeTarget(DrawingParseContext& context) {
  context.current_target = context.targets[static_cast<std::size_t>(context.depth)];
  return context.current_target;
}

/// Every value finite and within reach (kFarthestReach): a record with one beyond is damaged.
inline bool AllInReach(std::initializer_list<double> values) {
  for (double value : values) {
    if (!InReach(value)) return false;
  }
  return true;
}
inline bool AllInReach(std::initializer_list<host::Point2D> points) {
  for (host::Point2D p : points) {
    if (!InReach(p)) return false;
  }
  return true;
}

/// A record placed beyond the range that jobs take: passed over, and counted for the message of
/// the open step.
inline ParseResult PassOverFar() {
  NoteFarShape();
  return ParseResult::kTaken;
}

/// A new object takes the current group; no object is a failed building call.
inline ParseResult Tagged(const DrawingParseContext& context, host::Handle object) {
  if (object == host::kNoHandle) return ParseResult::kBuildFailed;
  if (context.group_active) host::SetEntityGroup(object, context.current_group);
  return ParseResult::kTaken;
}

}  // namespace tormid::native
