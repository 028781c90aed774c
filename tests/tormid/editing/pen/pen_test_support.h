#pragma once
// Input for the drawing tests: clicks (with the puck's button), keys, drags and the end, queued
// as the program queues a job's input words.

#include <vector>

#include "host/entities.h"
#include "host/entity.h"
#include "host/path_queries.h"
#include "host/point_input.h"
#include "tests/support/command_test.h"
#include "tests/support/measure.h"

namespace sarvello::test {

class DrawingTest : public CommandTest {
 protected:
  static void Click(host::Point2D at, int puck_button = 1, bool alt = false) {
    host::UserInput click;
    click.point = at;
    click.puck_button = puck_button;
    click.alt = alt;
    host::QueueInput(click);
  }
  static void Clicks(const std::vector<host::Point2D>& points) {
    for (host::Point2D point : points) Click(point);
  }
  static void Drag(host::Point2D from, host::Point2D to) {
    host::UserInput start;
    start.kind = host::UserInput::Kind::kDragStart;
    start.point = from;
    host::QueueInput(start);
    host::UserInput release;
    release.point = to;
    host::QueueInput(release);
  }
  static void Key(int code) {
    host::UserInput key;
    key.kind = host::UserInput::Kind::kKey;
    key.key = code;
    host::QueueInput(key);
  }
  static void End() {
    host::UserInput end;
    end.kind = host::UserInput::Kind::kEnd;
    host::QueueInput(end);
  }
  /// The points of a path's nodes, in order.
  static host::Handle LastNode(host::Handle path) {
    return host::GetEntityRecord(host::GetEntityRecord(path).child).last;
  }
  static std::vector<host::EntityKind> NodeKinds(host::Handle path) {
    std::vector<host::EntityKind> kinds;
    for (host::Handle node : host::Members(path)) kinds.push_back(host::GetEntityRecord(node).kind);
    return kinds;
  }
};

}  // namespace sarvello::test
