#pragma once
// The parameter records of the commands that move, turn, copy, mirror, fit and line up the
// selection.

namespace host {

struct MoveParams {
  bool copy = false;  // moves a copy; the selected objects stay
  double x = 0.0;
  double y = 0.0;
  int mode = 1;       // 1 by (x, y); 0 the reference point to (x, y); other: onto the page
  int reference = 0;  // 0 to 8, by rows from the top left
  int page_x = 0;     // 0x4 from the left page edge, 0x8 from the right, both: centred
  int page_y = 0;     // 0x1 from the bottom page edge, 0x2 from the top, both: centred
};

struct RotateParams {
  int mode = 0;    // 0 about a click towards a second one, 1 placed at a click, other: align a line
  int target = 0;  // the align mode's target: 0 horizontal, 1 vertical, other: target_angle
  bool copy = false;
  double angle = 0.0;         // degrees
  double target_angle = 0.0;  // radians
};

struct DuplicateParams {
  double x = 0.0;
  double y = 0.0;
  int mode = 0;  // 0 by (x, y), 1 (x, y) gaps between boxes, 2 one copy to the point (x, y)
  int copies = 1;
  int reference = 6;  // the box point that mode 2 places: 0 to 8, by rows from the top left
};

struct StepRepeatParams {
  double x = 0.0;  // steps, or gaps between boxes
  double y = 0.0;
  double radius = 1.0;
  double start_angle = 0.0;  // degrees
  double angle = 0.0;        // degrees: the step, or the whole spread
  int rows = 1;
  int columns = 1;
  int count = 1;           // objects in the series, the placed selection included
  int type = 0;            // 0 diagonal, 1 column, 2 row, 3 grid, 4 circle, 5 circle turning
  bool steps = true;       // x and y are steps; off, gaps between boxes
  bool angle_step = true;  // the angle is the step; off, the whole spread
  bool keep = false;       // places a copy; the selected objects stay
};

struct MirrorParams {
  int axis = 0;  // 0 vertical, 1 horizontal, 2 through two clicks
  bool copy = false;
  bool beside = false;  // a vertical or horizontal axis at `distance` beside the box
  double distance = 0.0;
};

struct FitParams {
  double width = 0.0;  // the target size; 0 takes the selection's own
  double height = 0.0;
  double margin = 0.0;
  bool fit_all = false;  // the factors scale every object of the drawing
  int reference = 2;     // the box point that the click places, 1 to 9
};

struct AlignParams {
  int code = 1;  // 1 left, 2 right, 3 top, 4 bottom, 5 middle, 6 centre, 7 centres, 8 baseline
};

struct SpacingParams {
  int direction = 0;  // 1 vertical, other: horizontal
  double gap = 0.0;
};

struct ArcDistributeParams {
  int mode = 1;       // 0 three points on the arc; other: the centre, a radius point, a side point
  int alignment = 2;  // low byte: 0 the box tops on the arc, 1 the middles, other: the bottoms
  double radius = 1.0;        // with fixed_radius
  bool fixed_radius = false;  // centre input: the radius above, the second click its direction
  bool inside = false;        // along the inside of the arc
};

struct RoundRectParams {
  bool size_given = false;  // place a box of width x height; off, drag one
  double height = 1.0;      // the last box's, written back
  double width = 1.0;
  bool rounded = false;
  int corner_style = 0;       // handed to the rectangle shape
  bool proportional = false;  // the corner radius is `factor` of the box
  double shape_value = 0.0;   // handed to the rectangle shape
  double radius = 0.0;        // the fixed corner radius; the size prompt writes it back
  double factor = 0.25;
};

}  // namespace host
