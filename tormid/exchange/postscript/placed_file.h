#pragma once
// The frame that the PostScript-family readers share: the text context, the header scan, the
// placement by the user and the body read, each scan in the busy state.

#include <cstdio>
#include <optional>

#include "host/geometry_types.h"
#include "host/guards.h"
#include "host/text.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/header_scan.h"
#include "tormid/exchange/postscript/import_units.h"
#include "tormid/exchange/postscript/line_source.h"

namespace tormid::postscript {

/// What a header scan found: the drawing's box in points and where the body begins.
struct PlacedHeader {
  host::Box2D box;
  long body = 0;
};

/// Reads a file through `scan` (LineSource& -> optional<PlacedHeader>), the user's placement of
/// its box, and `read` (LineSource&, TextBuild&, const ImportUnits& -> result). `end` finishes
/// the import with a result: the body's, or 0 when the text context cannot be opened. A refused
/// header or a cancelled placement gives 0 at once, with nothing built and no import end.
template <class Scan, class Read, class End>
int ReadPlacedFile(std::FILE* stream, Scan&& scan, Read&& read, End&& end) {
  if (stream == nullptr) return 0;
  TextBuildScope text;
  if (!text.ok()) return end(0);
  LineSource lines(stream);
  std::optional<PlacedHeader> header;
  {
    host::BusyScope busy;
    header = scan(lines);
  }
  if (!header) return RefuseImport(0);
  const std::optional<ImportUnits> units = PlaceDrawing(header->box);
  if (!units || !lines.Seek(header->body)) return 0;
  int result = 0;
  {
    host::BusyScope busy;
    result = read(lines, text.build(), *units);
  }
  text.Close();
  return end(result);
}

}  // namespace tormid::postscript
