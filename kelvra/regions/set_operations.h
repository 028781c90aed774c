#pragma once
// The Boolean operations on whole region lists that the commands use: the weld of one list, the
// union, difference, intersection and exclusive or of two lists, and loop separation. Each
// drives the two-region operation region by region. Operands are oriented: outlines with area at
// or below 0, holes above 0. The two-list operations work on copies and return their result.

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// What the caller asks of a Boolean list operation besides its operands. Each region taken and
/// each stage of the two-region runs is a step of `progress`; its stop test ends a long search
/// of two curves (kCancelled).
struct SetOperationOptions {
  Progress progress{};
};

/// Welds all regions of the list together, in place. Regions whose boxes meet no other are set
/// aside and come back unchanged at the end. kEmpty for an empty list; on failure the list keeps
/// what was finished.
Code UnionRegionList(RegionList& list, const SetOperationOptions& options = {});

/// The same walk, with every closed loop of the combined outlines made a region of its own.
Code SeparateLoopsInList(RegionList& list, const SetOperationOptions& options = {});

/// The union of a and b; an empty operand gives a copy of the other, two give kEmpty.
Result<RegionList> UnionOfTwoRegionLists(const RegionList& a, const RegionList& b,
                                         const SetOperationOptions& options = {});

/// a minus b; an empty a gives nothing, an empty b a copy of a.
Result<RegionList> SubtractRegionLists(const RegionList& a, const RegionList& b,
                                       const SetOperationOptions& options = {});

/// The common part of a and b: each region of a against each region of a fresh copy of b. a is
/// lent to the two-region operation and comes back as it was. kEmpty when either is empty.
Result<RegionList> IntersectRegionLists(RegionList& a, const RegionList& b,
                                        const SetOperationOptions& options = {});

/// (a minus b) followed by (b minus a); an empty operand gives a copy of the other, two give
/// kEmpty.
Result<RegionList> XorRegionLists(const RegionList& a, const RegionList& b,
                                  const SetOperationOptions& options = {});

/// The sum of the squared differences of the two boxes' corners.
double BoxDistance(const RegionRecord& a, const RegionRecord& b);

/// Keeps the regions whose box meets the box of another region of the list and takes the
/// others out, in order.
RegionList SplitOverlappingRegions(RegionList& list);

/// Reorders the list into a chain: from the head, each next region is the one left whose box
/// meets the current one's with the greatest BoxDistance (the first on a tie), or, when none
/// meets it, the first region left.
void OrderByBoxDistance(RegionList& list);

}  // namespace kelvra
