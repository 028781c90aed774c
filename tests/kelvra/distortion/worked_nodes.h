#pragma once
// The worked rectangle drawn in the document, and the nodes a distortion of it leaves there.

#include <gtest/gtest.h>

#include <vector>

#include "host/entities.h"
#include "host/geometry_types.h"
#include "tests/kelvra/distortion/worked_box.h"

namespace kelvra::worked {

inline constexpr double kWorkedTolerance = 2e-6;
inline constexpr const char* kWorkedRectangle = "M 0 0 L 10 0 L 10 2 L 0 2 Z";

/// A node's kind and the point it ends at.
struct Node {
  host::EntityKind kind;
  host::Point2D end;
};

inline std::vector<Node> NodesOf(host::Handle path) {
  std::vector<Node> nodes;
  for (host::Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    const auto* control = record.As<host::CurveControl>();
    nodes.push_back({record.kind, control != nullptr ? control->end : record.first()});
  }
  return nodes;
}

inline void ExpectNear(host::Point2D actual, host::Point2D expected,
                       double tolerance = kWorkedTolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace kelvra::worked
