#pragma once
// The point-by-point drawing engine: a new path drawn point by point with the mouse or the
// puck, each accepted point adding a line, an arc through three points or a smooth curve.
// Keys (or puck buttons) switch the kind, undo the last step, close the path, toggle the
// drawing modes and end the input. The path is a document object from its first point on and
// is finished after every step, so it survives whatever ends the input. With the mouse, a
// first point on a closed path redraws a section of that path instead.

#include <array>
#include <cstdint>
#include <optional>

#include "host/entity.h"
#include "host/params/digitize.h"
#include "host/point_input.h"
#include "host/records.h"

namespace tormid::pen {

/// The kind of the nodes a step added; a start marker is 0 after a compaction, 1 on a new path.
enum class NodeKind : std::int16_t { kCompacted = 0, kStart = 1, kLine = 2, kArc = 4, kCurve = 8 };

/// What an input asks of the engine.
enum class Action : int {
  kPoint = 0,
  kArc = 2,
  kCurve = 3,
  kLine = 4,
  kUndo = 5,
  kCorner = 6,
  kClose = 7,
  kModeA = 8,
  kEnd = 9,
  kIgnored = 10,
  kTab = 99,
};

/// A key against the map's entries 2 to 9: the first that claims it; Tab when none does gives
/// the smooth-join toggle, any other key nothing.
Action ActionForKey(const host::DigitizeButtonMap& map, int key);
/// A puck button against entries 1 to 9: the first that claims it.
Action ActionForButton(const host::DigitizeButtonMap& map, int button);

/// The step stack holds at most this many entries; before a push onto a full stack the oldest
/// fifteen are dropped, the sixteenth becoming a start marker that cannot be undone.
inline constexpr int kStepStackSize = 29;
inline constexpr int kCompactionDrop = 15;

/// Runs the whole interaction. `params` gives the button map (none: the Digitize defaults);
/// `digitizer` takes points and actions from the puck. Gives the finished new path, or 0 when
/// nothing was made, the path was deleted or a section was redrawn; the status says how it
/// ended. The engine opens and closes its own document-change bracket.
host::Handle DrawPointByPoint(host::FuncStatus& status, const host::DigitizeParams* params,
                              bool digitizer);

}  // namespace tormid::pen
