// The photo-cut command: a box, the dialog, then every image with pixels under the box cut into
// stripes, each image in its own document change.

#include <optional>

#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/params/photocut.h"
#include "host/rovix.h"
#include "host/state.h"
#include "host/view.h"
#include "kelvra/kernel/command_frame.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/tracing/photocut/photo_cut.h"
#include "kelvra/tracing/photocut/photocut_dialog.h"
#include "kelvra/tracing/raster/box_pick.h"
#include "kelvra/tracing/raster/pixel_boxes.h"

namespace kelvra {

namespace {

constexpr double kSameCorner = 1e-8;
constexpr int kLightest = 100;

double PixelsPerUnit(const host::RasterImageRecord& image) {
  return image.resolution / image.scale;
}

/// The spacing must be smaller than the box across the stripes, the lightness a percentage.
bool ParamsFitBox(const host::PhotoCutParams& params, const host::Box2D& box) {
  const double across = VerticalStripes(params) ? box.Width() : box.Height();
  return params.spacing < across && params.lightness >= 0 && params.lightness <= kLightest;
}

/// Every image with pixels that the box meets, cut in turn; the first failure ends the walk.
/// Images that the box misses are skipped: kUndecided only when it misses all of them.
Code CutImagesUnderBox(const host::Box2D& box, const host::PhotoCutParams& params, bool& changed) {
  bool any_image = false;
  bool any_hit = false;
  for (const host::RasterImageRecord* image = Bound().state->first_raster; image != nullptr;
       image = image->next) {
    if (!host::ImageHasData(*image)) continue;
    any_image = true;
    const RasterPlacement placement{image->width, image->height, image->resolution, image->scale,
                                    image->origin};
    const std::optional<PixelRect> rect = ImageBoxToPixels(placement, box);
    if (!rect) continue;
    any_hit = true;
    const Code code = PhotoCutImage(*image, *rect, box, PixelsPerUnit(*image), params);
    if (Failed(code)) return code;
    changed = true;
  }
  return any_image && !any_hit ? Code::kUndecided : Code::kDone;
}

int PhotoCut(host::FuncStatus& status, host::PhotoCutParams& params) {
  status.status = host::StatusWord::kNothingDone;
  const host::RasterImageRecord* first = Bound().state->first_raster;
  if (first == nullptr) return static_cast<int>(Code::kDone);
  const std::optional<BoxCorners> corners = PickBoxCorners(status, {.snap_flag = false});
  if (!corners) return static_cast<int>(Code::kDone);
  if (host::IsNearlyEqual(host::PointDistance(corners->first, corners->second), 0.0, kSameCorner)) {
    return static_cast<int>(Code::kDone);
  }
  const host::Box2D box = host::OrderBoxCorners(corners->first, corners->second);
  // The spacing offered comes from the first image, whichever images the box meets.
  params.spacing = DefaultStripeSpacing(PixelsPerUnit(*first), box);
  if (RunPhotoCutDialog(params, box.Width(), box.Height()) == 0) {
    return static_cast<int>(Code::kDone);
  }
  // The point input left its status; whatever fails from here on has done nothing.
  status.status = host::StatusWord::kNothingDone;
  Code code = Code::kBadArgument;
  bool changed = false;
  if (ParamsFitBox(params, box)) {
    const host::BusyScope busy;
    code = CutImagesUnderBox(box, params, changed);
  }
  if (changed) host::RedrawAll();
  if (Succeeded(code)) status.status = host::StatusWord::kDone;
  ReportStatus(code);
  return static_cast<int>(code);
}

}  // namespace

}  // namespace kelvra

SARVELLO_EXPORT int HF_PhotoCut(host::FuncStatus* status, host::PhotoCutParams* params) {
  return kelvra::RunCommand(status, [&] { return kelvra::PhotoCut(*status, *params); });
}

SARVELLO_EXPORT int HDH_PhotoCut(host::PhotoCutParams* /*params*/) { return 1; }
