// Raster images named by a drawing: loaded from their files, current once loaded.

#include "host/messages.h"
#include "host/rovix.h"
#include "host/state.h"
#include "tormid/exchange/native/drawing_build.h"

namespace tormid::native {

namespace {

using Loader = bool (*)(const std::string&, host::RasterImageRecord*);

std::optional<Loader> LoaderOf(int kind) {
  switch (kind) {
    case 0:
      return host::LoadRasterImageKind0;
    case 1:
      return host::LoadRasterImageKind1;
    case 2:
      return host::LoadRasterImageKind2;
    default:
      return std::nullopt;
  }
}

}  // namespace

// The new record becomes the current raster before its loader runs. An unknown kind or a failed
// load frees it and puts the saved pointer back, so the host state is not left pointing at the
// freed record.
bool AddRaster(const RasterValues& values) {
  host::HostState& state = host::GetHostState();
  host::RasterImageRecord* raster = host::NewRasterImage();
  if (!raster) return false;
  host::RasterImageRecord* saved = state.current_raster;
  state.current_raster = raster;
  raster->origin = values.position;
  raster->scale = values.value;
  raster->reserved200 = 0;
  raster->reserved136 = 0;
  raster->file_name = values.file_name;
  raster->kind = values.kind;
  host::TraceText("in: bitmapfilename=%s", values.file_name.c_str());
  const std::optional<Loader> loader = LoaderOf(values.kind);
  const bool loaded = loader && (*loader)(values.file_name, raster);
  if (!loaded) {
    host::FreeRasterImage(raster);
    state.current_raster = saved;
    return false;
  }
  // The loader was handed the whole record and may have written to it, so the kind is set again:
  // after a successful load it is the drawing's, whatever the loader left there.
  raster->kind = values.kind;
  return true;
}

}  // namespace tormid::native
