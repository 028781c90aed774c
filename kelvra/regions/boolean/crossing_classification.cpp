#include "kelvra/regions/boolean/crossing_classification.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "kelvra/regions/boolean/contour_crossings.h"
#include "kelvra/regions/boolean/crossing_sliver.h"

namespace kelvra {

namespace {

// Multiples of the caller's tolerance for each test.
constexpr double kRelationFactor = 0.3;
constexpr double kRefinedRelationFactor = 0.5;
constexpr double kSideAngleFactor = 5.0;
constexpr double kLastTurnOrderFactor = 0.1;

/// At a junction whose pieces end apart or start on a stub shorter than kOffsetJunctionStub
/// (inches), branches of the two contours closer than kOffsetJunctionAngle (radians) are read
/// again from chords, and only from chords at least kOffsetJunctionReach times as long as the
/// gap or stub.
constexpr double kOffsetJunctionStub = 1e-5;
constexpr double kOffsetJunctionAngle = 1e-2;
constexpr double kOffsetJunctionReach = 20.0;

/// A crossing closer than this to a node of one contour is read at the node: that contour's
/// pieces end there, while the other's end at the crossing itself.
constexpr double kNodeReachSq = 1e-12;
/// Below this the two ends are one point to rounding.
constexpr double kSamePointSq = 1e-18;

/// Second-order vectors count as one curvature when the first is longer than this (squared)
/// and their lengths agree within kCurvatureLengthTolerance.
constexpr double kCurvatureMinimumSq = 1e-8;
constexpr double kCurvatureLengthTolerance = 1e-4;

/// Chords of equal length whose directions differ by no more than this agree to rounding.
constexpr double kRoundingAngle = 1e-9;

/// An undecided side counts as this at a stretch's end, and as the other at its begin.
constexpr std::int16_t kUndecidedEndSide = 0;
constexpr std::int16_t kUndecidedBeginSide = 1;

using Relation = DirectionKind;

struct Branches {
  Point2D a_in, a_out, b_in, b_out;
};

struct Relations {
  Relation in_in, out_out, in_out, out_in;

