/*
 * Replaces objects by their image under an envelope, or draws that image as a preview without
 * changing them. For a replacement, each object is reduced to paths, each path is read into
 * segments, mapped, written to the build list and copied to its owner; objects that are neither
 * path nor compound pass through the transit list first. A ledger of made and source objects lets
 * a failed object be undone whole. The preview works on the copies in the preview list, so
 * CopySelectionForPreview has to fill that list before ApplyDistortion draws from it. Both lists
 * used on the way are shared scratch space and are emptied after use.
 */
#include "kelvra/distortion/distort_command.h"

#include <array>
#include <vector>

#include "host/entities.h"
#include "host/entity_buffer.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/view.h"
#include "kelvra/distortion/path_mapping.h"
#include "kelvra/kernel/segment/segment.h"

namespace kelvra {
namespace {

bool IsPath(const host::EntityRecord& record) { return record.IsContainer(host::SubKind::kPath); }
bool IsCompound(const host::EntityRecord& record) {
  return record.IsContainer(host::SubKind::kCompound);
}

// Gives the point where a node leaves the pen. A curve node keeps it in its control data; other
// nodes have it as their first point.
host::Point2D NodePoint(const host::EntityRecord& node) {
  if (const auto* control = node.As<host::CurveControl>();
      node.kind == host::EntityKind::kCurveNode && control != nullptr) {
    return control->end;
  }
  return node.first();
}

/// The segments of a path object, and whether it is closed; none without a start node.
struct SourcePath {
  std::vector<Segment> segments;
  bool closed = false;
};
// A node stores only where its segment ends, so the previous end is carried along in `at` as the
// next start. Start node (0,0), line node (4,0) and line node (4,3) give two lines, the second
// from (4,0).
Result<SourcePath> ReadPathSegments(host::Handle path) {
  SourcePath source;
  bool started = false;
  host::Point2D at;
  for (host::Handle node : host::Members(path)) {
    const host::EntityRecord& record = host::GetEntityRecord(node);
    if (!started) {
      if (record.kind != host::EntityKind::kStartNode) return Code::kBadArgument;
      at = record.first();
      started = true;
      continue;
    }
    const host::Point2D end = NodePoint(record);
    if (const auto* control = record.As<host::CurveControl>();
        record.kind == host::EntityKind::kCurveNode && control != nullptr) {
      source.segments.emplace_back(Cubic{at, control->control1, control->control2, end});
    } else if (record.kind == host::EntityKind::kLineNode) {
      source.segments.emplace_back(Line{at, end});
    } else {
      // A node that is neither a line nor a curve with control data adds no segment, and leaves
      // `at` and the closed state as they were.
      continue;
    }
    at = end;
    // Each segment overwrites this, so the last one decides whether the path is closed.
    source.closed = record.Has(host::entity_flag::kClosing);
  }
  if (!started) return Code::kBadArgument;
  return source;
}

MapPathOptions OptionsFor(const Envelope& envelope, const host::Box2D& box, bool bend_lines,
                          bool fine) {
  MapPathOptions options;
  options.envelope = envelope;
  options.box = box;
  options.bend_lines = bend_lines;
  options.fine = fine;
  options.outside = [] { host::ShowErrorNumber(host::ErrorMessage::kOutsideEnvelope); };
  return options;
}

/// Writes the mapped segments as a path at the end of a list, with the source's fill flag and
/// owner word; an open source stays open although its mapped ends may meet.
Result<host::Handle> WriteMappedPath(const std::vector<Segment>& segments, bool closed,
                                     const host::EntityRecord& source, host::Handle list) {
  const auto path = host::BeginPathEntity(list, host::SubKind::kPath,
                                          source.Has(host::entity_flag::kFilled) ? 1 : 0);
  if (!path) return Code::kOutOfMemory;
  // There must be at least one segment, since front() of an empty vector is undefined.
  const host::Point2D start = segments.front().start();
  bool written = host::AddFirstNode(path->head, start, start);
  // Only end points and controls are written. The start of every later segment is taken to be the
  // end of the one before it.
  for (const Segment& segment : segments) {
    if (!written) break;
    if (const Cubic* cubic = segment.cubic()) {
      written = host::AddCurveNode(path->head, cubic->p1, cubic->p2, cubic->p3);
    } else {
      written = host::AddLineNode(path->head, segment.end());
    }
  }
  // A half-written path is removed here, so the caller gets either a finished object or just a
  // code.
  if (!written) {
    host::DeleteEntity(path->object);
    return Code::kOutOfMemory;
  }
  const host::Handle last = host::GetEntityRecord(path->head).last;
  if (!closed && host::GetEntityRecord(last).Has(host::entity_flag::kClosing)) {
    // The complement is computed as an int, hence the cast back to the 16 bits of the flags.
    host::EditEntityRecord(last)->flags &= static_cast<std::uint16_t>(~host::entity_flag::kClosing);
  }
  host::EditEntityRecord(path->object)->group = source.group;
  host::FinishEntity(path->object);
  return path->object;
}

/// What replacing one object made, and the sources to delete once all of it is made.
struct Replacement {
  std::vector<host::Handle> made;
  std::vector<host::Handle> sources;
};

// Holds one set of mapping options for any number of objects. The private methods only add to the
// Replacement they are handed; deleting sources or undoing made objects is left to Replace.
class Distorter {
 public:
  Distorter(const Envelope& envelope, const host::Box2D& box, bool bend_lines, bool fine)
      : options_(OptionsFor(envelope, box, bend_lines, fine)) {}

