#pragma once
// Raster images chained into the test's document from bitmaps made in the test, and the
// clicks that pick boxes on them.

#include "host/point_input.h"
#include "host/rovix.h"
#include "host/state.h"
#include "tests/kelvra/tracing/bitmaps.h"

namespace sarvello::test {

/// Chains a raster image of the bitmap's pixels, its top-left corner at `corner`.
inline host::RasterImageRecord& AddImage(const kelvra::testing::TestBitmap& bitmap,
                                         host::Point2D corner, double dpi) {
  host::RasterImageRecord& raster = *host::NewRasterImage();
  raster.width = bitmap.width;
  raster.height = bitmap.height;
  raster.row_bytes = (bitmap.width + 7) / 8;
  raster.resolution = dpi;
  raster.origin = corner;
  for (const auto& row : bitmap.rows) raster.bits.insert(raster.bits.end(), row.begin(), row.end());
  raster.grey.assign(static_cast<std::size_t>(bitmap.width) * bitmap.height, 255);
  host::RasterImageRecord** link = &host::GetHostState().first_raster;
  while (*link) link = &(*link)->next;
  *link = &raster;
  host::GetHostState().current_raster = &raster;
  return raster;
}

/// The image's pixels as a bitmap again.
inline kelvra::testing::TestBitmap BitmapOf(const host::RasterImageRecord& raster) {
  kelvra::testing::TestBitmap bitmap =
      kelvra::testing::TestBitmap::Blank(raster.width, raster.height);
  for (int y = 0; y < raster.height; ++y) {
    const auto from = raster.bits.begin() + static_cast<std::ptrdiff_t>(y) * raster.row_bytes;
    bitmap.rows[static_cast<std::size_t>(y)].assign(from, from + raster.row_bytes);
  }
  return bitmap;
}

inline host::UserInput Press(host::Point2D at, int flags = 0) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kClick;
  input.point = at;
  input.status_flags = flags;
  return input;
}

/// Queues the presses at the two corners of a box, both with `flags`, and gives the status a
/// command picking that box starts from: the same flags.
inline host::FuncStatus QueueBox(host::Point2D a, host::Point2D b, int flags = 0) {
  host::QueueInput(Press(a, flags));
  host::QueueInput(Press(b, flags));
  host::FuncStatus preset;
  preset.flags = flags;
  return preset;
}

}  // namespace sarvello::test
