#pragma once
// The one engine behind weld, cutout, common, exclusive or and loop separation: one region B
// (with its holes) combined with a list A of regions, the list replaced by the result. Curves
// stay curves: the contours are cut at their crossings and the pieces walked into new
// contours, so the result gains nodes only where the operands cross.
//
// Outlines have signed area at or below 0 and holes above 0; for a difference the caller has
// reversed B, so that its outline acts as a hole. Outlines that coincide are settled inside
// the operation: one copy where both operands cover the shape, nothing where one cuts it away.
// Two outlines of one sign that lie within the junction tolerance of each other all along, as
// copies a millionth apart do, are one shape too.

#include <cstdint>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/crossing_record.h"
#include "kelvra/regions/boolean/piece_linking.h"
#include "kelvra/regions/boolean/piece_store.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// A walked region survives with at least this absolute area.
inline constexpr double kWalkedMinimumArea = 1e-6;
/// Elements shorter than this are removed from the walked contours.
inline constexpr double kZeroLengthTolerance = 1e-8;
/// Crossings all within this squared distance of their neighbours are one touching point.
inline constexpr double kOnePointSq = kPointsMeetSq;

/// How B met the regions of A.
enum class Contact : std::int8_t {
  kApart,            // the operands do not overlap: A is given back as it was
  kTouchAtOnePoint,  // they touch at one point and neither lies inside the other: A as it was
  kCombined,         // A holds the result
};

/// What the caller asks of one run besides its operands.
struct TwoRegionOptions {
  RegionList* set_aside = nullptr;  // see TwoRegionBoolean
  Progress progress;                // its steps, and whether the curve search should stop
};

/// Combines B with the regions of A by kind, and says how they met. On failure A is emptied
/// and its regions freed. B stays the caller's and comes back unchanged. A null B or an empty
/// A changes nothing (kApart).
///
/// A comes back in this order: what the operation made of the regions that B reaches, then the
/// regions whose boxes miss B's, in their order, then those whose boxes meet B's but that B
/// neither crosses nor nests with. Given `set_aside`, those last ones go there instead.
Result<Contact> TwoRegionBoolean(BooleanKind kind, RegionRecord* region_b, RegionList& list_a,
                                 const TwoRegionOptions& options = {});

/// Crossings of one contour with a region's contour and those of its direct children.
Result<CrossingList> CrossContourWithRegion(const ContourRecord* contour,
                                            const RegionRecord* region,
                                            const Progress& progress = {});
/// The same, with the contour's elements and those of the region's own contour as ListElements
/// lists them without fault, where the caller has them listed already.
Result<CrossingList> CrossContourWithRegion(const ContourRecord* contour,
                                            const std::vector<ElementRef>* listed,
                                            const RegionRecord* region,
                                            const std::vector<ElementRef>* region_listed,
                                            const Progress& progress = {});

/// Cuts the region's contour at the crossings whose contour B it is (sorted along it), hangs the
/// pieces on the region and moves those crossings to `used`; the region is marked kTakesPart when
/// there were any, else kLeftOut. `listed`, where given, is the region's contour's elements as
/// ListElements lists them without fault.
Code SplitRegionAtCrossings(RegionRecord& region, CrossingList& crossings, CrossingList& used,
                            PieceStore& store, const Progress& progress = {},
                            const std::vector<ElementRef>* listed = nullptr);

/// True when every crossing lies within the squared distance of the next one round the ring
/// (an empty list too).
bool CrossingsAtOnePoint(const CrossingList& crossings, double tolerance_sq);

/// True when no region of the list lies inside B nor holds it; a failed test counts as inside.
bool NoRegionNested(const RegionRecord& region_b, const RegionList& list);

/// Keeps, of a nested result, what the kind keeps (see DepthsKeptBy).
Code SelectResultRegions(BooleanKind kind, RegionList& list);

}  // namespace kelvra
