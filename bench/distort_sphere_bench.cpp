// A line of twenty bold letters of 2-inch lettering through the sphere, a side handle dragged
// out, with the fine tolerance, as the program runs it: the preview copies, the handle editor,
// and every letter replaced by its mapped paths. The counter `most_pieces` is the largest
// number of cubics that one source segment of the line became.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "host/entities.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/distortion/envelope_handles.h"
#include "kelvra/distortion/path_mapping.h"
#include "kelvra/kernel/module.h"
#include "tests/support/shapes.h"

namespace {

constexpr std::string_view kFont = "DejaVu Sans Bold";
constexpr double kLetterHeight = 2.0;  // inches
/// Twenty letters; the spaces between the words do not count.
constexpr const char* kLine = "ABBA 840 SIGNS SHOP OPEN";
constexpr int kSphereType = 26;
constexpr double kDragOut = 2.0;  // inches the left handle moves out
constexpr double kEnvelopeMargin = 0.03;

host::UserInput Input(host::UserInput::Kind kind, host::Point2D at = {}) {
  host::UserInput input;
  input.kind = kind;
  input.point = at;
  return input;
}

/// The most cubics that one segment of the line's glyphs becomes through the envelope.
std::size_t MostPiecesOfASegment(host::Handle line, const kelvra::Envelope& envelope,
                                 const host::Box2D& box) {
  kelvra::MapPathOptions options;
  options.envelope = envelope;
  options.box = box;
  options.fine = true;
  std::size_t most = 0;
  for (host::Handle glyph : sarvello::test::CopyGlyphPaths(line)) {
    std::vector<host::Handle> paths;
    for (host::Handle child : host::Members(glyph)) paths.push_back(child);
    if (paths.empty()) paths.push_back(glyph);
    for (host::Handle path : paths) {
      host::Point2D at;
      for (host::Handle node : host::Members(path)) {
        const host::EntityRecord& record = host::GetEntityRecord(node);
        const auto* control = record.As<host::CurveControl>();
        const host::Point2D end = control != nullptr ? control->end : record.first();
        if (record.kind != host::EntityKind::kStartNode) {
          const kelvra::Segment segment =
              control != nullptr
                  ? kelvra::Segment(host::Cubic{at, control->control1, control->control2, end})
                  : kelvra::Segment(kelvra::Line{at, end});
          const kelvra::Result<kelvra::MappedPath> mapped =
              kelvra::DistortSegments(std::vector<kelvra::Segment>{segment}, options);
          if (mapped) most = std::max(most, mapped->segments.size());
        }
        at = end;
      }
    }
  }
  host::ClearEntityList(host::lists::kFirstScratch);
  return most;
}

void BM_DistortTwentyLettersThroughTheSphere(benchmark::State& state) {
  host::ResetHost();
  kelvra::Bound().state = &host::GetHostState();
  kelvra::Bound().tool = &host::GetToolContext();
  kelvra::Bound().view = &host::GetViewRecord();
  const host::Handle line = sarvello::test::DrawWord(kLine, {kFont, kLetterHeight});
  host::ClearSelection();
  host::AddToSelection(line);
  const host::Box2D box = host::GetSelectionExtent().Grown(kEnvelopeMargin);
  kelvra::SphereHandleRecord sphere = kelvra::StartSphereHandles(box);
  const host::Point2D grab = sphere.handles[0];
  const host::Point2D drop{grab.x - kDragOut, grab.y};

  host::DistortParams params;
  params.type = kSphereType;
  params.fine = 1;
  kelvra::DistortDialogs dialogs;
  dialogs.options = [](host::DistortParams&) { return 1; };
  host::FuncStatus status;
  for (auto _ : state) {
    host::ClearSelection();
    host::AddToSelection(line);
    host::QueueInput(Input(host::UserInput::Kind::kDragStart, grab));
    host::QueueInput(Input(host::UserInput::Kind::kClick, drop));
    host::QueueInput(Input(host::UserInput::Kind::kEnd));
    host::BeginCommand();
    const int code = kelvra::Distort(status, params, dialogs);
    host::EndCommand(code >= 1);
    if (code < 1) state.SkipWithError("the distortion failed");
    state.PauseTiming();
    host::Undo();
    state.ResumeTiming();
  }

  sphere.picked = 0;
  kelvra::MoveSphereHandle(sphere, drop);
  kelvra::Envelope envelope{kelvra::EnvelopeKind::kSphere, {}};
  kelvra::SetSphericalRecord(box, sphere, envelope);
  state.counters["most_pieces"] = static_cast<double>(MostPiecesOfASegment(line, envelope, box));
}
BENCHMARK(BM_DistortTwentyLettersThroughTheSphere)->Unit(benchmark::kMillisecond);

}  // namespace
