/*
 * Builds one host path node by node and keeps the handles and the current point in step with it.
 * Begin opens the path, LineTo and CurveTo extend it, and Close, Discard or Forget end it.
 * Coordinates that fail InReach are noted and skipped with a result of true, so false means that
 * the host refused.
 */
#include "tormid/exchange/postscript/import_path.h"

#include <cmath>

#include "host/entities.h"
#include "host/path_builder.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::postscript {

bool DiffersFrom(host::Point2D a, host::Point2D b) {
  return std::abs(a.x - b.x) > kSamePointTolerance || std::abs(a.y - b.y) > kSamePointTolerance;
}

bool ImportPath::Begin(host::Handle list, host::Point2D point) {
  // A path still open is let go here, neither finished nor deleted; callers that want it finished
  // call Close first.
  Forget();
  if (!InReach(point)) {
    NoteFarShape();
    // No path is open after this, so the lines and curves that follow are passed over until the
    // next Begin.
    return true;
  }
  const std::optional<host::PathBuild> build = host::BeginPathEntity(list, host::SubKind::kPath, 0);
  if (!build) return false;
  object_ = build->object;
  head_ = build->head;
  list_ = list;
  if (!host::AddFirstNode(head_, point)) {
    // Deletes the object just created, so that no path without nodes stays in the list.
    Discard();
    return false;
  }
  start_ = current_ = point;
  return true;
}

bool ImportPath::LineTo(host::Point2D point) {
  if (!is_open()) return true;
  if (!InReach(point)) {
    NoteFarShape();
    return true;
  }
  if (!host::AddLineNode(head_, point)) return false;
  current_ = point;
  ++pieces_;
  return true;
}

bool ImportPath::CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end) {
  if (!is_open()) return true;
  // One bad point drops the whole curve, and current_ stays at the last node that was really
  // added.
  if (!InReach(control1) || !InReach(control2) || !InReach(end)) {
    NoteFarShape();
    return true;
  }
  if (!host::AddCurveNode(head_, control1, control2, end)) return false;
  current_ = end;
  ++pieces_;
  return true;
}

bool ImportPath::CloseToStart() {
  if (!is_open() || !DiffersFrom(current_, start_)) return true;
  return LineTo(start_);
}

bool ImportPath::Finish() { return !is_open() || host::FinishEntity(object_); }

void ImportPath::Discard() {
  if (is_open()) host::DiscardEntity(object_);
  Forget();
}

void ImportPath::Forget() {
  object_ = head_ = list_ = host::kNoHandle;
  pieces_ = 0;
}

host::Handle ImportPath::Close() {
  if (!is_open()) return host::kNoHandle;
  if (is_lone()) {
    Discard();
    return host::kNoHandle;
  }
  // Forget clears object_, so the handle is saved first for the return value.
  const host::Handle object = object_;
  host::FinishEntity(object);
  Forget();
  return object;
}

}  // namespace tormid::postscript
