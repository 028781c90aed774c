// The clean-up commands: hole filling and noise cleaning of every raster image under a box.
// They change pixel rows in place and make no objects; the host keeps the rows they write for
// undo as it keeps any change outside a document-change bracket.

#include <optional>
#include <vector>

#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/rovix.h"
#include "host/state.h"
#include "host/view.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/tracing/cleanup/morphology.h"
#include "kelvra/tracing/raster/box_pick.h"
#include "kelvra/tracing/raster/pixel_boxes.h"

namespace kelvra {

namespace {

constexpr double kSameCorner = 1e-8;
// What the commands return after the images were worked on, and when one fails.
constexpr int kImagesDone = 10;
constexpr int kCommandFailed = -1;

enum class ImageOutcome { kMissed, kCleaned, kRowFailed };

/// Reads the rectangle's rows, cleans them and writes them back. Every row is read before any
/// is written, so an image whose rows cannot all be read is left as it was.
ImageOutcome CleanImage(host::RasterImageRecord& image, const host::Box2D& box, Cleanup kind) {
  const host::BusyScope busy;
  const RasterPlacement placement{image.width, image.height, image.resolution, image.scale,
                                  image.origin};
  const std::optional<PixelRect> rect = ImageBoxToPixels(placement, box);
  if (!rect) return ImageOutcome::kMissed;
  if (rect->right <= rect->left || rect->bottom <= rect->top) return ImageOutcome::kCleaned;
  const auto host_row = [&image](std::int32_t y) { return image.height - 1 - y; };
  std::vector<std::vector<std::uint8_t>> rows;
  rows.reserve(static_cast<std::size_t>(rect->bottom - rect->top));
  for (std::int32_t y = rect->top; y < rect->bottom; ++y) {
    std::optional<std::vector<std::uint8_t>> row = host::GetRasterRow(image, host_row(y));
    if (!row || row->size() * 8 < static_cast<std::size_t>(rect->right)) {
      host::TraceText(kind == Cleanup::kHoleFilling ? "GetRow failed in Closing"
                                                    : "GetRow failed in Opening");
      return ImageOutcome::kRowFailed;
    }
    rows.push_back(std::move(*row));
  }
  host::BusyScope::Step();
  CleanPixelRect(rows, *rect, kind);
  host::BusyScope::Step();
  for (std::int32_t y = rect->top; y < rect->bottom; ++y) {
    if (!host::SetRasterRow(image, host_row(y), rows[static_cast<std::size_t>(y - rect->top)])) {
      host::TraceText(kind == Cleanup::kHoleFilling ? "SetRow failed in Closing"
                                                    : "SetRow failed in Opening");
      return ImageOutcome::kRowFailed;
    }
  }
  return ImageOutcome::kCleaned;
}

/// The command: the box, then every image with data under it. Images that the box misses are
/// skipped; it fails only when it misses them all, or when an image's rows fail.
int RunCleanup(host::FuncStatus& status, Cleanup kind) {
  status.status = host::StatusWord::kNothingDone;
  if (!host::HasRasterImage()) {
    host::ShowMessageNumber(host::Message::kNoRasterImage);
    return host::kNotDoneResult;
  }
  const std::optional<BoxCorners> corners = PickBoxCorners(status);
  if (!corners) return kCommandFailed;
  if (host::IsNearlyEqual(host::PointDistance(corners->first, corners->second), 0.0, kSameCorner)) {
    return kCommandFailed;
  }
  const host::Box2D box = host::OrderBoxCorners(corners->first, corners->second);
  bool any_image = false;
  bool any_hit = false;
  for (host::RasterImageRecord* image = Bound().state->first_raster; image != nullptr;
       image = image->next) {
    if (!host::ImageHasData(*image)) continue;
    if (!any_image) host::PrepareRasterChange(*image);
    any_image = true;
    const ImageOutcome outcome = CleanImage(*image, box, kind);
    if (outcome == ImageOutcome::kRowFailed) {
      host::RedrawAll();
      return kCommandFailed;
    }
    any_hit = any_hit || outcome == ImageOutcome::kCleaned;
  }
  if (any_image && !any_hit) return kCommandFailed;
  host::RedrawAll();
  status.status = host::StatusWord::kDone;
  return kImagesDone;
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HF_HoleFilling(host::FuncStatus* status) {
  return kelvra::RunCommand(
      status, [&] { return kelvra::RunCleanup(*status, kelvra::Cleanup::kHoleFilling); });
}

SARVELLO_EXPORT int HF_NoiseCleaning(host::FuncStatus* status) {
  return kelvra::RunCommand(
      status, [&] { return kelvra::RunCleanup(*status, kelvra::Cleanup::kNoiseCleaning); });
}
