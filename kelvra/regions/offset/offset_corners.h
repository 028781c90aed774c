#pragma once
// The corners of a contour offset: the connector that bridges the gap between two displaced
// elements (a straight bevel or a round arc) and the mitres that extend the elements until
// they meet. Points are moved in the path in place; tangents are unit vectors.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "host/geometry_types.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

enum class ConnectorKind : std::int16_t { kArc = 0, kLine = 1 };

/// One element that closes a gap, in the long form: a line of two slots (8, 1) or an arc of
/// five (10, 4, 5, 6, 7), with its box.
struct Connector {
  ConnectorKind kind = ConnectorKind::kLine;
  std::array<Point2D, kArcSlots> points{};
  std::array<ElementCode, kArcSlots> codes{};
  Box2D box;

  std::size_t slot_count() const { return kind == ConnectorKind::kLine ? 2 : 5; }
  std::span<const Point2D> slots() const { return {points.data(), slot_count()}; }
  std::span<const ElementCode> slot_codes() const { return {codes.data(), slot_count()}; }
};

/// The straight connector from p1 to p2.
Connector BevelJoin(Point2D p1, Point2D p2);

/// The arc from p1 (where the current element ends, with tangent t1) to p2 (where the next
/// starts, with tangent t2) about the meeting of their normals, or about the middle of the gap
/// when the normals are parallel. A bevel when p1 and p2 are not equally far from that centre
/// (within 1e-8).
Connector RoundJoin(Point2D p1, Point2D p2, Point2D t1, Point2D t2);

/// Turns of a far-reaching mitre closer than this to straight or to reversed are refused.
inline constexpr double kFarMitreTurn = 0.34906585;

/// The mitre of two lines a0 -> a1 and b0 -> b1: where the lines meet ahead of a1 and behind
/// b0, a1 and b0 move there. True when applied. A far-reaching mitre (three lengths of the first
/// line ahead, or two of the second behind) at a turn within kFarMitreTurn of straight or
/// reversed is refused, as for lines and arcs.
bool MitreLines(Point2D a0, Point2D& a1, Point2D& b0, Point2D b1);

/// The mitre between a line and an arc, in path order (`line_first`), at the line's end or
/// start: the line is extended to the arc's tangent line. True when applied; a failed
/// evaluation gives its code.
Result<bool> MitreLineAndArc(PathRecord& path, std::size_t current, std::size_t next,
                             bool line_first);

/// Where the tangent lines of two consecutive arcs meet, when they meet ahead of the first arc
/// and behind the second; none when refused. A failed evaluation gives its code.
Result<std::optional<Point2D>> MitreArcs(const PathRecord& path, std::size_t current,
                                         std::size_t next);

/// The unit tangent of the element that starts at `slot` at t (0 or 1); an arc's radius is the
/// distance from its middle slot to its centre.
Result<Point2D> OffsetElementTangent(const PathRecord& path, std::size_t slot, double t);

}  // namespace kelvra