  bool WholeCoincidence() const {
    return (in_in == Relation::kSameSense && out_out == Relation::kSameSense) ||
           (in_out == Relation::kOpposite && out_in == Relation::kOpposite);
  }
  bool SameSenseEnd() const {
    return in_in == Relation::kSameSense && out_out != Relation::kSameSense;
  }
  bool SameSenseBegin() const {
    return out_out == Relation::kSameSense && in_in != Relation::kSameSense;
  }
  bool OppositeEnd() const {
    return in_out == Relation::kOpposite && out_in != Relation::kOpposite;
  }
  bool OppositeBegin() const {
    return out_in == Relation::kOpposite && in_out != Relation::kOpposite;
  }
};

Relations RelationsOf(const Branches& b, double tolerance) {
  return {
      DirectionRelation(b.a_in, b.b_in, tolerance), DirectionRelation(b.a_out, b.b_out, tolerance),
      DirectionRelation(b.a_in, b.b_out, tolerance), DirectionRelation(b.a_out, b.b_in, tolerance)};
}

bool CurvaturesMatch(Point2D u, Point2D v) {
  if (VectorLengthSquared(u) <= kCurvatureMinimumSq) return false;
  if (std::fabs(host::Length(u) - host::Length(v)) >= kCurvatureLengthTolerance) return false;
  return DirectionsParallel(false, u, v).relation == Parallelism::kSameSense;
}

double Backward(Point2D direction) { return DirectionAngle(direction) + kPi; }

/// Two branches that share a tangent but not a stretch (one is no line, and they are not one
/// curve) part somewhere: their chords are compared at growing lengths until they do, or one
/// branch runs out. Where they part, the relation becomes kNotParallel and the chords replace
/// the directions.
template <class ChordA, class ChordB>
Result<Relation> PartingRelation(Relation relation, Point2D& on_a, Point2D& on_b, double tolerance,
                                 ChordA chord_a, ChordB chord_b) {
  if (relation == Relation::kNotParallel) return relation;
  for (const double length : kPartingChords) {
    const Result<Point2D> a = chord_a(length);
    const Result<Point2D> b = chord_b(length);
    if (a.code() == Code::kDegenerate || b.code() == Code::kDegenerate) return relation;
    if (!a.ok()) return a.code();
    if (!b.ok()) return b.code();
    if (DirectionRelation(*a, *b, tolerance) == Relation::kNotParallel) {
      on_a = *a;
      on_b = *b;
      return Relation::kNotParallel;
    }
  }
  return relation;
}

/// Two curves that leave a point along one tangent part by their curvatures, and only chords of
/// one length show which of them turns further: the first chord long enough to give a direction
/// has a length that depends on how fast each curve is drawn, and a longer chord of the curve
/// that turns less can turn further than a shorter one of the other. So the chords of equal
/// length are compared first. The directions change only where the chords part.
template <class ChordA, class ChordB>
Result<Relation> CurvesPartingRelation(Relation relation, Point2D& on_a, Point2D& on_b,
                                       double tolerance, ChordA chord_a, ChordB chord_b) {
  Point2D parted_a = on_a, parted_b = on_b;
  const Result<Relation> parted =
      PartingRelation(relation, parted_a, parted_b, tolerance, chord_a, chord_b);
  if (parted.ok() && *parted == Relation::kNotParallel) {
    on_a = parted_a;
    on_b = parted_b;
  }
  return parted;
}

/// The same for the side of A on which a branch of B lies, when the nearer looks leave it
/// undecided. `part` sets A's two directions and B's angle from chords of the given length.
template <class Part>
Result<std::optional<std::int16_t>> PartingSide(double x, Part part) {
  for (const double length : kPartingChords) {
    Point2D in, out;
    double third = 0.0;
    const Code code = part(length, in, out, third);
    if (code == Code::kDegenerate) break;
    if (Failed(code)) return code;
    if (auto side = AngleBetween(Backward(in), DirectionAngle(out), third, x)) return side;
  }
  return std::optional<std::int16_t>{};
}

/// One contour's side of a crossing: its path, position and element type there.
struct CrossingBranch {
  const PathRecord* path = nullptr;
  PathPosition at;
  std::optional<ElementType> type;
  bool is_line() const { return type == ElementType::kLine; }
};

CrossingBranch BranchOf(const CrossingRecord& crossing, CrossingSide side) {
  const PathRecord& path = *crossing.contour(side)->path;
  const PathPosition at = crossing.position(side);
  std::optional<ElementType> type;
  if (at.slot + 1 < path.slot_count()) type = ElementTypeOf(path.code(at.slot + 1));
  return {&path, at, type};
}

Result<Point2D> BranchChord(const CrossingBranch& branch, ApproachSide side, double length) {
  return ChordAtLength(*branch.path, branch.at, side, length, PathEndsMeet(*branch.path));
}

/// A's two chords of a length at a crossing, and the angle of B's chord on `b_side` pointing
/// back along B's branch when arriving (as the side tests read it).
Code PartingChords(const CrossingBranch& a, const CrossingBranch& b, ApproachSide b_side,
                   double length, Point2D& in, Point2D& out, double& third) {
  const Result<Point2D> a_in = BranchChord(a, SideIncoming, length);
  if (!a_in.ok()) return a_in.code();
  const Result<Point2D> a_out = BranchChord(a, SideOutgoing, length);
  if (!a_out.ok()) return a_out.code();
  const Result<Point2D> other = BranchChord(b, b_side, length);
  if (!other.ok()) return other.code();
  in = *a_in;
  out = *a_out;
  third = b_side == SideOutgoing ? DirectionAngle(*other) : Backward(*other);
  return Code::kDone;
}

/// Re-measures a relation between a branch of A and one of B where either is no line; the
/// directions come back re-measured.
Result<Relation> RefineCrossingRelation(const CrossingRecord& crossing, Relation relation,
                                        ApproachSide side_a, Point2D& on_a, ApproachSide side_b,
                                        Point2D& on_b, double x) {
  const CrossingBranch a = BranchOf(crossing, CrossingSide::kA);
  const CrossingBranch b = BranchOf(crossing, CrossingSide::kB);
  if (a.is_line() && b.is_line()) return relation;
  if (!a.is_line() && !b.is_line()) {
    const Result<Point2D> second_a = EvalPathAt(*a.path, a.at, EvalOrder::kSecond);
    if (!second_a.ok()) return second_a.code();
    const Result<Point2D> second_b = EvalPathAt(*b.path, b.at, EvalOrder::kSecond);
    if (!second_b.ok()) return second_b.code();
    if (CurvaturesMatch(*second_a, *second_b)) return relation;
    const Result<Relation> parted = CurvesPartingRelation(
        relation, on_a, on_b, kRefinedRelationFactor * x,
        [&](double length) { return BranchChord(a, side_a, length); },
        [&](double length) { return BranchChord(b, side_b, length); });
    if (parted.ok() && *parted == Relation::kNotParallel) return parted;
  }
  if (!a.is_line()) {
    const Result<Point2D> d =
        DirectionNearPosition(*a.path, a.at.slot, a.at.t, crossing.point, side_a);
    if (!d.ok()) return d.code();
    on_a = *d;
  }
  if (!b.is_line()) {
    const Result<Point2D> d =
        DirectionNearPosition(*b.path, b.at.slot, b.at.t, crossing.point, side_b);
    if (!d.ok()) return d.code();
    on_b = *d;
  }
  const double tolerance = kRefinedRelationFactor * x;
  return PartingRelation(
      DirectionRelation(on_a, on_b, tolerance), on_a, on_b, tolerance,
      [&](double length) { return BranchChord(a, side_a, length); },
      [&](double length) { return BranchChord(b, side_b, length); });
}

/// Which branches a relation compares, and the relation that asks for a second look.
struct RelationPair {
  Relation Relations::*relation;
  Relation refine_when;
  ApproachSide side_a;
  Point2D Branches::*on_a;
  ApproachSide side_b;
  Point2D Branches::*on_b;
};

constexpr RelationPair kRelationPairs[] = {
    {&Relations::in_in, Relation::kSameSense, SideIncoming, &Branches::a_in, SideIncoming,
     &Branches::b_in},
    {&Relations::out_out, Relation::kSameSense, SideOutgoing, &Branches::a_out, SideOutgoing,
     &Branches::b_out},
    {&Relations::in_out, Relation::kOpposite, SideIncoming, &Branches::a_in, SideOutgoing,
     &Branches::b_out},
    {&Relations::out_in, Relation::kOpposite, SideOutgoing, &Branches::a_out, SideIncoming,
     &Branches::b_in},
};

/// The four relations, each parallel one re-measured by
/// `refine(side_a, on_a, side_b, on_b, relation)`. Where re-measuring shows two branches that
/// only share a tangent, `measured` takes their re-measured directions, which the last turn
/// order test reads.
///
/// Two curves whose directions are not parallel, but closer than the turn order can tell apart,
/// may run within the tolerance of each other and cross there before they part: their
/// directions are read where they have parted, from chords of equal length by
/// `part(side_a, on_a, side_b, on_b, relation)`, which gives kNotParallel with the chords'
/// directions when they part; when they do not, or cannot be measured, the directions stay.
/// Where `part` gives `relation` back, the branches run together as far as the chords reach and
/// take that relation.
template <class Refine, class Part>
Result<Relations> RefinedRelations(const Branches& b, double x, Branches& measured, Refine refine,
                                   Part part) {
  Relations r = RelationsOf(b, kRelationFactor * x);
  for (const RelationPair& pair : kRelationPairs) {
    Relation& relation = r.*pair.relation;
    Point2D on_a = measured.*pair.on_a, on_b = measured.*pair.on_b;
    if (relation == Relation::kNotParallel) {
      const Relation near = DirectionRelation(on_a, on_b, x);
      if (near != pair.refine_when) continue;
      const Result<Relation> parted = part(pair.side_a, on_a, pair.side_b, on_b, near);
      if (parted.ok() && *parted == Relation::kNotParallel) {
        measured.*pair.on_a = on_a;
        measured.*pair.on_b = on_b;
      }
      if (parted.ok() && *parted == near) relation = near;
      continue;
    }
    if (relation != pair.refine_when) continue;
    const Result<Relation> refined = refine(pair.side_a, on_a, pair.side_b, on_b, relation);
    if (!refined.ok()) return refined.code();
    if (*refined != relation) {
      measured.*pair.on_a = on_a;
      measured.*pair.on_b = on_b;
    }
    relation = *refined;
  }
  return r;
}

Result<Relations> CrossingDirectionRelations(const CrossingRecord& crossing, const Branches& b,
                                             double x, Branches& measured) {
  const CrossingBranch branch_a = BranchOf(crossing, CrossingSide::kA);
  const CrossingBranch branch_b = BranchOf(crossing, CrossingSide::kB);
  return RefinedRelations(
      b, x, measured,
      [&](ApproachSide side_a, Point2D& on_a, ApproachSide side_b, Point2D& on_b,
          Relation relation) {
        return RefineCrossingRelation(crossing, relation, side_a, on_a, side_b, on_b, x);
      },
      [&](ApproachSide side_a, Point2D& on_a, ApproachSide side_b, Point2D& on_b,
          Relation relation) -> Result<Relation> {
        if (branch_a.is_line() || branch_b.is_line()) return Relation::kNotParallel;
        const Result<Relation> parted = CurvesPartingRelation(
            relation, on_a, on_b, kRefinedRelationFactor * x,
            [&](double length) { return BranchChord(branch_a, side_a, length); },
            [&](double length) { return BranchChord(branch_b, side_b, length); });
        if (!parted.ok()) return parted;
        return Relation::kNotParallel;
      });
}

/// The turn order of the branches as last measured, with the finer tolerance.
MeetingKind LastTurnOrder(const Branches& measured, double x) {
  return TurnOrderTest(measured.a_in, measured.a_out, measured.b_in, measured.b_out,
                       kLastTurnOrderFactor * x);
}

/// Where a coincident stretch ends: B touches when it leaves on the side of A that it joined
/// from, and crosses when it leaves on the other; a stretch whose begin was not seen is judged
/// by the turn order.
Classification StretchEnd(std::optional<std::int16_t> side, std::int16_t& pending,
                          const Branches& measured, double x) {
  const std::int16_t end_side = side.value_or(kUndecidedEndSide);
  if (pending != kNoPendingSide) {
    const MeetingKind kind = pending == end_side ? MeetingKind::kTouch : MeetingKind::kCross;
    pending = kNoPendingSide;
    return Classification{kind, true};
  }
  return Classification{LastTurnOrder(measured, x), true};
}

/// Where a coincident stretch begins: a touch for now, with B's side kept for the stretch's end.
Classification StretchBegin(std::optional<std::int16_t> side, std::int16_t& pending) {
  pending = side.value_or(kUndecidedBeginSide);
  return Classification{MeetingKind::kTouch, false};
}

/// The side of A on which B's branch `third` lies, retried on re-measured branches when the
/// first look is undecided.
template <class Remeasure, class Part>
Result<std::optional<std::int16_t>> StretchSide(Point2D a_in, Point2D a_out, double third, double x,
                                                Remeasure remeasure, Part part) {
  if (auto side =
          AngleBetween(Backward(a_in), DirectionAngle(a_out), third, kSideAngleFactor * x)) {
    return side;
  }
  Point2D in = a_in, out = a_out;
  double third_again = third;
  if (const Code code = remeasure(in, out, third_again); Failed(code)) return code;
  if (auto side = AngleBetween(Backward(in), DirectionAngle(out), third_again, x)) return side;
  return PartingSide(x, part);
}

/// A side that the tolerance left undecided, read again from the same chords down to rounding:
/// outlines that run closer than the tolerance still lie on one side of each other unless they
/// are one curve. Left as it was when the chords agree to rounding or cannot be measured.
template <class Part>
Result<std::optional<std::int16_t>> SideDownToRounding(Result<std::optional<std::int16_t>> side,
                                                       Part part) {
  if (!side.ok() || side->has_value()) return side;
  const Result<std::optional<std::int16_t>> fine = PartingSide(kRoundingAngle, part);
  if (!fine.ok()) return side;
  return fine;
}

/// Where A and B run together up to or on from the crossing, the side of A on which B's other
/// branch lies: B's leaving direction when `leaving`, else its arriving one turned back.
Result<std::optional<std::int16_t>> StretchSideOfB(const CrossingRecord& crossing,
                                                   const Branches& b, bool leaving, double x) {
  const CrossingBranch on_a = BranchOf(crossing, CrossingSide::kA);
  const CrossingBranch on_b = BranchOf(crossing, CrossingSide::kB);
  auto near = [&crossing](const CrossingBranch& branch, ApproachSide side, Point2D& direction) {
    if (branch.is_line()) return Code::kDone;
    const Result<Point2D> d =
        DirectionNearPosition(*branch.path, branch.at.slot, branch.at.t, crossing.point, side);
    if (!d.ok()) return d.code();
    direction = *d;
    return Code::kDone;
  };
  auto angle = [leaving](Point2D direction) {
    return leaving ? DirectionAngle(direction) : Backward(direction);
  };
  const Point2D b_other = leaving ? b.b_out : b.b_in;
  auto remeasure = [&](Point2D& in, Point2D& out, double& third) {
    if (const Code code = near(on_a, SideIncoming, in); Failed(code)) return code;
    if (const Code code = near(on_a, SideOutgoing, out); Failed(code)) return code;
    Point2D other = b_other;
    if (const Code code = near(on_b, leaving ? SideOutgoing : SideIncoming, other); Failed(code)) {
      return code;
    }
    third = angle(other);
    return Code::kDone;
  };
  auto part = [&](double length, Point2D& in, Point2D& out, double& third) {
    return PartingChords(on_a, on_b, leaving ? SideOutgoing : SideIncoming, length, in, out, third);
  };
  return SideDownToRounding(StretchSide(b.a_in, b.a_out, angle(b_other), x, remeasure, part), part);
}

Result<Branches> CrossingBranches(const CrossingRecord& crossing) {
  Branches b;
  struct Want {
    CrossingSide side;
    Point2D* in;
    Point2D* out;
  };
  const Want wants[] = {{CrossingSide::kA, &b.a_in, &b.a_out},
                        {CrossingSide::kB, &b.b_in, &b.b_out}};
  for (const Want& want : wants) {
    const SideTangents d = EvalPathAtBothSides(*crossing.contour(want.side)->path,
                                               crossing.position(want.side), crossing.point);
    if (!d.incoming.ok()) return d.incoming.code();
    if (!d.outgoing.ok()) return d.outgoing.code();
    *want.in = *d.incoming;
    *want.out = *d.outgoing;
  }
  return b;
}

/// Whether the element that starts at `slot` is a line.
bool LineAt(const PathRecord& path, std::int32_t slot) {
  return slot >= 0 && slot + 1 < path.slot_count() &&
         ElementTypeOf(path.code(slot + 1)) == ElementType::kLine;
}

/// The line that follows the one starting at `slot` on a closed path of lines, and the one
/// before it; none where that is no line.
std::optional<std::int32_t> NextLine(const PathRecord& path, std::int32_t slot) {
  const std::int32_t next = slot + 1 + 1 == path.slot_count() ? 0 : slot + 1;
  if (!LineAt(path, next)) return std::nullopt;
  return next;
}
std::optional<std::int32_t> PreviousLine(const PathRecord& path, std::int32_t slot) {
  const std::int32_t previous = slot == 0 ? path.slot_count() - 2 : slot - 1;
  if (!LineAt(path, previous)) return std::nullopt;
  return previous;
}

/// The line of a closed path that runs from a crossing at `from` to one at `to`, the first
/// before the second along the path; a crossing on a node, or a hair before or past one, is on
/// the line beyond it. None where the two lie on different elements or on a curve.
std::optional<std::int32_t> OneLineBetween(const PathRecord& path, PathPosition from,
                                           Point2D from_point, PathPosition to, Point2D to_point) {
  if (!LineAt(path, from.slot) || !LineAt(path, to.slot)) return std::nullopt;
  const auto index = [](std::int32_t slot) { return static_cast<std::size_t>(slot); };
  std::optional<std::int32_t> leaves = from.slot;
  if (from.t >= 1.0 || DistSquared(from_point, path.points[index(from.slot) + 1]) < kNodeReachSq) {
    leaves = NextLine(path, from.slot);
  }
  std::optional<std::int32_t> arrives = to.slot;
  if (to.t <= 0.0 || DistSquared(to_point, path.points[index(to.slot)]) < kNodeReachSq) {
    arrives = PreviousLine(path, to.slot);
  }
  if (!leaves || leaves != arrives) return std::nullopt;
  // On one line from its start, the first crossing lies before the second.
  if (*leaves == from.slot && *arrives == to.slot && from.slot == to.slot && from.t >= to.t) {
    return std::nullopt;
  }
  return leaves;
}

/// One contour's directions at a crossing that lies on a line less than a stub before or past a
/// node of lines: the contour turns at the node as good as at the crossing, so it leaves along
/// the next line, or arrives along the one before.
void TurnAtNearNode(const PathRecord& path, PathPosition at, Point2D point, Point2D& in,
                    Point2D& out) {
  if (!PathEndsMeet(path) || !LineAt(path, at.slot) || at.t <= 0.0 || at.t >= 1.0) return;
  const auto index = [](std::int32_t slot) { return static_cast<std::size_t>(slot); };
  const double stub_sq = kOffsetJunctionStub * kOffsetJunctionStub;
  const Point2D end = path.points[index(at.slot) + 1];
  if (DistSquared(point, end) < stub_sq) {
    if (const std::optional<std::int32_t> next = NextLine(path, at.slot)) {
      const Result<Point2D> d = UnitVectorBetween(end, path.points[index(*next) + 1]);
      if (d.ok()) out = *d;
    }
    return;
  }
  const Point2D start = path.points[index(at.slot)];
  if (DistSquared(point, start) < stub_sq) {
    if (const std::optional<std::int32_t> previous = PreviousLine(path, at.slot)) {
      const Result<Point2D> d = UnitVectorBetween(path.points[index(*previous)], start);
      if (d.ok()) in = *d;
    }
  }
}

/// Where the crossing and its neighbour along A are joined by one line of each contour, the two
/// lines run together between them however their directions differ: both ends lie within the
/// tolerance of both contours. The branches that run to the neighbour take the chord between
/// the two crossing points; `towards_next` says whether the neighbour follows along A.
void AlignTowardNeighbour(const CrossingRecord& crossing, const CrossingRecord& neighbour,
                          bool towards_next, Branches& b, double x) {
  if (&neighbour == &crossing) return;
  if (neighbour.contour_a != crossing.contour_a || neighbour.contour_b != crossing.contour_b) {
    return;
  }
  const PathRecord& path_a = *crossing.contour_a->path;
  const PathRecord& path_b = *crossing.contour_b->path;
  const CrossingRecord& first = towards_next ? crossing : neighbour;
  const CrossingRecord& second = towards_next ? neighbour : crossing;
  if (!PathEndsMeet(path_a) || !PathEndsMeet(path_b)) return;
  if (!OneLineBetween(path_a, first.position_a(), first.point, second.position_a(), second.point)) {
    return;
  }
  bool b_forward = true;
  if (!OneLineBetween(path_b, first.position_b(), first.point, second.position_b(), second.point)) {
    if (!OneLineBetween(path_b, second.position_b(), second.point, first.position_b(),
                        first.point)) {
      return;
    }
    b_forward = false;
  }
  if (DistSquared(first.point, second.point) < kOffsetJunctionStub * kOffsetJunctionStub) return;
  const Result<Point2D> chord = UnitVectorBetween(first.point, second.point);
  if (!chord.ok()) return;
  // The branches of A and B on this side of the crossing.
  Point2D& on_a = towards_next ? b.a_out : b.a_in;
  const bool b_out = towards_next == b_forward;
  Point2D& on_b = b_out ? b.b_out : b.b_in;
  const Point2D along_b = b_forward ? *chord : -*chord;
  if (DirectionRelation(on_a, b_forward ? on_b : -on_b, kRelationFactor * x) !=
      Relation::kNotParallel) {
    return;
  }
  on_a = *chord;
  on_b = along_b;
}

/// The branches at a crossing, each contour turning at a node of lines less than a stub away
/// as good as at the crossing.
Result<Branches> BranchesNearNodes(const CrossingRecord& crossing) {
  Result<Branches> found = CrossingBranches(crossing);
  if (!found.ok()) return found.code();
  TurnAtNearNode(*crossing.contour_a->path, crossing.position_a(), crossing.point, found->a_in,
                 found->a_out);
  TurnAtNearNode(*crossing.contour_b->path, crossing.position_b(), crossing.point, found->b_in,
                 found->b_out);
  return found;
}

/// Where the crossing and its neighbour along A bound a sliver (SliverBetween), B leaves A and
/// comes back, or passes outside A's corner, within the tolerance there: the two are one
/// meeting, read from the branches beyond the sliver. It is a touch when B arrives and leaves
/// on the same side of A; `towards_next` says whether the neighbour follows along A.
Result<bool> TouchesAcrossSliver(const CrossingRecord& crossing, const CrossingRecord* neighbour,
                                 bool towards_next, double x) {
  if (!neighbour || neighbour == &crossing) return false;
  if (neighbour->contour_a != crossing.contour_a || neighbour->contour_b != crossing.contour_b) {
    return false;
  }
  const CrossingRecord& first = towards_next ? crossing : *neighbour;
  const CrossingRecord& second = towards_next ? *neighbour : crossing;
  const Result<SliverRun> run = SliverBetween(first, second, x);
  if (!run.ok()) return run.code();
  if (*run == SliverRun::kNone) return false;
  const Result<Branches> at_first = BranchesNearNodes(first);
  if (!at_first.ok()) return at_first.code();
  const Result<Branches> at_second = BranchesNearNodes(second);
  if (!at_second.ok()) return at_second.code();
  const bool forward = *run == SliverRun::kForward;
  const Point2D b_in = forward ? at_first->b_in : at_second->b_in;
  const Point2D b_out = forward ? at_second->b_out : at_first->b_out;
  const double a_back = Backward(at_first->a_in), a_on = DirectionAngle(at_second->a_out);
  const std::optional<std::int16_t> arrives = AngleBetween(a_back, a_on, Backward(b_in), x);
  const std::optional<std::int16_t> leaves = AngleBetween(a_back, a_on, DirectionAngle(b_out), x);
  return arrives && leaves && *arrives == *leaves;
}

/// ClassifyCrossing of one crossing by its own branches, those that run to a neighbour along a
/// line of each contour aligned with the chord to it.
Result<Classification> ClassifyByBranches(const CrossingRecord& crossing,
                                          const CrossingRecord* previous,
                                          const CrossingRecord* next, double x,
                                          std::int16_t& pending) {
  Result<Branches> found =
      previous || next ? BranchesNearNodes(crossing) : CrossingBranches(crossing);
  if (!found.ok()) return found.code();
  if (previous) AlignTowardNeighbour(crossing, *previous, false, *found, x);
  if (next) AlignTowardNeighbour(crossing, *next, true, *found, x);
  const Branches& b = *found;
  if (TurnOrderTest(b.a_in, b.a_out, b.b_in, b.b_out, x) == MeetingKind::kCross) {
    return Classification{MeetingKind::kCross, false};
  }
  Branches measured = b;
  const Result<Relations> relations = CrossingDirectionRelations(crossing, b, x, measured);
  if (!relations.ok()) return relations.code();
  const Relations& r = *relations;
  if (r.WholeCoincidence()) return Classification{MeetingKind::kTouch, true};

  if (r.SameSenseEnd() || r.OppositeEnd()) {
    // B leaves along b_out after arriving with A, or along -b_in after running against it.
    const bool same_end = r.in_in == Relation::kSameSense;
    const Result<std::optional<std::int16_t>> side = StretchSideOfB(crossing, b, same_end, x);
    if (!side.ok()) return side.code();
    return StretchEnd(*side, pending, measured, x);
  }
  if (r.SameSenseBegin() || r.OppositeBegin()) {
    // B arrived along b_in and leaves with A, or arrived against A and leaves along b_out.
    const bool same_begin = r.out_out == Relation::kSameSense;
    const Result<std::optional<std::int16_t>> side = StretchSideOfB(crossing, b, !same_begin, x);
    if (!side.ok()) return side.code();
    return StretchBegin(*side, pending);
  }
  return Classification{LastTurnOrder(measured, x), false};
}

}  // namespace

Result<Classification> ClassifyCrossing(const CrossingRecord& crossing, double x,
                                        std::int16_t& pending) {
  return ClassifyCrossing(crossing, nullptr, nullptr, x, pending);
}

Result<Classification> ClassifyCrossing(const CrossingRecord& crossing,
                                        const CrossingRecord* previous, const CrossingRecord* next,
                                        double x, std::int16_t& pending) {
  const Result<Classification> c = ClassifyByBranches(crossing, previous, next, x, pending);
  if (!c.ok() || c->kind != MeetingKind::kCross || c->coincidence) return c;
  for (const auto& [neighbour, towards_next] :
       {std::pair{previous, false}, std::pair{next, true}}) {
    const Result<bool> touches = TouchesAcrossSliver(crossing, neighbour, towards_next, x);
    if (!touches.ok()) return touches.code();
    if (*touches) return Classification{MeetingKind::kTouch, false};
  }
  return c;
}

namespace {

/// The element of a piece at the junction: the last of an arriving piece, the first of a
/// leaving one.
struct PieceBranch {
  const PieceRecord* piece = nullptr;
  ApproachSide side = SideIncoming;
  std::int32_t slot = 0;
  std::optional<ElementType> type;
  bool is_line() const { return type == ElementType::kLine; }
  bool is_cubic() const { return type == ElementType::kCubic; }
  bool is_arc() const { return type == ElementType::kArc; }
};

Result<PieceBranch> PieceBranchOf(const PieceRecord& piece, ApproachSide side) {
  const PathRecord& path = *piece.shape;
  std::int32_t slot = 0;
  if (side == SideIncoming) {
    const Result<std::int32_t> last = LastElementStart(path);
    if (!last.ok()) return last.code();
    slot = *last;
  }
  std::optional<ElementType> type;
  if (slot + 1 < path.slot_count()) type = ElementTypeOf(path.code(slot + 1));
  return PieceBranch{&piece, side, slot, type};
}

Result<Point2D> Remeasured(const PieceBranch& branch) {
  return PieceEndDirection(*branch.piece, branch.side);
}

/// The chords of a length of the pieces that arrive at and leave a junction on A, and the
/// angle of B's piece on `b_side` as the side tests read it. Given `a_far`, A's direction at the
/// junction on the other side than B's piece, that direction serves where A's piece there is
/// shorter than the chord: it only bounds the sweep, while A's and B's chords on B's side are
/// what tell B's side.
Code PartingPieceChords(const PieceRecord& arriving_a, const PieceRecord& leaving_a,
                        const PieceRecord& piece_b, ApproachSide b_side, double length, Point2D& in,
                        Point2D& out, double& third, const Point2D* a_far = nullptr) {
  Result<Point2D> a_in = PieceChordAtLength(arriving_a, SideIncoming, length);
  if (a_far && b_side == SideOutgoing && a_in.code() == Code::kDegenerate) a_in = *a_far;
  if (!a_in.ok()) return a_in.code();
  Result<Point2D> a_out = PieceChordAtLength(leaving_a, SideOutgoing, length);
  if (a_far && b_side == SideIncoming && a_out.code() == Code::kDegenerate) a_out = *a_far;
  if (!a_out.ok()) return a_out.code();
  const Result<Point2D> other = PieceChordAtLength(piece_b, b_side, length);
  if (!other.ok()) return other.code();
  in = *a_in;
  out = *a_out;
  third = b_side == SideOutgoing ? DirectionAngle(*other) : Backward(*other);
  return Code::kDone;
}

Result<Relation> RefinePieceRelation(const PieceBranch& a, Point2D& on_a, const PieceBranch& b,
                                     Point2D& on_b, Relation relation, double x) {
  if (a.is_line() && b.is_line()) return relation;
  if (a.is_cubic() && b.is_cubic()) {
    const double t_a = a.side == SideIncoming ? 1.0 : 0.0;
    const double t_b = b.side == SideIncoming ? 1.0 : 0.0;
    const Result<Point2D> second_a = EvalPathAt(*a.piece->shape, a.slot, t_a, EvalOrder::kSecond);
    if (!second_a.ok()) return second_a.code();
    const Result<Point2D> second_b = EvalPathAt(*b.piece->shape, b.slot, t_b, EvalOrder::kSecond);
    if (!second_b.ok()) return second_b.code();
    if (CurvaturesMatch(*second_a, *second_b)) return relation;
    auto chord_a = [&](double length) { return PieceChordAtLength(*a.piece, a.side, length); };
    auto chord_b = [&](double length) { return PieceChordAtLength(*b.piece, b.side, length); };
    const Result<Relation> parted =
        CurvesPartingRelation(relation, on_a, on_b, kRefinedRelationFactor * x, chord_a, chord_b);
    if (parted.ok() && *parted == Relation::kNotParallel) return parted;
    // Chords of equal length that never part show two curves that run together within the
    // tolerance as far as the chords reach. The first chords long enough to give each curve a
    // direction would be of lengths set by how fast each is drawn, and read the faster one as
    // turning further, whichever side of the other it lies on.
    if (parted.ok() && chord_a(kPartingChords[0]).ok() && chord_b(kPartingChords[0]).ok()) {
      return relation;
    }
  }
  // Arc tangents are exact, but a shared tangent is no shared stretch: a line, or an arc of
  // another circle, parts from an arc within the first chords, while two arcs of one circle
  // run together as far as both pieces go.
  if (a.is_arc() || b.is_arc()) {
    return PartingRelation(
        relation, on_a, on_b, kRefinedRelationFactor * x,
        [&](double length) { return PieceChordAtLength(*a.piece, a.side, length); },
        [&](double length) { return PieceChordAtLength(*b.piece, b.side, length); });
  }
  const bool recompute = (a.is_cubic() && (b.is_line() || b.is_cubic())) ||
                         (b.is_cubic() && (a.is_line() || a.is_cubic()));
  if (!recompute) return relation;
  for (auto [branch, direction] : {std::pair{&a, &on_a}, std::pair{&b, &on_b}}) {
    if (!branch->is_cubic()) continue;
    const Result<Point2D> d = Remeasured(*branch);
    if (!d.ok()) return d.code();
    *direction = *d;
  }
  const double tolerance = kRefinedRelationFactor * x;
  return PartingRelation(
      DirectionRelation(on_a, on_b, tolerance), on_a, on_b, tolerance,
      [&](double length) { return PieceChordAtLength(*a.piece, a.side, length); },
      [&](double length) { return PieceChordAtLength(*b.piece, b.side, length); });
}

/// The four pieces that meet at a junction: A's arriving and leaving ones, and B's.
struct PieceJunction {
  const PieceRecord& arriving_a;
  const PieceRecord& leaving_a;
  const PieceRecord& arriving_b;
  const PieceRecord& leaving_b;
};

/// How far the gap between the ends may turn off an element's direction and still run along it.
constexpr double kAlongElementSine = 1e-3;

/// Whether `gap` runs along the unit direction `direction`.
bool RunsAlong(Point2D gap, Point2D direction) {
  const double length = host::Length(gap);
  return Dot2D(gap, direction) > 0 &&
         std::fabs(Cross2D(gap, direction)) < kAlongElementSine * length;
}

/// One contour's directions at a node near which the other crosses it: where the crossing lies
/// on the element that leaves the node (`gap` runs from the node to it along `out`), the
/// contour runs straight along that element through the crossing, and the same for the element
/// that arrives. The other contour passes the node on that element's side however close to the
/// neighbouring element it runs there, and the corner's directions would put it on the wrong
/// side of the node when it runs nearly along that neighbour.
///
/// A contour whose other element comes back across the other's line does not run straight: its
/// node stands a hair beyond that line, and both elements cross it within the hair, which is a
/// touch. That other element counts where it is a line whose far end stands more than a stub off
/// the other's line (a piece that starts at a crossing starts on it). `beyond(point)` is the
/// signed distance of a point from the other contour's line.
///
/// Nor does a contour whose element on the far side of the node runs with the other's element
/// there, within the tolerance `x`: the two ran together up to the node, or run together from
/// it, and part there as a stretch ends or begins. `other_in` and `other_out` are the other
/// contour's directions.
template <class Beyond>
void StraightenAtCrossing(Point2D gap, const PieceRecord& arriving, const PieceRecord& leaving,
                          Beyond beyond, Point2D other_in, Point2D other_out, double x, Point2D& in,
                          Point2D& out) {
  const std::vector<Point2D>& before = arriving.shape->points;
  const std::vector<Point2D>& after = leaving.shape->points;
  const double node = beyond(before.back());
  auto crosses_back = [&](Point2D far) {
    const double side = beyond(far);
    return node * side < 0 && std::fabs(side) > kOffsetJunctionStub;
  };
  auto runs_with = [x](Point2D mine, Point2D other) {
    return DirectionRelation(mine, other, kRelationFactor * x) == Relation::kSameSense;
  };
  if (RunsAlong(gap, out)) {
    if (runs_with(in, other_in)) return;
    if (before.size() >= 2 &&
        ElementTypeOf(arriving.shape->code(static_cast<std::int32_t>(before.size() - 1))) ==
            ElementType::kLine &&
        crosses_back(before[before.size() - 2])) {
      return;
    }
    in = out;
  } else if (RunsAlong(gap, -in)) {
    if (runs_with(out, other_out)) return;
    if (after.size() >= 2 && ElementTypeOf(leaving.shape->code(1)) == ElementType::kLine &&
        crosses_back(after[1])) {
      return;
    }
    out = in;
  }
}

/// Whether a gap from a node to a crossing is a hair long: the crossing was read at the node.
bool HairOffNode(Point2D gap) {
  const double gap_sq = Dot2D(gap, gap);
  return gap_sq > kSamePointSq && gap_sq < kNodeReachSq;
}

/// One contour's directions where its pieces end at the crossing itself, a hair past a node on
/// a line: the arriving piece's last line starts at the node, or the leaving piece's first line
/// ends at one. The tangents were read at that node, but the contour runs straight along the
/// line through the crossing.
void StraightenPastNode(const PathRecord& arriving, const PathRecord& leaving, Point2D& in,
                        Point2D& out) {
  const std::vector<Point2D>& before = arriving.points;
  if (before.size() >= 2 &&
      ElementTypeOf(arriving.code(static_cast<std::int32_t>(before.size() - 1))) ==
          ElementType::kLine) {
    const Point2D gap = before.back() - before[before.size() - 2];
    if (HairOffNode(gap) && RunsAlong(gap, out)) {
      in = out;
      return;
    }
  }
  const std::vector<Point2D>& after = leaving.points;
  if (after.size() >= 2 && ElementTypeOf(leaving.code(1)) == ElementType::kLine) {
    const Point2D gap = after[0] - after[1];
    if (HairOffNode(gap) && RunsAlong(gap, -in)) out = in;
  }
}

/// One contour's arriving direction where its arriving piece ends on a stub of a cubic past a
/// node: the tangent there is that of the curve beyond the node, while over the stub the
/// contour still arrives as it came to the node. That is the tangent of the element before the
/// node at its end, read as exactly as the other branches' tangents: a chord back along that
/// element turns with its curve, and where the other contour passes the node at a smaller angle
/// than the curve turns over the chord, the chord would put the branch on its other side.
void ArriveAsAtNode(const PathRecord& arriving, Point2D& in) {
  const Result<std::int32_t> last = LastElementStart(arriving);
  if (!last.ok() || *last == 0) return;
  if (ElementTypeOf(arriving.code(*last + 1)) != ElementType::kCubic) return;
  const Point2D node = arriving.points[static_cast<std::size_t>(*last)];
  if (DistSquared(node, arriving.points.back()) >= kOffsetJunctionStub * kOffsetJunctionStub) {
    return;
  }
  const Result<Point2D> d = EvalPathAtSide(arriving, {*last, 0.0}, node, SideIncoming);
  if (d.ok()) in = *d;
}

/// The four directions at a junction read where the crossing lies: when one contour's pieces
/// end at its node and the other's a hair away on an element of the first, the first contour's
/// directions are those of that element; when both end at the crossing, a contour that passed a
/// node a hair before it runs along the element that holds it, and one that passed a node a
/// stub before it on a curve arrives as it came to that node.
Branches BranchesAtCrossing(const PieceJunction& junction, Branches b, double x) {
  const Point2D a_end = junction.arriving_a.shape->points.back();
  const Point2D b_end = junction.arriving_b.shape->points.back();
  if (DistSquared(a_end, junction.leaving_a.shape->points.front()) > kSamePointSq ||
      DistSquared(b_end, junction.leaving_b.shape->points.front()) > kSamePointSq) {
    return b;
  }
  const double gap_sq = DistSquared(a_end, b_end);
  if (gap_sq <= kSamePointSq) {
    StraightenPastNode(*junction.arriving_a.shape, *junction.leaving_a.shape, b.a_in, b.a_out);
    StraightenPastNode(*junction.arriving_b.shape, *junction.leaving_b.shape, b.b_in, b.b_out);
    ArriveAsAtNode(*junction.arriving_a.shape, b.a_in);
    ArriveAsAtNode(*junction.arriving_b.shape, b.b_in);
    return b;
  }
  if (gap_sq >= kNodeReachSq) return b;
  const Branches tangents = b;
  auto beyond = [](Point2D through, Point2D direction) {
    return [through, direction](Point2D point) { return Cross2D(direction, point - through); };
  };
  StraightenAtCrossing(b_end - a_end, junction.arriving_a, junction.leaving_a,
                       beyond(b_end, tangents.b_in), tangents.b_in, tangents.b_out, x, b.a_in,
                       b.a_out);
  StraightenAtCrossing(a_end - b_end, junction.arriving_b, junction.leaving_b,
                       beyond(a_end, tangents.a_in), tangents.a_in, tangents.a_out, x, b.b_in,
                       b.b_out);
  return b;
}

/// A piece of lines runs along its chord when no node stands further off it than a hair, or on
/// a longer piece than its length times kAlongElementSine, but never more than a stub: a crossing
/// taken a little way past a node leaves the piece a stub there, while a short piece that bends
/// by more turns a corner.
constexpr double kAlongChordHair = 1e-6;

/// The direction of a piece's chord where the piece is lines that all run along it: its ends
/// lie further apart than a tiny path, and every node lies within the reach above of the chord
/// between them. None for any other piece.
std::optional<Point2D> ChordDirection(const PathRecord& piece) {
  const std::vector<Point2D>& points = piece.points;
  if (points.size() < 2) return std::nullopt;
  const Point2D start = points.front(), end = points.back();
  const double length_sq = DistSquared(start, end);
  if (length_sq <= kTinyPathSq) return std::nullopt;
  const Result<Point2D> direction = UnitVectorBetween(start, end);
  if (!direction.ok()) return std::nullopt;
  const double length = std::sqrt(length_sq);
  const double reach =
      std::fmin(kOffsetJunctionStub, std::fmax(kAlongChordHair, kAlongElementSine * length));
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (ElementTypeOf(piece.code(static_cast<std::int32_t>(i))) != ElementType::kLine) {
      return std::nullopt;
    }
    const Point2D offset = points[i] - start;
    const double along = Dot2D(offset, *direction);
    if (std::fabs(Cross2D(*direction, offset)) >= reach || along <= -reach ||
        along >= length + reach) {
      return std::nullopt;
    }
  }
  return *direction;
}

/// Two pieces of lines between the same two points that both run along the chord between them
/// run together, though the contours' tangents where the crossings cut them part by more than
/// the tolerance: the crossings moved the pieces' ends onto each other, and over a short piece
/// that turns a line further than the tolerance, or leaves a stub at a node that the crossing
/// lies a little way past. Both branches then take the chord's direction.
void AlignCoincidentLines(const PieceRecord& a, const PieceRecord& b, Point2D& on_a, Point2D& on_b,
                          double x) {
  if (DirectionRelation(on_a, on_b, kRelationFactor * x) != Relation::kNotParallel) return;
  const std::vector<Point2D>& ends_a = a.shape->points;
  const std::vector<Point2D>& ends_b = b.shape->points;
  if (ends_a.empty() || ends_b.empty() ||
      DistSquared(ends_a.front(), ends_b.front()) > kSamePointSq ||
      DistSquared(ends_a.back(), ends_b.back()) > kSamePointSq) {
    return;
  }
  const std::optional<Point2D> chord_a = ChordDirection(*a.shape);
  if (!chord_a || !ChordDirection(*b.shape)) return;
  on_a = *chord_a;
  on_b = *chord_a;
}

/// A piece's end at a junction, and the point next to it along the piece.
std::pair<Point2D, Point2D> EndAndNeighbour(const PieceRecord& piece, ApproachSide side) {
  const std::vector<Point2D>& points = piece.shape->points;
  if (side == SideIncoming) return {points.back(), points[points.size() - 2]};
  return {points.front(), points[1]};
}

/// Where a crossing was taken a hair off a node of one contour, the pieces at the junction do not
/// start where the contours' tangents were read: the pieces of the two contours end apart, or one
/// piece runs a stub from the crossing to its node. A branch that leaves nearly along a branch of
/// the other contour may then lie on the other side of it than the tangents show, since over a
/// short run the branches part by less than the stub is long. The order is read again from chords
/// that all start at one point, shorter than every piece, so that they end before the branches
/// meet again. None where no piece is so cut, no two branches run that close, or a piece is too
/// short beside the gap.
Result<std::optional<MeetingKind>> OffsetJunctionTurnOrder(const PieceJunction& junction,
                                                           const Branches& b, double x) {
  const std::array<std::pair<const PieceRecord*, ApproachSide>, 4> branches = {
      {{&junction.arriving_a, SideIncoming},
       {&junction.leaving_a, SideOutgoing},
       {&junction.arriving_b, SideIncoming},
       {&junction.leaving_b, SideOutgoing}}};
  const Point2D on_a = junction.leaving_a.shape->points.front();
  const Point2D on_b = junction.leaving_b.shape->points.front();
  const double gap = std::sqrt(DistSquared(on_a, on_b));
  double stub = gap;
  for (const auto& [piece, side] : branches) {
    if (piece->shape->points.size() < 2) return std::optional<MeetingKind>{};
    const auto [end, neighbour] = EndAndNeighbour(*piece, side);
    const double step = std::sqrt(DistSquared(end, neighbour));
    if (step < kOffsetJunctionStub) stub = std::fmax(stub, step);
  }
  if (stub == 0.0) return std::optional<MeetingKind>{};
  const double angles_a[] = {Backward(b.a_in), DirectionAngle(b.a_out)};
  const double angles_b[] = {Backward(b.b_in), DirectionAngle(b.b_out)};
  bool close = false;
  for (const double angle_a : angles_a) {
    for (const double angle_b : angles_b) {
      const double apart = AngleTo0To2Pi(angle_a - angle_b);
      close = close || std::fmin(apart, 2 * kPi - apart) < kOffsetJunctionAngle;
    }
  }
  if (!close) return std::optional<MeetingKind>{};
  double length = kPartingChords[0];
  for (const auto& [piece, side] : branches) {
    const Box2D& box = piece->shape->box;
    length = std::fmin(length, 0.5 * std::fmax(box.max.x - box.min.x, box.max.y - box.min.y));
  }
  if (length < kOffsetJunctionReach * stub) return std::optional<MeetingKind>{};
  const Point2D middle{0.5 * (on_a.x + on_b.x), 0.5 * (on_a.y + on_b.y)};
  std::array<Point2D, 4> chords{};
  for (std::size_t i = 0; i < branches.size(); ++i) {
    const auto& [piece, side] = branches[i];
    const Result<Point2D> chord = PieceChordAtLength(*piece, side, length);
    if (chord.code() == Code::kDegenerate) return std::optional<MeetingKind>{};
    if (!chord.ok()) return chord.code();
    const bool incoming = side == SideIncoming;
    const Point2D end = EndAndNeighbour(*piece, side).first;
    const Point2D far = incoming ? end - *chord * length : end + *chord * length;
    const Result<Point2D> from_middle =
        incoming ? UnitVectorBetween(far, middle) : UnitVectorBetween(middle, far);
    if (!from_middle.ok()) return std::optional<MeetingKind>{};
    chords[i] = *from_middle;
  }
  return std::optional<MeetingKind>{
      TurnOrderTest(chords[0], chords[1], chords[2], chords[3], kLastTurnOrderFactor * x)};
}

/// The first line of a leaving piece that is longer than a stub, as the index of its end point:
/// none where the piece leaves on a curve or ends before such a line.
std::optional<std::size_t> FirstLongLineEnd(const PathRecord& path) {
  for (std::int32_t slot = 1; slot < path.slot_count(); ++slot) {
    if (ElementTypeOf(path.code(slot)) != ElementType::kLine) return std::nullopt;
    const auto end = static_cast<std::size_t>(slot);
    if (DistSquared(path.points[end - 1], path.points[end]) >=
        kOffsetJunctionStub * kOffsetJunctionStub) {
      return end;
    }
  }
  return std::nullopt;
}

/// Whether a leaving piece runs onto a curve after lines no longer than a stub.
bool StubsOntoCurve(const PathRecord& path) {
  for (std::int32_t slot = 1; slot < path.slot_count(); ++slot) {
    if (ElementTypeOf(path.code(slot)) != ElementType::kLine) {
      return slot > 1 && ElementTypeOf(path.code(slot)) == ElementType::kCubic;
    }
    const auto end = static_cast<std::size_t>(slot);
    if (DistSquared(path.points[end - 1], path.points[end]) >=
        kOffsetJunctionStub * kOffsetJunctionStub) {
      return false;
    }
  }
  return false;
}

/// Where both contours leave a junction along lines that run together, whether the stretch they
/// begin ends before the next junction: the shorter line ends at a node of its piece, which turns
/// off the other line there and runs on beyond the tolerance, so that the contours part at that
/// node without crossing. Where the other line ends at a node within the tolerance of it too and
/// turns along the same way, the two run on together round that corner, and the next is read.
/// Gives the side of A on which B leaves where they part (none where even that is undecided), as
/// a junction at the node would read it; nothing where the contours run on together to the next
/// junction.
std::optional<std::optional<std::int16_t>> LeavingStretchPartsUnmet(const PieceJunction& junction,
                                                                    double x) {
  const PathRecord& a = *junction.leaving_a.shape;
  const PathRecord& b = *junction.leaving_b.shape;
  const std::optional<std::size_t> first_a = FirstLongLineEnd(a);
  const std::optional<std::size_t> first_b = FirstLongLineEnd(b);
  if (!first_a || !first_b) return std::nullopt;
  // Each pass reads one corner, one line further along both pieces.
  for (std::size_t end_a = *first_a, end_b = *first_b;
       end_a < a.points.size() && end_b < b.points.size(); ++end_a, ++end_b) {
    const double length_a = DistSquared(a.points[end_a - 1], a.points[end_a]);
    const double length_b = DistSquared(b.points[end_b - 1], b.points[end_b]);
    const bool a_turns = length_a <= length_b;
    const PathRecord& shorter = a_turns ? a : b;
    const PathRecord& longer = a_turns ? b : a;
    const std::size_t node = a_turns ? end_a : end_b;
    const std::size_t other = a_turns ? end_b : end_a;
    // A piece that ends within the tolerance past the node meets the other at that junction.
    if (node + 1 >= shorter.points.size() ||
        DistSquared(shorter.points[node], shorter.points.back()) <= x * x) {
      return std::nullopt;
    }
    if (ElementTypeOf(shorter.code(static_cast<std::int32_t>(node + 1))) != ElementType::kLine) {
      return std::nullopt;
    }
    const Result<Point2D> along = UnitVectorBetween(longer.points[other - 1], longer.points[other]);
    const Result<Point2D> turn = UnitVectorBetween(shorter.points[node], shorter.points[node + 1]);
    if (!along.ok() || !turn.ok()) return std::nullopt;
    if (DirectionRelation(*turn, *along, x) != Relation::kNotParallel) return std::nullopt;
    if (other + 1 < longer.points.size() &&
        DistSquared(longer.points[other], shorter.points[node]) <= x * x &&
        ElementTypeOf(longer.code(static_cast<std::int32_t>(other + 1))) == ElementType::kLine) {
      const Result<Point2D> turns_too =
          UnitVectorBetween(longer.points[other], longer.points[other + 1]);
      if (turns_too.ok() && DirectionRelation(*turn, *turns_too, x) != Relation::kNotParallel) {
        continue;
      }
    }
    if (a_turns) {
      const Result<Point2D> in = UnitVectorBetween(a.points[node - 1], a.points[node]);
      if (!in.ok()) return std::nullopt;
      return AngleBetween(Backward(*in), DirectionAngle(*turn), DirectionAngle(*along),
                          kSideAngleFactor * x);
    }
    return AngleBetween(Backward(*along), DirectionAngle(*along), DirectionAngle(*turn),
                        kSideAngleFactor * x);
  }
  return std::nullopt;
}

/// Where both contours leave a junction along one tangent and no chord of equal length parts
/// them, whether the stretch they begin ends before the next junction: each leaving piece
/// strays farther than the tolerance `x` from the other somewhere, as curves that share a
/// tangent but not a curvature do once they are long enough. Gives the side of A on which B
/// leaves, read from chords of equal length out to where B first lies apart from A (none where
/// A's piece does not reach so far, or the chords agree to rounding); nothing where either
/// piece runs within the tolerance of the other all along.
Result<std::optional<std::optional<std::int16_t>>> LeavingCurvesPartUnmet(
    const PieceJunction& junction, const Branches& b, double x) {
  using Side = std::optional<std::int16_t>;
  const PathRecord& a = *junction.leaving_a.shape;
  const PathRecord& other = *junction.leaving_b.shape;
  if (other.points.empty()) return std::optional<Side>{};
  const Result<std::optional<Point2D>> b_apart = FirstPointApart(other, a, x);
  if (!b_apart.ok()) return b_apart.code();
  if (!*b_apart) return std::optional<Side>{};
  const Result<std::optional<Point2D>> a_apart = FirstPointApart(a, other, x);
  if (!a_apart.ok()) return a_apart.code();
  if (!*a_apart) return std::optional<Side>{};
  const Point2D node = other.points.front();
  const Result<Point2D> chord_b = UnitVectorBetween(node, **b_apart);
  if (!chord_b.ok()) return std::optional<Side>{Side{}};
  const Result<Point2D> chord_a =
      PieceChordAtLength(junction.leaving_a, SideOutgoing, host::Length(**b_apart - node));
  if (chord_a.code() == Code::kDegenerate) return std::optional<Side>{Side{}};
  if (!chord_a.ok()) return chord_a.code();
  return std::optional<Side>{AngleBetween(Backward(b.a_in), DirectionAngle(*chord_a),
                                          DirectionAngle(*chord_b), kRoundingAngle)};
}

/// A junction that its tiny pieces decide alone: where both leaving pieces are tiny the
/// contours touch, and where one contour leaves on a tiny piece and the other arrives on one
/// they cross.
Result<std::optional<Classification>> TinyPieceMeeting(const PieceJunction& junction) {
  const std::array<const PieceRecord*, 4> pieces = {&junction.arriving_a, &junction.leaving_a,
                                                    &junction.arriving_b, &junction.leaving_b};
  std::array<bool, pieces.size()> tiny{};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const Result<bool> is_tiny = PathIsTiny(*pieces[i]->shape);
    if (!is_tiny.ok()) return is_tiny.code();
    tiny[i] = *is_tiny;
  }
  const bool tiny_in_a = tiny[0], tiny_out_a = tiny[1], tiny_in_b = tiny[2], tiny_out_b = tiny[3];
  if (tiny_out_a && tiny_out_b) {
    return std::optional<Classification>{Classification{MeetingKind::kTouch, false}};
  }
  if ((tiny_out_a && tiny_in_b) || (tiny_out_b && tiny_in_a)) {
    return std::optional<Classification>{Classification{MeetingKind::kCross, false}};
  }
  return std::optional<Classification>{};
}

