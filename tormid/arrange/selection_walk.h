#pragma once
// The walk over the selection that every arrangement command takes: groups and containers are
// entered, each leaf (a node, a text run, a line, an ellipse) is loaded into the work buffer,
// changed there and written back, or written as a copy that takes the selection place of the
// object it was made from.

#include <cstdint>
#include <functional>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/selection.h"

namespace tormid::arrange {

/// The walk word that the host keeps for a walk: 1 for the transforming walks, 0 for copies,
/// mirrors and distributions.
enum class WalkWord : int { kCopy = 0, kTransform = 1 };

/// Changes the leaf in the work buffer; `text_path` is the text-path flag of the walk.
using LeafChange = std::function<void(bool text_path)>;

/// Walks the selection (or, given a one-object walk, that object), changing every leaf in place.
/// False as soon as a document call fails; what was changed before stays for the caller's
/// change bracket to keep or abort.
bool ChangeSelection(WalkWord word, const LeafChange& change,
                     host::SelectionWalk walk = host::SelectionWalk());

/// Copies the selection, each copied leaf changed first; the copies take the selection slots of
/// the objects they were made from, which stay in the drawing unselected. False when a document
/// call fails.
bool CopySelection(const LeafChange& change);
/// Copies the selection shifted by the offset.
bool CopySelectionByOffset(host::Point2D offset);
/// Copies the selection turned counter-clockwise about the centre (radians).
bool CopySelectionRotated(host::Point2D centre, double angle);

/// Turns the selection about the centre (radians), first shifting it by `shift`; with `copy` a
/// copy is turned and the selected objects stay as they were. A failed copy turns nothing.
bool RotateSelectionShifted(host::Point2D shift, host::Point2D centre, double angle, bool copy);
bool RotateSelection(host::Point2D centre, double angle, bool copy);

/// The selection slots as they stand, to give back when a change is rolled back.
class SavedSelection {
 public:
  SavedSelection();
  void Restore() const;

 private:
  std::vector<host::Handle> slots_;
};

}  // namespace tormid::arrange
