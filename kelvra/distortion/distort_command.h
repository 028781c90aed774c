#pragma once
// The distortion command's side that the envelope editors and the view dialogs share: the
// application of an envelope to the selection or to the preview copies.

#include <functional>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/params/distort.h"
#include "host/records.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

/// Scratch lists of the command: the preview copies of the selection, the objects converted to
/// paths on their way, and the mapped path until every segment of it is mapped.
inline constexpr host::Handle kPreviewList = 25;
inline constexpr host::Handle kTransitList = 24;
inline constexpr host::Handle kBuildList = 23;

enum class ApplyTarget {
  kPreview = 0,    // the preview copies, drawn in XOR and left as they are
  kSelection = 1,  // every selected object, replaced in its own owner by its distorted paths
};

/// Applies the envelope over the envelope box. To the selection: each object (groups left
/// alone) is replaced whole by its mapped paths or, on a failure, left as it was; objects
/// finished before a failure stay replaced, and a failure to place a point (kDistortion) shows
/// its message. Gives kDone or the first failure's code; the point cap is no failure.
Code ApplyDistortion(const host::DistortParams& params, const Envelope& envelope,
                     ApplyTarget target, const host::Box2D& box);

/// Copies an object into a list as plain paths for the preview: a path as it is, a compound
/// child by child, any other object converted to paths first.
Code CopySelectionForPreview(host::Handle object, host::Handle list);

/// Replaces one object in its owner by its image through the envelope: a path by a new path, a
/// compound's children inside it, any other object by its paths and compounds of paths. All of
/// it or nothing: on a failure whatever was made for the object goes and the object stays.
Code DistortEntity(host::Handle object, host::Handle owner, const Envelope& envelope,
                   bool bend_lines, bool fine, const host::Box2D& box);

/// The dialogs the command runs: the options, then for the view types their own dialog, which
/// previews and applies the envelope itself. A dialog gives 1 for OK, 0 for Cancel.
struct DistortDialogs {
  using ViewDialog = std::function<int(const host::Box2D& box, const host::DistortParams& params,
                                       Envelope& envelope)>;
  std::function<int(host::DistortParams& params)> options;
  ViewDialog perspective;
  ViewDialog cylinder;
};

/// Shapes the envelope of the parameters' type over the selection's extent, grown by 0.03, and
/// applies it: by the type's handle editor or view dialog. kDegenerate for an extent without
/// width or height, kBadData for an unknown type; else the editor's or the dialog's result.
int DistortByType(Envelope& envelope, const host::DistortParams& params, host::FuncStatus& status,
                  const DistortDialogs& dialogs);

/// The distortion command: the options, the preview copies, then the envelope shaped and
/// applied inside one document change. Gives 0 when the options were cancelled, -4 when nothing
/// is selected, else DistortByType's result; the status says whether anything was done.
int Distort(host::FuncStatus& status, host::DistortParams& params, const DistortDialogs& dialogs);

}  // namespace kelvra
