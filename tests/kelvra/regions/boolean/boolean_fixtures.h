#pragma once
// Shapes for the Boolean engine's tests, written as "M x y L x y C x1 y1 x2 y2 x y Z" loops,
// the operations as a command applies them to two shapes, and two measures of a result: the
// area its oriented tree covers, and the area where it differs from what the operation should
// cover, found by sampling the operands' and the result's flattened outlines by the even-odd
// rule (no part of the engine takes part in that). The measures read lines, cubics and arcs.

#include <functional>
#include <string_view>
#include <vector>

#include "kelvra/kernel/code.h"
#include "kelvra/regions/boolean/piece_linking.h"
#include "kelvra/regions/boolean/two_region_boolean.h"
#include "kelvra/regions/region_record.h"

namespace kelvra::testing {

/// Closed loops nested into a tree and oriented: outlines counter-clockwise, holes clockwise.
RegionList ShapeOf(std::string_view loops);
/// The same for closed paths built otherwise (with arcs, say).
RegionList ShapeOf(std::vector<PathRecord> loops);
/// The same loops moved by (dx, dy) and turned about the origin by `angle` first.
std::string Placed(std::string_view loops, double dx, double dy, double angle = 0.0);
/// The same loops drawn the other way round, each starting at the node `later` nodes on.
std::string Redrawn(std::string_view loops, std::size_t later);
/// The letters of a word drawn from the installed font `font` (a family name; the default face
/// when empty) at `height`, with `tracking` in percent of the height, one shape per letter.
std::vector<RegionList> LetterShapes(std::string_view word, double height, double tracking,
                                     std::string_view font = "");

struct Outcome {
  Code code = Code::kDone;
  Contact contact = Contact::kCombined;
  RegionList regions;
};
/// The operation on copies of two shapes, region by region as the set operations drive it:
/// B's regions welded into A one by one (an apart or touching one joins the list), each of A's
/// regions less every region of B reversed, each of A's regions in common with each of B's;
/// loop separation applies B's first region. For single regions the contact is the engine's
/// own: apart or touching at one point, a union holds both operands, a common part nothing.
Outcome Apply(BooleanKind kind, const RegionList& a, const RegionList& b);
/// Exclusive or as a command makes it: A minus B followed by B minus A.
Outcome ExclusiveOr(const RegionList& a, const RegionList& b);

/// A copy of the shapes with every contour reversed and every area negated.
RegionList Reversed(const RegionList& shapes);

/// The area an oriented result covers: minus the sum of its signed areas, at every depth.
double CoveredArea(const RegionList& regions);
/// The number of regions at every depth.
int CountRegions(const RegionList& regions);
/// Whether every contour at every depth ends where it starts (squared distance below 1e-13).
bool EveryContourCloses(const RegionList& regions);
/// Whether every region lies inside the region whose child it is (a point of each child's
/// outline, nudged off it, tested by the even-odd rule on the parent's flattened outline).
bool ChildrenInsideParents(const RegionList& regions);
/// Even-odd membership of a point in the flattened outlines of a tree, and its distance to them.
bool InsideFlattened(const RegionList& regions, Point2D point, double* distance = nullptr);

/// Where a point lies for the operation: inside A, inside B -> inside the result.
using Rule = std::function<bool(bool in_a, bool in_b)>;
Rule RuleOf(BooleanKind kind);
Rule ExclusiveOrRule();

/// The area, sampled on a fine grid over the shapes' boxes, where the result differs from the
/// rule applied to the operands; samples that lie within `margin` of any outline are left out.
double MismatchArea(const RegionList& a, const RegionList& b, const RegionList& result,
                    const Rule& rule, double margin = 2e-3);

/// The same for a union of many shapes: where the result differs from "inside any of them".
double UnionMismatchArea(const std::vector<RegionList>& shapes, const RegionList& result,
                         double margin = 2e-3);

}  // namespace kelvra::testing
