/*
 * Builds a table of regions per colour, cuts the colours by one another and derives a band along
 * the outlines that are left. StrokeSelection drives the steps over one shared table: collecting,
 * preparing each entry, cutting and offsetting, then writing the entries and last the band. The
 * order of the entries decides which colour gives way to which. The first failing code ends the
 * run, and whatever was written before it is not taken back here.
 */
#include "kelvra/regions/stroke/stroke_selection.h"

#include <utility>

#include "host/entities.h"
#include "host/layers.h"
#include "host/selection.h"
#include "kelvra/kernel/module.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/exact_offset/region_list_offset.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"
#include "kelvra/regions/region_writers.h"
#include "kelvra/regions/set_operations.h"
#include "kelvra/regions/trapping/trap_selection.h"

namespace kelvra {

namespace {

using host::Handle;

/// The band's offsets: the step factor's cap, one pass, mitre joints, butt ends.
constexpr double kBandFactorLimit = 0.01;
constexpr int kBandPasses = 1;
/// The strokes are written as part of the command's change, unfilled.
constexpr bool kUndoable = true;
constexpr int kResultFillWord = 0;

bool LayerVisible(Handle layer) {
  // A layer without a colour entry counts as visible.
  const host::ColourDetail* entry = host::GetColorEntry(host::GetOwnerList(layer));
  return !entry || entry->state != host::ColorState::kHidden;
}

/// Outlines counter-clockwise, islands lifted to the top, open paths apart, the rest welded.
Code PrepareEntry(ColorRegionEntry& entry) {
  // Orientation comes first because the weld and the later subtraction tell outlines from holes by
  // the sign of their area.
  if (const Code code = OrientRegionTree(entry.closed, Winding::kOutlinesCounterClockwise);
      Failed(code)) {
    return code;
  }
  FlattenRegionTree(entry.closed);
  entry.open.splice(SeparateOpenPaths(entry.closed));
  // A colour made of open paths alone ends here; the weld would answer kEmpty for it instead of
  // kDone.
  if (entry.closed.empty()) return Code::kDone;
  return UnionRegionList(entry.closed, {HostProgress()});
}

// Cuts each colour by all later ones, so with three colours the first loses the second and third,
// the second loses the third, and the third stays whole. The cutter is always still uncut, since
// it lies after the entry being worked on. Writing the bound as i + 1 keeps an empty table from
// wrapping the unsigned size.
Code KnockOut(ColorRegionTable& table) {
  for (std::size_t i = 0; i + 1 < table.size(); ++i) {
    for (std::size_t j = i + 1; j < table.size(); ++j) {
      // An earlier cutter may have used up this colour, so the test is repeated for each j.
      if (table[i].closed.empty()) break;
      if (table[j].closed.empty()) continue;
      Result<RegionList> rest =
          SubtractRegionLists(table[i].closed, table[j].closed, {HostProgress()});
      if (!rest) return rest.code();
      table[i].closed = std::move(*rest);
    }
  }
  return Code::kDone;
}

Code Offset(const RegionList& list, double h, OffsetSign sign, RegionList& into) {
  if (list.empty()) return Code::kDone;
  return OffsetRegionList(list, h, kBandFactorLimit, sign, kBandPasses, JoinStyle::kMiter,
                          CapStyle::kButt, into, HostProgress());
}

/// The layer an entry is written back to: its colour's, or where its objects came from when
/// the colour is not in the palette.
Handle WriteLayer(const ColorRegionEntry& entry) {
  if (entry.index == kNoColourIndex) return entry.layer;
  const Handle colour = host::GetColorValue(entry.index);
  const Handle layer =
      colour ? host::GetLayerForColor(host::lists::kDrawingLayers, colour) : host::kNoHandle;
  // The first object's layer also serves when the palette colour has no value or no drawing layer.
  return layer ? layer : entry.layer;
}

Code Write(const RegionList& list, Handle layer) {
  if (list.empty()) return Code::kDone;
  const Result<Handle> written = WriteRegionsAsPath(list, {layer, kUndoable, kResultFillWord});
  return written ? Code::kDone : written.code();
}

}  // namespace

// Objects whose colour is not in the palette carry the same index, kNoColourIndex, and so share
// one entry. A new entry is pushed only after its regions were read, so a failed read adds none.
// Open paths land in the closed list too, until the entry is prepared.
Code AddToColorTable(Handle object, std::uint16_t index, Handle layer, ColorRegionTable& table) {
  for (ColorRegionEntry& entry : table) {
    if (entry.index == index) {
      Result<RegionList> regions = ReadEntityRegions(object, ConversionMode::kContainment);
      if (!regions) return regions.code();
      entry.closed.splice(std::move(*regions));
      return Code::kDone;
    }
  }
  ColorRegionEntry entry;
  entry.index = index;
  entry.layer = layer;
  Result<RegionList> regions = ReadEntityRegions(object, ConversionMode::kContainment);
  if (!regions) return regions.code();
  entry.closed = std::move(*regions);
  table.push_back(std::move(entry));
  return Code::kDone;
}

Code CollectStrokeColors(const host::StrokeParams& params, ColorRegionTable& table) {
  if (params.all_objects) {
    host::ClearSelection();
    for (Handle layer : host::Members(host::lists::kDrawingLayers)) {
      if (!LayerVisible(layer)) continue;
      const std::uint16_t index = ColorListIndex(layer);
      for (Handle object : host::Members(layer)) {
        if (const Code code = AddToColorTable(object, index, layer, table); Failed(code)) {
          return code;
        }
        // The object joins the selection once its regions are in the table, so the objects the
        // command later deletes are the ones gathered here.
        host::AddToSelection(object);
      }
    }
    return Code::kDone;
  }
  // Selected objects take part whatever the visibility of their layer.
  for (Handle object : host::SelectedObjects()) {
    const Handle layer = host::GetEntityLayer(object);
    if (const Code code = AddToColorTable(object, ColorListIndex(layer), layer, table);
        Failed(code)) {
      return code;
    }
  }
  return Code::kDone;
}

Code StrokeColorTable(double h, ColorRegionTable& table, RegionList& band) {
  // The cut comes before the width test, so a width of 0.0001, whose half is 0.00005, still cuts
  // the colours and merely adds no band.
  if (const Code code = KnockOut(table); Failed(code)) return code;
  if (h < kNoBandHalfWidth) return Code::kDone;
  // Outlines run counter-clockwise, so the offset as given moves them inward.
  RegionList inner, outer, open_bands;
  for (const ColorRegionEntry& entry : table) {
    if (const Code code = Offset(entry.closed, h, OffsetSign::kAsGiven, inner); Failed(code)) {
      return code;
    }
    if (const Code code = Offset(entry.closed, h, OffsetSign::kNegated, outer); Failed(code)) {
      return code;
    }
    // An open path's offset is its whole band already, whatever the sign.
    if (const Code code = Offset(entry.open, h, OffsetSign::kAsGiven, open_bands); Failed(code)) {
      return code;
    }
  }
  // The inner loops turned against the outer ones, which are welded where colours meet, bound
  // the band.
  if (!inner.empty()) {
    if (const Code code = ReverseRegionList(inner); Failed(code)) return code;
  }
  // With nothing but open paths both loop lists are empty, and welding an empty list would give
  // kEmpty. Otherwise the weld removes the overlap between neighbours: with h = 1, two colours
  // sharing an edge each reach 1 past it.
  if (!outer.empty()) {
    if (const Code code = UnionRegionList(outer, {HostProgress()}); Failed(code)) return code;
  }
  band.splice(std::move(inner));
  band.splice(std::move(outer));
  band.splice(std::move(open_bands));
  return Code::kDone;
}

Code StrokeSelection(const host::StrokeParams& params) {
  ColorRegionTable table;
  if (const Code code = CollectStrokeColors(params, table); Failed(code)) return code;
  for (ColorRegionEntry& entry : table) {
    if (const Code code = PrepareEntry(entry); Failed(code)) return code;
  }
  RegionList band;
  if (const Code code = StrokeColorTable(params.width / 2.0, table, band); Failed(code)) {
    return code;
  }
  for (ColorRegionEntry& entry : table) {
    // The open paths rejoin their colour only now, after the cutting, so that both kinds go into
    // one compound path.
    entry.closed.splice(std::move(entry.open));
    if (const Code code = Write(entry.closed, WriteLayer(entry)); Failed(code)) return code;
  }
  return Write(band, host::GetDrawingEntityList());
}

}  // namespace kelvra