  /// Replaces the object whole: either every path made for it stands and its sources go, or
  /// nothing made for it stays.
  Code Replace(host::Handle object, host::Handle owner) const {
    Replacement replacement;
    if (Code code = MapObject(object, owner, replacement); Failed(code)) {
      // Newest first: a rebuilt compound is listed before its children, so the children are
      // deleted before the compound that holds them.
      for (auto made = replacement.made.rbegin(); made != replacement.made.rend(); ++made) {
        host::DeleteEntity(*made);
      }
      return code;
    }
    for (host::Handle source : replacement.sources) host::DeleteEntity(source);
    return Code::kDone;
  }

 private:
  Code MapObject(host::Handle object, host::Handle owner, Replacement& out) const {
    const host::EntityRecord& record = host::GetEntityRecord(object);
    if (IsPath(record)) {
      if (Code code = MapPath(object, owner, out); Failed(code)) return code;
      out.sources.push_back(object);
      return Code::kDone;
    }
    // The compound itself is not listed as a source, only what is replaced inside it.
    if (IsCompound(record)) return MapCompoundChildren(object, out);
    return MapConverted(object, owner, out);
  }

  // The compound keeps its place; each child is replaced inside it.
  Code MapCompoundChildren(host::Handle compound, Replacement& out) const {
    host::LoadEntity(compound);
    if (!host::BeginReplaceGroup(compound)) return Code::kHostCallFailed;
    // The handles are collected first because mapping a child adds its replacement to this same
    // compound, which would otherwise change the list during the walk.
    std::vector<host::Handle> children;
    for (host::Handle child : host::Members(compound)) children.push_back(child);
    for (host::Handle child : children) {
      if (Code code = MapObject(child, compound, out); Failed(code)) return code;
    }
    host::FinishEntity(compound);
    return Code::kDone;
  }