/// The end elements of the four pieces at a junction.
struct PieceBranches {
  PieceBranch in_a, out_a, in_b, out_b;

  const PieceBranch& on_a(ApproachSide side) const { return side == SideIncoming ? in_a : out_a; }
  const PieceBranch& on_b(ApproachSide side) const { return side == SideIncoming ? in_b : out_b; }
};

Result<PieceBranches> PieceBranchesOf(const PieceJunction& junction) {
  const Result<PieceBranch> in_a = PieceBranchOf(junction.arriving_a, SideIncoming);
  if (!in_a.ok()) return in_a.code();
  const Result<PieceBranch> out_a = PieceBranchOf(junction.leaving_a, SideOutgoing);
  if (!out_a.ok()) return out_a.code();
  const Result<PieceBranch> in_b = PieceBranchOf(junction.arriving_b, SideIncoming);
  if (!in_b.ok()) return in_b.code();
  const Result<PieceBranch> out_b = PieceBranchOf(junction.leaving_b, SideOutgoing);
  if (!out_b.ok()) return out_b.code();
  return PieceBranches{*in_a, *out_a, *in_b, *out_b};
}

/// Whether a piece is a single line.
bool SingleLine(const PathRecord& piece) {
  return piece.points.size() == kLineSlots && ElementTypeOf(piece.code(1)) == ElementType::kLine;
}

