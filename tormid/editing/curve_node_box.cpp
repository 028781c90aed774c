/*
 * Stores a curve segment in a node's record and derives the record's box from the same four
 * points; the start belongs to the node before, so refreshing the box needs it passed in.
 */
#include "tormid/editing/curve_node_box.h"

#include "host/geometry.h"

namespace tormid {

namespace {

void SetBox(host::EntityRecord& node, const host::Box2D& box) {
  node.x0 = box.min.x;
  node.y0 = box.min.y;
  node.x1 = box.max.x;
  node.y1 = box.max.y;
}

}  // namespace

void WriteCurveNode(host::EntityRecord& node, const host::Cubic& curve) {
  node.detail = host::CurveControl{curve.p1, curve.p2, curve.p3};
  SetBox(node, host::GetCurveBox(curve));
}

void RefreshCurveBox(host::EntityRecord& node, host::Point2D from) {
  if (const auto* control = node.As<host::CurveControl>()) {
    SetBox(node, host::GetCurveBox({from, control->control1, control->control2, control->end}));
  }
}

}  // namespace tormid
