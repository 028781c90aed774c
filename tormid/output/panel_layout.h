#pragma once
// Panel layouts: the default division of a layout into strips and panels, and the conversions
// between a layout object in the document and the working PanelInfo.
//
// A layout object is a container of sub-kind 5 holding one panel record (kind 15) and then one
// strip record (kind 16) for each strip, top first. A strip record keeps its panel steps as
// floats, negated for a panel that is not plotted; a step of zero is kept as 1e-8 so that it can
// carry the sign.

#include <optional>

#include "host/entity.h"
#include "host/export.h"
#include "host/panel_info.h"

namespace tormid {

/// The amount that the rule takes off a page before it divides; it keeps a layout that is a
/// hair wider than the usable width from getting a sliver of a panel.
inline constexpr double kDivisionSlack = 0.00098;
/// A step this close to zero is stored as this, so that its sign survives.
inline constexpr double kSignedZeroStep = 1e-8;
/// The fit test of a layout read from the document allows this much over the page.
inline constexpr double kFitTolerance = 0.0001;
/// An automatic layout reaches this far beyond the drawing besides the margin.
inline constexpr double kExtentAllowance = 0.01;

/// The panel attributes of a new layout that the layout carries but does not interpret.
inline constexpr double kNewAttribute3 = 24.0;
inline constexpr double kNewAttribute4 = 96.0;
inline constexpr double kNewAttribute5 = 18.0;
inline constexpr double kNewAttribute6 = 60.0;

/// The width of panel `index` of a strip and the height of strip `index` of a layout.
double PanelWidth(const host::PanelInfo& info, const host::PanelStrip& strip, int index);
double StripHeight(const host::PanelInfo& info, int index);

/// Fills a layout's fields with the default division of a rectangle of these half extents.
/// Without a strip table only the layout's own values are set. Gives the default repeat count.
int DivideLayout(host::PanelInfo& info, host::Point2D centre, host::Point2D half_sizes,
                 double angle);

/// Reads a layout object; false when it holds no panel record, its strips do not fit the
/// tables, or it does not fit the page and the user declined to divide it anew.
bool ReadPanelLayout(host::Handle layout, host::PanelInfo& info);

/// Writes a PanelInfo as a new layout object last in a list, with the attributes carried.
/// Gives the object, or none when a document call failed (nothing is left behind).
std::optional<host::Handle> WritePanelLayout(const host::PanelInfo& info,
                                             const host::PanelDetail& attributes,
                                             host::Handle list);

/// Makes a layout over a box (corners in any order), divided by default, in one undo step.
std::optional<host::Handle> CreatePanelLayout(host::Point2D corner0, host::Point2D corner1,
                                              host::PanelInfo& info, host::Handle list,
                                              int attribute);

/// How a layout over the drawing ends: made, failed, or nothing to cover.
enum class ExtentLayout { kMade, kFailed, kNothingToCover };
struct ExtentResult {
  ExtentLayout outcome = ExtentLayout::kFailed;
  host::Handle layout = host::kNoHandle;
};
/// Which layers a layout over the drawing covers.
inline constexpr int kCoverAllLayers = 2;
/// A layout over the drawing (every visible layer in mode 2, else the layer of `list`) and the
/// registration marks, grown by the margin; made in `list`.
ExtentResult PanelDrawingExtent(double margin, host::Handle list, int attribute,
                                host::PanelInfo& info, int mode);

}  // namespace tormid

SARVELLO_EXPORT int SetPanelDefaultInfo(host::PanelInfo* info, double cx, double cy, double w,
                                        double h, double angle);
SARVELLO_EXPORT int ConvertToPanelInfoFormat(host::Handle layout, host::PanelInfo* info);
