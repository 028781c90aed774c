/*
 * Offsets a host entity by breaking it down to plain paths and writing the resulting loops back as
 * new paths of curve nodes. OffsetEntity packs its arguments into a request, and OffsetObject
 * chooses by the record: a path is offset directly, a compound child by child, and other objects
 * through path copies in a scratch list. For a path, the nodes fill the element buffer, the passes
 * run over it, and a callback builds host paths from the result buffer. A failure travels up as
 * false and stops the remaining work, while scope guards delete objects begun but not finished.
 */
#include "kelvra/regions/exact_offset/offset_entity.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/entities.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "kelvra/kernel/module.h"
#include "kelvra/regions/exact_offset/offset_buffers.h"
#include "kelvra/regions/exact_offset/offset_input.h"
#include "kelvra/regions/exact_offset/result_curves.h"

namespace kelvra {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::SubKind;

/// The scratch list that takes the paths of objects other than paths and compounds.
constexpr Handle kPathCopies = host::lists::kFirstScratch + 1;

void BusyStep() { host::SetBusyState(host::BusyState::kStep); }

const EntityRecord& Record(Handle handle) { return host::GetEntityRecord(handle); }

/// Deletes an object that was begun but not finished, unless it was handed over.
class HalfBuilt {
 public:
  explicit HalfBuilt(Handle object) : object_(object) {}
  ~HalfBuilt() {
    if (object_) host::DeleteEntity(object_);
  }
  HalfBuilt(const HalfBuilt&) = delete;
  HalfBuilt& operator=(const HalfBuilt&) = delete;
  // Call this only once the object is finished; until then each early return deletes it.
  void Keep() { object_ = host::kNoHandle; }

 private:
  Handle object_;
};

/// Empties the scratch list of path copies on every way out.
struct ClearCopiesOnExit {
  ~ClearCopiesOnExit() { host::ClearEntityList(kPathCopies); }
};

/// One loop as a new closed path of curve nodes.
bool WriteLoopPath(const CubicLoop& loop, Handle target) {
  // Tested before anything is begun, because front() below needs a cubic and an empty loop should
  // leave no path behind.
  if (loop.cubics.empty()) return true;
  const auto build = host::BeginPathEntity(target, SubKind::kPath, Bound().state->fill_word);
  if (!build) return false;
  HalfBuilt path(build->object);
  // A curve node holds only two controls and its end, so the start of the first cubic needs a node
  // of its own: three cubics give four nodes.
  if (!host::AddFirstNode(build->head, loop.cubics.front().p0)) return false;
  for (const Cubic& cubic : loop.cubics) {
    if (!host::AddCurveNode(build->head, cubic.p1, cubic.p2, cubic.p3)) return false;
  }
  if (!host::FinishEntity(build->object)) return false;
  path.Keep();
  return true;
}

/// Every loop of the result buffer as a new path, fitted within `fit_tolerance`.
bool BuildOffsetPaths(const OffsetBuffers& buffers, double fit_tolerance, Handle target) {
  // Stops at the first loop that fails; paths written before it are already finished and are not
  // removed here.
  for (const CubicLoop& loop : FitResultLoops(buffers.results(), fit_tolerance)) {
    if (!WriteLoopPath(loop, target)) return false;
  }
  return true;
}

/// Fills the element buffer along the path's nodes and tells whether the path is closed; none
/// when the buffer cannot grow.
std::optional<bool> ReadPathNodes(Handle path, double curve_tolerance, OffsetBuffers& buffers) {
  bool closed = false;
  Point2D previous;
  bool first = true;
  for (Handle node : host::Members(path)) {
    const EntityRecord& record = Record(node);
    // The first node only supplies the starting point: it adds no run, and its closing flag is not
    // read.
    if (first) {
      previous = record.first();
      first = false;
      continue;
    }
    BusyStep();
    // Overwritten at each later node, so the flag of the last one decides; a path with a single
    // node counts as open.
    closed = record.Has(host::entity_flag::kClosing);
    if (const auto* curve = record.As<host::CurveControl>();
        record.kind == EntityKind::kCurveNode && curve) {
      if (!AddCubicRun(buffers, {previous, curve->control1, curve->control2, curve->end},
                       curve_tolerance)) {
        return std::nullopt;
      }
      // The next run starts where this one ended. A node that is neither curve nor line adds
      // nothing and leaves the point where it was.
      previous = curve->end;
    } else if (record.kind == EntityKind::kLineNode) {
      if (!AddLineRun(buffers, previous, record.first())) return std::nullopt;
      previous = record.first();
    }
  }
  return closed;
}

/// The signed distance of a plain path's copy.
double SignedDistance(PathTurn turn, const EntityOffsetRequest& request, bool nested) {
  const double d = request.distance;
  const auto side = static_cast<EntityOffsetSide>(request.side);
  // For nested objects the turn is ignored: a distance of 5 becomes -5 for the outside and stays 5
  // otherwise.
  if (nested) return side == EntityOffsetSide::kOutside ? -d : d;
  // Here the turn decides the sign. With a distance of 5, outside gives 5 for a clockwise path and
  // -5 for a counter-clockwise one, and inside gives the reverse; any other side passes the
  // distance through unchanged.
  if (side == EntityOffsetSide::kOutside) return turn == PathTurn::kClockwise ? d : -d;
  if (side == EntityOffsetSide::kInside) return turn == PathTurn::kCounterClockwise ? d : -d;
  return d;
}

bool OffsetCompound(Handle compound, const EntityOffsetRequest& request) {
  Handle into = request.target;
  std::optional<host::PathBuild> build;
  // With `use_target` set no compound is made, and the children's results go straight into the
  // caller's target.
  if (!request.use_target) {
    build = host::BeginPathEntity(request.target, SubKind::kCompound, 0);
    if (!build) return false;
    into = build->object;
  }
  // Guards only a compound begun here; with the caller's target it holds no handle, so a failing
  // child never deletes that target.
  HalfBuilt half_built(build ? build->object : host::kNoHandle);
  // The copy keeps `use_target`, so when it is clear a compound inside this one gets its own new
  // compound within `into`.
  EntityOffsetRequest inner = request;
  inner.target = into;
  for (Handle child : host::Members(compound)) {
    if (!OffsetObject(child, inner, true)) return false;
  }
  if (build && !host::FinishEntity(build->object)) return false;
  half_built.Keep();
  return true;
}

bool OffsetCopiedPaths(Handle object, const EntityOffsetRequest& request) {
  ClearCopiesOnExit clear;
  // An object that cannot be copied as paths counts as done, not as failed, so it does not stop
  // the offset of its siblings in a compound.
  if (!host::CopyEntityAsPaths(object, kPathCopies)) return true;
  for (Handle copy : host::Members(kPathCopies)) {
    if (!OffsetObject(copy, request, true)) return false;
  }
  return true;
}

}  // namespace

