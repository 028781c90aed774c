/*
 * Builds one host path at a time through two handles: the entity, and the head node that new
 * pieces are added to. Pieces are refused while no path is open, and the count of accepted ones
 * decides whether Release finishes or deletes the entity.
 */
#include "tormid/exchange/path_writer.h"

#include "host/entities.h"
#include "host/path_builder.h"

namespace tormid {

bool PathWriter::Begin(host::Handle list, host::Point2D start, int fill_word) {
  Release();
  const auto build = host::BeginPathEntity(list, host::SubKind::kPath, fill_word);
  if (!build) return false;
  object_ = build->object;
  head_ = build->head;
  if (!host::AddFirstNode(head_, start)) {
    // No piece has been counted yet, so this deletes the entity just begun.
    Release();
    return false;
  }
  return true;
}

bool PathWriter::Appended(bool ok) {
  if (ok) ++pieces_;
  return ok;
}

bool PathWriter::LineTo(host::Point2D point) {
  return is_open() && Appended(host::AddLineNode(head_, point));
}

bool PathWriter::CurveTo(host::Point2D control1, host::Point2D control2, host::Point2D end) {
  return is_open() && Appended(host::AddCurveNode(head_, control1, control2, end));
}

bool PathWriter::ArcTo(const host::CircleArc& arc) {
  return is_open() &&
         Appended(host::AddArcNodes(head_, arc.centre, arc.radius, arc.start, arc.sweep));
}

bool PathWriter::Finish() { return is_open() && host::FinishEntity(object_); }

bool PathWriter::Reverse() {
  if (!is_open() || !host::ReversePathEntity(object_)) return false;
  // Later pieces are added through the head, so it must be fetched again after the nodes change.
  head_ = host::GetEntityRecord(object_).child;
  return true;
}

void PathWriter::Release() {
  if (!is_open()) return;
  if (pieces_ == 0) {
    host::DeleteEntity(object_);
  } else {
    host::FinishEntity(object_);
  }
  object_ = head_ = host::kNoHandle;
  pieces_ = 0;
}

}  // namespace tormid
