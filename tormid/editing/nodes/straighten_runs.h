#pragma once
// Merging runs of marked nodes whose segments are straight and in line into single lines.

#include "host/entity.h"
#include "host/records.h"

namespace host {
struct CurveToLineParams;
}

namespace tormid {

/// The tolerance, in degrees, within which segments count as straight and in line.
inline constexpr double kStraightRunDegrees = 15.0;

/// Merges each run of marked nodes of a path whose segments are straight (a line, or a curve
/// whose arms lie along its chord) and turn by at most `angle` radians at the node into one
/// line segment; a closed path's closing vertex merges too when the path has at least three
/// segments. The merged line nodes keep the mark. False when the host refuses a change.
bool MergeMarkedNodes(host::Handle path, double angle);

/// Straightens the marked runs of every selected path, in one document change. Writes the
/// tolerance into the record. Result 1 with status -2; nothing selected is message 36, status
/// -3, result 0; a path that cannot be rebuilt ends the change there with status -3, result 0.
int CurveToLine(host::FuncStatus& status, host::CurveToLineParams& params);

}  // namespace tormid