  // Any other object goes through the transit list as paths and compounds of paths.
  Code MapConverted(host::Handle object, host::Handle owner, Replacement& out) const {
    // Leftovers of an earlier use would otherwise be mapped as if they belonged to this object.
    host::ClearEntityList(kTransitList);
    if (!host::CopyEntityAsPaths(object, kTransitList)) return Code::kUndecided;
    std::vector<host::Handle> converted;
    for (host::Handle copy : host::Members(kTransitList)) converted.push_back(copy);
    Code code = Code::kDone;
    for (host::Handle copy : converted) {
      const host::EntityRecord& record = host::GetEntityRecord(copy);
      // The copies do not go through MapObject, which would list them as sources. They vanish with
      // the transit list instead.
      code = IsCompound(record) ? RebuildCompound(copy, owner, out) : MapPath(copy, owner, out);
      // Leaves the loop, not the method, so that the transit list is emptied after a failure too.
      if (Failed(code)) break;
    }
    host::ClearEntityList(kTransitList);
    if (Failed(code)) return code;
    // One object may have become several paths, yet it is a single source, listed only when all of
    // them are made.
    out.sources.push_back(object);
    return Code::kDone;
  }

  Code RebuildCompound(host::Handle source, host::Handle owner, Replacement& out) const {
    const host::EntityRecord& record = host::GetEntityRecord(source);
    const auto compound = host::BeginPathEntity(owner, host::SubKind::kCompound,
                                                record.Has(host::entity_flag::kFilled) ? 1 : 0);
    if (!compound) return Code::kOutOfMemory;
    // Listed before any child is built, so a failing child takes the new compound away with it.
    // Nested compounds are built the same way, with this one as their owner.
    out.made.push_back(compound->object);
    host::EditEntityRecord(compound->object)->group = record.group;
    for (host::Handle child : host::Members(source)) {
      const host::EntityRecord& held = host::GetEntityRecord(child);
      Code code = IsCompound(held) ? RebuildCompound(child, compound->object, out)
                                   : MapPath(child, compound->object, out);
      if (Failed(code)) return code;
    }
    host::FinishEntity(compound->object);
    return Code::kDone;
  }

  // The path mapped whole into the build list, then copied into its owner.
  Code MapPath(host::Handle path, host::Handle owner, Replacement& out) const {
    Result<SourcePath> source = ReadPathSegments(path);
    if (!source) return source.code();
    // A path with just a start node has nothing to map. That counts as success and makes no
    // object.
    if (source->segments.empty()) return Code::kDone;
    Result<MappedPath> mapped = DistortSegments(source->segments, options_);
    if (!mapped) return mapped.code();
    Result<host::Handle> built =
        WriteMappedPath(mapped->segments, source->closed, host::GetEntityRecord(path), kBuildList);
    if (!built) return built.code();
    const host::Handle copy = host::CopyEntity(*built, owner);
    // Emptied before the copy is checked, so the build list is clear for the next path whether or
    // not the copy succeeded.
    host::ClearEntityList(kBuildList);
    if (copy == host::kNoHandle) return Code::kOutOfMemory;
    out.made.push_back(copy);
    return Code::kDone;
  }

  MapPathOptions options_;
};

host::ClientPoint Screen(host::Point2D p) { return host::WorldToScreen(p); }

/// Draws the path's image without building it: lines through their mapped crossings, cubics by
/// their mapped control points.
Code DrawPreviewPath(host::Handle path, const Envelope& envelope, const host::Box2D& box,
                     int mode) {
  Result<SourcePath> source = ReadPathSegments(path);
  if (!source) return source.code();
  host::SelectDrawingPen(mode);
  for (const Segment& segment : source->segments) {
    if (const Cubic* cubic = segment.cubic()) {
      std::array<host::ClientPoint, 4> points{};
      const std::array<host::Point2D, 4> controls = {cubic->p0, cubic->p1, cubic->p2, cubic->p3};
      for (std::size_t i = 0; i < controls.size(); ++i) {
        // Mapping the four controls is quick but approximate: under a mapping that is not affine,
        // the cubic through the mapped controls is not the exact image of the curve.
        const Result<host::Point2D> image = MapDistortPoint(controls[i], envelope, box);
        // Segments drawn before a failing point are not taken back.
        if (!image) return image.code();
        points[i] = Screen(*image);
      }
      host::DrawBezier(points, mode);
      continue;
    }
    Result<std::vector<host::Point2D>> line =
        MapPreviewLine(segment.start(), segment.end(), envelope, box);
    if (!line) return line.code();
    // Joins neighbouring points, so n points give n - 1 lines, and fewer than two draw nothing.
    for (std::size_t i = 1; i < line->size(); ++i) {
      host::DrawScreenLine(Screen((*line)[i - 1]), Screen((*line)[i]));
    }
  }
  return Code::kDone;
}

Code DistortPreviewEntity(host::Handle object, const Envelope& envelope, const host::Box2D& box,
                          int mode) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (IsPath(record)) return DrawPreviewPath(object, envelope, box, mode);
  // Only paths and compounds can be drawn; conversion belongs to CopySelectionForPreview, and any
  // other object ends the preview with an error.
  if (!IsCompound(record)) return Code::kBadArgument;
  for (host::Handle child : host::Members(object)) {
    if (Code code = DistortPreviewEntity(child, envelope, box, mode); Failed(code)) return code;
  }
  return Code::kDone;
}

constexpr int kPreviewMode = 3;

}  // namespace

