#pragma once
// The loops of a closed chain of exact offset elements traced through its nodes, for chains in
// which three or more branches pass through one point: the parallel lines of a pixel staircase
// offset far beyond its steps lie on one another and are crossed where they overlap.
//
// Every point where branches of the chain meet is one node. The chain is cut at its nodes into
// edges, and at each node the arriving edges are paired with the leaving ones in the order in
// which they lie about the node, so that no two paths through the node cross: an arriving edge
// goes on along the first leaving edge counter-clockwise from where it came, unless a path
// nested inside that turn takes it. With two branches this is the switch at a crossing. Edges
// that lie on one another are told apart as side by side, in a fixed order. Every edge ends up
// in exactly one loop, so every loop closes.

#include <span>
#include <vector>

#include "kelvra/regions/exact_offset/offset_crossings.h"
#include "kelvra/regions/exact_offset/offset_element.h"

namespace kelvra {

struct NodeLoops {
  /// Whether three or more branches pass through one of the chain's crossing points; when not,
  /// nothing was traced.
  bool many_branches = false;
  /// False when some node has unequal numbers of arriving and leaving edges.
  bool paired = true;
  /// In the order of their first edges along the chain, each as pieces in order of travel.
  std::vector<std::vector<OffsetElement>> loops;
};

/// The loops of the chain through the nodes of its crossings.
NodeLoops TraceLoopsThroughNodes(std::span<const OffsetElement> chain,
                                 const CrossingTable& crossings);

}  // namespace kelvra
