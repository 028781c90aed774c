// Text objects: a container of sub-kind text holding one run, whose detail keeps the layout and
// the characters. The box comes from the real font outlines.

#include <algorithm>
#include <utility>

#include "host/entities.h"
#include "host/path_builder.h"
#include "host/text.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"
#include "standin/text/text_outlines.h"

namespace standin::pallund {

using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::TextCharRecord;
using host::TextDetail;

// Builds a run that belongs to no list yet, so measuring code can use it without changing the
// document. The values that can be edited go into the record and its detail, and the whole layout
// is kept beside them for the rest; LoadTextEntity puts the two together again.
EntityRecord MakeTextRun(const host::TextBuild& build) {
  const host::ArcTextRecord& layout = build.layout;
  EntityRecord run;
  run.kind = EntityKind::kTextRun;
  run.x0 = layout.anchor.x;
  run.y0 = layout.anchor.y;
  run.x1 = layout.angle;
  run.y1 = layout.slant;
  if (layout.mirrored) run.flags |= host::entity_flag::kMirrored;
  TextDetail detail;
  detail.width_ratio = layout.width_ratio;
  detail.height = layout.height;
  detail.on_arc = layout.on_arc;
  detail.arc_centre = layout.centre;
  detail.arc_radius = layout.radius;
  detail.line_advance = layout.line_advance;
  detail.layout = layout;
  // The end mark and whatever follows it are not stored. Without a mark, all characters are kept.
  const auto end = std::find_if(build.characters.begin(), build.characters.end(),
                                [](const TextCharRecord& c) { return c.code == host::kEndOfText; });
  detail.characters.assign(build.characters.begin(), end);
  run.detail = std::move(detail);
  return run;
}

// Takes either the text's container or the run itself. A run that is returned always has a
// TextDetail, so callers use As<TextDetail>() without checking it.
const EntityRecord* TextRunOf(Handle object) {
  Document& doc = Doc();
  if (!doc.IsLive(object)) return nullptr;
  const EntityRecord& record = doc.Read(object);
  if (record.kind == EntityKind::kTextRun) return record.As<TextDetail>() ? &record : nullptr;
  if (!record.IsContainer(host::SubKind::kText)) return nullptr;
  // The first usable run stands for the whole text.
  for (Handle member : host::Members(object)) {
    const EntityRecord& run = doc.Read(member);
    if (run.kind == EntityKind::kTextRun && run.As<TextDetail>()) return &run;
  }
  return nullptr;
}

}  // namespace standin::pallund

namespace host {

using standin::pallund::Doc;
using standin::pallund::Document;

Handle CreateTextEntity(Handle list, const TextBuild& build) {
  Document& doc = Doc();
  // All checks come before BeginPathEntity, so a refused build leaves no empty container behind.
  if (!IsFinite(build.layout.anchor) || !std::isfinite(build.layout.height) ||
      !std::isfinite(build.layout.angle)) {
    return kNoHandle;
  }
  // The arc's values are only checked for a text on an arc, so a straight text may carry unusable
  // ones.
  if (build.layout.on_arc &&
      (!IsFinite(build.layout.centre) || !std::isfinite(build.layout.radius) ||
       !std::isfinite(build.layout.start_angle) || !std::isfinite(build.layout.width_ratio))) {
    return kNoHandle;
  }
  const auto text = BeginPathEntity(list, SubKind::kText, 0);
  if (!text) return kNoHandle;
  EntityRecord run = standin::pallund::MakeTextRun(build);
  const Box2D box = standin::TextBox(run);
  // Measured and stored here because the run is moved into the document on the next line. The
  // length is the width of the upright box, so for a turned text it is not the distance along the
  // baseline.
  run.As<TextDetail>()->length = box.IsEmpty() ? 0.0 : box.Width();
  doc.AllocateLast(std::move(run), text->head);
  // Comes after the run is in the container, so that the entity is finished with its content in
  // place.
  FinishEntity(text->object);
  return text->object;
}

// Nothing here sets the arc: build.layout.on_arc alone decides whether the text follows one.
Handle CreateArcTextEntity(Handle list, const TextBuild& build) {
  return CreateTextEntity(list, build);
}

// Fills the build from a stored text, ready to be changed and given to CreateTextEntity. When it
// returns false the build has not been touched.
bool LoadTextEntity(Handle object, TextBuild& build) {
  const EntityRecord* run = standin::pallund::TextRunOf(object);
  if (run == nullptr) return false;
  const TextDetail& detail = *run->As<TextDetail>();
  // The record's own fields win over the layout kept with it, since edits write those.
  ArcTextRecord layout = detail.layout;
  layout.anchor = run->first();
  layout.angle = run->x1;
  layout.slant = run->y1;
  layout.mirrored = run->Has(entity_flag::kMirrored);
  layout.width_ratio = detail.width_ratio;
  layout.height = detail.height;
  layout.on_arc = detail.on_arc;
  layout.centre = detail.arc_centre;
  layout.radius = detail.arc_radius;
  layout.line_advance = detail.line_advance;
  build.layout = layout;
  build.characters = detail.characters;
  // MakeTextRun cuts this mark off again, so loading and creating a text of two characters gives
  // three entries in the build and two in the new run.
  build.characters.emplace_back();  // the end of the text
  build.open = true;
  return true;
}

}  // namespace host
