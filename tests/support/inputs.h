#pragma once
// Queued inputs as a job's input words give them: clicks, drags, keys, end and cancel.

#include "host/geometry_types.h"
#include "host/point_input.h"

namespace sarvello::test {

inline host::UserInput ClickAt(host::Point2D point, int flags = 0) {
  host::UserInput input;
  input.point = point;
  input.status_flags = flags;
  return input;
}
inline host::UserInput DragFrom(host::Point2D point, int flags = 0) {
  host::UserInput input = ClickAt(point, flags);
  input.kind = host::UserInput::Kind::kDragStart;
  return input;
}
inline host::UserInput Key(int code) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kKey;
  input.key = code;
  return input;
}
inline host::UserInput End(host::Point2D at = {}) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kEnd;
  input.point = at;
  return input;
}
inline host::UserInput Cancel() {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kCancel;
  return input;
}

}  // namespace sarvello::test
