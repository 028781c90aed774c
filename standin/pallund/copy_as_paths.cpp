// Copies of objects as paths and compounds of paths only: shapes become their outlines, a text
// one compound for each glyph, and compounds are flattened into one compound of paths.

#include <vector>

#include "host/entities.h"
#include "host/path_builder.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"
#include "standin/pallund/shape_outline.h"
#include "standin/text/text_outlines.h"

namespace host {

using standin::pallund::Doc;

namespace {

// Copying runs in two stages that meet in Contour: the collectors read a source object into
// pieces, each a list of contours, and the writers turn those pieces into new path entities.
// CopyEntityAsPaths picks the sources and target lists, and WriteCopies decides for each source
// which pieces become plain paths and which become compounds. PathPointsBox uses the first stage
// alone, so it measures the same points that a copy would be built from and creates nothing.
struct Contour {
  standin::OutlineContour outline;
  bool closed = true;
};

// Nodes go in first, then the closing flag and group are settled, and FinishEntity comes last.
// Gives kNoHandle when no path could be begun, which callers count as nothing written. A group of
// 0 leaves the new path's group field as it was made.
Handle WritePath(Handle list, const Contour& contour, int fill_word, std::int32_t group) {
  const auto path = BeginPathEntity(list, SubKind::kPath, fill_word);
  if (!path) return kNoHandle;
  AddFirstNode(path->head, contour.outline.start, contour.outline.start);
  for (const standin::OutlineSegment& segment : contour.outline.segments) {
    if (segment.is_line) {
      AddLineNode(path->head, segment.end);
    } else {
      AddCurveNode(path->head, segment.control1, segment.control2, segment.end);
    }
  }
  // The flag is read only after the last node is in. It is never set here, only cleared, and
  // contour.closed matters only when the node already carries it.
  const Handle last = GetEntityRecord(path->head).last;
  const bool flagged = GetEntityRecord(last).Has(entity_flag::kClosing);
  if (flagged && !contour.closed) {
    // An open outline whose ends meet stays open.
    EditEntityRecord(last)->flags &= static_cast<std::uint16_t>(~entity_flag::kClosing);
  }
  if (group != 0) EditEntityRecord(path->object)->group = group;
  FinishEntity(path->object);
  return path->object;
}

/// The contours an object gives, in order; glyphs of a text each make a separate list.
void CollectContours(Handle object, std::vector<std::vector<Contour>>& pieces);

// The first node gives only the start point, and each later node gives the segment that ends at
// it, so four nodes make three segments. A path without nodes adds no contour.
void CollectPath(Handle path, std::vector<Contour>& contours) {
  Contour contour;
  bool first = true;
  for (Handle node : Members(path)) {
    const EntityRecord& record = GetEntityRecord(node);
    const Point2D end = standin::pallund::NodeEnd(record);
    if (first) {
      contour.outline.start = end;
      first = false;
    } else if (const auto* control = record.As<CurveControl>();
               record.kind == EntityKind::kCurveNode && control) {
      // Only a curve node that really holds control points becomes a curve; any other node after
      // the first is read as a line.
      contour.outline.segments.push_back({false, control->control1, control->control2, end});
    } else {
      contour.outline.segments.push_back({true, {}, {}, end});
    }
    // Overwritten at every node, so the last node's flag decides.
    contour.closed = record.Has(entity_flag::kClosing);
  }
  if (!first) contours.push_back(std::move(contour));
}

void CollectContours(Handle object, std::vector<std::vector<Contour>>& pieces) {
  const EntityRecord& record = GetEntityRecord(object);
  if (record.dead) return;
  if (record.kind == EntityKind::kContainer) {
    if (record.IsContainer(SubKind::kPath)) {
      // The piece is added before its nodes are read, so a path without nodes leaves an empty
      // piece, which the users of the list must tolerate.
      pieces.emplace_back();
      CollectPath(object, pieces.back());
      return;
    }
    if (record.IsContainer(SubKind::kText)) {
      for (Handle run : Members(object)) {
        if (GetEntityRecord(run).kind != EntityKind::kTextRun) continue;
        for (const standin::GlyphOutline& glyph : standin::TextOutlines(GetEntityRecord(run))) {
          std::vector<Contour>& piece = pieces.emplace_back();
          for (const standin::OutlineContour& contour : glyph.contours) {
            piece.push_back({contour, true});
          }
        }
      }
      return;
    }
    // Nested containers are walked to any depth, and their pieces join the same flat list in
    // member order.
    for (Handle member : Members(object)) CollectContours(member, pieces);
    return;
  }
  // A shape that gives no outline adds no piece.
  if (auto outline = standin::pallund::OutlineOfShape(record)) {
    pieces.push_back({{std::move(outline->contour), outline->closed}});
  }
}

/// Writes the contours of one source object into a list; gives whether anything was written.
bool WriteCopies(Handle source, Handle list, std::int32_t group) {
  const EntityRecord& record = GetEntityRecord(source);
  const int fill_word = record.Has(entity_flag::kFilled) ? 1 : 0;
  std::vector<std::vector<Contour>> pieces;
  CollectContours(source, pieces);
  // These kinds have all their pieces merged into a single compound; other sources keep their
  // pieces apart.
  const bool one_compound = record.IsContainer(SubKind::kCompound) ||
                            record.IsContainer(SubKind::kLabel) ||
                            record.IsContainer(SubKind::kDimension);
  bool written = false;
  auto write_compound = [&](const std::vector<Contour>& contours) {
    const auto compound = BeginPathEntity(list, SubKind::kCompound, fill_word);
    if (!compound) return;
    // The inner paths are passed group 0, because the group number goes on the compound alone.
    for (const Contour& contour : contours) WritePath(compound->head, contour, fill_word, 0);
    if (group != 0) EditEntityRecord(compound->object)->group = group;
    FinishEntity(compound->object);
    written = true;
  };
  if (one_compound) {
    std::vector<Contour> all;
    for (auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
    // With no contours at all, no compound is begun, so an empty one is never left in the list.
    if (!all.empty()) write_compound(all);
    return written;
  }
  for (const std::vector<Contour>& piece : pieces) {
    // A text's glyph becomes a compound even with a single contour, while a lone contour from
    // another source becomes a plain path.
    if (piece.size() == 1 && !record.IsContainer(SubKind::kText)) {
      // WritePath stands before the "or" so that it still runs once something has been written.
      written = WritePath(list, piece.front(), fill_word, group) != kNoHandle || written;
    } else if (!piece.empty()) {
      write_compound(piece);
    }
  }
  return written;
}

}  // namespace

}  // namespace host

namespace standin::pallund {

// Control points count as well as ends, so the box can be larger than the drawn curve: from (0,0)
// to (10,0) with controls (0,8) and (10,8), the curve rises to 6 but the box to 8. An object
// without contours gives the box as it was default-made.
host::Box2D PathPointsBox(host::Handle object) {
  using host::EntityKind;
  const host::EntityRecord& record = host::GetEntityRecord(object);
  std::vector<std::vector<host::Contour>> pieces;
  // A group's members are found by their matching group number among the direct members of the
  // drawing and panel layers.
  if (record.kind == EntityKind::kGroup) {
    for (host::Handle layer_list : {host::lists::kDrawingLayers, host::lists::kPanelLayers}) {
      for (host::Handle layer : host::Members(layer_list)) {
        for (host::Handle member : host::Members(layer)) {
          const host::EntityRecord& held = host::GetEntityRecord(member);
          if (held.group == record.group && !held.dead) host::CollectContours(member, pieces);
        }
      }
    }
  } else {
    host::CollectContours(object, pieces);
  }
  host::Box2D box;
  for (const auto& piece : pieces) {
    for (const host::Contour& contour : piece) {
      host::ExtendBBox(contour.outline.start, box);
      for (const standin::OutlineSegment& segment : contour.outline.segments) {
        if (!segment.is_line) {
          host::ExtendBBox(segment.control1, box);
          host::ExtendBBox(segment.control2, box);
        }
        host::ExtendBBox(segment.end, box);
      }
    }
  }
  return box;
}

}  // namespace standin::pallund

namespace host {

// True when at least one path or compound was written; a dead source or a target list that is not
// live gives false before anything is made.
bool CopyEntityAsPaths(Handle source, Handle list) {
  const EntityRecord& record = GetEntityRecord(source);
  if (record.dead || !Doc().IsLive(ListHeadOf(list))) return false;
  if (record.kind != EntityKind::kGroup) return WriteCopies(source, list, record.group);
  // A whole group: its members are copied ungrouped, into their own layers for the group list.
  bool written = false;
  for (Handle layer_list : {lists::kDrawingLayers, lists::kPanelLayers}) {
    for (Handle layer : Members(layer_list)) {
      for (Handle member : Members(layer)) {
        if (GetEntityRecord(member).group != record.group) continue;
        // Only the group list sends each copy to the layer its member came from; with any other
        // target, all copies land in that one list.
        const Handle target = ListHeadOf(list) == lists::kGroups ? layer : list;
        written = WriteCopies(member, target, 0) || written;
      }
    }
  }
  return written;
}

}  // namespace host
