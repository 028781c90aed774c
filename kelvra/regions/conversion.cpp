/*
 * Turns document objects into lists of region nodes. The main conversion is recursive: a plain
 * path is read node by node, a compound member by member, and other objects are first copied as
 * paths into a scratch compound whose members are then converted. A narrower walk takes only the
 * plain paths and passes over the rest. On top of these, the entry points nest the regions, set
 * open paths apart or collect them into groups keyed by layer. Lists move upward by splicing, and
 * a failure code ends the conversion at every level it passes.
 */
#include "kelvra/regions/conversion.h"

#include <utility>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/shape_tests.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_flatten.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_nodes.h"

namespace kelvra {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::SubKind;

/// The scratch list that takes the temporary copies of objects as paths.
constexpr Handle kConversionScratch = host::lists::kLastScratch;

const EntityRecord& Record(Handle object) { return host::GetEntityRecord(object); }

bool IsPlainPath(Handle object) { return Record(object).IsContainer(SubKind::kPath); }
bool IsCompound(Handle object) { return Record(object).IsContainer(SubKind::kCompound); }

/// The path record along the nodes: a start point, then a line end or a cubic's two controls
/// and end for each of its `nodes` nodes, with its area measured on the way.
struct NodesPath {
  PathRecord record;
  AreaSums area;
};

// Writes the short form in a single walk. The first node gives only the start point; each later
// line or curve node adds one element that begins at the last point written. The area sums receive
// the same elements, and the caller closes them with Measure.
NodesPath PathOfNodes(Handle path, std::size_t nodes) {
  NodesPath read;
  PathRecord& record = read.record;
  // An upper bound: a cubic takes three slots and the start one. Four nodes reserve 13, while a
  // start and three lines fill only 4.
  record.points.reserve(3 * nodes + 1);
  record.codes.reserve(3 * nodes + 1);
  record.element_boxes.reserve(nodes);
  bool first = true;
  // Each node's record is read once, for its contents and the handle of the next.
  for (Handle node = *host::Members(path).begin(); node != host::kNoHandle;) {
    const EntityRecord& n = Record(node);
    // Advanced before the branches, so that a `continue` below cannot hold the loop on the same
    // node.
    node = n.next;
    if (first) {
      record.points.push_back(n.first());
      record.codes.push_back(ElementCode::kStart);
      // A path of one node has no element to widen the box, which is then just this point.
      ExtendBBox(n.first(), record.box);
      first = false;
      continue;
    }
    // A copy, because after the appends below back() is already the new end, while the box and
    // area still need the old one.
    const Point2D from = record.points.back();
    Box2D element_box;
    if (const auto* curve = n.As<host::CurveControl>(); n.kind == EntityKind::kCurveNode && curve) {
      record.points.insert(record.points.end(), {curve->control1, curve->control2, curve->end});
      record.codes.insert(record.codes.end(),
                          {ElementCode::kControl, ElementCode::kControl, ElementCode::kCubicEnd});
      element_box = host::GetCurveBox({from, curve->control1, curve->control2, curve->end});
      read.area.AddCubic(from, curve->control1, curve->control2, curve->end);
    } else if (n.kind == EntityKind::kLineNode) {
      record.points.push_back(n.first());
      record.codes.push_back(ElementCode::kLineEnd);
      element_box = MinMaxOfPoints(from, n.first());
      read.area.AddLine(from, n.first());
    } else {
      continue;  // paths hold no other nodes
    }
    record.element_boxes.push_back(element_box);
    ++record.element_count;
    ExtendBBox(element_box, record.box);
  }
  return read;
}

/// The loops of one compound's own paths make one picture: a text's letters, each a compound
/// of its own, make one each.
void MarkPicture(RegionList& regions, Handle compound) {
  for (RegionRecord* region : regions) {
    region->picture = compound;
    MarkPicture(region->children, compound);
  }
}

// Keeps the compound's own paths in a list apart, so that the picture mark and the nesting by size
// reach them alone. They come last in the result whatever their place: members path P, compound C,
// path Q give C's regions, then P and Q.
Result<RegionList> ConvertCompound(Handle compound, ConversionMode mode) {
  RegionList converted;
  RegionList own_paths;
  for (Handle child : host::Members(compound)) {
    if (IsPlainPath(child)) {
      Result<RegionList> region = LinkPathRegion(child);
      if (!region) return region.code();
      own_paths.splice(std::move(*region));
    } else {
      Result<RegionList> nested = ConvertEntityRegions(child, mode);
      if (!nested) return nested.code();
      converted.splice(std::move(*nested));
    }
  }
  // Marked before the splice: afterwards the regions of inner compounds, which carry marks of
  // their own, would be overwritten.
  MarkPicture(own_paths, compound);
  // Containment is not handled here, as it needs the regions of the whole object;
  // ReadEntityRegions nests them once the list is complete.
  if (mode == ConversionMode::kCompoundsBySize) {
    if (const Code code = NestRegionsBySize({TolerantRegionRelation, HostProgress()}, own_paths);
        Failed(code)) {
      return code;
    }
  }
  converted.splice(std::move(own_paths));
  return converted;
}

/// Shapes, texts and the rest go through a temporary compound of their outlines.
Result<RegionList> ConvertCopyAsPaths(Handle object, ConversionMode mode) {
  const auto build = host::BeginPathEntity(kConversionScratch, SubKind::kCompound, 0);
  if (!build) return Code::kHostCallFailed;
  // Discards the scratch compound on every way out, a failed copy included. The path records hold
  // their own points, so the regions can outlast it.
  struct Discard {
    Handle compound;
    ~Discard() { host::DiscardEntity(compound); }
  } discard{build->object};
  if (!host::CopyEntityAsPaths(object, build->object)) return Code::kHostCallFailed;
  RegionList converted;
  // The members are converted one by one, not the scratch compound as a whole. Plain paths
  // directly in it therefore get no picture mark and no nesting by size; a compound among them
  // gets both as usual.
  for (Handle child : host::Members(build->object)) {
    Result<RegionList> regions = ConvertEntityRegions(child, mode);
    if (!regions) return regions.code();
    converted.splice(std::move(*regions));
  }
  return converted;
}

}  // namespace

