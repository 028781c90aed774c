#include "kelvra/regions/exact_offset/node_loops.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/regions/exact_offset/element_geometry.h"

namespace kelvra {

namespace {

/// Crossing points this close in x and in y are one node.
constexpr double kSameNode = 1e-9;
/// Edges shorter than this are no edge: the node is met once.
constexpr double kNoEdge = 1e-9;
/// Straight edges whose chord and pieces are this close to parallel (sine) lie on one line.
constexpr double kOnOneLineSine = 1e-9;

/// A place on the chain: an element and a parameter on it, a joint taken at the start of the
/// element after it.
struct Location {
  std::size_t element = 0;
  double t = 0.0;
  std::size_t node = 0;
};

class NodeSets {
 public:
  explicit NodeSets(std::size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), std::size_t{0});
  }
  std::size_t Find(std::size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void Join(std::size_t a, std::size_t b) {
    a = Find(a);
    b = Find(b);
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t> parent_;
};

bool SamePoint(Point2D a, Point2D b) {
  return std::fabs(a.x - b.x) <= kSameNode && std::fabs(a.y - b.y) <= kSameNode;
}

double PieceLength(const OffsetElement& piece) {
  if (piece.is_line()) return host::PointDistance(piece.start, piece.end);
  return std::fabs(piece.radius * piece.sweep);
}

/// One stretch of the chain from a node to the next one along it.
struct Edge {
  std::size_t from = 0;  // node
  std::size_t to = 0;    // node
  std::vector<OffsetElement> pieces;
  Point2D leaving;   // unit direction at `from`
  Point2D arriving;  // unit direction at `to`
  /// The edges lying on one another share a bundle; lanes order them side by side.
  std::size_t bundle = 0;
  std::size_t lane = 0;
};

/// An edge's end as seen from its node: the direction in which the edge lies from there.
struct EdgeEnd {
  double angle = 0.0;
  std::size_t lane_order = 0;  // among the ends of one bundle at the same angle
  std::size_t edge = 0;
  bool arriving = false;
};

class NodeGraph {
 public:
  NodeGraph(std::span<const OffsetElement> chain, const CrossingTable& crossings) : chain_(chain) {
    CollectLocations(crossings);
  }

  bool many_branches() const { return many_branches_; }

  /// Cuts the chain into edges and pairs them at every node; false when a node cannot be paired.
  bool Pair() {
    CutEdges();
    if (edges_.empty()) return false;
    FindBundles();
    return PairAtNodes();
  }

  std::vector<std::vector<OffsetElement>> Loops() const;

 private:
  Point2D PointAt(std::size_t element, double t) const {
    return EvalOffsetElement(chain_[element], t).point;
  }
  std::size_t Next(std::size_t element) const { return (element + 1) % chain_.size(); }

  void CollectLocations(const CrossingTable& crossings);
  void CutEdges();
  void FindBundles();
  bool PairAtNodes();
  EdgeEnd EndAt(std::size_t edge, bool arriving) const;

  std::span<const OffsetElement> chain_;
  std::vector<Location> locations_;  // in order along the chain
  bool many_branches_ = false;
  std::vector<Edge> edges_;
  std::vector<std::size_t> next_edge_;
};

void NodeGraph::CollectLocations(const CrossingTable& crossings) {
  std::vector<Location> found;
  std::vector<Point2D> points;
  for (const OffsetCrossing& crossing : crossings.crossings()) {
    for (const ChainPosition& p : {crossing.first, crossing.second}) {
      Location at{p.element, p.t, 0};
      const Point2D point = PointAt(p.element, p.t);
      if (SamePoint(point, PointAt(p.element, 1.0))) at = {Next(p.element), 0.0, 0};
      if (SamePoint(point, PointAt(p.element, 0.0))) at.t = 0.0;
      found.push_back(at);
      points.push_back(point);
    }
  }
  NodeSets sets(found.size());
  for (std::size_t i = 0; i < found.size(); i += 2) sets.Join(i, i + 1);
  std::vector<std::size_t> by_x(found.size());
  std::iota(by_x.begin(), by_x.end(), std::size_t{0});
  std::stable_sort(by_x.begin(), by_x.end(),
                   [&](std::size_t a, std::size_t b) { return points[a].x < points[b].x; });
  for (std::size_t i = 0; i < by_x.size(); ++i) {
    for (std::size_t j = i + 1; j < by_x.size(); ++j) {
      if (points[by_x[j]].x - points[by_x[i]].x > kSameNode) break;
      if (SamePoint(points[by_x[i]], points[by_x[j]])) sets.Join(by_x[i], by_x[j]);
    }
  }
  for (std::size_t i = 0; i < found.size(); ++i) found[i].node = sets.Find(i);

  std::stable_sort(found.begin(), found.end(), [](const Location& a, const Location& b) {
    return a.element != b.element ? a.element < b.element : a.t < b.t;
  });
  // A place found by several crossings is passed once.
  for (const Location& at : found) {
    if (!locations_.empty() && locations_.back().node == at.node &&
        locations_.back().element == at.element &&
        SamePoint(PointAt(at.element, at.t),
                  PointAt(locations_.back().element, locations_.back().t))) {
      continue;
    }
    locations_.push_back(at);
  }
  std::vector<std::size_t> branches(found.size(), 0);
  for (const Location& at : locations_) {
    if (++branches[at.node] >= 3) many_branches_ = true;
  }
}

void NodeGraph::CutEdges() {
  const std::size_t count = locations_.size();
  for (std::size_t k = 0; k < count; ++k) {
    const Location& a = locations_[k];
    const Location& b = locations_[(k + 1) % count];
    Edge edge{a.node, b.node, {}, {}, {}, 0, 0};
    auto add = [&](std::size_t element, double t0, double t1) {
      if (auto piece = OffsetElementPiece(chain_[element], t0, t1)) edge.pieces.push_back(*piece);
    };
    const bool wraps =
        count == 1 || b.element < a.element || (b.element == a.element && b.t <= a.t);
    if (b.element == a.element && !wraps) {
      add(a.element, a.t, b.t);
    } else {
      add(a.element, a.t, 1.0);
      for (std::size_t e = Next(a.element); e != b.element; e = Next(e)) add(e, 0.0, 1.0);
      add(b.element, 0.0, b.t);
    }
    double length = 0.0;
    for (const OffsetElement& piece : edge.pieces) length += PieceLength(piece);
    // A node met again without leaving it is passed once: the edges before and after are one
    // path through it.
    if (length <= kNoEdge && a.node == b.node && count > 1) continue;
    if (edge.pieces.empty()) {
      edge.pieces.push_back(OffsetElement::Line(PointAt(a.element, a.t), PointAt(b.element, b.t)));
    }
    edge.leaving = EvalOffsetElement(edge.pieces.front(), 0.0).tangent;
    edge.arriving = EvalOffsetElement(edge.pieces.back(), 1.0).tangent;
    edges_.push_back(std::move(edge));
  }
}

/// Whether every piece of the edge is a line along the chord between its nodes.
bool Straight(const Edge& edge, Point2D chord) {
  const double chord_length = host::Length(chord);
  if (chord_length <= kNoEdge) return false;
  for (const OffsetElement& piece : edge.pieces) {
    if (!piece.is_line()) return false;
    const Point2D d = piece.end - piece.start;
    const double length = host::Length(d);
    if (length <= kNoEdge) continue;
    if (host::Dot2D(d, chord) <= 0.0 ||
        std::fabs(host::Cross2D(d, chord)) > kOnOneLineSine * length * chord_length) {
      return false;
    }
  }
  return true;
}

Point2D Chord(const Edge& edge) {
  return ElementEndPoint(edge.pieces.back(), ElementEnd::kEnd) -
         ElementEndPoint(edge.pieces.front(), ElementEnd::kStart);
}

void NodeGraph::FindBundles() {
  // Straight edges between the same two nodes lie on one another.
  std::map<std::pair<std::size_t, std::size_t>, std::size_t> first_between;
  std::vector<std::size_t> lanes(edges_.size(), 0);
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    Edge& edge = edges_[i];
    edge.bundle = i;
    if (edge.from == edge.to || !Straight(edge, Chord(edge))) continue;
    const auto [it, first] =
        first_between.try_emplace({std::min(edge.from, edge.to), std::max(edge.from, edge.to)}, i);
    if (first) continue;
    edge.bundle = it->second;
    edge.lane = ++lanes[it->second];
  }
}

EdgeEnd NodeGraph::EndAt(std::size_t index, bool arriving) const {
  const Edge& edge = edges_[index];
  const Edge& first = edges_[edge.bundle];
  const std::size_t node = arriving ? edge.to : edge.from;
  Point2D direction = arriving ? -edge.arriving : edge.leaving;
  // The ends of a bundle all take the direction of its first edge, so that only their lanes
  // order them. Lanes lie side by side, each further to the left of the first edge's
  // direction: counter-clockwise in lane order at its start, the other way at its end.
  const bool at_first_start = edge.bundle == index ? !arriving : node == first.from;
  if (edge.bundle != index) direction = at_first_start ? first.leaving : -first.arriving;
  const std::size_t lane_order = at_first_start ? edge.lane : edges_.size() - edge.lane;
  return {LineAngleOf(direction), lane_order, index, arriving};
}

bool NodeGraph::PairAtNodes() {
  std::size_t most = 0;
  for (const Edge& edge : edges_) most = std::max({most, edge.from, edge.to});
  std::vector<std::vector<EdgeEnd>> ends_at(most + 1);
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    ends_at[edges_[i].from].push_back(EndAt(i, false));
    ends_at[edges_[i].to].push_back(EndAt(i, true));
  }
  next_edge_.assign(edges_.size(), edges_.size());
  for (std::vector<EdgeEnd>& ends : ends_at) {
    if (ends.empty()) continue;
    std::stable_sort(ends.begin(), ends.end(), [](const EdgeEnd& a, const EdgeEnd& b) {
      return a.angle != b.angle ? a.angle < b.angle : a.lane_order < b.lane_order;
    });
    // Counter-clockwise from the end after the deepest point of the arriving count, every
    // arriving edge is paired with the first leaving edge not taken by one nested inside it.
    std::ptrdiff_t depth = 0;
    std::ptrdiff_t deepest = 0;
    std::size_t first = 0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
      depth += ends[k].arriving ? 1 : -1;
      if (depth < deepest) {
        deepest = depth;
        first = k + 1;
      }
    }
    if (depth != 0) return false;
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < ends.size(); ++k) {
      const EdgeEnd& end = ends[(first + k) % ends.size()];
      if (end.arriving) {
        open.push_back(end.edge);
        continue;
      }
      if (open.empty()) return false;
      next_edge_[open.back()] = end.edge;
      open.pop_back();
    }
  }
  return std::none_of(next_edge_.begin(), next_edge_.end(),
                      [&](std::size_t next) { return next == edges_.size(); });
}

std::vector<std::vector<OffsetElement>> NodeGraph::Loops() const {
  std::vector<std::vector<OffsetElement>> loops;
  std::vector<bool> used(edges_.size(), false);
  for (std::size_t first = 0; first < edges_.size(); ++first) {
    if (used[first]) continue;
    std::vector<OffsetElement> loop;
    for (std::size_t edge = first; !used[edge]; edge = next_edge_[edge]) {
      used[edge] = true;
      loop.insert(loop.end(), edges_[edge].pieces.begin(), edges_[edge].pieces.end());
    }
    loops.push_back(std::move(loop));
  }
  return loops;
}

}  // namespace

NodeLoops TraceLoopsThroughNodes(std::span<const OffsetElement> chain,
                                 const CrossingTable& crossings) {
  NodeLoops result;
  NodeGraph graph(chain, crossings);
  result.many_branches = graph.many_branches();
  if (!result.many_branches) return result;
  result.paired = graph.Pair();
  if (result.paired) result.loops = graph.Loops();
  return result;
}

}  // namespace kelvra
