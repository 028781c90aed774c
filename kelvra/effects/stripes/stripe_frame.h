#pragma once
// What the stripe fills share: the selection read as one group of region trees per colour layer,
// the cutters subtracted from every group, one new compound per colour in that colour's layer,
// and the command's entry, which replaces the selected objects by what its worker wrote.

#include <functional>

#include "host/records.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Every selected object's regions, nested, in the group of its colour layer (a group object
/// by its own layer). kBadArgument when any shape is open.
Result<RegionList> StripeGroupsOfSelection();

/// The box of every group's members; kEmpty when none has any.
Result<Box2D> GroupsExtent(const RegionList& groups);

/// Turns every group's members by minus the matrix's angle about the origin.
Code TurnGroups(RegionList& groups, const Matrix2& m);

/// How each group's remainder goes back into the drawing's frame; none writes it as it is.
struct TurnBack {
  bool turned = false;
  Matrix2 m;
};

/// For every group: its outlines with their holes (islands lifted), minus the cutters, turned
/// back, written as one compound into the group's layer. Empty cutters write the shapes as
/// they are; a group cut away entirely writes nothing.
Code CutAndWriteGroups(RegionList& groups, const RegionList& cutters, const TurnBack& back);

/// Writes every group unchanged.
Code WriteGroupsUnchanged(RegionList& groups);

/// The entry of a stripe command: refuses an empty selection, runs the worker inside the
/// document change and, when it succeeds, deletes the selected objects. A worker's failure
/// shows its message and rolls the change back (except after a failed document call); the
/// source objects stay. 1 done, 0 otherwise.
int RunStripeCommand(host::FuncStatus& status, const std::function<Code()>& worker);

}  // namespace kelvra
