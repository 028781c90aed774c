#pragma once
// What every reader's fuzz target does: the bytes as a file, read on a fresh document as the
// program runs a step, and a check that nothing unsound came into the drawing.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "host/entities.h"
#include "host/layers.h"
#include "host/point_input.h"
#include "host/state.h"
#include "standin/session.h"
#include "tormid/exports.h"

namespace sarvello::fuzz {

inline bool IsSound(host::Handle object, int depth = 0) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (!std::isfinite(record.x0) || !std::isfinite(record.y0) || !std::isfinite(record.x1) ||
      !std::isfinite(record.y1)) {
    return false;
  }
  if (const auto* curve = record.As<host::CurveControl>()) {
    if (!host::IsFinite(curve->control1) || !host::IsFinite(curve->control2) ||
        !host::IsFinite(curve->end)) {
      return false;
    }
  }
  if (record.kind != host::EntityKind::kContainer || depth > 64) return true;
  for (host::Handle member : host::Members(object)) {
    if (!IsSound(member, depth + 1)) return false;
  }
  return true;
}

/// Runs a reader on the bytes; aborts when a coordinate that isn't finite came in.
inline int ReadBytes(int (*reader)(std::FILE*), const std::uint8_t* data, std::size_t size,
                     bool click_first = false) {
  static const bool bound = LibMain(nullptr, 0, 0, "") == 1;
  if (!bound) std::abort();
  host::ResetHost();
  host::ClearInput();
  standin::SetDefaultPlacement(true);
  if (click_first) {
    host::UserInput click;
    click.point = {1.0, 10.0};
    host::QueueInput(click);
  }
  std::FILE* file = std::tmpfile();
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::rewind(file);
  host::BeginCommand();
  const int result = reader(file);
  host::EndCommand(result == 1);
  std::fclose(file);
  standin::TakeMessages();
  for (std::size_t i = 0; i < host::GetColorCount(); ++i) {
    const host::Handle layer =
        host::GetLayerForColor(host::lists::kDrawingLayers, host::GetColorValue(i));
    for (host::Handle object : host::Members(layer)) {
      if (!IsSound(object)) std::abort();
    }
  }
  return 0;
}

}  // namespace sarvello::fuzz
