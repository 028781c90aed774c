#pragma once
// Building paths and compounds node by node.
//
// A path is closed exactly when its last node carries the closing flag. The appending calls set
// it: each clears it on the former last node and sets it on the new one when that ends within
// kClosingReach of the start after the path has been farther away. FinishEntity never sets or
// clears it.

#include <optional>
#include <span>

#include "host/entity.h"

namespace host {

/// How near the start a path's last node must end to close it, and how far the path must have
/// been from its start before: a path that never goes farther stays open.
inline constexpr double kClosingReach = 1e-6;

struct PathBuild {
  Handle object = kNoHandle;  // the new path or compound, already linked into its list
  Handle head = kNoHandle;    // the head of its members: nodes, or the compound's objects
};

/// Starts a path (sub-kind 1) or compound (3) at the end of a list. Bit 0 of the fill word
/// becomes the filled flag; it closes nothing.
std::optional<PathBuild> BeginPathEntity(Handle list, SubKind sub_kind, int fill_word);
bool AddFirstNode(Handle head, Point2D point, Point2D pen_handle = {});
bool AddLineNode(Handle head, Point2D point);
bool AddCurveNode(Handle head, Point2D control1, Point2D control2, Point2D end);
/// One node of a run: a line to `end`, or a curve to it through two control points.
struct NodeStep {
  bool curve = false;
  Point2D control1;
  Point2D control2;
  Point2D end;
};
/// Appends the nodes in order, each as AddLineNode or AddCurveNode would, with the same records,
/// flags, sums and undo. Stops at the first node that they would refuse, keeping those before.
bool AddNodeRun(Handle head, std::span<const NodeStep> steps);
/// Appends cubics of at most 90 degrees from the current end, without a joining line.
bool AddArcNodes(Handle head, Point2D centre, double radius, double start, double sweep);
/// Appends the nodes of the source path to the target path in reverse: the source's last point
/// first (as the start node when the target has none, else joined by a line).
bool AppendPathNodes(Handle source, Handle target);
/// Brings boxes and the solid flag up to date; any kind, may be repeated.
bool FinishEntity(Handle object);

bool SetPathFillFlag(Handle object, bool filled);
enum class PathDirection : int { kReverse = 0, kCounterClockwise = 1, kClockwise = 2 };
/// In place; descends into compounds and succeeds unchanged on other kinds.
bool SetPathDirection(Handle object, PathDirection direction);
bool ReversePathEntity(Handle object);

/// A new line or curve node behind `node` in its path, given as its handle; 0 on failure.
/// Inserted behind a last node that carries the closing flag, it takes the flag over.
Handle InsertLineNode(Handle node, Point2D end);
Handle InsertCurveNode(Handle node, Point2D control1, Point2D control2, Point2D end);
/// The fill word that pieces of a path inherit from the high byte of its flags: bit 0.
constexpr int PathStyleArgument(int high_byte) { return high_byte & 0x1; }

}  // namespace host
