/*
 * Traces the host's raster images into path objects inside a box the user picks, and offers the
 * same tracing to the photo cut. The command walks the image list and gives each image that has
 * data its own document change. The box becomes a pixel rectangle, its rows become runs, and the
 * runs are linked and traced into chains, which go to the polygon writer or the curve fit. Each
 * stage works on the result of the one before, and failures travel back as a Code that the
 * per-image step reports. The exported rubber-band functions draw by XOR while the user points.
 */
#include "kelvra/tracing/vectorize.h"

#include <cmath>
#include <optional>

#include "host/dialogs.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/params/vectorize.h"
#include "host/point_input.h"
#include "host/state.h"
#include "host/tool_context.h"
#include "host/view.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/tracing/chains/chain_services.h"
#include "kelvra/tracing/chains/chain_walk.h"
#include "kelvra/tracing/fitting/chain_fit.h"
#include "kelvra/tracing/raster/box_pick.h"
#include "kelvra/tracing/raster/pixel_boxes.h"

// data points to two doubles, the box's fixed corner in world coordinates, converted to the screen
// on each call. Because drawing is by XOR, a second call with the same cursor wipes out the first.
SARVELLO_EXPORT int RubBoxHair(host::ClientPoint cursor, void* data, int /*mode*/, int phase) {
  const auto* corner = static_cast<const double*>(data);
  const host::ClientPoint anchor = host::WorldToScreen({corner[0], corner[1]});
  const host::ScreenRect client = host::GetClientRect();
  // The cursor may lie on any side of the anchor, so the edges are sorted. The cursor is always a
  // corner of this box, and the cross-hair lines run outwards from there.
  const host::ScreenRect box{std::min(anchor.x, cursor.x), std::min(anchor.y, cursor.y),
                             std::max(anchor.x, cursor.x), std::max(anchor.y, cursor.y)};
  host::XorBoxRect(box);
  // The cross-hair leaves out the box's own edges, which the XOR drawing would cancel.
  host::XorLine({client.left, cursor.y}, {box.left, cursor.y});
  host::XorLine({box.right, cursor.y}, {client.right, cursor.y});
  host::XorLine({cursor.x, client.top}, {cursor.x, box.top});
  host::XorLine({cursor.x, box.bottom}, {cursor.x, client.bottom});
  return phase;
}

namespace kelvra {

namespace {

constexpr int kTracingTitle = 6034;
constexpr int kRedrawMode = 5;

/// Where the raster stage moves the progress bar: from `start`, by `step` a point.
class RasterProgress {
 public:
  explicit RasterProgress(const VectorizeOptions& options) : show_(options.show_progress != 0) {
    double start = 1.0;
    double end = 10.0;
    // In a staged run start equals end, so the step is 0 and the bar stands still during this
    // stage.
    if (options.staged_progress != 0) start = end = options.later_stage != 0 ? 30.0 : 40.0;
    start_ = start;
    step_ = (end - start) / 100.0;
  }
  void Point(int k) const {
    if (show_) {
      // k counts hundredths of the way from start to end: without stages, k = 4 gives 1 + 0.09 * 4
      // = 1.36, shown as 1.
      host::SetProgressPercent(static_cast<int>(std::trunc(std::trunc(start_) + step_ * k)));
    } else {
      host::SetBusyState(host::BusyState::kStep);
    }
  }