/// A point about halfway along a piece of lines and cubics whose ends lie closer than the
/// shortest parting chord, placed by the elements' lengths: none for any other piece. A piece
/// that short gives no chord of its own, and the chords that reach far enough run on past its
/// far end.
std::optional<Point2D> MiddleOfShortPiece(const PathRecord& piece) {
  if (piece.points.size() < kLineSlots || DistSquared(piece.points.front(), piece.points.back()) >=
                                              kPartingChords[0] * kPartingChords[0]) {
    return std::nullopt;
  }
  struct Measured {
    std::int32_t slot;
    double length;
  };
  std::vector<Measured> elements;
  double total = 0.0;
  for (std::int32_t slot = 0; slot + 1 < piece.slot_count();) {
    const std::optional<ElementType> type = ElementTypeOf(piece.code(slot + 1));
    if (type != ElementType::kLine && type != ElementType::kCubic) return std::nullopt;
    const Result<double> length = ElementLength(piece, slot);
    if (!length.ok()) return std::nullopt;
    elements.push_back({slot, *length});
    total += *length;
    const Result<std::int32_t> next = NextElementStart(piece, slot);
    if (!next.ok()) return std::nullopt;
    slot = *next;
  }
  double before = 0.0;
  for (const Measured& element : elements) {
    if (element.length > 0.0 && before + element.length >= 0.5 * total) {
      const double t = (0.5 * total - before) / element.length;
      const Result<Point2D> middle = EvalPathAt(piece, element.slot, t, EvalOrder::kPoint);
      if (!middle.ok()) return std::nullopt;
      return *middle;
    }
    before += element.length;
  }
  return std::nullopt;
}