AttributeKey KeyOf(Handle layer) { return static_cast<AttributeKey>(layer); }

Result<RegionList> LinkPathRegion(Handle path) {
  if (!IsPlainPath(path)) return Code::kBadArgument;
  const std::size_t nodes = host::CountChain(path);
  if (nodes == 0) return Code::kBadArgument;
  NodesPath read = PathOfNodes(path, nodes);
  // The box and ends are taken out first, because the record is moved into the contour node below.
  const Box2D box = read.record.box;
  const Point2D first = read.record.points.front();
  const Point2D last = read.record.points.back();
  RegionList list(NewRegionNode(ContourList(NewContourNode(std::move(read.record))), {}, false));
  RegionRecord& region = *list.front();
  region.box = box;
  region.area = read.area.Measure(first, last).area;
  // The area closes the chain within 1e-9; the region is closed only within 1e-13.
  region.open = DistSquared(first, last) >= kRegionClosesSq;
  return list;
}

Result<RegionList> ObjectPathRegions(Handle object) {
  if (IsPlainPath(object)) return LinkPathRegion(object);
  RegionList regions;
  if (IsCompound(object)) {
    for (Handle child : host::Members(object)) {
      Result<RegionList> own = ObjectPathRegions(child);
      if (!own) return own.code();
      regions.splice(std::move(*own));
    }
  }
  // An object of another kind ends here with an empty list, which counts as success.
  return regions;
}

Result<RegionList> ConvertEntityRegions(Handle object, ConversionMode mode) {
  // One busy step per call. Plain paths inside a compound take none, since ConvertCompound reads
  // them directly.
  host::SetBusyState(host::BusyState::kStep);
  if (IsPlainPath(object)) return LinkPathRegion(object);
  if (IsCompound(object)) return ConvertCompound(object, mode);
  return ConvertCopyAsPaths(object, mode);
}

