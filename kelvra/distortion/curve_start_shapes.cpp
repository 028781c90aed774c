/*
 * Builds the handle layout that a curve envelope starts from, out of the box and the type number
 * alone. It begins with the default layout, and the switch then overwrites the slots its type
 * shapes, as offsets in fractions of the box's width and height. Inner slots left alone stay at
 * the box's centre, so curved_sides has to be read along with the handles. The top runs right to
 * left and the bottom left to right, which pairs slot 13 with slot 5 and slot 17 with slot 1.
 */
#include "kelvra/distortion/curve_start_shapes.h"

#include "kelvra/distortion/envelope_records.h"

namespace kelvra {

using host::Point2D;

CurveHandles DefaultCurveHandles(const host::Box2D& box) {
  CurveHandles h;
  h.fill(box.Centre());
  h[0] = {box.min.x, box.min.y};
  h[6] = {box.max.x, box.min.y};
  h[12] = {box.max.x, box.max.y};
  h[18] = {box.min.x, box.max.y};
  return h;
}

std::optional<CurveStartShape> GetEnvelopeCurvePoints(const host::Box2D& box, int type) {
  if (type < kFirstCurveType || type > kLastCurveType) return std::nullopt;
  const double x0 = box.min.x;
  const double y0 = box.min.y;
  const double x1 = box.max.x;
  const double y1 = box.max.y;
  const double w = box.Width();
  const double h = box.Height();
  CurveStartShape shape{DefaultCurveHandles(box), 0};
  CurveHandles& s = shape.handles;
  // The bottom and top of the S shape that several types share.
  const auto s_top = [&] {
    // One control lies half a height below the edge, the other half a height above it: a box 6
    // wide and 4 high at the origin gives (4, 2) and (2, 6).
    s[13] = {x1 - w / 3, y1 - h / 2};
    s[17] = {x0 + w / 3, y1 + h / 2};
  };
  const auto s_bottom = [&] {
    s[1] = {x0 + w / 3, y0 + h / 2};
    s[5] = {x1 - w / 3, y0 - h / 2};
  };
  const auto wave_top = [&] {
    s[13] = {x1 - w / 6, y1 + h / 4};
    // Slots 14, 15 and 16 are level and evenly spaced, so the two pieces meet at the joint, slot
    // 15, without a kink.
    s[14] = {x0 + 4 * w / 6, y1 - h / 4};
    s[15] = {x0 + 3 * w / 6, y1 - h / 4};
    s[16] = {x0 + 2 * w / 6, y1 - h / 4};
    s[17] = {x0 + w / 6, y1 + h / 4};
  };
  switch (type) {
    case 10:
      shape.curved_sides = kTopSide;
      s_top();
      break;
    case 11:
      shape.curved_sides = kBottomSide;
      s_bottom();
      break;
    case 12:
      shape.curved_sides = kBottomSide | kTopSide;
      // Top and bottom get the same vertical offsets at the same x, so the shape keeps the height
      // h throughout.
      s_top();
      s_bottom();
      break;
    case 13:
      shape.curved_sides = kTopSide;
      // A cubic reaches three quarters of its controls' offset at its middle, so 0.8 h lifts the
      // edge by 0.6 h there.
      s[13] = {x1 - w / 4, y1 + 0.8 * h};
      s[17] = {x0 + w / 4, y1 + 0.8 * h};
      break;
    case 14:
      shape.curved_sides = kBottomSide;
      s[1] = {x0 + w / 4, y0 - 0.8 * h};
      s[5] = {x1 - w / 4, y0 - 0.8 * h};
      break;
    case 15:
      shape.curved_sides = kBottomSide | kTopSide;
      s[13] = {x1 - w / 4, y1 + 0.8 * h};
      s[17] = {x0 + w / 4, y1 + 0.8 * h};
      s[1] = {x0 + w / 4, y0 + 0.8 * h};
      s[5] = {x1 - w / 4, y0 + 0.8 * h};
      break;
    case 16:  // corners pushed out, curves pinched in
      shape.curved_sides = kBottomSide | kTopSide;
      s[0] = {x0, y0 - h / 3};
      s[6] = {x1, y0 - h / 3};
      s[12] = {x1, y1 + h / 3};
      s[18] = {x0, y1 + h / 3};
      s[13] = {x1 - w / 3, y1 - h / 3};
      s[17] = {x0 + w / 3, y1 - h / 3};
      s[1] = {x0 + w / 3, y0 + h / 3};
      s[5] = {x1 - w / 3, y0 + h / 3};
      break;
    case 17:  // corners pulled in, curves bulging out
      shape.curved_sides = kBottomSide | kTopSide;
      s[0] = {x0, y0 + 0.3 * h};
      s[6] = {x1, y0 + 0.3 * h};
      s[12] = {x1, y1 - 0.3 * h};
      s[18] = {x0, y1 - 0.3 * h};
      s[13] = {x1, y1 + h};
      s[17] = {x0, y1 + h};
      s[1] = {x0, y0 - h};
      s[5] = {x1, y0 - h};
      break;
    case 18:
      shape.curved_sides = kBottomSide | kTopSide;
      s[0] = {x0, y0 - h};
      s[18] = {x0, y1 + h / 2};
      s[1] = {x0 + w / 2, y0 + h / 2};
      s[17] = {x0 + w / 2, y1 + h / 2};
      s[13] = {x1 - 3 * w / 8, y1 - h};
      s[5] = {x1 - 3 * w / 8, y0 - 1.2 * h};
      break;
    case 19:
      shape.curved_sides = kBottomSide | kTopSide;
      // The left edge shrinks to h / 2. Although slots 5 and 13 swap heights, the curves stay
      // apart: at t = 3/4 from the left they are about 0.36 h and 0.64 h above the box's minimum.
      s[0] = {x0, y0 + h / 4};
      s[18] = {x0, y1 - h / 4};
      s[1] = {x0 + 2 * w / 5, y0 - h / 2};
      s[5] = {x1 - 2 * w / 5, y1};
      s[17] = {x0 + 2 * w / 5, y1 + h / 2};
      s[13] = {x1 - 2 * w / 5, y0};
      break;
    case 20:
      shape.curved_sides = kTopSide;
      wave_top();
      break;
    case 21:
      shape.curved_sides = kBottomSide;
      s[1] = {x0 + w / 6, y0 - h / 4};
      s[2] = {x0 + 2 * w / 6, y0 + h / 4};
      s[3] = {x0 + 3 * w / 6, y0 + h / 4};
      s[4] = {x0 + 4 * w / 6, y0 + h / 4};
      s[5] = {x1 - w / 6, y0 - h / 4};
      break;
    case 22:
      shape.curved_sides = kBottomSide | kTopSide;
      wave_top();
      s[1] = {x0 + w / 6, y0 + h / 4};
      s[2] = {x0 + 2 * w / 6, y0 - h / 4};
      s[3] = {x0 + 3 * w / 6, y0 - h / 4};
      s[4] = {x0 + 4 * w / 6, y0 - h / 4};
      s[5] = {x1 - w / 6, y0 + h / 4};
      break;
    case 23:
      shape.curved_sides = kBottomSide | kRightSide | kTopSide | kLeftSide;
      s_top();
      s_bottom();
      // The side offsets are fractions of the height in x as well as in y. Both sides lean the
      // same way, so the width stays w.
      s[7] = {x1 + h / 6, y0 + h / 6};
      s[11] = {x1 - h / 6, y1 - h / 6};
      s[23] = {x0 + h / 6, y0 + h / 6};
      s[19] = {x0 - h / 6, y1 - h / 6};
      break;
    default:
      break;
  }
  return shape;
}

}  // namespace kelvra