/// Whether the two contours' pieces on one side of a junction (leaving it, or arriving) run to
/// one point, the neighbouring junction, are shorter than the shortest parting chord and have
/// their middles within `x` of each other: the contours cross there and back in a lens thinner
/// than the tolerance, and so run together from this junction to that one.
bool InHairLens(const PathRecord& a, const PathRecord& b, bool leaving, double x) {
  if (a.points.empty() || b.points.empty()) return false;
  const Point2D far_a = leaving ? a.points.back() : a.points.front();
  const Point2D far_b = leaving ? b.points.back() : b.points.front();
  if (DistSquared(far_a, far_b) > kSamePointSq) return false;
  const std::optional<Point2D> middle_a = MiddleOfShortPiece(a);
  const std::optional<Point2D> middle_b = MiddleOfShortPiece(b);
  return middle_a && middle_b && DistSquared(*middle_a, *middle_b) <= x * x;
}

bool LeaveInHairLens(const PieceJunction& junction, double x) {
  return InHairLens(*junction.leaving_a.shape, *junction.leaving_b.shape, true, x);
}

bool ArriveInHairLens(const PieceJunction& junction, double x) {
  return InHairLens(*junction.arriving_a.shape, *junction.arriving_b.shape, false, x);
}

/// Whether B's middle, read against A's middle from the far end of a lens, lies on the other
/// side of A than read from its near end. Seen from the far end A's middle lies back along the
/// lens, so that readings that agree turn opposite ways.
bool EndsReadOtherSides(Point2D near, Point2D far, Point2D middle_a, Point2D middle_b) {
  auto turn = [&](Point2D from) {
    const Point2D to_a = middle_a - from, to_b = middle_b - from;
    return to_a.x * to_b.y - to_a.y * to_b.x;
  };
  const double at_near = turn(near), at_far = turn(far);
  return at_near != 0.0 && at_far != 0.0 && (at_near > 0.0) == (at_far > 0.0);
}

