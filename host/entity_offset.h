#pragma once
// The geometry module's exact offset of document objects, which the digitize command calls for
// the outline and inline of a drawn path.

#include <cstdint>

#include "host/entity.h"
#include "host/export.h"

/// Offset copies of an object's paths into `target`: type 2 outward and 1 inward of a plain
/// path (its side from its direction), `count` copies `distance` apart, with the corner and end
/// styles of the exact offset. 0 on success, 1 when a build or an offset failed; copies made
/// before a failure stay.
SARVELLO_EXPORT std::int16_t OffsetEntity(host::Handle entity, host::Handle target, double distance,
                                          double tolerance, double factor, std::int16_t type,
                                          std::int16_t count, std::int16_t join_style,
                                          std::int16_t cap_style, std::int16_t use_target,
                                          std::int16_t nested);
