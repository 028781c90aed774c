#pragma once
// Where the parts of a panel layout lie: its edges, strips and panels in its own unturned frame,
// and the map from that frame to the drawing (a turn by the layout's angle about its centre).

#include <array>

#include "host/geometry_types.h"
#include "host/panel_info.h"

namespace tormid::panel_layout {

/// From the layout's own frame to the drawing and back.
host::Point2D ToWorld(const host::PanelInfo& layout, host::Point2D local);
host::Point2D ToLocal(const host::PanelInfo& layout, host::Point2D world);

/// The layout's own box, unturned.
host::Box2D LocalBox(const host::PanelInfo& layout);
/// The eight page handles, clockwise from the bottom-left corner.
std::array<host::Point2D, 8> PageHandles(const host::PanelInfo& layout);

/// Strip k's top edge and bottom edge (the next strip's top, or the layout's bottom) in local y.
double StripTop(const host::PanelInfo& layout, int strip);
double StripBottom(const host::PanelInfo& layout, int strip);
/// Panel j's start (right) edge and end (left) edge in local x.
double PanelStart(const host::PanelInfo& layout, int strip, int panel);
double PanelEnd(const host::PanelInfo& layout, int strip, int panel);

/// Makes `into` what `from` holds, keeping its own strip table.
void CopyLayout(const host::PanelInfo& from, host::PanelInfo& into);

}  // namespace tormid::panel_layout
