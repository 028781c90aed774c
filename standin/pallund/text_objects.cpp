// Text objects: a container of sub-kind text holding one run, whose detail keeps the layout and
// the characters. The box comes from the real font outlines.

#include <algorithm>

#include "host/entities.h"
#include "host/path_builder.h"
#include "host/text.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"
#include "standin/text/text_outlines.h"

namespace host {

using standin::pallund::Change;
using standin::pallund::Doc;
using standin::pallund::Document;

namespace {

EntityRecord MakeRun(const TextBuild& build) {
  const ArcTextRecord& layout = build.layout;
  EntityRecord run;
  run.kind = EntityKind::kTextRun;
  run.x0 = layout.anchor.x;
  run.y0 = layout.anchor.y;
  run.x1 = layout.angle;
  run.y1 = layout.slant;
  if (layout.mirrored) run.flags |= entity_flag::kMirrored;
  TextDetail detail;
  detail.width_ratio = layout.width_ratio;
  detail.height = layout.height;
  detail.on_arc = layout.on_arc;
  detail.arc_centre = layout.centre;
  detail.arc_radius = layout.radius;
  detail.line_advance = layout.line_advance;
  detail.layout = layout;
  const auto end = std::find_if(build.characters.begin(), build.characters.end(),
                                [](const TextCharRecord& c) { return c.code == kEndOfText; });
  detail.characters.assign(build.characters.begin(), end);
  run.detail = std::move(detail);
  return run;
}

}  // namespace

Handle CreateTextEntity(Handle list, const TextBuild& build) {
  Document& doc = Doc();
  if (!IsFinite(build.layout.anchor) || !std::isfinite(build.layout.height) ||
      !std::isfinite(build.layout.angle)) {
    return kNoHandle;
  }
  const auto text = BeginPathEntity(list, SubKind::kText, 0);
  if (!text) return kNoHandle;
  EntityRecord run = MakeRun(build);
  const Box2D box = standin::TextBox(run);
  run.As<TextDetail>()->length = box.IsEmpty() ? 0.0 : box.Width();
  const Handle run_handle = doc.Allocate(run, doc.Meta(text->head).scratch);
  doc.LinkLast(run_handle, text->head);
  FinishEntity(text->object);
  return text->object;
}

}  // namespace host
