#pragma once
// Corner restoration: where tracing along pixel edges cut off a sharp corner, leaving one or two
// very short edges between two long ones, the corner vertex moves to where the lines of the two
// long edges meet and the vertices it replaces go.
//
// One pass over the list; every test reads the vertices and attributes as they were before the
// pass, so a vertex moved earlier in the pass is still seen at its old place. Sizes are in the
// unit of the list (pixels for a traced chain, drawing units for a smoothed path).

#include <cstdint>
#include <optional>
#include <vector>

#include "host/geometry_types.h"
#include "kelvra/tracing/fitting/vertex_list.h"

namespace kelvra {

using host::Point2D;

struct CornerOptions {
  int noise_level = 2;         // 1 .. 3; pattern C needs 2 or 3
  bool limit_corners = false;  // caps the reach at 1.2 tolerances
  double tolerance = 1.0;
  int noise_class = 1;
  bool closed = true;
};

/// Where the line through p1, p2 meets the line through p3, p4, when both meet beyond their
/// segments (each parameter below 0 or above 1).
std::optional<Point2D> OuterLinesMeet(Point2D p1, Point2D p2, Point2D p3, Point2D p4);

/// How far a restored corner may lie from the nearer of the vertices it replaces.
double CornerReach(const CornerOptions& options);

/// One pass. True when a corner was restored; `points` then holds the surviving vertices in
/// their old order. A list without lengths, angles, codes or senses is left alone.
bool RestoreCorners(const CornerOptions& options, const VertexList& list,
                    std::vector<Point2D>& points);

}  // namespace kelvra
