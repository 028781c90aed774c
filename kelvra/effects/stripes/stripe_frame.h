#pragma once
// What the stripe fills share: the colour groups of region trees (each group's members in its
// children, its key the colour's layer) turned into the stripes' frame, the cutters subtracted
// from every group, and each group's remainder handed on as one compound.

#include "host/geometry_types.h"
#include "kelvra/effects/effect_writer.h"
#include "kelvra/kernel/path/rotation.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// The box of every group's members; kEmpty when none has any.
Result<Box2D> GroupsExtent(const RegionList& groups);

/// Turns every group's members by minus the matrix's angle about the origin.
Code TurnGroups(RegionList& groups, const Matrix2& m);

/// How each group's remainder goes back into the drawing's frame; none hands it on as it is.
struct TurnBack {
  bool turned = false;
  Matrix2 m;
};

/// The groups turned into the frame of stripes that run at `angle` (radians, any value): the
/// way back, and the box of every group's members in that frame (kEmpty when none has any).
struct StripeFrame {
  TurnBack back;
  Box2D extent;
};
Result<StripeFrame> TurnIntoStripeFrame(RegionList& groups, double angle);

/// For every group: its outlines with their holes (islands lifted), minus the cutters, turned
/// back, handed to the writer with the group's key, then a step of `progress`. Empty cutters
/// hand on the shapes as they are; a group cut away entirely is handed on empty. A remainder
/// whose loops truly cross themselves or each other (where the weld of overlapping members or
/// the cut went wrong) is kGeometryError, before anything is written.
Code CutGroups(RegionList& groups, const RegionList& cutters, const TurnBack& back,
               const Progress& progress, const EffectWriter& writer);

/// Hands on every group's outlines with their holes, uncut.
Code PassGroupsUncut(RegionList& groups, const EffectWriter& writer);

}  // namespace kelvra
