#pragma once
// The edits of a text on an arc that its handles drag: the radius, a turn about the centre
// (the pendulum), the tracking that spreads the letters over a new span (kerning) and the size of
// the letters (scale). Each works on a loaded layout and its characters, from the released
// pointer in world inches; nothing here touches the document.
//
// Spans are the host's: a counter-clockwise start angle and sweep, with the frame's positions
// start, middle and end along it (host/text.h, ArcTextGeometry). With equal orientation flags
// the text reads clockwise, so its own start lies at the span's end.

#include <optional>

#include "host/geometry_types.h"
#include "host/text.h"

namespace tormid::arc_text {

/// Two radii or angles this close count as equal.
inline constexpr double kArcTolerance = 1e-8;

/// The kerning handles, by their frame point: the start and the end of the baseline.
enum class KernType : int { kStart = 2, kEnd = 8 };
/// The scale handles, by their frame point: the top at the start, the middle line at the start,
/// the top at the middle, the middle line at the end, the top at the end.
enum class ScaleType : int {
  kStartTop = 0,
  kStartMiddle = 1,
  kMiddleTop = 3,
  kEndTop = 6,
  kEndMiddle = 7
};

/// The start angle of a text whose middle lies at `angle`, `half_span` to either side.
double AlignedArcAngle(const host::ArcTextRecord& layout, double angle, double half_span);

/// What the radius drag keeps from the start of the drag: half the text's length along the
/// baseline and the radial offset from the baseline to the grabbed middle line (negative for
/// letters inside the circle).
struct RadiusGrip {
  double half_length = 0.0;
  double offset = 0.0;
};
std::optional<RadiusGrip> GripRadius(const host::TextBuild& text);
/// The middle line follows the pointer: the radius becomes the pointer's distance less the
/// offset, and the text stays centred on the pointer's angle (a radius of 0 keeps the angle).
void EditRadius(host::TextBuild& text, const RadiusGrip& grip, host::Point2D pointer);

/// The text turns about its centre by the counter-clockwise turn from the grabbed point's
/// angle to the pointer's.
void EditPendulum(host::TextBuild& text, double grabbed_angle, host::Point2D pointer);

/// The dragged end of the baseline goes to the pointer's angle, the other end stays: the
/// tracking spreads the letters over the new span (a text of one letter keeps it) and the start
/// angle follows the alignment.
void SpreadArcTextKerning(host::TextBuild& text, KernType type, host::Point2D pointer);

/// The letters grow with the pointer's distance from the baseline (top handles) and the span
/// follows its angle (side handles); a drag across the baseline turns the letters over.
void ScaleArcTextEdit(host::TextBuild& text, ScaleType type, host::Point2D pointer);

/// The option adjustment of a kerning (types 2 and 8) or scale drag (0, 1, 3, 6, 7): from the
/// saved start angle, the start angle moves so that the text grows from its other end (or,
/// for the top middle handle, about its alignment point).
void ArcTextOptionShift(host::TextBuild& text, int type, double saved_start, host::Point2D pointer);

}  // namespace tormid::arc_text
