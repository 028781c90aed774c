#pragma once
// What the corner and smoothen commands share: two points picked on one path with the path's
// tangents there, and the replacement of the part of the path between them by new nodes. The
// segments that hold the two points are cut there (curves at their own parameter), so the rest
// of the path keeps its exact shape.

#include <functional>
#include <optional>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/records.h"
#include "host/tool_context.h"
#include "tormid/editing/nodes/node_frame.h"

namespace tormid::nodes {

inline constexpr int kPromptFinishOrPick = 51;
inline constexpr int kPromptDragEnd = 52;
/// Drawing style of the bands' XOR pen.
inline constexpr int kBandStyle = -1;

/// A point on a path: the node whose segment holds it, the unit tangent of the path there and
/// the point's parameter on that segment.
struct TangentPoint {
  host::Point2D point;
  host::Handle node = host::kNoHandle;
  host::Point2D tangent;
  double t = 0.0;
};

/// The tangent point at a point on the segment of `node`; none when the host gives no tangent.
std::optional<TangentPoint> TangentPointAt(host::Point2D point, host::Handle node,
                                           const PathNodes& nodes);
/// `from` moved to the place on the path nearest to the cursor; none when the cursor misses the
/// path, when that place is `from`'s point (within 1e-8), or when the host gives no tangent there.
std::optional<TangentPoint> SlideTangentPoint(host::Point2D cursor, const TangentPoint& from,
                                              host::Handle head, bool closed);

/// Two tangent points on one path, as picked.
struct TangentPair {
  host::Handle path = host::kNoHandle;
  PathNodes nodes;
  TangentPoint first;
  TangentPoint second;
};
/// Picks two points on one path: the first by the silent pick loop (prompt 43), the second with
/// the host's corner band (prompt 44); a second point on another path starts again there with
/// that point as the first. `shown` keeps the path shown selected. None when the input ended
/// otherwise (the status is the input's), or when the host gave no tangent (status -3; at the
/// first point also traced when `trace_first`).
std::optional<TangentPair> PickTangentPair(host::FuncStatus& status,
                                           std::optional<TemporarySelection>& shown,
                                           bool trace_first);

/// Ends the temporary selection, rebuilds the path in one document change and redraws its old
/// and new box: status -2 and 1, or -3 and 0 when `build` fails (what it did stays).
int RebuildInOneChange(host::FuncStatus& status, TemporarySelection& shown, host::Handle path,
                       const std::function<bool()>& build);

/// Whether two points come in reverse path order: on one node by the node's order of points
/// (by their parameters when `by_parameter`), else by the order of their nodes. None when the
/// host cannot tell.
std::optional<bool> ComeReversed(const TangentPoint& first, const TangentPoint& second,
                                 host::Handle path, bool by_parameter);

/// Whether there is nothing between two points to replace: both on one node within the near
/// tolerance of each other, or both on one line node.
bool IsNothingBetween(const TangentPoint& first, const TangentPoint& second);

/// Makes the new nodes behind `after`; gives the last one made, 0 when the host refused.
using MakeNodes = std::function<host::Handle(host::Handle after)>;
struct ForwardReplacement {
  host::Handle last_made = host::kNoHandle;
  /// The second point's node when it stays as a line from the second point on.
  host::Handle kept_line = host::kNoHandle;
};
/// Replaces the part of the path from the first point forward to the second (in path order) by
/// the nodes that `make` puts behind the cut first segment; the path's last node keeps closing a
/// closed path. None when the host refused an edit.
std::optional<ForwardReplacement> ReplaceForwardPart(host::Handle path, const TangentPoint& first,
                                                     const TangentPoint& second,
                                                     const MakeNodes& make);
/// Keeps only the part of a closed path from the first point forward to the second (in path
/// order), the start moved to the first point: the path then ends at the second point, and the
/// caller appends the way back. False when the host refused an edit.
bool KeepForwardPart(host::Handle path, const TangentPoint& first, const TangentPoint& second);

}  // namespace tormid::nodes
