#pragma once
// Where a contour's path crosses itself. The search that both loop resolutions begin with:
// cubics that turn their bend round are split first, so that no cubic meets itself; then every
// pair of elements whose boxes meet is intersected, meetings at the node that two elements
// share are dropped, touching points are told from crossings, and each crossing can be given
// a twin record, so that every passage through a crossing point has a record of its own.
//
// Self-crossing records have both contours the examined one. (slot_a, t_a) is the record's own
// passage, (slot_b, t_b) the other; `twin` is the record of the other passage once twins exist.

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/kernel/code.h"
#include "kelvra/kernel/intersect/hits.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/boolean/crossing_record.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// Handles shorter than this give a cubic no direction to split by.
inline constexpr double kShortHandle = 1e-8;
/// The tolerance handed to the element intersections of the search.
inline constexpr double kSelfCrossingTolerance = 1e-6;
/// Two hits this close in parameter (or at the node two elements share) are one point.
inline constexpr double kSamePointParameter = 1e-4;
/// The tolerance with which touching points are told from crossings.
inline constexpr double kRealCrossingTolerance = 1e-4;
/// Neighbouring elements' boxes must overlap by more than this to be intersected.
inline constexpr double kStrictOverlapMargin = 1e-8;
/// Crossings whose positions on both passages are this close in parameter (and which lie
/// within the caller's distance) are one.
inline constexpr double kCoincidentParameter = 1e-4;

/// True when P2 and P3 lie strictly on opposite sides of the line P0 P1: the cubic's bend turns
/// round, and it could loop onto itself.
bool CubicChangesSide(const Cubic& curve);

/// The cubic split at t = d1 / (d1 + d2), d1 and d2 the lengths of its two handles, so that
/// each half bends one way. kBadArgument when both handles are shorter than 1e-8.
Result<std::pair<Cubic, Cubic>> SplitCubicByHandles(const Cubic& curve);

/// Replaces every cubic that changes side by its two halves, in the path's own form, with
/// exact element boxes for the halves; the path is unchanged when no cubic does. kBadArgument
/// when a cubic to split has no handles, kBadElement for damaged codes.
Code SplitInflectedCubics(PathRecord& path);
/// SplitInflectedCubics, answering the elements of the path as it then stands (ListElements).
Result<std::vector<ElementRef>> SplitInflectedCubicsAndList(PathRecord& path);

/// Whether two boxes overlap by more than 1e-8 on both axes: boxes that only touch at a shared
/// node do not.
bool BoxesOverlapStrictly(const Box2D& a, const Box2D& b);

/// The meetings of the elements that start at slots a and b of one path, t_a on a: lines,
/// cubics and arcs in any pairing but a cubic with an arc (kBadArgument). Coincident elements
/// and a degenerate curve apart from the other give no hits; the two ends of a shared stretch
/// are kept. Failures of the element routines pass up.
Result<Hits> IntersectPathElements(const PathRecord& path, std::int32_t a, std::int32_t b);

/// The same for two elements already read from one path.
Result<Hits> IntersectElements(const ElementRef& a, const ElementRef& b);

/// Whether two elements of a path, a before b, that share a node can meet nowhere but where the
/// search drops the meeting as that node: the element routines, given the pair, report no
/// meeting or only meetings within kSamePointParameter of it. The node is a's end and b's start
/// when b follows a, else b's end and a's start (the last element and the first of a closed
/// path). Lines and arcs; false whenever that is not certain.
bool NeighboursMeetOnlyAtTheirNode(const ElementRef& a, const ElementRef& b, bool b_follows_a);

/// Every meeting of the contour's path with itself, in the order of the element-pair search
/// (each element with every later one), without the shared nodes of neighbouring elements.
/// An empty list when there is none; kEmpty for no contour or no path; kBadArgument for a
/// parameter outside -0.0001 ... 1.0001.
Result<CrossingList> FindSelfCrossings(const ContourRecord* contour);
/// The same over the elements of the contour's path, already listed (ListElements).
Result<CrossingList> FindSelfCrossings(const ContourRecord* contour,
                                       std::span<const ElementRef> elements);

