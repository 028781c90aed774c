#pragma once
// Point input: a command asks for points, keys and readout values, which the program plays from
// a queue while the installed rubber band runs as a mouse would move it.

#include <vector>

#include "host/geometry_types.h"
#include "host/records.h"

namespace host {

/// One queued input. A drag's end is the next input.
struct UserInput {
  /// kAnswer is yes, no, ok or cancel for a question or a box; a point request ignores it.
  enum class Kind { kClick, kDragStart, kEnd, kKey, kReadout, kOption, kCancel, kAnswer };
  enum class Reply { kYes, kNo, kOk, kCancel };
  Kind kind = Kind::kClick;
  Point2D point;
  int key = 0;                 // with kKey
  int option = 0;              // with kOption
  Reply reply = Reply::kNo;    // with kAnswer
  std::vector<double> values;  // with kReadout
  bool ctrl = false;
  bool alt = false;
  int status_flags = 0;
  std::vector<Point2D> passed;  // positions the cursor passes on the way
};

void QueueInput(const UserInput& input);
/// Drops every queued input.
void ClearInput();
std::size_t PendingInputCount();

/// The record of the placement band: the anchor (1 to 9, see the import frame) and the box
/// of the drawing being placed, minimum corner first.
struct PlacementRecord {
  const int* anchor = nullptr;
  Box2D box;
};
/// The host's band for placing a drawing: draws the box hanging at its anchor.
int RubBox(ClientPoint cursor, void* placement_record, int mode, int phase);

/// The host's band for a second point (data: the first point), and its readout of the box
/// between the two. Both only draw.
int RubPlacePoint(ClientPoint cursor, void* first_point, int mode, int phase);
int ReadoutBox(ClientPoint cursor, void* first_point, int mode, int phase);

/// Takes one input and writes the status word; gives the point (the last cursor position for
/// anything but a point).
Point2D GetUserPoint(FuncStatus& status);

}  // namespace host