/// Where A's and B's pieces on one side of a junction run from one point (the neighbouring
/// junction) and end a gap apart here, and are single lines or shorter than the shortest
/// parting chord, B's piece lies on one side of A's along its whole length: the side on which
/// its middle lies as seen from A's end, against A's line or, for shorter pieces, against the
/// middle of A's piece. The pieces' own directions are read from two different ends, and over
/// pieces that are short beside the gap they can put B on the other side; chords long enough
/// to give a direction run on past the neighbouring junction. None where the pieces are not so
/// cut; no side where shorter pieces read from the neighbouring junction would put B on the
/// other side, as both junctions of the lens must read it alike.
std::optional<std::optional<std::int16_t>> SideFromSharedFarEnd(const PieceJunction& junction,
                                                                const Branches& b, bool leaving) {
  const PathRecord& a = leaving ? *junction.leaving_a.shape : *junction.arriving_a.shape;
  const PathRecord& other = leaving ? *junction.leaving_b.shape : *junction.arriving_b.shape;
  if (a.points.empty() || other.points.empty()) return std::nullopt;
  const Point2D far_a = leaving ? a.points.back() : a.points.front();
  const Point2D far_b = leaving ? other.points.back() : other.points.front();
  if (DistSquared(far_a, far_b) > kSamePointSq) return std::nullopt;
  const Point2D near = leaving ? a.points.front() : a.points.back();
  double back_along_a = Backward(b.a_in), on_along_a = DirectionAngle(b.a_out);
  std::optional<Point2D> middle;
  if (SingleLine(a) && SingleLine(other)) {
    middle = Point2D{0.5 * (other.points[0].x + other.points[1].x),
                     0.5 * (other.points[0].y + other.points[1].y)};
  } else {
    const std::optional<Point2D> middle_a = MiddleOfShortPiece(a);
    middle = MiddleOfShortPiece(other);
    if (!middle_a || !middle) return std::nullopt;
    const Result<Point2D> along_a = UnitVectorBetween(near, *middle_a);
    if (!along_a.ok()) return std::nullopt;
    (leaving ? on_along_a : back_along_a) = DirectionAngle(*along_a);
    // The other junction of the lens reads it from its own end. Where the middles lie nearer
    // each other than the search's crossings lie to either curve, the two readings can put B
    // on opposite sides, and the junctions would disagree on one lens: it shows no side.
    if (EndsReadOtherSides(near, far_a, *middle_a, *middle)) {
      return std::optional<std::int16_t>{};
    }
  }
  const Result<Point2D> towards = UnitVectorBetween(near, *middle);
  if (!towards.ok()) return std::nullopt;
  return AngleBetween(back_along_a, on_along_a, DirectionAngle(*towards), kRoundingAngle);
}

