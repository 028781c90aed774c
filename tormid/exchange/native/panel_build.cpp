// Panel layouts: the panel record and the strips of a layout that a record or a script line
// opened.

#include <cmath>

#include "host/panel_info.h"
#include "host/state.h"
#include "tormid/exchange/native/build_rules.h"
#include "tormid/exchange/native/drawing_build.h"

namespace tormid::native {

namespace {

// Turns decoded panel and strip values into host entities of the panel layout open at the current
// depth. Both builders look up that layout first, then check that the numbers are in reach, and
// only then create the entity and pass it through Tagged. A strip's steps travel beside its
// creating call: they go into the host state, and the call itself gets only their count.
constexpr double kSmallestStep = 1e-8;

/// The open panel layout at this depth; none elsewhere.
std::optional<host::Handle> OpenLayout(const DrawingParseContext& context) {
  if (context.depth == 0 || KindAtDepth(context) != CompoundKind::kPanelLayout) {
    return std::nullopt;
  }
  return context.open_objects[static_cast<std::size_t>(context.depth)];
}

bool AllInReach(const PanelValues& values) {
  if (!InReach(values.position)) return false;
  for (double p : values.p) {
    if (!InReach(p)) return false;
  }
  for (double q : values.q) {
    if (!InReach(q)) return false;
  }
  return true;
}

host::PanelRecordValues RecordValuesOf(const PanelValues& values) {
  const auto& [p1, p2, p3, p4, p5] = values.p;
  const auto& [w1, w2, w3, w4, w5] = values.w;
  const auto& [q1, q2, q3, q4, q5, q6, q7] = values.q;
  host::PanelRecordValues record;
  // The half width goes first, so the pair is swapped into x, y order: p1 = 4 and p2 = 3 give {3,
  // 4}.
  record.frame = {values.position, {p2, p1}, p3};
  host::PanelDetail& detail = record.detail;
  detail.orientation = w1;
  detail.attribute1 = w2;
  detail.attribute2 = w3;
  detail.rotate = w4;
  detail.repeat = w5;
  detail.attribute3 = q1;
  detail.attribute4 = q2;
  // Both page-gap values name the one field of the record; the first stands, q4 repeats it.
  detail.page_gap = q3;
  detail.overlap = q5;
  detail.attribute5 = q6;
  detail.attribute6 = q7;
  detail.origin = {p4, p5};
  return record;
}

}  // namespace

float StoredPanelStep(double size) {
  const auto stored = static_cast<float>(size);
  // Compared after narrowing, so a double that becomes 0 as a float is caught too. The replacement
  // is positive whatever the sign: -1e-9 gives 1e-8.
  if (std::fabs(stored) <= kSmallestStep) return static_cast<float>(kSmallestStep);
  return stored;
}

ParseResult AddPanel(DrawingParseContext& context, const PanelValues& values) {
  const std::optional<host::Handle> layout = OpenLayout(context);
  if (!layout) return ParseResult::kOutOfPlace;
  if (!AllInReach(values)) return PassOverFar();
  return Tagged(context, host::CreatePanelEntity(*layout, RecordValuesOf(values)));
}

ParseResult AddStrip(DrawingParseContext& context, double step, std::vector<float> sizes) {
  const std::optional<host::Handle> layout = OpenLayout(context);
  if (!layout || sizes.size() > static_cast<std::size_t>(host::kMaxPanels)) {
    return ParseResult::kOutOfPlace;
  }
  if (!InReach(step)) return PassOverFar();
  for (float size : sizes) {
    if (!InReach(size)) return PassOverFar();
  }
  // Counted before the move below gives the steps away; they must be in the host state before the
  // strip is created.
  const int count = static_cast<int>(sizes.size());
  host::GetHostState().panel_sizes = std::move(sizes);
  return Tagged(context, host::CreateStripEntity(*layout, step, count));
}

}  // namespace tormid::native