/// A quick answer before the search: false when FindSelfCrossings would find nothing, on a path
/// whose cubics all bend one way (a cubic that turns round could loop onto itself, which only
/// its halves would show: true). The same element pairs and tests, the pairs found by a sweep
/// over the element boxes; it stops at the first meeting. kEmpty for no contour or no path.
Result<bool> MayMeetItself(const ContourRecord* contour);

/// The tangent of the path at a position, read from the path's listed elements as EvalPathAt
/// reads it from the path, which must be valid; EvalPathAt itself where the position's element
/// is not listed, the parameter lies outside the window, or the tangent there has no direction.
/// `number`, where known, is the element's number in the listing (a crossing record's
/// element_a or element_b); a number whose element does not start at the position's slot is
/// not used.
Result<Point2D> TangentAt(const PathRecord& path, std::span<const ElementRef> elements,
                          PathPosition at, std::int32_t number = kUnlistedElement);

/// Whether the turn order test, given one tangent of each passage through a crossing (the same
/// tangent arriving and leaving), certainly finds a crossing at kRealCrossingTolerance: the
/// angle between them lies clearly beyond the tolerance from both 0 and a half turn.
bool TangentsCrossClearly(Point2D a, Point2D b);

/// Keeps the records where the path truly crosses itself, in order; touching points go.
Code KeepRealCrossings(CrossingList& list);

/// The meetings of the contour's path with itself (FindSelfCrossings), sorted along it and
/// thinned of those that coincide within `coincident_distance` along either passage: crossings,
/// touching points and the ends of stretches where the path runs over itself.
Result<CrossingList> FindThinnedSelfCrossings(const ContourRecord* contour,
                                              double coincident_distance);

/// The same, kept where the path truly crosses (KeepRealCrossings); an empty list when none is
/// left after any step.
Result<CrossingList> FindRealSelfCrossings(const ContourRecord* contour,
                                           double coincident_distance);
/// The same over the elements of the contour's path, already listed: a crossing inside an
/// element on both passages whose tangents there cross clearly (TangentsCrossClearly) is kept
/// without the rest of the classification, which would keep it too.
Result<CrossingList> FindRealSelfCrossings(const ContourRecord* contour, double coincident_distance,
                                           std::span<const ElementRef> elements);

/// The tangents of the path at a self-crossing's two passages, as TangentAt reads them.
struct PassageTangents {
  const CrossingRecord* crossing = nullptr;
  Point2D on_a;
  Point2D on_b;
};

/// The true self-crossings (FindRealSelfCrossings over listed elements), with the tangents read
/// for those kept by their tangents, ordered by record for FindPassageTangents.
struct KeptSelfCrossings {
  CrossingList crossings;
  std::vector<PassageTangents> tangents;
};
Result<KeptSelfCrossings> FindRealSelfCrossingsAndTangents(const ContourRecord* contour,
                                                           double coincident_distance,
                                                           std::span<const ElementRef> elements);

/// The tangents read for a record, or null when none were.
const PassageTangents* FindPassageTangents(std::span<const PassageTangents> tangents,
                                           const CrossingRecord* crossing);

/// Sorts a list of meetings of one pair of paths (or of one path with itself) along the second
/// path and then along the first, and thins it along each of those that coincide within
/// `coincident_distance` and kCoincidentParameter on both.
void ThinCrossingList(CrossingList& list, double coincident_distance);

/// A record of the same meeting with the passages swapped, linked to nothing yet.
std::unique_ptr<CrossingRecord> SwappedCrossing(const CrossingRecord& crossing);

/// Appends, after all the records, a twin of each with the passages swapped, and links every
/// record with its twin.
Code AddTwinCrossings(CrossingList& list);

/// AddTwinCrossings, then the list sorted along the records' own passages (SortCrossingList
/// along A): the same records in the same order, equal positions keeping the order they had.
Code AddTwinCrossingsInOrder(CrossingList& list);

}  // namespace kelvra
