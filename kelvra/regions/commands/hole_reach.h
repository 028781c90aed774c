#pragma once
// Whether the offset of one shape may run into a hole of another: what decides whether an
// outline offsets and welds its shapes one by one, each with its own holes.

#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Whether the offset of some other shape, or the band of an open path, may reach the offset of
/// a hole: the hole's box meets the other's box grown by the distance. An island inside a hole
/// is such a shape, and so is a neighbour whose offset runs into the counter. `units` are the
/// shapes nested by RegionRelation and flattened by direction, each with its holes as children.
bool AnyHoleWithinReach(const RegionList& units, const RegionList& open, double distance);

/// True where AnyHoleWithinReach of the list's closed regions, so nested, and its open ones
/// would be false, told without nesting them. A hole is some region's child, and its shape lies
/// among the regions near it: a region with no second region near it and no open path, or one
/// that nothing near it can take as a child, is no hole that another reaches. False where that
/// is not clear, where a region already has children, or where a box is empty or beyond the
/// index's coordinates.
bool ClearlyNoHoleWithinReach(const RegionList& list, double distance);

}  // namespace kelvra
