// The centerline command: the strokes of the current raster image inside a dragged box become
// path objects, as centre lines of the thinned strokes, as outlines through the vectorizer, or
// both: thin strokes as centre lines and the strokes too thick to thin within the limit as
// outlines. The box is cut out of the image with a white margin, so that the stages can read
// every pixel's neighbours.

#include <optional>

#include "host/dialogs.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/params/centerline.h"
#include "host/rovix.h"
#include "host/state.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/tracing/centerline/centerline_output.h"
#include "kelvra/tracing/centerline/loops_first.h"
#include "kelvra/tracing/centerline/skeleton_trace.h"
#include "kelvra/tracing/centerline/stage_progress.h"
#include "kelvra/tracing/centerline/thinning.h"
#include "kelvra/tracing/raster/box_pick.h"
#include "kelvra/tracing/raster/pixel_boxes.h"
#include "kelvra/tracing/vectorize.h"

namespace kelvra {

namespace {

constexpr int kTracingTitle = 6034;
/// The white margin round the extracted image.
constexpr int kExtractMargin = 8;
constexpr int kCommandDone = 1;
constexpr int kProgressEnd = 100;

/// The options as the stages read them: the outline flag, the combined mode, the thinning
/// limit and the loop-first flag in the stage words.
VectorizeOptions OptionsOf(const host::CenterlineParams& params) {
  VectorizeOptions options;
  options.host_word1 = params.host_word1;
  options.host_word2 = params.host_word2;
  options.tolerance = params.tolerance;
  options.host_word3 = 1;
  options.noise_level = params.noise_level;
  options.curve_join = params.curve_join;
  options.limit_corners = 0;
  options.stage_word1 = params.outline;
  options.staged_progress = params.with_centre;
  options.stage_word2 = params.thinning_limit;
  options.later_stage = params.loop_first;
  options.straight_only = 0;
  options.show_progress = 1;
  return options;
}

bool OutlineFlag(const VectorizeOptions& options) { return options.stage_word1 != 0; }
bool LoopFirst(const VectorizeOptions& options) { return options.later_stage != 0; }
bool ShowProgress(const VectorizeOptions& options) { return options.show_progress != 0; }

/// The extracted image, released on every way out.
class ExtractedImage {
 public:
  ExtractedImage() : image_(host::InitRasterRecord()) {}
  ~ExtractedImage() { host::ReleaseRasterRecord(image_); }
  ExtractedImage(const ExtractedImage&) = delete;
  ExtractedImage& operator=(const ExtractedImage&) = delete;

  bool Extract(const host::RasterImageRecord& source, const PixelRect& rect) {
    std::optional<host::RasterImageRecord> region = host::ExtractRasterRegion(
        source, rect.left, rect.top, rect.right, rect.bottom, kExtractMargin);
    if (!region) return false;
    image_ = std::move(*region);
    return true;
  }
  host::RasterImageRecord& image() { return image_; }

 private:
  host::RasterImageRecord image_;
};

/// The image's rows from its top into a block; none when the host refuses a row.
std::optional<BitBlock> ReadImageBlock(const host::RasterImageRecord& image) {
  BitBlock block = BitBlock::Blank(image.height, image.row_bytes);
  for (int y = 0; y < image.height; ++y) {
    const std::optional<std::vector<std::uint8_t>> row =
        host::GetRasterRow(image, image.height - 1 - y);
    if (!row || row->size() < static_cast<std::size_t>(image.row_bytes)) return std::nullopt;
    std::copy(row->begin(), row->begin() + image.row_bytes,
              block.bits.begin() + static_cast<std::ptrdiff_t>(block.Index(0, y)));
  }
  return block;
}

Code WriteImageBlock(const BitBlock& block, host::RasterImageRecord& image) {
  for (int y = 0; y < image.height; ++y) {
    const auto from = block.bits.begin() + static_cast<std::ptrdiff_t>(block.Index(0, y));
    if (!host::SetRasterRow(image, image.height - 1 - y,
                            std::vector<std::uint8_t>(from, from + image.row_bytes))) {
      return Code::kUndecided;
    }
  }
  return Code::kDone;
}

/// One run of the command on one extracted image.
class CenterlineRun {
 public:
  CenterlineRun(const VectorizeOptions& options, host::RasterImageRecord& extracted,
                const host::RasterImageRecord& current)
      : options_(options), extracted_(extracted) {
    output_.mapping = {extracted.origin, current.resolution, current.scale};
    output_.noise_level = options.noise_level;
    output_.curve_join = options.curve_join;
    output_.limit_corners = options.limit_corners != 0;
    output_.tolerance = options.tolerance;
    output_.target = {Bound().state->current_list, true, 0};
  }

  Code Run() {
    if (OutlineFlag(options_) && options_.staged_progress != 0) return CentreLinesAndOutlines();
    if (OutlineFlag(options_)) return OutlinesOfImage();
    return CentreLinesOfImage();
  }

 private:
  /// The vectorizer's outlines of the whole extracted image.
  Code OutlinesOfImage() {
    const PixelRect whole{0, extracted_.width, 0, extracted_.height};
    const host::Point2D box[] = {extracted_.origin, extracted_.origin};
    return VectorizeBitmapRect(extracted_, extracted_.origin, whole, box, options_, output_.target);
  }

  Code CentreLinesOfImage() {
    std::optional<BitBlock> block = ReadImageBlock(extracted_);
    if (!block) return Code::kUndecided;
    const StrokeRadii radii(*block);
    FillPinholes(*block);
    Thin(*block);
    return TraceCentreLines(*block, radii);
  }

