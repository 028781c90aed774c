#pragma once
// Whether an empty result of cutout, common or exclusive or can be right. The middle and the
// quarters of every segment of an operand's loops are placed against the other operand: a point of
// one outline strictly inside the other proves that the two have area in common, and one strictly
// outside every loop of the other that the first has area the other does not cover. Points on a
// contour prove nothing. The test is only needed, and only run, when a result came out empty.

#include "host/params/merge.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// False when the operands prove that the kind's result has area: common when a point of one
/// lies inside the other (by the even-odd rule); cutout (a less b) when a point of a lies
/// outside every loop of b; exclusive or when either does so. True for any other kind.
/// Failures of the containment test pass up.
Result<bool> EmptyResultPossible(host::MergeKind kind, const RegionList& a, const RegionList& b);

}  // namespace kelvra
