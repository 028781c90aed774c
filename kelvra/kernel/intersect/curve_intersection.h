#pragma once
// Where two cubics meet, by fat-line clipping: pieces are quartered, quarters that cannot reach
// the other piece's fat line are dropped, and pieces flat within `tol` meet as their chords.
// Coincident curves, and curves that share a stretch, are recognised by their ends. `tol`, a
// length, is the flatness limit, the distance limit and the box margin.

#include "host/geometry_types.h"
#include "kelvra/kernel/intersect/hits.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/line.h"

namespace kelvra {

using host::Cubic;

/// The meeting points, t_a on A and t_b on B, in the order of A's parameter once more than one
/// is found; near-duplicates are merged, and neighbouring hits between which the curves run
/// together within `tol` are the ends of one shared stretch, which a tangent contact near a
/// curve end reports by that end alone. A contact inside both curves is one hit, where they
/// run parallel, and not where the chords met in the band about it. Kind 3 when the curves coincide
/// (their ends), kind 4 for a shared stretch (its ends), else the kind of the first piece that met
/// (1, or 4 for a collinear chord). Curves whose boxes lie within `tol` of each other are
/// searched. A curve whose box is no larger than `tol` and lies farther than `tol` from
/// the other's box gives kind 2 with the code kUndecided (the value present, no hits). Undecided
/// with no value when more than ten separate hits remain after thinning; kDegenerate when a chord
/// has no direction. The search always ends: kBadArgument when a piece's bounds are not finite
/// (curves too large for double precision), kStackFull after a million piece pairs, and
/// kCancelled once `progress` asks to stop (it is asked every 1024 piece pairs).
Result<Hits> IntersectCurves(const Cubic& a, const Cubic& b, double tol,
                             const Progress& progress = {});

/// A line against a cubic: the line is taken as the straight cubic through its thirds, so t_a
/// is the line's own linear parameter. `progress` may stop the search, as above.
Result<Hits> IntersectLineCurve(const Line& line, const Cubic& curve, double tol,
                                const Progress& progress = {});

/// Whether a result is the kind-2 answer: a degenerate curve apart from the other.
inline bool IsDegenerateApart(const Result<Hits>& found) {
  return found.ok() && found->kind == HitKind::kDegenerate;
}

}  // namespace kelvra