/// Where the two contours' pieces on one side of a junction run from the neighbouring junction
/// in a lens thinner than the tolerance (InHairLens) and meet here at an angle, the tangents can
/// put B on the other side of A than it lies along the lens: a crossing at so shallow an angle
/// is found a little way along from where the curves part, and a node of one contour that lies
/// within a hair of the other turns at the junction, so that the two junctions of the lens
/// disagree on where B runs between them. B's side is then read from the lens
/// (SideFromSharedFarEnd), and on the other side from the tangents where B parts from A there by
/// more than the side tests' angle: the contours cross when B arrives on one side of A and
/// leaves on the other. None where no side is such a lens, two branches run together or part
/// by less than that angle, or a side is undecided.
std::optional<MeetingKind> LensTurnOrder(const PieceJunction& junction, const Branches& b,
                                         double x) {
  const Relations r = RelationsOf(b, kRelationFactor * x);
  for (const Relation relation : {r.in_in, r.out_out, r.in_out, r.out_in}) {
    if (relation != Relation::kNotParallel) return std::nullopt;
  }
  const bool lens_in = ArriveInHairLens(junction, x);
  const bool lens_out = LeaveInHairLens(junction, x);
  if (!lens_in && !lens_out) return std::nullopt;
  auto side = [&](bool leaving) -> std::optional<std::int16_t> {
    if (leaving ? lens_out : lens_in) {
      const auto shared = SideFromSharedFarEnd(junction, b, leaving);
      return shared ? *shared : std::nullopt;
    }
    const double third = leaving ? DirectionAngle(b.b_out) : Backward(b.b_in);
    return AngleBetween(Backward(b.a_in), DirectionAngle(b.a_out), third, kSideAngleFactor * x);
  };
  const std::optional<std::int16_t> arrives = side(false);
  const std::optional<std::int16_t> leaves = side(true);
  if (!arrives || !leaves) return std::nullopt;
  return *arrives == *leaves ? MeetingKind::kTouch : MeetingKind::kCross;
}

/// Where A and B run together at a junction, the side of A on which B's other piece lies: B's
/// leaving piece when `leaving`, else its arriving one turned back.
Result<std::optional<std::int16_t>> PieceStretchSideOfB(const PieceJunction& junction,
                                                        const PieceBranches& branches,
                                                        const Branches& b, bool leaving, double x) {
  if (const auto shared = SideFromSharedFarEnd(junction, b, leaving); shared && *shared) {
    return *shared;
  }
  auto angle = [leaving](Point2D direction) {
    return leaving ? DirectionAngle(direction) : Backward(direction);
  };
  const PieceBranch& b_other = leaving ? branches.out_b : branches.in_b;
  const PieceBranch& a_same = leaving ? branches.out_a : branches.in_a;
  auto remeasure = [&](Point2D& in, Point2D& out, double& third) {
    // Two curves along one tangent part by their curvatures, and chords that reach a step of
    // each curve's parameter have lengths set by how fast each is drawn: they can read the one
    // that turns less as turning further. Only the chords of equal length below can tell.
    if (a_same.is_cubic() && b_other.is_cubic()) return Code::kDone;
    for (auto [branch, direction] :
         {std::pair{&branches.in_a, &in}, std::pair{&branches.out_a, &out}}) {
      if (branch->is_line()) continue;
      const Result<Point2D> d = Remeasured(*branch);
      if (!d.ok()) return d.code();
      *direction = *d;
    }
    // A line leaves in its own direction. Its chord would walk on into the next piece when
    // the line is shorter than the chord, and so turn the corner after the next crossing.
    if (b_other.is_line()) return Code::kDone;
    const Result<Point2D> d = Remeasured(b_other);
    if (!d.ok()) return d.code();
    third = angle(*d);
    return Code::kDone;
  };
  // Where A's piece on the far side of the junction is shorter than the chord (the next
  // junction follows a hair away), the chords of B's side still tell, and A's direction at the
  // junction bounds the sweep in its place; without it no chord could be read, and a stretch
  // would end on an undecided side.
  const Point2D a_far = leaving ? b.a_in : b.a_out;
  auto part = [&](double length, Point2D& in, Point2D& out, double& third) {
    return PartingPieceChords(junction.arriving_a, junction.leaving_a, *b_other.piece, b_other.side,
                              length, in, out, third, &a_far);
  };
  const double third = angle(leaving ? b.b_out : b.b_in);
  const Result<std::optional<std::int16_t>> side =
      SideDownToRounding(StretchSide(b.a_in, b.a_out, third, x, remeasure, part), part);
  if (!side.ok() || side->has_value()) return side;
  // Where a piece is shorter than every chord, the chords cannot tell; the branches' own
  // directions still put B on one side of A unless they agree to rounding.
  return AngleBetween(Backward(b.a_in), DirectionAngle(b.a_out), third, kRoundingAngle);
}

/// Where the curves arrive running together and part here, but no junction began the stretch,
/// the side of A on which B arrived: read from chords of equal length of the arriving pieces,
/// down to angles far below the tolerance, since the curves came together without a junction
/// (they cross into a band narrower than the tolerance, or merge into it) and part on one side
/// or the other. None when the chords agree to rounding (the arriving pieces are one curve) or
/// cannot be measured; the turn order decides then.
Result<std::optional<std::int16_t>> UnseenBeginSide(const PieceJunction& junction) {
  return PartingSide(kRoundingAngle, [&](double length, Point2D& in, Point2D& out, double& third) {
    return PartingPieceChords(junction.arriving_a, junction.leaving_a, junction.arriving_b,
                              SideIncoming, length, in, out, third);
  });
}

/// Whether A and B arrive along one tangent and leave along one tangent, to rounding.
bool TangentsShared(const Branches& b) {
  return DirectionRelation(b.a_in, b.b_in, kRoundingAngle) == Relation::kSameSense &&
         DirectionRelation(b.a_out, b.b_out, kRoundingAngle) == Relation::kSameSense;
}

/// Where A and B share their tangents at a junction, the side of A on which B arrives (or
/// leaves, when `leaving`), read as UnseenBeginSide reads it. A's piece on the other side
/// only bounds the sweep: where it is shorter than the chord, A's direction at the junction,
/// `a_other`, serves for it.
Result<std::optional<std::int16_t>> TangentMeetingSide(const PieceJunction& junction,
                                                       Point2D a_other, bool leaving) {
  const ApproachSide near = leaving ? SideOutgoing : SideIncoming;
  const ApproachSide far = leaving ? SideIncoming : SideOutgoing;
  const PieceRecord& a_near = leaving ? junction.leaving_a : junction.arriving_a;
  const PieceRecord& a_far = leaving ? junction.arriving_a : junction.leaving_a;
  const PieceRecord& b_near = leaving ? junction.leaving_b : junction.arriving_b;
  return PartingSide(kRoundingAngle, [&](double length, Point2D& in, Point2D& out, double& third) {
    const Result<Point2D> on_a = PieceChordAtLength(a_near, near, length);
    if (!on_a.ok()) return on_a.code();
    const Result<Point2D> on_b = PieceChordAtLength(b_near, near, length);
    if (!on_b.ok()) return on_b.code();
    Result<Point2D> other = PieceChordAtLength(a_far, far, length);
    if (other.code() == Code::kDegenerate) other = a_other;
    if (!other.ok()) return other.code();
    (leaving ? out : in) = *on_a;
    (leaving ? in : out) = *other;
    third = leaving ? DirectionAngle(*on_b) : Backward(*on_b);
    return Code::kDone;
  });
}

}  // namespace

