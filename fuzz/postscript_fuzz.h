#pragma once
// What the PostScript-family fuzz targets share: each input is written to a file and read by a
// reader on a fresh document, placed at its own coordinates, with "yes" to any question; then
// every coordinate in the drawing must be finite.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "host/entities.h"
#include "host/entity.h"
#include "host/point_input.h"
#include "host/state.h"
#include "standin/session.h"
#include "tormid/exports.h"

namespace sarvello::fuzz {

inline bool IsFiniteRecord(const host::EntityRecord& record) {
  if (!std::isfinite(record.x0) || !std::isfinite(record.y0) || !std::isfinite(record.x1) ||
      !std::isfinite(record.y1)) {
    return false;
  }
  if (const host::CurveControl* curve = record.As<host::CurveControl>()) {
    return host::IsFinite(curve->control1) && host::IsFinite(curve->control2) &&
           host::IsFinite(curve->end);
  }
  if (const host::TextDetail* text = record.As<host::TextDetail>()) {
    if (!std::isfinite(text->height) || !std::isfinite(text->width_ratio)) return false;
    for (const host::TextCharRecord& c : text->characters) {
      if (!std::isfinite(c.size) || !std::isfinite(c.kerning) || !std::isfinite(c.slant))
        return false;
    }
  }
  return true;
}

/// Every member of a list and of the containers in it, depth first.
inline void CheckFinite(host::Handle list) {
  for (host::Handle object : host::Members(list)) {
    const host::EntityRecord& record = host::GetEntityRecord(object);
    if (!IsFiniteRecord(record)) __builtin_trap();
    if (record.kind == host::EntityKind::kContainer && record.child != host::kNoHandle) {
      CheckFinite(record.child);
    }
  }
}

inline int ReadAsFile(int (*reader)(std::FILE*), const std::uint8_t* data, std::size_t size) {
  static const bool bound = LibMain(nullptr, 0, 0, "") == 1;
  if (!bound) return 0;
  host::ResetHost();
  standin::SetDefaultPlacement(true);
  host::UserInput yes;
  yes.kind = host::UserInput::Kind::kAnswer;
  yes.reply = host::UserInput::Reply::kYes;
  host::QueueInput(yes);
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return 0;
  if (size > 0) std::fwrite(data, 1, size, file);
  std::rewind(file);
  host::BeginCommand();
  const int result = reader(file);
  host::EndCommand(result == 1);
  std::fclose(file);
  for (host::Handle layer : host::Members(host::lists::kDrawingLayers)) CheckFinite(layer);
  standin::TakeMessages();
  return 0;
}

}  // namespace sarvello::fuzz
