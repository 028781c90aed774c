// Redrawing a section of a closed path from the drawing engine's piece.

#include "tormid/editing/pen/section_redraw.h"

#include <algorithm>
#include <vector>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/path_builder.h"
#include "host/path_queries.h"
#include "host/records.h"
#include "tormid/editing/nodes/node_frame.h"

namespace tormid::pen {

using host::Cubic;
using host::Handle;
using host::Point2D;

namespace {

/// One segment of a path as the rebuild reads it: a line, or a cubic.
struct Piece {
  bool curve = false;
  Cubic shape;
};

/// A place along a path: the segment that holds it and its parameter on that segment.
struct Along {
  std::size_t segment = 0;
  double t = 0.0;
  bool operator<(const Along& other) const {
    return segment != other.segment ? segment < other.segment : t < other.t;
  }
};

std::vector<Piece> PiecesOf(Handle path) {
  std::vector<Piece> pieces;
  const nodes::PathNodes list = nodes::NodesOf(path);
  for (Handle node = nodes::NextNode(list.start); node != host::kNoHandle;
       node = nodes::NextNode(node)) {
    pieces.push_back({nodes::IsCurveNode(node), host::GetCurveNodePoints(node)});
  }
  return pieces;
}

double ParameterOn(const Piece& piece, Point2D point) {
  if (piece.curve) return host::NearestPointOnCurve(piece.shape, point).t;
  const Point2D chord = piece.shape.p3 - piece.shape.p0;
  const double length_sq = host::VectorLengthSquared(chord);
  if (length_sq == 0.0) return 0.0;
  return std::clamp(host::Dot2D(point - piece.shape.p0, chord) / length_sq, 0.0, 1.0);
}

/// The place of a touch: the segment that ends at its node (a touch on the start node lies at
/// the start of the first segment).
std::optional<Along> PlaceOf(Handle path, const std::vector<Piece>& pieces, const PathPlace& at) {
  std::size_t index = 0;
  const nodes::PathNodes list = nodes::NodesOf(path);
  if (at.node == list.start) return Along{0, 0.0};
  for (Handle node = nodes::NextNode(list.start); node != host::kNoHandle;
       node = nodes::NextNode(node), ++index) {
    if (node == at.node) return Along{index, ParameterOn(pieces[index], at.point)};
  }
  return std::nullopt;
}

/// The part of a segment before or after a parameter, ending or starting exactly at `point`.
Piece PartOf(const Piece& piece, double t, Point2D point, bool before) {
  Piece part = piece;
  if (piece.curve) {
    const auto halves = host::SplitCubic(piece.shape, t);
    part.shape = before ? halves.first : halves.second;
  }
  if (before) {
    part.shape.p3 = point;
    if (!piece.curve) part.shape.p2 = point;
  } else {
    part.shape.p0 = point;
    if (!piece.curve) part.shape.p1 = point;
  }
  return part;
}

bool HasLength(const Piece& piece) {
  const Cubic& c = piece.shape;
  return !(host::IsSamePoint(c.p0, c.p3) &&
           (!piece.curve || (host::IsSamePoint(c.p0, c.p1) && host::IsSamePoint(c.p0, c.p2))));
}

Piece Reversed(const Piece& piece) {
  return {piece.curve, {piece.shape.p3, piece.shape.p2, piece.shape.p1, piece.shape.p0}};
}

bool Append(Handle head, const Piece& piece) {
  if (!HasLength(piece)) return true;
  return piece.curve ? host::AddCurveNode(head, piece.shape.p1, piece.shape.p2, piece.shape.p3)
                     : host::AddLineNode(head, piece.shape.p3);
}

}  // namespace

std::optional<SectionStart> PrepareSection(Handle path, const PathPlace& place) {
  if (place.node == host::kNoHandle) return std::nullopt;
  SectionStart start;
  start.touch = place;
  Handle segment_node = place.node;
  const nodes::PathNodes list = nodes::NodesOf(path);
  if (segment_node == list.start) segment_node = nodes::NextNode(list.start);
  if (segment_node == host::kNoHandle) return std::nullopt;
  if (const Handle on_node = host::FindNodeNearPoint(place.point, place.node)) {
    start.touch.point = host::GetNodePoint(on_node);
  }
  const Cubic shape = host::GetCurveNodePoints(segment_node);
  start.kind = nodes::IsCurveNode(segment_node) ? NodeKind::kCurve : NodeKind::kLine;
  start.direction = nodes::IsCurveNode(segment_node) ? host::DirectionVector(shape.p2, shape.p3)
                                                     : host::DirectionVector(shape.p0, shape.p3);
  return start;
}

bool ReplaceSection(Handle path, const PathPlace& first, const PathPlace& second, Handle piece) {
  const std::vector<Piece> pieces = PiecesOf(path);
  const std::optional<Along> a = PlaceOf(path, pieces, first);
  const std::optional<Along> b = PlaceOf(path, pieces, second);
  if (!a || !b || pieces.empty()) return false;
  std::vector<Piece> drawn = PiecesOf(piece);
  if (drawn.empty()) return false;
  // The piece ends where its last point was snapped onto the path, so that the two meet.
  drawn.back().shape.p3 = second.point;
  if (!drawn.back().curve) drawn.back().shape.p2 = second.point;
  const bool forward = !(*b < *a);
  const Along& low = forward ? *a : *b;
  const Along& high = forward ? *b : *a;
  const Point2D low_point = forward ? first.point : second.point;
  const Point2D high_point = forward ? second.point : first.point;
  if (!forward) {
    std::reverse(drawn.begin(), drawn.end());
    for (Piece& part : drawn) part = Reversed(part);
  }

  std::vector<Piece> rebuilt(pieces.begin(), pieces.begin() + static_cast<long>(low.segment));
  rebuilt.push_back(PartOf(pieces[low.segment], low.t, low_point, /*before=*/true));
  rebuilt.insert(rebuilt.end(), drawn.begin(), drawn.end());
  rebuilt.push_back(PartOf(pieces[high.segment], high.t, high_point, /*before=*/false));
  rebuilt.insert(rebuilt.end(), pieces.begin() + static_cast<long>(high.segment) + 1, pieces.end());

  // The start node stays; every other node is swapped for the rebuilt list.
  const nodes::PathNodes list = nodes::NodesOf(path);
  for (Handle node = nodes::NextNode(list.start); node != host::kNoHandle;) {
    const Handle next = nodes::NextNode(node);
    if (!host::DeleteEntity(node)) return false;
    node = next;
  }
  for (const Piece& part : rebuilt) {
    if (!Append(list.head, part)) return false;
  }
  return nodes::RefreshPath(path) && host::FinishEntity(path);
}

}  // namespace tormid::pen
