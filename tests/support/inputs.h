#pragma once
// Queued inputs as a job's input words give them: clicks, drags, keys, end and cancel.

#include "host/geometry_types.h"
#include "host/point_input.h"

namespace sarvello::test {

/// An input of this kind and nothing more.
inline host::UserInput InputOf(host::UserInput::Kind kind) {
  host::UserInput input;
  input.kind = kind;
  return input;
}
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
  host::UserInput input = InputOf(host::UserInput::Kind::kEnd);
  input.point = at;
  return input;
}
/// The answer to a question or a dialog.
inline host::UserInput AnswerWith(host::UserInput::Reply reply) {
  host::UserInput input = InputOf(host::UserInput::Kind::kAnswer);
  input.reply = reply;
  return input;
}
inline host::UserInput Cancel() { return InputOf(host::UserInput::Kind::kCancel); }

}  // namespace sarvello::test
