#include "kelvra/regions/boolean/shared_meetings.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/boolean/branch_directions.h"

namespace kelvra {

namespace {

bool SamePoint(const CrossingRecord& a, const CrossingRecord& b) {
  return DistSquared(a.point, b.point) < kSharedMeetingDistance * kSharedMeetingDistance;
}

/// How far along B's direction the material of the crossing's A outline lies: the middle of
/// the wedge that runs counter-clockwise from A's leaving branch to its arriving one, which is
/// the outline's left, its material in an oriented tree.
Result<double> MaterialAlongB(const CrossingRecord& crossing) {
  const PathRecord& a = *crossing.contour_a->path;
  const PathRecord& b = *crossing.contour_b->path;
  const Result<Point2D> a_in =
      EvalPathAtSide(a, crossing.position_a(), crossing.point, SideIncoming);
  if (!a_in.ok()) return a_in.code();
  const Result<Point2D> a_out =
      EvalPathAtSide(a, crossing.position_a(), crossing.point, SideOutgoing);
  if (!a_out.ok()) return a_out.code();
  const Result<Point2D> b_out =
      EvalPathAtSide(b, crossing.position_b(), crossing.point, SideOutgoing);
  if (!b_out.ok()) return b_out.code();
  const double leaving = DirectionAngle(*a_out);
  double span = AngleTo0To2Pi(DirectionAngle(-*a_in) - leaving);
  if (span <= 0) span = kTwoPi;  // a cusp: the material surrounds it
  const double middle = leaving + 0.5 * span;
  return std::cos(middle) * b_out->x + std::sin(middle) * b_out->y;
}

struct Keyed {
  std::unique_ptr<CrossingRecord> crossing;
  double key = 0.0;
};

/// Sorts one run in place of the list's order by the material key, stably. The run's
/// crossings then share the position on B of the first of them along it, so that the pieces
/// between them have no length whatever rounding parted their parameters.
Code OrderRun(std::vector<Keyed>& run) {
  bool several = false;
  for (const Keyed& k : run) several |= k.crossing->contour_a != run.front().crossing->contour_a;
  if (!several) return Code::kDone;
  for (Keyed& k : run) {
    const Result<double> key = MaterialAlongB(*k.crossing);
    if (!key.ok()) return key.code();
    k.key = *key;
  }
  const PathPosition shared = run.front().crossing->position_b();
  std::stable_sort(run.begin(), run.end(),
                   [](const Keyed& x, const Keyed& y) { return x.key < y.key; });
  for (Keyed& k : run) {
    k.crossing->slot_b = shared.slot;
    k.crossing->t_b = shared.t;
  }
  return Code::kDone;
}

}  // namespace

Code OrderSharedMeetings(CrossingList& along_b) {
  if (along_b.empty() || along_b.front() == along_b.back()) return Code::kDone;
  // A run that wraps past B's start is gathered at the end; the ring keeps its order.
  const std::size_t count = along_b.size();
  for (std::size_t moved = 0; moved + 1 < count && SamePoint(*along_b.front(), *along_b.back());
       ++moved) {
    along_b.push_back(along_b.pop_front());
  }
  std::vector<Keyed> all;
  while (std::unique_ptr<CrossingRecord> crossing = along_b.pop_front()) {
    all.push_back({std::move(crossing), 0.0});
  }
  Code code = Code::kDone;
  for (std::size_t begin = 0; begin < all.size();) {
    std::size_t end = begin + 1;
    while (end < all.size() && SamePoint(*all[end - 1].crossing, *all[end].crossing)) ++end;
    if (end - begin > 1 && !Failed(code)) {
      std::vector<Keyed> run(
          std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(begin)),
          std::make_move_iterator(all.begin() + static_cast<std::ptrdiff_t>(end)));
      code = OrderRun(run);
      for (std::size_t i = 0; i < run.size(); ++i) all[begin + i] = std::move(run[i]);
    }
    begin = end;
  }
  for (Keyed& k : all) along_b.push_back(std::move(k.crossing));
  return code;
}

}  // namespace kelvra
