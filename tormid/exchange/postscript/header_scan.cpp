#include "tormid/exchange/postscript/header_scan.h"

#include <array>
#include <cmath>

#include "host/guards.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::postscript {

namespace {
constexpr std::array<int, 4> kBinaryPreamble = {0xC5, 0xD0, 0xD3, 0xC6};
constexpr std::size_t kBoxValues = 4;
}  // namespace

bool HasBinaryPreamble(LineSource& source) {
  const long start = source.Tell();
  bool binary = true;
  for (int expected : kBinaryPreamble) {
    if (source.Get() != expected) {
      binary = false;
      break;
    }
  }
  source.Seek(start < 0 ? 0 : start);
  return binary;
}

StartSearch FindPostScriptStart(LineSource& source, std::optional<std::size_t> limit) {
  std::size_t counted = 0;
  int c = source.Get();
  while (c != LineSource::kEnd) {
    if (c == '%') {
      c = source.Get();
      if (c == '!') return StartSearch::kFound;
      // The character after a "%" is not counted; another "%" may begin the mark itself.
      if (c != '%') c = source.Get();
      continue;
    }
    host::BusyScope::Step();
    if (limit && ++counted > *limit) return StartSearch::kNotPostScript;
    c = source.Get();
  }
  return StartSearch::kEnd;
}

std::optional<host::Box2D> ParseBoundingBox(std::string_view rest, MissingValues missing) {
  std::vector<double> values = ScanReals(rest, kBoxValues);
  if (values.size() < kBoxValues) {
    if (missing == MissingValues::kRefuse) return std::nullopt;
    values.resize(kBoxValues, 0.0);
  }
  for (double v : values) {
    if (!std::isfinite(v)) return std::nullopt;
  }
  return host::Box2D{{values[0], values[1]}, {values[2], values[3]}};
}

std::optional<ImportUnits> PlaceDrawing(const host::Box2D& points_box) {
  ImportUnits units;
  const std::optional<host::Point2D> offset = PutBoxWithTab(units.ScaledBox(points_box));
  if (!offset) return std::nullopt;
  units.offset = *offset;
  return units;
}

}  // namespace tormid::postscript
