#pragma once
// Shapes for the Boolean engine's tests, written as "M x y L x y C x1 y1 x2 y2 x y Z" loops,
// the operations as a command applies them to two shapes, and two measures of a result: the
// area its oriented tree covers, and the area where it differs from what the operation should
// cover, found by sampling the operands' and the result's flattened outlines by the even-odd
// rule (no part of the engine takes part in that).

#include <functional>
#include <string_view>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/regions/boolean/piece_linking.h"
#include "kelvra/regions/region_record.h"

namespace kelvra::testing {

/// Closed loops nested into a tree and oriented: outlines counter-clockwise, holes clockwise.
RegionList ShapeOf(std::string_view loops);
/// The same loops moved by (dx, dy) and turned about the origin by `angle` first.
std::string Placed(std::string_view loops, double dx, double dy, double angle = 0.0);

struct Outcome {
  Code code = Code::kDone;
  RegionList regions;
};
/// B's first region applied to a copy of A: union, A minus B (B reversed first), common part,
/// loop separation. On kNothingToDo and kTouchAtOnePoint the regions are A's copy.
Outcome Apply(BooleanKind kind, const RegionList& a, const RegionList& b);
/// Exclusive or as a command makes it: A minus B followed by B minus A.
Outcome ExclusiveOr(const RegionList& a, const RegionList& b);

/// The area an oriented result covers: minus the sum of its signed areas, at every depth.
double CoveredArea(const RegionList& regions);
/// The number of regions at every depth.
int CountRegions(const RegionList& regions);

/// Where a point lies for the operation: inside A, inside B -> inside the result.
using Rule = std::function<bool(bool in_a, bool in_b)>;
Rule RuleOf(BooleanKind kind);
Rule ExclusiveOrRule();

/// The area, sampled on a fine grid over the shapes' boxes, where the result differs from the
/// rule applied to the operands; samples that lie within `margin` of any outline are left out.
double MismatchArea(const RegionList& a, const RegionList& b, const RegionList& result,
                    const Rule& rule, double margin = 2e-3);

}  // namespace kelvra::testing
