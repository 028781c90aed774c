#pragma once
// Which boxes of a set meet which, found through a grid of cells about the boxes' own size: for
// many boxes of much the same size spread over a sheet, each is read only beside those in its
// cells.

#include <optional>
#include <vector>

#include "kelvra/kernel/intersect/box_index.h"

namespace kelvra {

/// For each box, by index, the indexes of the boxes that meet it (touching counts), itself
/// among them, ascending: what BoxIndex::QueryEach gives with the boxes as their own queries.
/// Every box must be finite and not empty. None where the grid would hold far more cells, or
/// the boxes far more places in them, than there are boxes.
std::optional<BoxMeetings> MeetingsOnGrid(const std::vector<Box2D>& boxes);

}  // namespace kelvra