  Code CentreLinesAndOutlines() {
    std::optional<BitBlock> thinned = ReadImageBlock(extracted_);
    if (!thinned) return Code::kUndecided;
    const BitBlock before = *thinned;
    const StrokeRadii radii(before);
    FillPinholes(*thinned);
    if (Thin(*thinned)) return TraceCentreLines(*thinned, radii);
    StrokeSplit split = SplitThickStrokes(*thinned, before, options_.stage_word2);
    StageProgress(ShowProgress(options_), 0, LoopFirst(options_) ? 30 : 40, 1).Finish();
    if (const Code code = WriteImageBlock(split.thick, extracted_); Failed(code)) return code;
    if (const Code code = OutlinesOfImage(); Failed(code)) return code;
    return TraceCentreLines(split.thin, radii);
  }

  /// Thins the block; true when every stroke thinned to its skeleton.
  bool Thin(BitBlock& block) {
    const bool limited = OutlineFlag(options_);
    const double end = limited ? (LoopFirst(options_) ? 15 : 20) : (LoopFirst(options_) ? 40 : 60);
    const double steps = limited ? options_.stage_word2 : 20;
    StageProgress progress(ShowProgress(options_), 1, end, steps);
    ThinningOptions thinning;
    thinning.outline = limited;
    thinning.limit = options_.stage_word2;
    thinning.step = [&] {
      if (limited) {
        progress.Step();
      } else {
        progress.StepWithinStage();
      }
    };
    const bool converged = ThinImage(block, thinning);
    progress.Finish();
    return converged;
  }

  Code TraceCentreLines(BitBlock& skeleton, const StrokeRadii& radii) {
    const PolylineSink sink = [this](std::span<const host::Point2D> points,
                                     std::span<const std::uint8_t> marks) {
      return EmitCenterline(output_, points, marks);
    };
    const bool outline = OutlineFlag(options_);
    const double lines_start = LoopFirst(options_) ? (outline ? 85 : 80) : (outline ? 70 : 60);
    StageProgress lines(ShowProgress(options_), lines_start, 99, 12);
    if (!LoopFirst(options_)) return TraceSkeleton(skeleton, nullptr, sink, &lines, &radii);
    StageProgress loops(ShowProgress(options_), outline ? 55 : 40, outline ? 85 : 80, 12);
    return TraceLoopsFirst(skeleton, sink, &loops, &lines, &radii);
  }

  const VectorizeOptions& options_;
  host::RasterImageRecord& extracted_;
  CenterlineOutput output_;
};

/// The extracted image of the rectangle, traced in the mode the options give.
Code CenterlineImage(const VectorizeOptions& options, const host::RasterImageRecord& current,
                     const PixelRect& rect) {
  ExtractedImage extracted;
  if (!extracted.Extract(current, rect)) {
    ReportStatus(Code::kUndecided);
    return Code::kUndecided;
  }
  if (ShowProgress(options)) {
    host::OpenProgressBox(host::LoadStringNumber(kTracingTitle));
    host::SetProgressTitle(host::LoadStringNumber(kTracingTitle));
    host::SetProgressPercent(1);
  }
  const Code code = CenterlineRun(options, extracted.image(), current).Run();
  if (!Failed(code)) {
    if (ShowProgress(options)) host::SetProgressPercent(kProgressEnd);
    host::RedrawAll();
  }
  if (ShowProgress(options)) host::CloseProgressBox();
  ReportStatus(code);
  return code;
}

bool HasCurrentImage() {
  const host::RasterImageRecord* current = Bound().state->current_raster;
  return host::HasRasterImage() && current != nullptr && host::ImageHasData(*current);
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HF_Centerlining(host::FuncStatus* status, host::CenterlineParams* params) {
  return kelvra::RunCommand(status, [&] {
    const kelvra::VectorizeOptions options = kelvra::OptionsOf(*params);
    status->status = host::StatusWord::kNothingDone;
    if (!kelvra::HasCurrentImage()) {
      host::ShowMessageNumber(host::Message::kNoRasterImage);
      return host::kNotDoneResult;
    }
    const std::optional<host::Box2D> box = kelvra::PickTracingBox(*status);
    if (!box) return host::kNotDoneResult;
    const host::RasterImageRecord& current = *kelvra::Bound().state->current_raster;
    const kelvra::RasterPlacement placement{current.width, current.height, current.resolution,
                                            current.scale, current.origin};
    const std::optional<kelvra::PixelRect> rect = kelvra::DrawingBoxToPixels(placement, *box);
    if (!rect) return host::NothingDone(*status);
    // The path writers start the busy state; it ends with the command. Success keeps the
    // status of the point input; a failure rolls the change back, except after a failed
    // document call, whose change is the host's.
    const host::BusyScope busy;
    host::DocumentChangeScope change;
    const kelvra::Code code = kelvra::CenterlineImage(options, current, *rect);
    if (!kelvra::Failed(code)) {
      change.Close();
      return kelvra::kCommandDone;
    }
    if (code == kelvra::Code::kHostCallFailed) change.Leave();
    return host::NothingDone(*status);
  });
}

SARVELLO_EXPORT int HDH_Centerlining(host::CenterlineParams* params) {
  return host::GuardExport(0, 0, [&] {
    return host::RunCenterliningDialog(kelvra::Bound().state->frame_window, *params, 0) ? 1 : 0;
  });
}
