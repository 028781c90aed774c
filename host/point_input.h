#pragma once
// Point input: a command asks for points, keys and readout values, which the program plays from
// a queue while the installed rubber band runs as a mouse would move it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/entity.h"
#include "host/geometry.h"
#include "host/geometry_types.h"
#include "host/records.h"

namespace host {

/// What the user does in a module's own dialog (host/dialogs.h): one action on one control.
struct DialogAction {
  enum class Kind {
    kSet,     // types `text` into an edit, or sets a check box or scroll bar to `number`
    kSelect,  // selects exactly `rows` of a list box, or the first of them in a combo box
    kPress,   // presses a button, check box or radio button
    kScroll,  // scrolls a scroll bar (`scroll`), or a list box to the top row `number`
    kClick,   // clicks at `point`, in the dialog's design units
    kTimer,   // lets timer `control` tick `number` times
    kColour,  // picks the colour `rows` (red, green, blue) in the colour chooser
  };
  enum class Scroll { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kTo = 5 };
  Kind kind = Kind::kPress;
  int control = 0;
  std::string text;
  double number = 0.0;
  std::vector<int> rows;
  Scroll scroll = Scroll::kTo;
  Point2D point;
};

/// One queued input. A drag's end is the next input.
struct UserInput {
  /// kAnswer is yes, no, ok or cancel for a question or a box; a point request ignores it.
  /// kDialog is an action in a module's dialog; a point request ignores it too.
  enum class Kind { kClick, kDragStart, kEnd, kKey, kReadout, kOption, kCancel, kAnswer, kDialog };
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
  bool ctrl_rises = false;      // Ctrl is let go at the last position passed
  int puck_button = 1;          // with kClick or kDragStart on the tablet: the button pressed
  DialogAction dialog;          // with kDialog
};

void QueueInput(const UserInput& input);
/// Drops every queued input.
void ClearInput();
std::size_t PendingInputCount();

/// The anchor of a drawing's box that hangs on the cursor while it is placed. Tab steps
/// through them in this order and wraps from the last to the first.
enum class Anchor : int {
  kTopLeft = 1,
  kBottomLeft = 2,
  kCentre = 3,
  kTopRight = 4,
  kBottomRight = 5,
  kTopCentre = 6,
  kBottomCentre = 7,
  kLeftCentre = 8,
  kRightCentre = 9,
};
inline constexpr int kFirstAnchor = 1;
inline constexpr int kLastAnchor = 9;

/// The point of a box (minimum corner first) that an anchor number names; a number outside
/// 1 to 9 counts as the top left corner. A degenerate box gives the same point for all.
constexpr Point2D AnchorPoint(const Box2D& box, int anchor) {
  const Point2D low = box.min;
  const Point2D high = box.max;
  const Point2D centre = box.Centre();
  switch (static_cast<Anchor>(anchor)) {
    case Anchor::kBottomLeft:
      return low;
    case Anchor::kCentre:
      return centre;
    case Anchor::kTopRight:
      return high;
    case Anchor::kBottomRight:
      return {high.x, low.y};
    case Anchor::kTopCentre:
      return {centre.x, high.y};
    case Anchor::kBottomCentre:
      return {centre.x, low.y};
    case Anchor::kLeftCentre:
      return {low.x, centre.y};
    case Anchor::kRightCentre:
      return {high.x, centre.y};
    case Anchor::kTopLeft:
    default:
      return {low.x, high.y};
  }
}

/// The record of the placement band: the anchor and the box of the drawing being placed,
/// minimum corner first.
struct PlacementRecord {
  const int* anchor = nullptr;
  Box2D box;
};
/// The host's band for placing a drawing: draws the box hanging at its anchor.
int RubBox(ClientPoint cursor, void* placement_record, int mode, int phase);

/// The host's rectangle band of a marquee (data: the first corner); it only draws.
int RubMarquee(ClientPoint cursor, void* first_corner, int mode, int phase);

/// The host's band for a second point (data: the first point), and its readout of the box
/// between the two. Both only draw.
int RubPlacePoint(ClientPoint cursor, void* first_point, int mode, int phase);
int ReadoutBox(ClientPoint cursor, void* first_point, int mode, int phase);
/// The host's option callback of a box input (data: the box's first corner); it only draws.
int OptionBox(void* first_point, int value);

/// The host's band for the second end of a line (data: the first end), and its readout of the
/// line's length and angle. Both only draw.
int RubLine(ClientPoint cursor, void* first_point, int mode, int phase);
int ReadoutLine(ClientPoint cursor, void* first_point, int mode, int phase);
/// The host's readout of a dimension's first two points (data: the first point); it only draws.
int ReadoutDimension(ClientPoint cursor, void* first_point, int mode, int phase);
/// The host's readout of an arc text's radius and pendulum drags (data: the arc's centre); it
/// only draws.
int ReadoutArcText(ClientPoint cursor, void* centre, int mode, int phase);

/// The host's bands of a rotation: about a centre towards the cursor (data: the selection box's
/// centre, half width and half height, the anchor, the first click), and of the selection
/// placed turned at the cursor (data: the box's turned corners from its low corner, 0, the box,
/// the sine and cosine). They only draw.
int RubRotate(ClientPoint cursor, void* rotate_record, int mode, int phase);
int RubRotate1(ClientPoint cursor, void* place_record, int mode, int phase);
/// What the rotation band draws: the selection box's centre and half sizes, the anchor the
/// selection turns about (which the line readout reads) and the first click.
struct RotateRecord {
  Point2D centre;
  Point2D half_size;
  Point2D anchor;
  Point2D first;
};
/// What the placing rotation band draws: the box's corners turned about its low corner, from
/// that corner, counter-clockwise from it; the box; the turn's sine and cosine.
struct PlaceRotatedRecord {
  std::array<Point2D, 4> corners{};
  double unused = 0.0;
  Box2D box;
  double sine = 0.0;
  double cosine = 1.0;
};
/// The host's band of a step and repeat (data: the values the series is drawn from); it only
/// draws.
int RubStepRepeat(ClientPoint cursor, void* step_record, int mode, int phase);
struct StepRepeatRecord {
  double width = 0.0;  // the selection box's
  double height = 0.0;
  Point2D step;
  int count = 0;
  int type = 0;
  int rows = 0;
  int columns = 0;
  double radius = 0.0;
  double start_angle = 0.0;  // degrees
  double angle_step = 0.0;   // degrees
};

/// The host's bands of a rounded rectangle's second corner: with a proportional radius (data:
/// the round rectangle band record) or a fixed one (data: the fixed-radius record). They only
/// draw.
struct RoundRectBandRecord {
  const Point2D* first_corner = nullptr;
  const double* factor = nullptr;  // 0 when the corners are not rounded
  const bool* rounded = nullptr;
};
struct RoundRectFixedBandRecord {
  const Point2D* first_corner = nullptr;
  const std::int32_t* corner_pixels = nullptr;  // twice the radius, across and up
  int* work = nullptr;
  const bool* rounded = nullptr;
};
int RubRoundRect(ClientPoint cursor, void* band_record, int mode, int phase);
int RubRoundRect1(ClientPoint cursor, void* band_record, int mode, int phase);

/// The host's bands of a distribution along an arc: the radius band of a fixed radius (data:
/// the centre and the radius, three doubles), the run while its last point is given or its
/// handles are dragged, and the run as it stands (data: the arc band records). They only draw.
struct ArcBandRecord {
  const int* flags = nullptr;  // the alignment in the low byte, 0x100 inside
  const ArcRunRecord* run = nullptr;
  const Point2D* points = nullptr;  // the two points given so far
};
struct ArcRunBandRecord {
  const ArcRunRecord* run = nullptr;
  const double* start_angle = nullptr;
  const double* radius = nullptr;
  const int* flags = nullptr;
};
int RubArcDistribute(ClientPoint cursor, void* centre_and_radius, int mode, int phase);
int RubArcDistribute1(ClientPoint cursor, void* arc_band_record, int mode, int phase);
int RubArcDistribute2(ClientPoint cursor, void* arc_band_record, int mode, int phase);
int RubArcDistribute3(ClientPoint cursor, void* arc_band_record, int mode, int phase);
int RubArcDistribute4(ClientPoint cursor, void* arc_run_band_record, int mode, int phase);
int RubArcDistribute5(ClientPoint cursor, void* arc_band_record, int mode, int phase);
int RubArcDistribute6(ClientPoint cursor, void* arc_band_record, int mode, int phase);

/// The host's bands of a point on a path (data: the first point) and of the knife line
/// (data: the knife record), and the knife's readout. They only draw.
int RubPathPick(ClientPoint cursor, void* first_point, int mode, int phase);
/// What the host's band for the second point of a corner shows: the first point with the path's
/// tangent there, drawn so many pixels long.
struct CornerDisplayBlock {
  Point2D point;
  Point2D tangent;
  double half_length = 3.0;
};
/// The host's band for the second point of a corner (data: the display block); it only draws.
int RubCorner(ClientPoint cursor, void* display_block, int mode, int phase);
int RubBreakPath(ClientPoint cursor, void* knife_record, int mode, int phase);
int ReadoutBreakPath(ClientPoint cursor, void* knife_record, int mode, int phase);
/// The knife record: its two ends, three values the knife leaves alone, and which end moves.
struct KnifeLineRecord {
  Point2D first;
  Point2D second;
  double unused[3] = {};
  double moving_end = 1.0;  // 1.0 the first end, 2.0 the second
};
/// Moves the chosen end of the knife (data: the knife record) to the cursor.
int RubBreakPath1(ClientPoint cursor, void* knife_record, int mode, int phase);

/// The corner that a round corner works on, shared with its radius band: the path's node list
/// and corner node, the points before, at and after the corner, the unit legs from the corner,
/// their unit bisector, the radius, the largest radius the shorter leg allows, the half angle h
/// between a leg and the bisector (its cosine and sine too), the fillet centre's offset from the
/// corner at the largest radius, and the fillet's sweep (pi - 2h).
struct FilletRecord {
  Handle head = kNoHandle;
  Handle corner = kNoHandle;
  Point2D before;
  Point2D corner_point;
  Point2D after;
  Point2D leg_in;
  Point2D leg_out;
  Point2D bisector;
  double radius = 0.0;
  double max_radius = 0.0;
  double cos_half = 0.0;
  double half_angle = 0.0;
  Point2D max_centre_offset;
  double sin_half = 0.0;
  double sweep = 0.0;
};
/// Sets the radius (data: the fillet record) from the cursor's distance from the corner along
/// the bisector, taken as the fillet centre's: above 0 and at most the largest radius.
int RubRoundCorner(ClientPoint cursor, void* fillet_record, int mode, int phase);

/// The align line, shared with the align bands: a point on it (the anchor) and its unit
/// direction, which the bands may change; `away` is 1.0 when the last click was away from the
/// anchor (the band then turns the line towards the cursor) and 0.0 on it (the band moves the
/// line); the commands put their mode there before they apply it. The other values are the
/// bands' own; the readout reads from `readout_anchor` on.
struct AlignRecord {
  double band0 = 0.0;
  double band1 = kQuarterTurn;
  Point2D anchor;
  Point2D direction{1.0, 0.0};
  double band6 = kQuarterTurn / 2.0;
  double away = 0.0;
  double band8 = 1.0;
  double band9 = 0.0;
  double band10 = 0.0;
  double band11 = 1.0;
  Point2D readout_anchor;
  double readout_away = 0.0;
};
/// Moves the align line (data: the align record) to the cursor after a click on its anchor,
/// or turns it about the anchor towards the cursor after a click away from it.
int RubAlign(ClientPoint cursor, void* align_record, int mode, int phase);
/// The align line's band before a click, and its readout; they only draw.
int RubAlign1(ClientPoint cursor, void* align_record, int mode, int phase);
int ReadoutAlign(ClientPoint cursor, void* readout_block, int mode, int phase);

struct PanelInfo;
/// The panel layout edits of the host. Each works on the layout in place.
/// Sets the half sizes to half of |width| and |height| and divides the layout anew for the page
/// (whole pages, the rest in the bottom strip and the rightmost panel, every panel output); the
/// centre, the corner that stays and the mirror flag are the caller's to apply.
void ResizePanelLayout(PanelInfo& layout, Point2D corner, double width, double height,
                       bool mirrored);
/// Moves the top edge of strip `strip` (1 and above; strip 0's is the layout's own) by the
/// drag from `from` to `to` across the strips, the other edges staying; the edge stops at its
/// neighbours.
void MoveStripEdge(PanelInfo& layout, int strip, Point2D from, Point2D to);
/// Moves the start edge of panel `panel` (1 and above) of a strip by the drag along the strip,
/// the other edges staying; the edge stops at its neighbours.
void MovePanelEdge(PanelInfo& layout, int strip, int panel, Point2D from, Point2D to);

/// The host's bands of the object pick tool: a move (data: the anchor point), a side handle's
/// and a corner handle's drag and the corner drag's readout (data: the drag records). They only
/// draw.
int RubSketchDrag(ClientPoint cursor, void* anchor, int mode, int phase);
/// The node pick tool's bands for a move of the selection (data: the anchor point) and a node's
/// drag (data: the node's point). They only draw.
int RubCurveSketchPick(ClientPoint cursor, void* anchor, int mode, int phase);
int RubCurveSketch(ClientPoint cursor, void* node_point, int mode, int phase);

/// A line segment dragged by the node pick tool, shared with its band: the segment from the
/// previous node's point to the dragged node's, the segments on either side of it (the previous
/// segment's start and control points are the previous node's own point unless it is a curve;
/// the next segment's points are the next node's), and the grab point. `wrap` says where the
/// segment lies on a closed path.
struct SegmentDragRecord {
  enum class Wrap : int {
    kFromClosingPoint = 1,  // it starts at the closing point, or it is the path's one segment
    kToClosingPoint = 2,    // it ends at the last node of a closed path
    kInside = 3,
  };
  bool closed = false;
  Wrap wrap = Wrap::kInside;
  Cubic previous;  // p3 is the segment's start
  Point2D end;     // the dragged node's point
  Point2D next_control1;
  Point2D next_control2;
  Point2D next_end;
  Point2D grab;
  EntityKind previous_kind = EntityKind::kNone;
  EntityKind next_kind = EntityKind::kNone;  // kNone when there is no next node
};
/// Moves the dragged segment's start and end (data: the segment drag record) by the cursor
/// minus the grab point, which then follows the cursor; the neighbours' points stay.
int RubCurveSketch4(ClientPoint cursor, void* segment_drag, int mode, int phase);

/// A curve segment bent by the node pick tool, shared with its band: the grab point, the
/// cubic, and for each control arm whether it exists (its control point is off its end, 1e-8)
/// and its direction from the end (a unit vector, or the raw difference when shorter than 1e-8).
struct CurveDragRecord {
  Point2D grab;
  Cubic curve;
  bool arm1 = false;
  bool arm2 = false;
  Point2D direction1;  // of control1 - p0
  Point2D direction2;  // of control2 - p3
};
/// Slides the control points of the arms that exist (data: the curve drag record) along
/// their directions so that the curve's point at the grab moves to the cursor (as near as
/// the arms allow), and the grab point follows the cursor.
int RubCurveSketch3(ClientPoint cursor, void* curve_drag, int mode, int phase);

/// A node whose control handle the node pick tool drags, shared with the host's bands. The
/// segment that ends at the node and the one after it (its points all the node's point when
/// there is none; a line's control points lie on its far end, a start node's segment is its
/// point), their node kinds, which handle moves and how the opposite arm follows: it stays
/// (`keep_opposite`), is mirrored in the node (`mirror_opposite`), or else turns to stay in
/// line with the moved handle at `lever` from the node.
struct NodeDragRecord {
  enum class HandleSlot : int { kNone = 0, kBefore = 4, kAfter = 7 };
  bool keep_opposite = false;
  bool mirror_opposite = false;
  EntityKind kind = EntityKind::kNone;
  EntityKind next_kind = EntityKind::kNone;  // kNone when there is no next node
  Cubic current;                             // p3 is the node's point
  Cubic next;                                // p0 is the node's point
  HandleSlot handle = HandleSlot::kNone;
  double lever = 0.0;
  Handle node = kNoHandle;
  Handle next_node = kNoHandle;
  int index = 0;  // of the node in its path, from 1
  Handle path = kNoHandle;
};
/// Fills the kinds, both segments and the next node from the record's node and path. The start
/// and last node of a closed path are one vertex: the segment that ends there is the last
/// node's and the one after it the start node's successor's.
void LoadReshapeRecord(NodeDragRecord& record);
/// Moves the record's handle of `node` to `to` and the opposite arm as the record says, and
/// rewrites the two segments (a line whose kind the record makes a curve becomes one), each
/// with its box; `next` is the node after. False when the host refused a change.
bool ApplyNodeReshape(Handle node, Handle next, Point2D to, const NodeDragRecord& record,
                      Handle head);
/// The host's bands of the handle reshape (data: the node drag record); they only draw.
int RubCurveSketch1(ClientPoint cursor, void* node_drag, int mode, int phase);
int RubCurveSketch2(ClientPoint cursor, void* node_drag, int mode, int phase);
/// Idle: gets the view ready for a pick.
void PreparePickInput();

int RubReshape(ClientPoint cursor, void* side_drag, int mode, int phase);
int RubReshape1(ClientPoint cursor, void* corner_drag, int mode, int phase);
int ReadoutReshape(ClientPoint cursor, void* corner_drag, int mode, int phase);

/// The host's readout callbacks for the one selected ellipse, rectangle (Shape) or text on a
/// path: the data is a pointer to the object's handle. Init shows its width and height; a
/// typed width (field 1) or height (field 2) above 0 resizes it about its centre, as its own
/// undo step. A text is made anew, and the handle follows it.
void ReadoutInitEllipse(void* object, ReadoutValues* values);
void ReadoutProcessEllipse(int field, void* object, ReadoutValues* values);
void ReadoutInitShape(void* object, ReadoutValues* values);
void ReadoutProcessShape(int field, void* object, ReadoutValues* values);
void ReadoutInitPathText(void* object, ReadoutValues* values);
void ReadoutProcessPathText(int field, void* object, ReadoutValues* values);

/// The drawing state of the point-by-point engine, which its band reads and writes.
struct DigitizeRecord {
  std::array<Point2D, 3> last_points{};  // the last three accepted points, oldest first
  Point2D cursor;                        // where the band last put the point to take
  Point2D reference;                     // the start of the last step's end tangent
  Point2D direction;                     // its unit direction
  double lowest_angle = 0.0;             // the tangents the next step may take
  double highest_angle = 0.0;
  std::int16_t previous_kind = 0;  // node kinds: 0 or 1 the start, 2 line, 4 arc, 8 curve
  std::int16_t current_kind = 0;
  std::int16_t digitizer = 0;  // the two mode words: the puck draws; a section is redrawn
  std::int16_t section = 0;
  bool middle_pending = false;  // an arc's middle point was taken, its end not yet
  Point2D middle;
  std::int16_t smooth_join = 0;  // the state words kept with every step
  std::int16_t mode_a = 0;
  std::int16_t corner = 0;
};
/// The engine's band (data: the drawing state): stores the cursor in the state.
int RubDigitize(ClientPoint cursor, void* digitize_record, int mode, int phase);
/// Tells the host how the engine draws now: the node kind, mode A, the smooth join and the
/// corner flag (the host only shows them).
void SetDrawPathMode(int kind, int mode_a, int smooth_join, int corner);

/// The pen's drag bands (data: the band record in client pixels): a handle dragged out of a
/// node, and a new segment dragged out with its handle. They only draw.
struct DrawPathBand {
  ClientPoint last_node;
  ClientPoint handle;
  ClientPoint new_point;
  ClientPoint first_control1;  // the path's first curve, when the drag closes onto its start
  ClientPoint first_control2;
  bool closes_smooth = false;
};
int RubDrawPath(ClientPoint cursor, void* draw_path_band, int mode, int phase);
int RubDrawPath1(ClientPoint cursor, void* draw_path_band, int mode, int phase);

struct DigitizeParams;
/// The tablet. Opening and starting give false when there is no tablet to use; the puck's
/// button is that of the input last delivered.
bool OpenDigitizer(const DigitizeParams& params);
void SetupDigitizer(DigitizeParams& params);
bool StartDigitizer(int device, const std::array<std::uint8_t, 314>& settings, std::int32_t value);
void StopDigitizer();
void CloseDigitizer();
int GetDigitizerButton();

/// Takes one input and writes the status word; gives the point (the last cursor position for
/// anything but a point).
Point2D GetUserPoint(FuncStatus& status);

}  // namespace host
