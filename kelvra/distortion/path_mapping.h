#pragma once
// Paths through the envelope. Every node of the result is the image of a source point. A cubic
// (and a line that is bent) is mapped by its control points and split until the mapped piece
// lies within the tolerance of the true image at its parameters 0.5, 0.25 and 0.75, with at most
// 200 points (66 pieces) for one source segment. Lines stay straight under the kinds that keep
// them straight. Under the side and corner kinds, whose images kink along the handle and fold
// lines, lines and cubics are split where they cross those lines, and the joints there stay.

#include <span>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/distortion/envelope_mappers.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/progress.h"
#include "kelvra/kernel/result.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {

/// How a kind treats the segments of a path.
enum class SplitMode {
  kEndPoint = 0,  // lines map by their end point
  kRefine = 1,    // curved envelopes: lines become refined cubics
  kSideLines = 2,
  kFoldLine = 3,
};
SplitMode KindSplitMode(EnvelopeKind kind);

/// The tolerance of a mapping: the box's larger side times 0.001, or 0.0001 when fine.
double MappingTolerance(const host::Box2D& box, bool fine);

struct MapPathOptions {
  Envelope envelope;
  host::Box2D box;
  bool bend_lines = true;  // false: "do not bend straight lines"
  bool fine = false;
  Progress progress;  // one step for each source segment
  OutsideEnvelopeSink outside;
};

/// The mapped path: its segments in order, and whether a segment met the point cap (its last
/// piece is then unrefined; still a success).
struct MappedPath {
  std::vector<Segment> segments;
  bool capped = false;
};

/// The path through the envelope, joints between cubics within 22.5 degrees of smooth made
/// smooth (not the closing joint, nor a joint where a source line meets its neighbour, even when
/// the line was bent into cubics). A mapper failure gives its code and no path. Arcs are refused
/// (kBadElement): the host's paths hold them as cubics.
Result<MappedPath> DistortSegments(std::span<const Segment> source, const MapPathOptions& options);

/// The path record through the envelope, as a short-form path of the mapped segments. The
/// failures of ReadSegments and of DistortSegments, and no record on failure.
Result<PathRecord> DistortPathRecord(const PathRecord& path, const MapPathOptions& options);

/// The line's parameters, ascending, where it crosses the handle lines of the flagged sides
/// (side kind) or the fold (corner kind); none for the other kinds.
std::vector<double> LineCrossings(host::Point2D p0, host::Point2D p1, const Envelope& envelope,
                                  const host::Box2D& box);

/// The points the preview draws for a line: the mapped ends with the mapped crossings between.
Result<std::vector<host::Point2D>> MapPreviewLine(host::Point2D p0, host::Point2D p1,
                                                  const Envelope& envelope, const host::Box2D& box);

/// Makes the joint J between the controls A and B smooth when the turn there is within 22.5
/// degrees: A turns about J by half the turn, and B moves onto the line A J at its old distance.
void SmoothJoint(host::Point2D& a, host::Point2D joint, host::Point2D& b);

}  // namespace kelvra
