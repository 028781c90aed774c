#pragma once
// The raw offset of a contour path of lines and arcs (long form): every node moved along its
// unit normal on one side by a signed distance. Elements keep their slots; gaps open between
// them at corners, and loops remain where the offset turns back.

#include <optional>
#include <vector>

#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"
#include "kelvra/regions/offset/offset_modes.h"

namespace kelvra {

/// Two radii within this are equal: an arc moved onto its centre collapses there.
inline constexpr double kArcCollapse = 1e-8;

/// A new path with every slot moved by distance x its direction (ComputeNodeDirections). An arc
/// moved towards its centre by its radius collapses onto the centre; moved further, it comes
/// out on the other side with its start angle turned by pi and its sweep kept. Centres and
/// angle pairs otherwise stay. None for a path with no slot or no element, or none of whose
/// slots has a direction; kBadArgument for an element other than a long-form line or arc.
Result<std::optional<PathRecord>> OffsetPathNodes(OffsetSide side, double distance,
                                                  const PathRecord& path);
/// The segments of that path, as they are written there and read back from it.
Result<std::optional<std::vector<Segment>>> OffsetPathSegments(OffsetSide side, double distance,
                                                               const PathRecord& path);
/// The same for a path in the short form, as short2long and OffsetPathSegments would give them,
/// codes and trace alike. A path of whole lines and arcs behind a start slot is read as it
/// stands; any other is read from a copy turned to the long form.
Result<std::optional<std::vector<Segment>>> OffsetShortPathSegments(OffsetSide side,
                                                                    double distance,
                                                                    const PathRecord& path);

}  // namespace kelvra
