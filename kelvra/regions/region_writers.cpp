#include "kelvra/regions/region_writers.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/selection.h"
#include "host/state.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/region_measure.h"

namespace kelvra {

namespace {

using host::Handle;

/// An object under construction that is removed unless it is kept.
class PendingObject {
 public:
  PendingObject(Handle object, bool undoable) : object_(object), undoable_(undoable) {}
  PendingObject(const PendingObject&) = delete;
  PendingObject& operator=(const PendingObject&) = delete;
  ~PendingObject() {
    if (object_ != host::kNoHandle) host::DeleteEntity(object_);
  }
  Handle object() const { return object_; }
  /// The failed object stays when the host's own call failed in an undoable change.
  Code Fail(Code code) {
    if (code == Code::kHostCallFailed && undoable_) object_ = host::kNoHandle;
    return code;
  }
  Handle Keep() { return std::exchange(object_, host::kNoHandle); }

 private:
  Handle object_;
  bool undoable_;
};

/// The nodes of a path being written, appended to the host in runs: an arc, which the host
/// turns into curves itself, ends a run.
class NodeWriter {
 public:
  /// Room for `nodes` waiting nodes at once, so that the run seldom grows.
  NodeWriter(Handle head, std::size_t nodes) : head_(head) { run_.reserve(nodes); }

  bool Add(const ElementRef& element) {
    switch (element.type) {
      case ElementType::kLine:
      case ElementType::kCubic:
        Wait(element);
        return true;
      case ElementType::kArc: {
        if (!Flush()) return false;
        const Point2D middle = element.points[1];
        const Point2D centre = element.points[2];
        const Point2D angles = element.points[3];
        return host::AddArcNodes(head_, centre, BZ_Distptpt(middle, centre), angles.x, angles.y);
      }
    }
    return false;
  }

  enum class Waited { kAll, kNoneForAnArc, kNoneForAFault };

  /// Adds every element of a path of lines and cubics to the waiting nodes, walked as
  /// ListElements walks it. A path that holds an arc or fails the walk adds nothing: an arc adds
  /// its nodes to the host at once, which only a path listed first may do, and a fault leaves the
  /// nodes as they were before the path, as a failed listing does.
  Waited WaitForAll(const PathRecord& path) {
    const std::size_t before = run_.size();
    bool arc = false;
    const Code walked = VisitElements(path, [&](const ElementRef& element) {
      arc = arc || element.type == ElementType::kArc;
      if (!arc) Wait(element);
    });
    if (!Failed(walked) && !arc) return Waited::kAll;
    run_.resize(before);
    return Failed(walked) ? Waited::kNoneForAFault : Waited::kNoneForAnArc;
  }

  /// Appends the nodes still waiting.
  bool Flush() {
    const bool added = run_.empty() || host::AddNodeRun(head_, run_);
    run_.clear();
    return added;
  }

  /// The code to return, once the nodes before the end are appended as they stand.
  Code Finish(Code code) { return Flush() ? code : Code::kHostCallFailed; }

 private:
  /// A line or a cubic as a waiting node.
  void Wait(const ElementRef& element) {
    if (element.type == ElementType::kLine) {
      run_.push_back({false, {}, {}, element.end()});
    } else {
      run_.push_back({true, element.points[1], element.points[2], element.end()});
    }
  }

