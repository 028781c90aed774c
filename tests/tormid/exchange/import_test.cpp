/*
 * Implements the shared base of the import tests. SetUp gives a test an empty document bound to
 * the module, Read passes a string to a reader as a file, and the free functions turn the
 * resulting objects into points, areas and boxes that can be compared. They only look at the
 * document and change nothing in it.
 */
#include "tests/tormid/exchange/import_test.h"

#include <cmath>

#include "host/entities.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/windowing.h"
#include "standin/session.h"
#include "standin/windowing/posted_messages.h"
#include "tormid/exchange/module.h"

namespace tormid::test {

namespace {
// Chords per cubic in PathArea, enough for a circle's area to come out within the tolerances used
// by the tests.
constexpr int kCubicSteps = 512;

// A curve node carries its control points too, so its end has to be picked out; other nodes hold a
// single point.
host::Point2D NodeEnd(const host::EntityRecord& node) {
  if (const auto* curve = node.As<host::CurveControl>()) return curve->end;
  return node.first();
}
}  // namespace

void ImportTest::SetUp() {
  // The document is reset before the queues are emptied, so that messages from the reset itself do
  // not reach the test.
  host::ResetHost();
  host::ClearInput();
  standin::TakeMessages();
  standin::TakeWindowMessages();
  // Bound to the host's records as a load does, without a module object of the tests' own.
  host::BindHostRecords(tormid::Bound(), host::FontTableBinding::kFetch);
}

// Turns off default placement in case a test switched it on, so that the setting does not carry
// over into the next one.
void ImportTest::TearDown() { standin::SetDefaultPlacement(false); }

int ImportTest::Read(int (*reader)(std::FILE*), const std::string& bytes) {
  std::FILE* file = std::tmpfile();
  // A fatal assertion cannot be used here, because it needs a function that returns void.
  EXPECT_NE(file, nullptr);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  // C requires a reposition between writing and reading one stream, and the reader has to start at
  // the first byte.
  std::rewind(file);
  host::BeginCommand();
  const int result = reader(file);
  // Only a result of 1 ends the command as a success.
  host::EndCommand(result == 1);
  std::fclose(file);
  return result;
}

std::vector<host::Handle> ObjectsOf(host::Handle layer) {
  std::vector<host::Handle> objects;
  for (host::Handle object : host::Members(layer)) {
    // Dead records can still be members of a layer, so they are left out of the counts.
    if (!host::GetEntityRecord(object).dead) objects.push_back(object);
  }
  return objects;
}

std::vector<host::Handle> AllObjects() {
  std::vector<host::Handle> objects;
  // Goes colour by colour, so objects come in the order of their colours, and only within one
  // colour in the order of the layer.
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    const host::Handle layer =
        host::GetLayerForColor(host::lists::kDrawingLayers, host::GetColorValue(i));
    for (host::Handle object : ObjectsOf(layer)) objects.push_back(object);
  }
  return objects;
}

std::vector<host::Point2D> NodePoints(host::Handle path) {
  std::vector<host::Point2D> points;
  for (host::Handle node : host::Members(path))
    points.push_back(NodeEnd(host::GetEntityRecord(node)));
  return points;
}

// Adds up the cross products of successive points and halves the sum. The triangle (0, 0), (2, 0),
// (2, 2), (0, 0) gives 0 + 4 + 0, so 2. No closing edge is added, so the path must end where it
// starts; an empty path gives 0.
double PathArea(host::Handle path) {
  double twice = 0.0;
  host::Point2D previous;
  bool first = true;
  auto edge = [&](host::Point2D to) {
    twice += host::Cross2D(previous, to);
    previous = to;
  };
  for (host::Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    if (first) {
      previous = record.first();
      first = false;
    } else if (const auto* curve = record.As<host::CurveControl>()) {
      const host::Cubic cubic{previous, curve->control1, curve->control2, curve->end};
      // Starts at step 1, since step 0 is the point already held in previous.
      for (int i = 1; i <= kCubicSteps; ++i) edge(cubic.At(static_cast<double>(i) / kCubicSteps));
    } else {
      edge(record.first());
    }
  }
  return twice / 2.0;
}

bool AllCoordinatesFinite() {
  for (host::Handle object : AllObjects()) {
    const host::EntityRecord& record = host::GetEntityRecord(object);
    if (!std::isfinite(record.x0) || !std::isfinite(record.y0) || !std::isfinite(record.x1) ||
        !std::isfinite(record.y1)) {
      return false;
    }
    // Only paths have nodes to walk; for other objects the box alone is checked.
    if (record.IsContainer(host::SubKind::kPath)) {
      for (host::Point2D p : NodePoints(object)) {
        if (!host::IsFinite(p)) return false;
      }
    }
  }
  return true;
}

host::Point2D TextAnchor(host::Handle text) {
  for (host::Handle run : host::Members(text)) {
    const host::EntityRecord& record = host::GetEntityRecord(run);
    if (record.kind == host::EntityKind::kTextRun) return record.first();
  }
  // A text without a run gives NaN, which fails any comparison with a real point.
  return {NAN, NAN};
}

void ExpectNear(host::Point2D actual, host::Point2D expected, double tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace tormid::test
