// Colours and their layers. A colour is an entry of the colour list; at the same position of
// the drawing and panel lists stands its layer record, whose child heads the layer's objects.

#include "host/layers.h"

#include <utility>

#include "host/entities.h"
#include "host/state.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"

namespace host {

using standin::pallund::Change;
using standin::pallund::Doc;
using standin::pallund::Document;

namespace {

// Finds layers from colours and colours from layers by counting positions, since no record stores
// the link. The three lists must therefore grow and shrink together: creating a colour appends to
// each of them, and deleting one unlinks from each. The display mode picks the layer list that
// drawing uses. State changes pass through SetColorState, which demotes the colour that was
// current and then points the host state's current list at the matching layer.
constexpr int kComponentRange = 256;
constexpr Rgb kBlack{0, 0, 0};

// The remainder of a negative number is negative in C++, hence the second step: -1 becomes 255,
// and 300 becomes 44.
int Component(int value) { return ((value % kComponentRange) + kComponentRange) % kComponentRange; }
Rgb Wrapped(Rgb rgb) { return {Component(rgb.red), Component(rgb.green), Component(rgb.blue)}; }

// The result is optional because position 0 is a real answer, distinct from not found.
std::optional<std::size_t> PositionIn(Handle list, Handle member) {
  std::size_t index = 0;
  for (Handle at : Members(list)) {
    if (at == member) return index;
    ++index;
  }
  return std::nullopt;
}

Handle AtPosition(Handle list, std::size_t position) {
  std::size_t index = 0;
  for (Handle at : Members(list)) {
    if (index++ == position) return at;
  }
  return kNoHandle;
}

// The owner test matters as well as the kind: positions are counted in the colour list, so a
// colour record outside it has no layers.
bool IsColour(Handle colour) {
  const EntityRecord& record = Doc().Read(colour);
  return !record.dead && record.kind == EntityKind::kColour && record.owner == lists::kColours;
}

/// The layer record of a colour in list 20 or 21.
Handle LayerRecordOf(Handle list, Handle colour) {
  if (!IsColour(colour)) return kNoHandle;
  const auto position = PositionIn(lists::kColours, colour);
  return position ? AtPosition(list, *position) : kNoHandle;
}

Handle LayerHead(Handle layer_record) { return Doc().Read(layer_record).child; }

Handle AddLayerRecord(Handle list) {
  Document& doc = Doc();
  EntityRecord layer;
  layer.kind = EntityKind::kLayer;
  const Handle record = doc.AllocateLast(std::move(layer), list);
  // The record must exist before a list head can hang under it; LayerHead later reads that head as
  // the record's child.
  doc.AddListHead(record, false);
  return record;
}

// With duplicate names the first colour in list order decides.
Handle FindByName(Handle list, const std::string& name) {
  for (Handle colour : Members(lists::kColours)) {
    if (const auto* entry = GetColorEntry(colour); entry && entry->name == name) {
      return GetLayerForColor(list, colour);
    }
  }
  return kNoHandle;
}

Handle CurrentColour() {
  for (Handle colour : Members(lists::kColours)) {
    if (const auto* entry = GetColorEntry(colour); entry && entry->state == ColorState::kCurrent) {
      return colour;
    }
  }
  return kNoHandle;
}

Handle ModeList() {
  return GetHostState().display_mode == DisplayMode::kPanelView ? lists::kPanelLayers
                                                                : lists::kDrawingLayers;
}

}  // namespace

Handle GetFirstLayer() {
  const EntityRecord& head = Doc().Read(ModeList());
  // This is a layer record, whereas the lookups by colour return the list head below such a
  // record.
  return head.next;
}

Handle GetDrawingEntityList() { return GetLayerForColor(ModeList(), CurrentColour()); }

Handle GetEntityLayer(Handle object) {
  Document& doc = Doc();
  if (!doc.IsLive(object)) return kNoHandle;
  // A group is located through its number: the first top-level member that carries it decides the
  // layer, with the drawing layers searched before the panel layers.
  if (doc.Read(object).kind == EntityKind::kGroup) {
    const std::int32_t number = doc.Read(object).group;
    for (Handle layer_list : {lists::kDrawingLayers, lists::kPanelLayers}) {
      for (Handle layer : Members(layer_list)) {
        for (Handle member : Members(layer)) {
          if (doc.Read(member).group == number) return LayerHead(layer);
        }
      }
    }
    return kNoHandle;
  }
  // The owner of the top-level object is the head of its list, and that head counts as a layer
  // only when a layer record owns it in turn.
  const Handle head = doc.Read(doc.TopLevel(object)).owner;
  return doc.Read(doc.Read(head).owner).kind == EntityKind::kLayer ? head : kNoHandle;
}

Handle GetLayerForColor(Handle list, Handle colour) {
  const Handle head = ListHeadOf(list);
  // Only these two lists run parallel to the colour list; a position in another list would mean
  // nothing.
  if (head != lists::kDrawingLayers && head != lists::kPanelLayers) return kNoHandle;
  const Handle record = LayerRecordOf(head, colour);
  return record ? LayerHead(record) : kNoHandle;
}

Handle GetOwnerList(Handle layer) {
  Document& doc = Doc();
  Handle record = layer;
  // Both forms of a layer are accepted: a list head is first replaced by the record that owns it.
  if (doc.Read(record).kind == EntityKind::kListHead) record = doc.Read(record).owner;
  if (!doc.IsLive(record) || doc.Read(record).kind != EntityKind::kLayer) return kNoHandle;
  // The record's own owner tells which of the two layer lists to count in.
  const auto position = PositionIn(doc.Read(record).owner, record);
  return position ? AtPosition(lists::kColours, *position) : kNoHandle;
}

ColorState GetLayerState(Handle layer) {
  const ColourDetail* entry = GetColorEntry(GetOwnerList(layer));
  // A layer without a colour entry reads as hidden.
  return entry ? entry->state : ColorState::kHidden;
}

std::size_t GetColorCount() { return CountChain(lists::kColours); }

Handle GetColorValue(std::size_t index) { return AtPosition(lists::kColours, index); }

const ColourDetail* GetColorEntry(Handle colour) {
  return IsColour(colour) ? Doc().Read(colour).As<ColourDetail>() : nullptr;
}

std::string GetColorName(Handle colour) {
  const ColourDetail* entry = GetColorEntry(colour);
  return entry ? entry->name : std::string();
}

bool SetColorState(Handle colour, ColorState state) {
  if (!IsColour(colour)) return false;
  if (state == ColorState::kCurrent) {
    // One colour is current at a time.
    for (Handle other : Members(lists::kColours)) {
      const auto* entry = GetColorEntry(other);
      if (other != colour && entry && entry->state == ColorState::kCurrent) {
        Doc().Write(other, Change::kAll).As<ColourDetail>()->state = ColorState::kNormal;
      }
    }
  }
  // An unchanged state is not written, so the document notes no edit for it.
  if (GetColorEntry(colour)->state != state) {
    Doc().Write(colour, Change::kAll).As<ColourDetail>()->state = state;
  }
  // The refresh runs even when no state changed, because the current list also depends on the
  // display mode.
  RefreshColorStates();
  return true;
}

void RefreshColorStates() {
  // When no layer is found, the current list keeps its old value.
  if (const Handle layer = GetDrawingEntityList()) GetHostState().current_list = layer;
}

Handle CreateColorLayer(const std::string& name, Rgb rgb, const std::string& information) {
  Document& doc = Doc();
  EntityRecord colour;
  colour.kind = EntityKind::kColour;
  colour.detail = ColourDetail{name, Wrapped(rgb), information, ColorState::kNormal};
  // The three appends give the new records the same position at the ends of their lists. The
  // colour starts as normal, so the current colour stays current.
  const Handle handle = doc.AllocateLast(std::move(colour), lists::kColours);
  AddLayerRecord(lists::kDrawingLayers);
  AddLayerRecord(lists::kPanelLayers);
  return handle;
}

bool ChangeColorEntry(Handle colour, const ColourDetail& detail) {
  if (!IsColour(colour)) return false;
  ColourDetail changed = detail;
  changed.rgb = Wrapped(detail.rgb);
  const ColorState state = changed.state;
  // The old state is written back with the other fields; SetColorState then applies the wanted
  // one, so that another current colour is demoted.
  changed.state = GetColorEntry(colour)->state;
  Doc().Write(colour, Change::kAll).detail = std::move(changed);
  return SetColorState(colour, state);
}

bool DeleteColorEntry(Handle colour) {
  Document& doc = Doc();
  // The last colour stays, and a colour whose layers hold objects is never deleted with them.
  if (!IsColour(colour) || GetColorCount() <= 1 || !IsColorUnlocked(colour)) return false;
  const bool was_current = GetColorEntry(colour)->state == ColorState::kCurrent;
  // Both layer records are looked up before anything is unlinked, because the lookup needs the
  // colour still in its list and the positions still matching.
  const Handle drawing = LayerRecordOf(lists::kDrawingLayers, colour);
  const Handle panel = LayerRecordOf(lists::kPanelLayers, colour);
  for (Handle record : {drawing, panel, colour}) {
    if (record == kNoHandle) continue;
    doc.Unlink(record);
    doc.MarkDead(record);
  }
  // At least one colour remains after the count check above, so the first one can take over as
  // current.
  if (was_current) SetColorState(GetColorValue(0), ColorState::kCurrent);
  return true;
}

bool IsColorUnlocked(Handle colour) {
  if (!IsColour(colour)) return false;
  for (Handle list : {lists::kDrawingLayers, lists::kPanelLayers}) {
    // Objects in either list lock the colour, so one that looks unused in the drawing may still be
    // held by the panel.
    if (const Handle layer = GetLayerForColor(list, colour); layer && CountChain(layer) > 0) {
      return false;
    }
  }
  return true;
}

Handle GetColorLayerByName(const std::string& name) {
  return FindByName(lists::kDrawingLayers, name);
}

Handle FindColorLayerByName(const std::string& name) {
  return FindByName(lists::kPanelLayers, name);
}

bool ColorLayerExists(const std::string& name) { return GetColorLayerByName(name) != kNoHandle; }

Handle FindColorByRGB(Rgb rgb) {
  // Stored values are wrapped, so the wanted one must be too: (256, 0, 0) finds an entry of (0, 0,
  // 0).
  const Rgb wanted = Wrapped(rgb);
  for (Handle colour : Members(lists::kColours)) {
    if (const auto* entry = GetColorEntry(colour); entry && entry->rgb == wanted) return colour;
  }
  return kNoHandle;
}

}  // namespace host

namespace standin::pallund {

void CreateDefaultColours() {
  const Handle black = host::CreateColorLayer("Black", host::kBlack);
  // New colours start as normal, so this one has to be made current; doing so also sets the host's
  // current list.
  host::SetColorState(black, host::ColorState::kCurrent);
}

}  // namespace standin::pallund