  Handle head_;
  std::vector<host::NodeStep> run_;
};

/// Adds the path's elements to the writer; the pen is where the previous piece ended.
Code AppendPieceNodes(NodeWriter& writer, const PathRecord& path, Point2D& pen) {
  if (PathIsInvalid(path)) return Code::kBadArgument;
  if (DistSquared(pen, path.points.front()) >= kContoursMeetSq) return Code::kBadArgument;
  // Most pieces hold no arc and need no list of their elements.
  switch (writer.WaitForAll(path)) {
    case NodeWriter::Waited::kAll:
      pen = path.points.back();
      return Code::kDone;
    case NodeWriter::Waited::kNoneForAFault:
      return Code::kBadElement;
    case NodeWriter::Waited::kNoneForAnArc:
      break;
  }
  const Result<std::vector<ElementRef>> elements = ListElements(path);
  if (!elements) return Code::kBadElement;
  for (const ElementRef& element : *elements) {
    if (!writer.Add(element)) return Code::kHostCallFailed;
  }
  pen = path.points.back();
  return Code::kDone;
}

/// Nothing to write: no pieces, or a single piece without an element.
bool NothingToWrite(const ContourList& contours) {
  if (contours.empty()) return true;
  if (contours.front() != contours.back()) return false;
  const PathRecord* path = contours.front()->path.get();
  return !path || path->element_count < 1 || path->slot_count() < 2;
}

/// A closed outline that never goes farther from its start than the host's closing reach would
/// come out open, and it encloses nothing: such a speck is not written.
bool IsSpeck(const ContourList& contours) {
  if (!contours.front()->path) return false;
  const Point2D start = contours.front()->path->points.front();
  for (const ContourRecord* contour : contours) {
    if (!contour->path) return false;
    for (const Point2D& p : contour->path->points) {
      if (host::PointDistance(p, start) > host::kClosingReach) return false;
    }
  }
  return true;
}

/// The builder's closing flag says closed; an open outline whose ends meet must say open.
void MarkOpen(Handle head) {
  const Handle last = host::GetEntityRecord(head).last;
  if (host::GetEntityRecord(last).Has(host::entity_flag::kClosing)) {
    host::EditEntityRecord(last)->flags &= static_cast<std::uint16_t>(~host::entity_flag::kClosing);
  }
}

Result<Handle> WritePieces(const ContourList& contours, const WriteTarget& target, bool open) {
  host::SetBusyState(host::BusyState::kStart);
  const auto build = host::BeginPathEntity(target.parent, host::SubKind::kPath, target.fill_word);
  if (!build) return Code::kHostCallFailed;
  PendingObject path(build->object, target.undoable);
  const Point2D start = contours.front()->path->points.front();
  if (!host::AddFirstNode(build->head, start, start)) return path.Fail(Code::kHostCallFailed);
  Point2D pen = start;
  // Every element of the pieces, arcs included, is one node of the run at most.
  std::size_t elements = 0;
  for (const ContourRecord* contour : contours) {
    if (contour->path)
      elements += static_cast<std::size_t>(std::max(contour->path->element_count, 0));
  }
  NodeWriter writer(build->head, elements);
  for (const ContourRecord* contour : contours) {
    if (!contour->path) return path.Fail(writer.Finish(Code::kBadArgument));
    if (const Code code = AppendPieceNodes(writer, *contour->path, pen); Failed(code)) {
      return path.Fail(writer.Finish(code));
    }
  }
  if (const Code code = writer.Finish(Code::kDone); Failed(code)) return path.Fail(code);
  if (open) MarkOpen(build->head);
  if (!host::FinishEntity(build->object)) return path.Fail(Code::kHostCallFailed);
  return path.Keep();
}

Code WriteRegionAndChildren(const RegionRecord& region, const WriteTarget& compound) {
  if (const Result<Handle> path = WriteContourPath(region.contours, compound, region.open); !path) {
    return path.code();
  }
  if (region.children.empty()) return Code::kDone;
  return WriteRegionListPaths(region.children, compound);
}

/// A new compound in the layer, filled by `fill`, finished, or removed on failure.
template <class Fill>
Result<Handle> WriteCompound(const WriteTarget& layer, Fill fill) {
  const auto build = host::BeginPathEntity(layer.parent, host::SubKind::kCompound, layer.fill_word);
  if (!build) return Code::kHostCallFailed;
  PendingObject compound(build->object, layer.undoable);
  const WriteTarget inside{build->object, layer.undoable, layer.fill_word};
  if (const Code code = fill(inside); Failed(code)) return compound.Fail(code);
  if (!host::FinishEntity(build->object)) return compound.Fail(Code::kHostCallFailed);
  return compound.Keep();
}

WriteTarget GroupLayer(const RegionRecord& group, bool undoable, int fill_word) {
  return {static_cast<Handle>(group.key), undoable, fill_word};
}

}  // namespace

Result<Handle> WriteContourPath(const ContourList& contours, const WriteTarget& target, bool open) {
  if (NothingToWrite(contours) || (!open && IsSpeck(contours))) return host::kNoHandle;
  return WritePieces(contours, target, open);
}

Result<Handle> CreatePathEntity(const PathRecord& path, const WriteTarget& target, bool open) {
  return CreatePathEntity(PathRecord(path), target, open);
}

Result<Handle> CreatePathEntity(PathRecord&& path, const WriteTarget& target, bool open) {
  if (path.slot_count() == 1) return host::kNoHandle;
  if (PathIsInvalid(path)) return Code::kBadArgument;
  ContourList single(std::make_unique<ContourRecord>());
  single.front()->path = std::make_unique<PathRecord>(std::move(path));
  return WritePieces(single, target, open);
}

Code WriteRegionListPaths(const RegionList& list, const WriteTarget& compound) {
  if (list.empty()) return Code::kBadArgument;
  for (const RegionRecord* region : list) {
    if (const Code code = WriteRegionAndChildren(*region, compound); Failed(code)) return code;
  }
  return Code::kDone;
}

Result<Handle> WriteRegionsAsPath(const RegionList& list, const WriteTarget& layer) {
  if (list.empty()) return host::kNoHandle;
  return WriteCompound(
      layer, [&](const WriteTarget& inside) { return WriteRegionListPaths(list, inside); });
}

Result<std::vector<Handle>> WriteRegionTreeAsPaths(const RegionList& list,
                                                   const WriteTarget& layer) {
  if (list.empty()) return Code::kBadArgument;
  std::vector<Handle> written;
  for (const RegionRecord* region : list) {
    const Result<Handle> object = region->children.empty()
                                      ? WriteContourPath(region->contours, layer, region->open)
                                      : WriteCompound(layer, [&](const WriteTarget& inside) {
                                          return WriteRegionAndChildren(*region, inside);
                                        });
    if (!object) return object.code();
    written.push_back(*object);
  }
  return written;
}

Code WriteAttributeGroups(const RegionList& groups, bool undoable, int fill_word) {
  for (const RegionRecord* group : groups) {
    const Result<Handle> compound =
        WriteRegionsAsPath(group->children, GroupLayer(*group, undoable, fill_word));
    if (!compound) return compound.code();
  }
  return Code::kDone;
}

Result<std::vector<std::vector<Handle>>> WriteGroupsAsPathArray(const RegionList& groups,
                                                                bool undoable, int fill_word) {
  std::vector<std::vector<Handle>> handles;
  for (const RegionRecord* group : groups) {
    Result<std::vector<Handle>> written =
        WriteRegionTreeAsPaths(group->children, GroupLayer(*group, undoable, fill_word));
    if (!written) return written.code();
    handles.push_back(std::move(*written));
  }
  return handles;
}

bool DeleteReplacedObject(Handle object) {
  return host::GetEntityRecord(object).kind == host::EntityKind::kGroup
             ? host::DeleteGroupEntity(object)
             : host::DeleteEntity(object);
}

Code DeleteSelectedObjects() {
  const std::uint32_t count = Bound().state->selection_count;
  for (std::uint32_t slot = 0; slot < count; ++slot) {
    if (!DeleteReplacedObject(host::GetSelectionSlot(slot))) return Code::kUndecided;
  }
  return Code::kDone;
}

}  // namespace kelvra
