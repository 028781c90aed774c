#pragma once
// What the native file's records and the script's lines build, through the host's operations:
// shapes, paths and compounds, colour layers, groups, texts, panel layouts and raster images.
// Both readers decode their own syntax and call these; coordinates arrive as stored and are
// shifted by the context's offset here. Angles arrive in degrees.
//
// Every operation checks that its record stands where it can: nodes only in an open path,
// panels and strips only in an open panel layout, objects only where objects are kept. A
// number that is not finite skips the record, so that nothing unsound enters the drawing.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/entities.h"
#include "tormid/exchange/native/parse_context.h"

namespace tormid::native {

// ---- shapes: each goes into the current target and takes the current group
ParseResult AddLineShape(DrawingParseContext& context, host::Point2D a, host::Point2D b);
/// A path of one line, as the script's "line" builds it.
ParseResult AddLinePath(DrawingParseContext& context, host::Point2D a, host::Point2D b);
ParseResult AddCircle(DrawingParseContext& context, host::Point2D centre, double radius);
ParseResult AddEllipse(DrawingParseContext& context, host::Point2D centre, host::Point2D radii,
                       double rotation);
struct RectangleValues {
  host::Point2D corner0;
  host::Point2D corner1;
  int word_a = 0;
  int word_b = 0;
  double value_c = 0.0;
  double rotation = 0.0;  // degrees
  double value_d = 0.0;
  double value_e = 0.0;
};
ParseResult AddRectangle(DrawingParseContext& context, const RectangleValues& values);
ParseResult AddBox(DrawingParseContext& context, host::Point2D centre, host::Point2D size,
                   double rotation, int pattern);
ParseResult AddArc(DrawingParseContext& context, host::Point2D centre, double radius, double start,
                   double sweep);

// ---- nodes of the open path
ParseResult MoveTo(DrawingParseContext& context, host::Point2D point);
ParseResult LineTo(DrawingParseContext& context, host::Point2D point);
ParseResult CurveTo(DrawingParseContext& context, host::Point2D control1, host::Point2D control2,
                    host::Point2D end);

// ---- compounds
ParseResult BeginCompound(DrawingParseContext& context, int kind);
ParseResult EndCompound(DrawingParseContext& context);
/// Finishes what a drawing that stopped early left open, and drops paths without a segment.
void FinishOpenObjects(DrawingParseContext& context);

// ---- colours
/// The colour of that name becomes current, made with the current components when there is
/// none; at depth 0 only. `panel_too` also sets the panel target.
ParseResult SelectColour(DrawingParseContext& context, std::string_view name, bool panel_too);
/// Defines a colour and makes it current; the information text goes with a new colour.
ParseResult DefineColour(DrawingParseContext& context, std::string_view name, host::Rgb rgb,
                         const std::optional<std::string>& information);

// ---- groups
/// The number that the leading decimal digits of a group name give; 0 when there are none.
std::int64_t GroupNumberOf(std::string_view name);
ParseResult BeginGroup(DrawingParseContext& context, std::string_view name, bool refuse_zero);
ParseResult EndGroup(DrawingParseContext& context);
ParseResult DefineGroup(DrawingParseContext& context, std::string_view name, bool refuse_zero);
/// Following objects at this depth go to the guides list, or to the registration marks.
ParseResult BeginGuides(DrawingParseContext& context);
ParseResult BeginRegistration(DrawingParseContext& context);

// ---- panel layouts: their records go only into the open panel layout
/// The values of a panel record as the file and the script store them.
struct PanelValues {
  host::Point2D position;     // the centre, already shifted where the format shifts
  std::array<double, 5> p{};  // P1 half height, P2 half width, P3 angle, P4, P5 origin
  std::array<int, 5> w{};     // W1 orientation, W2, W3 attributes, W4 rotate, W5 repeat
  std::array<double, 7> q{};  // Q1, Q2 attributes, Q3, Q4 page gap, Q5 overlap, Q6, Q7
};
ParseResult AddPanel(DrawingParseContext& context, const PanelValues& values);
/// A strip of the open panel layout with these panel steps, which the host's panel-size array
/// takes first; more than the host holds is out of place.
ParseResult AddStrip(DrawingParseContext& context, double step, std::vector<float> sizes);
/// A panel step as a strip keeps it: never within 1e-8 of 0, which the layout cannot divide by.
float StoredPanelStep(double size);

// ---- text
/// The characters of a string of the open text: `stop_at_zero` ends them at a byte 0,
/// `terminate` appends the closing character after them.
struct StringRules {
  bool stop_at_zero = true;
  bool terminate = true;
};
ParseResult AppendString(DrawingParseContext& context, std::string_view bytes, StringRules rules);
/// The style name as it is kept: "REGULAR" is the empty style.
std::string StyleNameOf(std::string_view name);

// ---- raster images
struct RasterValues {
  std::string file_name;
  int kind = 0;
  host::Point2D position;  // shifted
  double value = 0.0;
};
/// Loads a raster image; one that cannot be loaded leaves nothing and is no failure. True when
/// it was loaded.
bool AddRaster(const RasterValues& values);

/// A coordinate as stored, shifted into place.
inline host::Point2D Shifted(const DrawingParseContext& context, host::Point2D p) {
  return p + context.offset;
}

}  // namespace tormid::native