 private:
  bool show_;
  double start_ = 1.0;
  double step_ = 0.0;
};

constexpr int kRunsCollected = 4;
constexpr int kRunsLinked = 7;
constexpr int kChainsTraced = 10;

RasterPlacement PlacementOf(const host::RasterImageRecord& image) {
  return {image.width, image.height, image.resolution, image.scale, image.origin};
}

/// The image's rows from the top, as the host reads them from the bottom.
BitmapRows RowsOf(const host::RasterImageRecord& image) {
  // Row 0 at the top is the host's row height - 1: of 100 rows, 0 reads 99 and 99 reads 0. The
  // image is captured by reference, so it must outlive the returned rows.
  return {image.width, image.height, [&image](std::int32_t row, std::vector<std::uint8_t>& bytes) {
            std::optional<std::vector<std::uint8_t>> read =
                host::GetRasterRow(image, image.height - row - 1);
            if (!read || image.row_bytes <= 0) {
              host::TraceText("GetRowDIB failed");
              return false;
            }
            bytes = std::move(*read);
            return true;
          }};
}

/// The fitting stage: exact polygons below the exact-trace tolerance, else the curve fit.
Code FitTracedChains(const TracedChains& traced, const host::RasterImageRecord& image,
                     host::Point2D origin, const VectorizeOptions& options,
                     const WriteTarget& target) {
  const PixelMapping mapping{origin, image.resolution, image.scale};
  // On this path the noise, corner and straight-line options have no effect. A tolerance equal to
  // the limit goes to the curve fit.
  if (options.tolerance < kExactTraceTolerance) {
    return ChainsToPolylines(traced, mapping, target);
  }
  ChainFitOptions fit;
  fit.fit.tolerance = options.tolerance;
  fit.fit.noise_level = options.noise_level;
  fit.fit.curve_join = options.curve_join;
  fit.fit.limit_corners = options.limit_corners != 0;
  fit.fit.straight_only = options.straight_only != 0;
  fit.staged_progress = options.staged_progress != 0;
  fit.later_stage = options.later_stage != 0;
  fit.show_progress = options.show_progress != 0;
  return FitBitmapChains(traced, mapping, fit, target);
}

/// One raster image of the command, in its own document change.
bool VectorizeRasterObject(const host::RasterImageRecord* image, const host::Box2D& box,
                           const VectorizeOptions& options) {
  // True lets the command go on to the next image. An entry without data is passed over before a
  // progress box or document change is opened.
  if (image == nullptr || !host::ImageHasData(*image)) return true;
  if (options.show_progress != 0) {
    host::OpenProgressBox(host::LoadStringNumber(kTracingTitle));
    host::SetProgressTitle(host::LoadStringNumber(kTracingTitle));
    host::SetProgressPercent(1);
  } else {
    host::SetBusyState(host::BusyState::kStep);
  }
  const host::Point2D corners[] = {box.min, box.max};
  // Held in an optional so that a failure can end the change early, by reset, before the status is
  // reported.
  std::optional<host::DocumentChangeScope> change(std::in_place);
  const WriteTarget target{Bound().state->current_list, true, 0};
  const Code code = VectorizeBitmapBox(*image, corners, options, target);
  if (Failed(code)) {
    // A failed document call leaves its change to the host; any other failure rolls it back.
    if (code == Code::kHostCallFailed) change->Leave();
    change.reset();
    ReportStatus(code);
    host::CloseProgressBox();
    return false;
  }
  // Also reached when the box misses the image, since VectorizeBitmapBox then gives kDone without
  // writing anything.
  change->Close();
  host::CloseProgressBox();
  return true;
}

// Fields not set here, among them straight_only, staged_progress and later_stage, keep the
// defaults of VectorizeOptions.
VectorizeOptions OptionsOf(const host::VectorizeParams& params) {
  VectorizeOptions options;
  options.host_word1 = params.host_word1;
  options.host_word2 = params.host_word2;
  options.tolerance = params.tolerance;
  options.host_word3 = params.host_word3;
  options.noise_level = params.noise_level;
  options.curve_join = params.curve_join;
  options.limit_corners = params.limit_corners;
  options.show_progress = 1;
  return options;
}

}  // namespace

Code VectorizeBitmapRect(const host::RasterImageRecord& image, host::Point2D origin,
                         const PixelRect& rect, std::span<const host::Point2D> /*box*/,
                         const VectorizeOptions& options, const WriteTarget& target) {
  const RasterProgress progress(options);
  Result<RunTable> runs = CollectRuns(RowsOf(image), rect);
  // The stage's own code is dropped: the caller gets kUndecided whether collecting or tracing
  // failed.
  if (!runs) return Code::kUndecided;
  progress.Point(kRunsCollected);
  // Works on the table in place, so it has to come between collecting the runs and tracing them.
  LinkRunBoundaries(*runs, rect.top, rect.bottom);
  progress.Point(kRunsLinked);
  Result<TracedChains> traced = TraceChains(*runs);
  if (!traced) return Code::kUndecided;
  // Holds a pointer to the chains; declared after them, it is destroyed before them.
  TracingScope shown(nullptr, &*traced);
  // Overwriting the result lets go of the tables before the fit starts, so nothing below may read
  // *runs.
  runs = Code::kUndecided;  // the run tables are done with
  progress.Point(kChainsTraced);
  return FitTracedChains(*traced, image, origin, options, target);
}

Code VectorizeBitmapBox(const host::RasterImageRecord& image, std::span<const host::Point2D> box,
                        const VectorizeOptions& options, const WriteTarget& target) {
  if (box.size() < 2) return Code::kBadArgument;
  const std::optional<PixelRect> rect = DrawingBoxToPixels(PlacementOf(image), PointListBox(box));
  if (!rect) return Code::kDone;
  return VectorizeBitmapRect(image, image.origin, *rect, box, options, target);
}

Code VectorizeForPhotoCut(const PixelRect& rect, host::Point2D origin, host::Point2D a,
                          host::Point2D b, host::Handle list, const host::RasterImageRecord& image,
                          double tolerance) {
  VectorizeOptions options;
  options.tolerance = tolerance;
  options.host_word3 = 1;
  options.noise_level = 0;
  options.curve_join = 1;
  options.stage_word1 = 1;
  options.stage_word2 = 2;
  // Has no effect when tolerance is below kExactTraceTolerance, because the chains are then
  // written as polygons.
  options.straight_only = 1;
  options.show_progress = 0;
  const host::Point2D box[] = {a, b};
  const WriteTarget target{list != host::kNoHandle ? list : Bound().state->current_list, true, 0};
  return VectorizeBitmapRect(image, origin, rect, box, options, target);
}

}  // namespace kelvra

