#pragma once
// Editing a panel layout in place under the object pick tool: its eight page handles resize it,
// the markers on strip and panel edges move those edges, a drag on the outline moves it, a click
// in a panel switches that panel on or off, and typed readout values set its sizes, overlap,
// gap, strip count and origin. The layout is taken out of the document while it is edited and
// written back as a new object carrying every change; the caller's change bracket makes the
// whole edit one undo step.

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/panel_info.h"
#include "host/records.h"
#include "host/tool_context.h"

namespace tormid::panel_layout {

/// What lies under a point of a layout, first match first.
enum class PanelHitCode : int {
  kNothing = 0,
  kWidth = 1,      // the left or right side handle
  kHeight = 2,     // the top or bottom side handle
  kCorner = 3,     // a corner handle
  kStripEdge = 4,  // a strip edge marker
  kPanelEdge = 5,  // a panel edge marker
  kOutline = 6,
  kPanel = 7,  // inside a panel
};

struct PanelHit {
  PanelHitCode code = PanelHitCode::kNothing;
  host::Point2D reference;  // the handle that stays, or an edge's first end
  host::Point2D second;     // the side that sets the other size, or an edge's second end
  int strip = -1;
  int panel = -1;
};

/// Tests the handles and markers in client pixels as they are drawn, the outline within 4
/// pixels, then the panels.
PanelHit HitTestPanelLayout(const host::PanelInfo& layout, host::Point2D point);

/// A resize by a page handle: `working` becomes `saved` resized so that the dragged handle
/// follows the pointer while the opposite one stays; a corner dragged across the opposite one
/// mirrors the layout, whose sizes stay positive.
void ApplyResize(host::PanelInfo& working, const host::PanelInfo& saved, const PanelHit& hit,
                 host::Point2D pointer);

/// The data of the drag bands.
struct PanelDrag {
  host::PanelInfo* working = nullptr;
  const host::PanelInfo* saved = nullptr;
  PanelHit hit;
  host::Point2D pressed;
};

/// The module's bands and readout callbacks that the edit installs.
struct PanelCallbacks {
  host::RubberBandFn redraw = nullptr;
  host::RubberBandFn width = nullptr;
  host::RubberBandFn height = nullptr;
  host::RubberBandFn corner = nullptr;
  host::RubberBandFn strip = nullptr;
  host::RubberBandFn page = nullptr;
  host::RubberBandFn move = nullptr;
  host::ReadoutInitFn readout_init = nullptr;
  host::ReadoutProcessFn readout_process = nullptr;
};
const PanelCallbacks& EditCallbacks();

/// What an edit gives: whether it ran to its end, the rewritten layout (none when the host
/// command 530 ended it), and the last point.
struct PanelEditResult {
  bool ran = false;
  host::Handle layout = host::kNoHandle;
  host::Point2D last;
};

/// Edits the layout object until an input ends it. A layout that cannot be read changes
/// nothing; a write-back that fails rolls the caller's change back, the original included.
PanelEditResult EditPanelLayout(host::Handle layout, host::FuncStatus& status);

}  // namespace tormid::panel_layout
