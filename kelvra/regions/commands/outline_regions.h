#pragma once
// The body of the outline and inline commands: the selection as regions, offset one or more
// times outward or inward, each pass written as one new compound path: the band between the
// source shapes and their offset, the band between two successive offsets, or the offset
// contour alone.

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/params/outline.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/offset/offset_modes.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// A second distance below this is no second distance.
inline constexpr double kNoSecondDistance = 2e-6;
/// The maximum tolerance of every pass's offset.
inline constexpr double kOutlineMaxTolerance = 0.001;

/// What one pass offsets by, and how.
struct OutlinePass {
  double distance = 0.0;
  OffsetSide side = OffsetSide::kRight;
  bool no_holes = false;
  CornerMode corner = CornerMode::kRound;
  bool weld = false;
};

/// The pass's engine side and hole handling for the record's side: outward moves right of a
/// counter-clockwise outline, inward left.
OutlinePass PassFor(const host::OutlineParams& params, double distance);

/// Offsets, writes and, unless they are kept, deletes the selection; the redraw box grows by
/// everything written. The distances in the record become their absolute values. A failed
/// delete or write of the host gives kHostCallFailed.
Code DrawOutlineRegions(host::Handle layer, host::OutlineParams& params, bool undoable,
                        host::Box2D& redraw);

/// One offset of a list (closed shapes and, outward, open paths as bands), welded when asked;
/// the box grows by every result.
Result<RegionList> OffsetOutlinePass(const RegionList& list, const OutlinePass& pass,
                                     double max_tolerance, host::Box2D& redraw);
/// The same of a list taken over, which lets each shape go once it is offset.
Result<RegionList> OffsetOutlinePass(RegionList&& list, const OutlinePass& pass,
                                     double max_tolerance, host::Box2D& redraw);

/// Both lists, refitted with curves, as one compound path: their closed regions nested into
/// one tree, then the open ones. Consumes both.
Code WriteOutlineBand(host::Handle layer, bool undoable, double tolerance, RegionList offset,
                      RegionList inner);

/// The distance itself, or with the percent flag that many hundredths of the selection's size:
/// its box's half diagonal times √2, scaled down by how little of the box it covers.
Result<double> ScaledOffsetDistance(const host::OutlineParams& params, double distance,
                                    RegionList& list);

/// The area of an open chain closed by a straight line from its end to its start.
Result<double> OpenRegionClosedArea(ContourList& contours);

/// Takes the open top-level regions out of the list, in order.
RegionList SeparateOpenRegions(RegionList& list);

/// Frees every top-level region's children.
void DropRegionChildren(RegionList& list);

}  // namespace kelvra
