// The image step: a raster image read from a PNG or BMP file, for the tracing and clean-up
// commands.

#include <cerrno>
#include <cstring>

#include "host/rovix.h"
#include "runner/phrase.h"
#include "runner/step_runs.h"

namespace runner {

StepOutcome RunImage(StepContext&, const StepArguments& arguments) {
  const std::string& file = arguments.Text(0);
  host::RasterImageRecord* raster = host::NewRasterImage();
  if (!raster) return StepOutcome::Failed("no memory for the image " + Quoted(file));
  if (!host::LoadRasterImageKind0(file, raster)) {
    host::FreeRasterImage(raster);
    return StepOutcome::Failed("could not read " + Quoted(file) +
                               " as a PNG or an uncompressed BMP image");
  }
  raster->origin = {arguments.Number(1), arguments.Number(2)};
  raster->resolution = arguments.Number(3);
  raster->scale = 1.0;
  return StepOutcome::Done();
}

}  // namespace runner