bool OffsetPathEntity(Handle path, double distance, PathTurn turn,
                      const EntityOffsetRequest& request, Handle target) {
  if (host::CountChain(path) < 2) return true;  // a lone start node: nothing to offset
  OffsetBuffers buffers;
  const std::optional<bool> closed = ReadPathNodes(path, OffsetCurveTolerance(distance), buffers);
  // Tests whether the nodes could be read, not whether the path is closed: an open path holds
  // false and goes on.
  if (!closed) return false;
  const OffsetPasses passes{.distance = distance,
                            .count = request.count,
                            .step_factor = request.factor,
                            .before_pass = BusyStep};
  const OffsetPathOptions options{.closed = *closed,
                                  .turn = turn,
                                  .join_style = request.join_style,
                                  .cap_style = request.cap_style};
  // The callback reads the same buffers that the passes fill, so they must outlive this call; a
  // path that cannot be built is reported as a failed host call.
  return Succeeded(OffsetInPasses(buffers, passes, options, [&](double fit_tolerance) {
    return BuildOffsetPaths(buffers, fit_tolerance, target) ? Code::kDone : Code::kHostCallFailed;
  }));
}

bool OffsetObject(Handle object, const EntityOffsetRequest& request, bool nested) {
  BusyStep();
  const EntityRecord& record = Record(object);
  if (record.IsContainer(SubKind::kPath)) {
    // A solid path is taken as running counter-clockwise.
    const PathTurn turn =
        record.Has(host::entity_flag::kSolid) ? PathTurn::kCounterClockwise : PathTurn::kClockwise;
    return OffsetPathEntity(object, SignedDistance(turn, request, nested), turn, request,
                            request.target);
  }
  if (record.IsContainer(SubKind::kCompound)) return OffsetCompound(object, request);
  return OffsetCopiedPaths(object, request);
}

}  // namespace kelvra

// The tolerance argument is ignored: the one used for reading curves is derived from the distance.
// Returns 0 on success and 1 on failure.
std::int16_t OffsetEntity(host::Handle entity, host::Handle target, double distance,
                          double /*tolerance*/, double factor, std::int16_t type,
                          std::int16_t count, std::int16_t join_style, std::int16_t cap_style,
                          std::int16_t use_target, std::int16_t nested) {
  constexpr std::int16_t kSucceeded = 0;
  constexpr std::int16_t kFailed = 1;
  return host::GuardExport(kFailed, kFailed, [&] {
    // Initialised by position, so the order must match the fields of the request; `type` lands in
    // the field read as the side.
    const kelvra::EntityOffsetRequest request{target,
                                              distance,
                                              factor,
                                              type,
                                              count,
                                              static_cast<kelvra::JoinStyle>(join_style),
                                              static_cast<kelvra::CapStyle>(cap_style),
                                              use_target != 0};
    return kelvra::OffsetObject(entity, request, nested != 0) ? kSucceeded : kFailed;
  });
}
