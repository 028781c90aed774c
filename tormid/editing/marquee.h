#pragma once
// Selecting by a dragged box: an axis-aligned rectangle, or a slanted one whose slant the user
// sets while Ctrl stays down. The marquee changes only the selection and the node marks, never
// the document.

#include <array>

#include "host/geometry_types.h"
#include "host/records.h"
#include "tormid/editing/hit_testing.h"

namespace tormid {

struct MarqueeSwitches {
  bool paths_only = false;    // objects that are no path are not taken
  bool whole_objects = true;  // a path is taken whole or not at all, with no node marking
  bool containment = false;   // the rectangle takes what lies inside it, not what meets it
};

/// Takes one point request from the click; false when the input ended without a point.
bool SelectEntitiesInBox(host::Point2D click, host::FuncStatus& status, MarqueeSwitches switches);
/// The same with the slanted box; a drag with no vertical extent (within the hit tolerance)
/// selects nothing and counts as done. The containment switch is not used.
bool SelectEntitiesInSlant(host::Point2D click, host::FuncStatus& status, MarqueeSwitches switches);

/// The slanted band's record: the click, the corner beside it, the pointer and the corner beside
/// that, with the slant direction and the Ctrl state (1 held, 0 released) while the drag runs.
struct SlantBox {
  std::array<host::Point2D, 4> corners;
  host::Point2D direction;
  double ctrl_state = 1.0;
  double unused = 0.0;
};

/// The polygon of a finished slanted band.
SlantExtent ExtentOf(const SlantBox& band);

/// The slanted band (data: a SlantBox): the pointer is the third corner; while Ctrl is down the
/// drag sets the slant direction from the click, and once it is up the box is slanted so.
int RubSlantBand(host::ClientPoint cursor, void* data, int mode, int phase);

}  // namespace tormid