Result<RegionList> ReadEntityRegions(Handle object, ConversionMode mode) {
  Result<RegionList> regions = ConvertEntityRegions(object, mode);
  if (!regions) return regions;
  if (mode == ConversionMode::kContainment) {
    if (const Code code = NestRegions({TolerantRegionRelation, HostProgress()}, *regions);
        Failed(code)) {
      return code;
    }
  }
  return regions;
}

Result<EntityRegions> SplitEntityRegions(Handle object, ConversionMode mode) {
  Result<RegionList> closed = ReadEntityRegions(object, mode);
  if (!closed) return closed.code();
  EntityRegions regions;
  regions.closed = std::move(*closed);
  // Set apart only after the nesting, so open paths have taken part in it.
  regions.open = SeparateOpenPaths(regions.closed);
  return regions;
}

Code AddEntityToAttributeGroup(Handle object, AttributeKey key, RegionList& groups,
                               ConversionMode mode) {
  Result<RegionList> added = ReadEntityRegions(object, mode);
  if (!added) {
    // Drops what earlier objects added as well, unlike AddPathsToAttributeGroup, which leaves the
    // groups as they stand.
    groups.clear();
    return added.code();
  }
  AddToAttributeGroup(*added, key, groups);
  return Code::kDone;
}

Code AddPathsToAttributeGroup(Handle object, AttributeKey key, RegionList& groups) {
  Result<RegionList> added = ObjectPathRegions(object);
  if (!added) return added.code();
  if (!added->empty()) AddToAttributeGroup(*added, key, groups);
  return Code::kDone;
}

Result<RegionList> GroupSelectionByAttribute(ConversionMode mode) {
  RegionList groups;
  for (Handle object : host::SelectedObjects()) {
    const Code code =
        AddEntityToAttributeGroup(object, KeyOf(host::GetEntityLayer(object)), groups, mode);
    if (Failed(code)) return code;
  }
  return groups;
}

// Groups are not merged by key: two objects on one layer give two groups with equal keys. An
// object without regions gives none, so a single group does not tell by its place which object it
// came from.
Result<RegionList> GroupTwoObjects(Handle a, Handle b, ConversionMode mode) {
  RegionList groups;
  for (Handle object : {a, b}) {
    Result<RegionList> regions = ReadEntityRegions(object, mode);
    if (!regions) return regions.code();
    if (regions->empty()) continue;
    auto group = NewGroupNode(KeyOf(host::GetEntityLayer(object)));
    group->children = std::move(*regions);
    groups.push_back(std::move(group));
  }
  return groups;
}

}  // namespace kelvra

// An open chain answers kOpenChainAnswer and still hands out its region, so a caller must not
// treat every answer other than kDone as leaving nothing to free. On a failure of LinkPathRegion
// `*out` is not written.
std::int16_t BO_Link2reg(host::Handle object, kelvra::RegionRecord** out) {
  using kelvra::Code;
  return host::GuardExport(
      static_cast<std::int16_t>(Code::kOutOfMemory),
      static_cast<std::int16_t>(Code::kGeometryError), [&] {
        kelvra::Result<kelvra::RegionList> list = kelvra::LinkPathRegion(object);
        if (kelvra::Failed(list.code())) {
          return static_cast<std::int16_t>(list.code());
        }
        // The chain's own test, not the region's closer one, decides.
        const bool closed = kelvra::ContourArea(list->front()->contours)->closed;
        // Without `out` the region stays with `list`; with it, the list gives the region up to the
        // caller. The contours are measured above while the list still holds them.
        if (out) {
          *out = static_cast<kelvra::RegionRecord*>(list->Release());
        }
        return closed ? static_cast<std::int16_t>(Code::kDone) : kelvra::kOpenChainAnswer;
      });
}