// Flattens as it copies: a compound's children enter the list one by one, without the compound. A
// compound of three paths adds three entries.
Code CopySelectionForPreview(host::Handle object, host::Handle list) {
  const host::EntityRecord& record = host::GetEntityRecord(object);
  if (IsPath(record)) {
    return host::CopyEntity(object, list) == host::kNoHandle ? Code::kOutOfMemory : Code::kDone;
  }
  if (IsCompound(record)) {
    for (host::Handle child : host::Members(object)) {
      if (Code code = CopySelectionForPreview(child, list); Failed(code)) return code;
    }
    return Code::kDone;
  }
  if (!host::CopyEntityAsPaths(object, kTransitList)) return Code::kOutOfMemory;
  std::vector<host::Handle> converted;
  for (host::Handle copy : host::Members(kTransitList)) converted.push_back(copy);
  Code code = Code::kDone;
  for (host::Handle copy : converted) {
    // The recursion relies on the converted copies being paths or compounds. Another kind would be
    // converted again into the transit list while its copies are still being worked through.
    code = CopySelectionForPreview(copy, list);
    if (Failed(code)) break;
  }
  host::ClearEntityList(kTransitList);
  return code;
}

Code DistortEntity(host::Handle object, host::Handle owner, const Envelope& envelope,
                   bool bend_lines, bool fine, const host::Box2D& box) {
  return Distorter(envelope, box, bend_lines, fine).Replace(object, owner);
}

Code ApplyDistortion(const host::DistortParams& params, const Envelope& envelope,
                     ApplyTarget target, const host::Box2D& box) {
  Code code = Code::kDone;
  if (target == ApplyTarget::kSelection) {
    // The parameter says to keep lines while the distorter is told to bend them, so the sense is
    // reversed: keep_lines = 0 bends.
    const Distorter distorter(envelope, box, params.keep_lines == 0, params.fine != 0);
    std::vector<host::Handle> objects;
    // A snapshot, since replacing an object deletes it and so may alter the selection being
    // walked.
    for (host::Handle object : host::SelectedObjects()) objects.push_back(object);
    for (host::Handle object : objects) {
      const host::EntityRecord& record = host::GetEntityRecord(object);
      // A group record has no outline of its own to map, so it is passed over without an error.
      if (record.kind == host::EntityKind::kGroup) continue;
      code = distorter.Replace(object, record.owner);
      // Undoing works per object: those replaced before the failing one stay distorted, and those
      // after it are left untouched.
      if (Failed(code)) break;
    }
    // Only this code brings up the message here; other failures reach the caller just as a code.
    if (code == Code::kDistortion) host::ShowMessageNumber(host::Message::kEnvelopeTooExtreme);
    return code;
  }
  // The preview only draws. It ignores the keep_lines and fine parameters, and the first copy that
  // fails ends it.
  for (host::Handle copy : host::Members(kPreviewList)) {
    code = DistortPreviewEntity(copy, envelope, box, kPreviewMode);
    if (Failed(code)) break;
  }
  return code;
}

}  // namespace kelvra