Result<Classification> ClassifyPieceJunction(const PieceRecord& arriving_a,
                                             const PieceRecord& leaving_a,
                                             const PieceRecord& arriving_b,
                                             const PieceRecord& leaving_b, double x,
                                             std::int16_t& pending) {
  const PieceJunction junction{arriving_a, leaving_a, arriving_b, leaving_b};
  const Result<std::optional<Classification>> tiny = TinyPieceMeeting(junction);
  if (!tiny.ok()) return tiny.code();
  if (*tiny) return **tiny;

  Branches b = BranchesAtCrossing(junction,
                                  {arriving_a.end_tangent, leaving_a.start_tangent,
                                   arriving_b.end_tangent, leaving_b.start_tangent},
                                  x);
  AlignCoincidentLines(arriving_a, arriving_b, b.a_in, b.b_in, x);
  AlignCoincidentLines(leaving_a, leaving_b, b.a_out, b.b_out, x);
  if (pending == kNoPendingSide) {
    if (const std::optional<MeetingKind> lens = LensTurnOrder(junction, b, x)) {
      return Classification{*lens, false};
    }
  }
  // A stretch that ran on through a hair-thin lens ends where the lens does, whatever angle
  // the branches meet at here: see below.
  const bool lens_arrival = pending != kNoPendingSide && ArriveInHairLens(junction, x);
  if (!lens_arrival && TurnOrderTest(b.a_in, b.a_out, b.b_in, b.b_out, x) == MeetingKind::kCross) {
    // Where the pieces end a hair apart, tangents read at the two ends can cross where chords
    // out of one point do not: the junction is then read as the branches lie.
    const Result<std::optional<MeetingKind>> offset = OffsetJunctionTurnOrder(junction, b, x);
    if (!offset.ok()) return offset.code();
    if (!*offset || **offset == MeetingKind::kCross) {
      if (pending == kNoPendingSide) return Classification{MeetingKind::kCross, false};
      // B leaves a stretch that an earlier junction began and that ran on to this one: the
      // stretch ends here, whatever angle B leaves at, and B touches when it leaves on the
      // side of A that it joined from. A stretch left open would be read against the side it
      // began on at every junction after it, on whichever contour the walk has gone on.
      const Result<PieceBranches> ending = PieceBranchesOf(junction);
      if (!ending.ok()) return ending.code();
      const Result<std::optional<std::int16_t>> side =
          PieceStretchSideOfB(junction, *ending, b, true, x);
      if (!side.ok()) return side.code();
      return StretchEnd(*side, pending, b, x);
    }
  }

  const Result<PieceBranches> branches = PieceBranchesOf(junction);
  if (!branches.ok()) return branches.code();
  Branches measured = b;
  const Result<Relations> relations = RefinedRelations(
      b, x, measured,
      [&](ApproachSide side_a, Point2D& on_a, ApproachSide side_b, Point2D& on_b,
          Relation relation) {
        return RefinePieceRelation(branches->on_a(side_a), on_a, branches->on_b(side_b), on_b,
                                   relation, x);
      },
      [&](ApproachSide side_a, Point2D& on_a, ApproachSide side_b, Point2D& on_b,
          Relation relation) -> Result<Relation> {
        const PieceBranch& from_a = branches->on_a(side_a);
        const PieceBranch& from_b = branches->on_b(side_b);
        if (!from_a.is_cubic() || !from_b.is_cubic()) return Relation::kNotParallel;
        auto chord_a = [&](double length) {
          return PieceChordAtLength(*from_a.piece, from_a.side, length);
        };
        auto chord_b = [&](double length) {
          return PieceChordAtLength(*from_b.piece, from_b.side, length);
        };
        const Result<Relation> parted = CurvesPartingRelation(
            relation, on_a, on_b, kRefinedRelationFactor * x, chord_a, chord_b);
        if (!parted.ok() || *parted == Relation::kNotParallel) return parted;
        // Inside a stretch, curves that arrive by chords of equal length that never part came
        // here together from where it began, though their tangents here part by a little more
        // than the tolerance: the meeting here is one that the stretch's sides decide, not a
        // crossing by the turn order of tangents read at points a hair apart.
        const bool arriving = side_a == SideIncoming && side_b == SideIncoming;
        if (pending != kNoPendingSide && arriving && chord_a(kPartingChords[0]).ok() &&
            chord_b(kPartingChords[0]).ok()) {
          return relation;
        }
        return Relation::kNotParallel;
      });
  if (!relations.ok()) return relations.code();
  const Relations& r = *relations;
  // A stretch that runs on through the junction but parts from the other contour at a node
  // before the next junction ends here: no later junction would read B's side.
  std::optional<std::optional<std::int16_t>> parts_unmet;
  if (r.in_in == Relation::kSameSense && r.out_out == Relation::kSameSense) {
    parts_unmet = LeavingStretchPartsUnmet(junction, x);
    // Where one contour's line runs on and the other's ends a stub on at a node and turns onto
    // a curve that sets off along the line, the curve may bend away before the next junction:
    // the stretch ends here then, as for curves that leave along one tangent.
    if (!parts_unmet && branches->out_a.is_line() && branches->out_b.is_line() &&
        (StubsOntoCurve(*leaving_a.shape) != StubsOntoCurve(*leaving_b.shape))) {
      const Result<std::optional<std::optional<std::int16_t>>> curves =
          LeavingCurvesPartUnmet(junction, b, x);
      if (!curves.ok()) return curves.code();
      if (*curves && **curves) parts_unmet = *curves;
    }
  }
  if (r.WholeCoincidence() && !parts_unmet) {
    if (r.in_in == Relation::kSameSense && r.out_out == Relation::kSameSense) {
      // Curves that came together within the tolerance before this junction, without one, ran
      // in from the side that their arriving pieces still show. Curves that share their
      // tangents here to rounding, as curves with shared handles do, still part by what
      // follows: where B leaves on the other side of A than it ran on, it crosses A here, and
      // the stretch ends with the crossing, however close the two run on to the next junction;
      // on the same side it runs on. Lines that share a direction run together until one turns,
      // which a later junction reads.
      const bool shared_tangents = TangentsShared(b);
      const bool curves_in = branches->in_a.is_cubic() && branches->in_b.is_cubic();
      const bool curves_out = branches->out_a.is_cubic() && branches->out_b.is_cubic();
      if (pending == kNoPendingSide) {
        const Result<std::optional<std::int16_t>> begin =
            shared_tangents && curves_in ? TangentMeetingSide(junction, b.a_out, false)
                                         : UnseenBeginSide(junction);
        if (begin.ok() && *begin) pending = **begin;
      }
      if (shared_tangents && curves_out && pending != kNoPendingSide) {
        const Result<std::optional<std::int16_t>> leaves =
            TangentMeetingSide(junction, b.a_in, true);
        if (leaves.ok() && *leaves && **leaves != pending) {
          pending = kNoPendingSide;
          return Classification{MeetingKind::kCross, true};
        }
      }
    }
    return Classification{MeetingKind::kTouch, true};
  }
  // A stretch that ran on through a hair-thin lens and runs on from here began before the lens:
  // it goes on with the side it began on, unless it parts unmet before the next junction.
  if (lens_arrival && r.out_out == Relation::kSameSense) {
    if (const auto parts = LeavingStretchPartsUnmet(junction, x)) {
      return StretchEnd(*parts, pending, measured, x);
    }
    return Classification{MeetingKind::kTouch, true};
  }
  if (lens_arrival && r.out_out != Relation::kSameSense) {
    // B leaves the stretch here: it touches when it leaves on the side of A that it joined from.
    const Result<std::optional<std::int16_t>> side =
        PieceStretchSideOfB(junction, *branches, b, true, x);
    if (!side.ok()) return side.code();
    return StretchEnd(*side, pending, measured, x);
  }
  if ((r.in_out == Relation::kOpposite) != (r.out_in == Relation::kOpposite)) {
    return Classification{MeetingKind::kCross, false};
  }

  // A stretch that begins here and parts from the other contour at a node, or where its curves
  // part, before the next junction ends here too: B touches when it parts on the side of A
  // that it joined from.
  if (r.SameSenseBegin()) {
    std::optional<std::optional<std::int16_t>> parts = LeavingStretchPartsUnmet(junction, x);
    if (!parts && !(branches->out_a.is_line() && branches->out_b.is_line())) {
      const Result<std::optional<std::optional<std::int16_t>>> curves =
          LeavingCurvesPartUnmet(junction, b, x);
      if (!curves.ok()) return curves.code();
      parts = *curves;
    }
    if (parts && *parts) {
      const Result<std::optional<std::int16_t>> begin =
          PieceStretchSideOfB(junction, *branches, b, false, x);
      if (!begin.ok()) return begin.code();
      if (*begin) {
        pending = **begin;
        return StretchEnd(*parts, pending, measured, x);
      }
    }
  }
  // Curves that part here only to cross back at the next junction, in a lens thinner than the
  // tolerance, still run together: the side of the lens says nothing of where B goes. The
  // stretch runs on and is read at the lens's far end, against the side it began on.
  if (!parts_unmet && r.SameSenseEnd() && pending != kNoPendingSide &&
      LeaveInHairLens(junction, x)) {
    return Classification{MeetingKind::kTouch, true};
  }
  if (parts_unmet || r.SameSenseEnd() || r.SameSenseBegin()) {
    const bool ends = parts_unmet.has_value() || r.SameSenseEnd();
    const Result<std::optional<std::int16_t>> side =
        parts_unmet ? *parts_unmet : PieceStretchSideOfB(junction, *branches, b, ends, x);
    if (!side.ok()) return side.code();
    if (ends && pending == kNoPendingSide && side->has_value()) {
      const Result<std::optional<std::int16_t>> begin = UnseenBeginSide(junction);
      if (begin.ok() && *begin) pending = **begin;
    }
    return ends ? StretchEnd(*side, pending, measured, x) : StretchBegin(*side, pending);
  }
  const Result<std::optional<MeetingKind>> offset = OffsetJunctionTurnOrder(junction, b, x);
  if (!offset.ok()) return offset.code();
  if (*offset) return Classification{**offset, false};
  return Classification{LastTurnOrder(measured, x), false};
}

Code ClassifyIntersectionList(CrossingList& list) {
  // Start the walk on a crossing that is not inside a coincident stretch.
  bool rotated = false;
  {
    std::int16_t pending = kNoPendingSide;
    const std::size_t count = list.size();
    std::size_t coincident = 0;
    for (; coincident < count; ++coincident) {
      const Result<Classification> c = ClassifyCrossing(*list.front(), kClassifyTolerance, pending);
      if (!c.ok()) return c.code();
      if (!c->coincidence) break;
      list.push_back(list.pop_front());
      rotated = true;
    }
    if (coincident == count) {
      if (rotated) SortCrossingList(CrossingSide::kA, list);
      return Code::kDone;
    }
  }

  CrossingList result, discard;
  std::unique_ptr<CrossingRecord> held;
  std::int16_t held_side = kNoPendingSide;
  std::int16_t pending = kNoPendingSide;
  while (std::unique_ptr<CrossingRecord> crossing = list.pop_front()) {
    const Result<Classification> c = ClassifyCrossing(*crossing, kClassifyTolerance, pending);
    if (!c.ok()) return c.code();
    const bool crosses = c->kind == MeetingKind::kCross;
    if (held && pending == kNoPendingSide) {
      if (!crosses) {
        result.push_back(std::move(held));
        result.push_back(std::move(crossing));
      } else if (held_side == 1) {
        result.push_back(std::move(held));
        discard.push_back(std::move(crossing));
      } else {
        discard.push_back(std::move(held));
        result.push_back(std::move(crossing));
      }
      held.reset();
    } else if (!held && crosses) {
      result.push_back(std::move(crossing));
    } else if (!held && pending != kNoPendingSide) {
      held = std::move(crossing);
      held_side = pending;
    } else {
      discard.push_back(std::move(crossing));
    }
  }
  list = std::move(result);
  if (rotated) SortCrossingList(CrossingSide::kA, list);
  return Code::kDone;
}

}  // namespace kelvra