SARVELLO_EXPORT int HF_Vectorize(host::FuncStatus* status, host::VectorizeParams* params) {
  return kelvra::RunCommand(status, [&] {
    const kelvra::VectorizeOptions options = kelvra::OptionsOf(*params);
    // Set before the early returns, so that a call without a raster image returns with this
    // status.
    status->status = host::StatusWord::kNothingDone;
    host::HostState& state = *kelvra::Bound().state;
    if (!host::HasRasterImage()) {
      host::ShowMessageNumber(host::Message::kNoRasterImage);
      return host::kNotDoneResult;
    }
    const std::optional<host::Box2D> box = kelvra::PickTracingBox(*status);
    if (!box) return host::kNotDoneResult;
    const host::BusyScope busy;
    // The walk uses the host's own current_raster as its variable, so code called for an image
    // finds that image there. It must still point to the same image after the call, because next
    // is read from it. The old value is put back after the loop.
    host::RasterImageRecord* const remembered = state.current_raster;
    for (state.current_raster = state.first_raster; state.current_raster != nullptr;
         state.current_raster = state.current_raster->next) {
      // A failed image ends the walk, but the changes of earlier images are already closed, so the
      // restore and the redraw still run.
      if (!kelvra::VectorizeRasterObject(state.current_raster, *box, options)) break;
    }
    state.current_raster = remembered;
    host::RedrawWorldBox(*box, kelvra::kRedrawMode);
    return host::Done(*status);
  });
}

SARVELLO_EXPORT int HDH_Vectorize(host::VectorizeParams* params) {
  return host::GuardExport(0, 0, [&] {
    return host::RunVectorizeDialog(kelvra::Bound().state->frame_window, *params, 0) ? 1 : 0;
  });
}

// The count is read through its pointer on each call, so the band follows points added in the
// meantime. With no points nothing is drawn.
SARVELLO_EXPORT int RubPolyline(host::ClientPoint cursor, void* data, int /*mode*/, int phase) {
  const auto* polyline = static_cast<const kelvra::PolylineBand*>(data);
  const host::Point2D* points = polyline->points;
  const std::int16_t count = *polyline->count;
  // Phase 1 also draws the fixed segments: three points give two segments and then the line to the
  // cursor. Other phases draw only that last line.
  if (phase == 1 && count >= 2) {
    for (std::int16_t i = 1; i < count; ++i) {
      host::XorLine(host::WorldToScreen(points[i - 1]), host::WorldToScreen(points[i]));
    }
  }
  if (count >= 1) host::XorLine(host::WorldToScreen(points[count - 1]), cursor);
  return phase;
}
