#pragma once
// Exact offset copies of document objects, for the digitizer's parallel paths: every path of
// the object is read node by node (curves through lines and arcs), offset one or more times,
// and each loop of the result becomes a new closed path of curve nodes in the target. The
// source is only read.

#include <cstdint>

#include "host/entity.h"
#include "host/export.h"
#include "kelvra/regions/exact_offset/exact_offset.h"

namespace kelvra {

/// The side of a copy, for a plain path that is not part of a compound or group.
enum class EntityOffsetSide : std::int16_t {
  kInside = 1,   // towards the inside of a closed path
  kOutside = 2,  // away from it
};

/// What every path of one offset request shares.
struct EntityOffsetRequest {
  host::Handle target = host::kNoHandle;  // list, layer or container for the new paths
  double distance = 0.0;                  // of the first copy; copy k lies k x distance away
  double factor = 0.0;    // each pass fits within min(|current distance x factor|, 0.01)
  std::int16_t side = 0;  // an EntityOffsetSide; any other value offsets by +distance
  int count = 1;
  JoinStyle join_style = JoinStyle::kRound;
  CapStyle cap_style = CapStyle::kRound;
  /// True puts every new path straight into the target; false gives a compound its own new
  /// compound for its parts' copies.
  bool use_target = false;
};

/// Offsets a plain path, a compound (part by part) or any other object through a copy of its
/// paths. Parts of compounds and groups take the sign from the side alone. True on success,
/// also when nothing was left to write; on failure the copies made before stay, and nothing
/// half-built does.
bool OffsetObject(host::Handle object, const EntityOffsetRequest& request, bool nested);

/// One plain path offset by the signed distance.
bool OffsetPathEntity(host::Handle path, double distance, PathTurn turn,
                      const EntityOffsetRequest& request, host::Handle target);

}  // namespace kelvra

/// The exported form: 0 on success, 1 on failure. The tolerance is not used.
SARVELLO_EXPORT std::int16_t OffsetEntity(host::Handle entity, host::Handle target, double distance,
                                          double tolerance, double factor, std::int16_t type,
                                          std::int16_t count, std::int16_t join_style,
                                          std::int16_t cap_style, std::int16_t use_target,
                                          std::int16_t nested);
