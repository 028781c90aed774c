#include "kelvra/regions/boolean/branch_directions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "host/geometry.h"
#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/path_lifetime.h"
#include "kelvra/kernel/path/path_measure.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/angles.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/kernel/primitives/vectors.h"

namespace kelvra {

namespace {

/// A chord longer than this (squared) gives a direction.
constexpr double kChordLongEnoughSq = 1e-6;
/// The parameter step of the chord search, and the multiples tried after the first step.
constexpr double kChordStep = 0.01;
constexpr std::array<double, 4> kChordRetries = {10, 30, 75, 100};
/// A parameter this near the element's far end means the element is too short.
constexpr double kElementEndNear = 1e-4;
/// A parameter this near 0 or 1 puts a position on the element's end.
constexpr double kOnElementEnd = 1e-4;

/// The samples per element of the chord search, and the halvings that then place its end.
constexpr int kChordSamples = 32;
constexpr int kChordHalvings = 24;
/// The share of a chord's length, and of the coordinates' size, kept clear of the rounding
/// when a sample is passed over as too near.
constexpr double kChordRoundingShare = 1e-9;

constexpr std::int16_t kTagA = 1;
constexpr std::int16_t kTagB = 2;

/// Points on the elements of one path for a search that samples an element many times: each
/// element is read once, and every point and failure is the one EvalPathAt gives.
class ElementSampler {
 public:
  explicit ElementSampler(const PathRecord& path) : path_(path), valid_(!PathIsInvalid(path)) {}

  Result<Point2D> PointAt(std::int32_t slot, double t) {
    const bool in_window = t >= -kPositionTolerance && t - 1.0 <= kPositionTolerance;
    if (!valid_ || !in_window) return Code::kBadArgument;
    if (const Code code = Read(slot); Failed(code)) return code;
    return EvalSegment(*segment_, std::clamp(t, 0.0, 1.0), EvalOrder::kPoint);
  }

  /// How far apart two points of the element, parameters `dt` apart, can lie: its speed over
  /// `dt` and the snap of an arc's parameter to its ends at either point.
  Result<double> ReachOver(std::int32_t slot, double dt) {
    if (!valid_) return Code::kBadArgument;
    if (const Code code = Read(slot); Failed(code)) return code;
    return speed_ * (dt + 2.0 * kPositionTolerance);
  }

 private:
  Code Read(std::int32_t slot) {
    if (segment_ && slot == slot_) return Code::kDone;
    const Result<ElementRef> element = ElementAt(path_, slot);
    if (!element.ok()) return element.code();
    segment_ = SegmentOf(*element);
    speed_ = SpeedBound(*segment_);
    slot_ = slot;
    return Code::kDone;
  }

  const PathRecord& path_;
  bool valid_;
  std::int32_t slot_ = 0;
  std::optional<Segment> segment_;
  double speed_ = 0.0;  // the segment's SpeedBound
};

/// The angle of an arriving direction turned round, so that it points back along the branch.
double Reversed(double angle) { return angle < 0 ? angle + kPi : angle - kPi; }

bool NearZeroOrTurn(double d, double tolerance) {
  return std::fabs(d) < tolerance || std::fabs(ShiftAngleByTurn(d)) < tolerance;
}

/// One element on towards the path's end (outgoing) or start (incoming); none at an open end.
std::optional<std::int32_t> StepElement(const PathRecord& path, std::int32_t slot,
                                        ApproachSide side, bool wrap) {
  if (side == SideOutgoing) {
    const Result<std::int32_t> next = NextElementStart(path, slot);
    if (!next.ok()) return std::nullopt;
    if (*next >= path.slot_count() - 1) {
      if (!wrap) return std::nullopt;
      return 0;
    }
    return *next;
  }
  if (slot == 0) {
    if (!wrap) return std::nullopt;
    const Result<std::int32_t> last = LastElementStart(path);
    return last.ok() ? std::optional<std::int32_t>(*last) : std::nullopt;
  }
  const Result<std::int32_t> previous = PreviousElementStart(path, slot);
  return previous.ok() ? std::optional<std::int32_t>(*previous) : std::nullopt;
}

}  // namespace

double DirectionAngle(Point2D direction) { return Atan2Guarded(direction.y, direction.x, 0.0); }

namespace {

/// How far below the cosine of the tolerance the cosine of every two branches must lie for the
/// turn order to be told without angles: the product of two unit vectors rounds by a few units
/// of 1e-16, and near a cosine of 1 that is an angle of 1e-8 (the tolerance of some callers),
/// so the margin is taken on the cosine, far above that rounding, not on the angle.
constexpr double kClearCosineMargin = 1e-12;

/// The direction of a branch as a unit vector, or none where DirectionAngle would not measure
/// it clearly: a vector near no length, or one too long for its length to be taken.
std::optional<Point2D> ClearUnit(Point2D direction) {
  const double length_sq = VectorLengthSquared(direction);
  if (!(length_sq >= 2.0 * kAtanZeroSq) || !std::isfinite(length_sq)) return std::nullopt;
  return direction / std::sqrt(length_sq);
}

/// Whether `w` lies on the counter-clockwise sweep from `p` to `q`. The answer holds for unit
/// vectors that lie clearly apart, whichever way the crosses of nearly opposite ones round.
bool OnSweepBetween(Point2D p, Point2D q, Point2D w) {
  const bool after_p = Cross2D(p, w) > 0.0;
  const bool before_q = Cross2D(w, q) > 0.0;
  return Cross2D(p, q) >= 0.0 ? after_p && before_q : after_p || before_q;
}

/// TurnOrderTest's answer without angles, where every two of the branches lie apart by clearly
/// more than the tolerance: then every gap between neighbouring angles does too, and only the
/// order of the branches is left to tell. None where that is not clear.
std::optional<MeetingKind> ClearTurnOrder(Point2D a_in, Point2D a_out, Point2D b_in, Point2D b_out,
                                          double tolerance) {
  if (!(tolerance >= 0.0 && tolerance < 1.0)) return std::nullopt;
  const std::optional<Point2D> a_back = ClearUnit(-1.0 * a_in);
  const std::optional<Point2D> a_on = ClearUnit(a_out);
  const std::optional<Point2D> b_back = ClearUnit(-1.0 * b_in);
  const std::optional<Point2D> b_on = ClearUnit(b_out);
  if (!a_back || !a_on || !b_back || !b_on) return std::nullopt;
  const std::array<Point2D, 4> units = {*a_back, *a_on, *b_back, *b_on};
  const double apart_cosine = std::cos(tolerance) - kClearCosineMargin;
  for (std::size_t i = 0; i < units.size(); ++i) {
    for (std::size_t j = i + 1; j < units.size(); ++j) {
      if (!(Dot2D(units[i], units[j]) < apart_cosine)) return std::nullopt;
    }
  }
  const bool alternate =
      OnSweepBetween(*a_back, *a_on, *b_back) != OnSweepBetween(*a_back, *a_on, *b_on);
  return alternate ? MeetingKind::kCross : MeetingKind::kTouch;
}

}  // namespace

MeetingKind TurnOrderTest(Point2D a_in, Point2D a_out, Point2D b_in, Point2D b_out,
                          double tolerance) {
  if (const std::optional<MeetingKind> clear =
          ClearTurnOrder(a_in, a_out, b_in, b_out, tolerance)) {
    return *clear;
  }
  std::array<AngleTag, 4> branches = {{
      {NormalizeAngle(Reversed(DirectionAngle(a_in))), kTagA},
      {NormalizeAngle(DirectionAngle(a_out)), kTagA},
      {NormalizeAngle(Reversed(DirectionAngle(b_in))), kTagB},
      {NormalizeAngle(DirectionAngle(b_out)), kTagB},
  }};
  SortAngleTags(branches);
  const bool alternate = branches[0].tag != branches[1].tag && branches[1].tag != branches[2].tag;
  for (std::size_t i = 0; i + 1 < branches.size(); ++i) {
    if (!(branches[i + 1].key - branches[i].key > tolerance)) return MeetingKind::kTouch;
  }
  // Branches on either side of angle 0 are neighbours too: without this the answer would turn
  // on how the drawing is rotated.
  if (!(branches.front().key + kTwoPi - branches.back().key > tolerance))
    return MeetingKind::kTouch;
  return alternate ? MeetingKind::kCross : MeetingKind::kTouch;
}

std::optional<std::int16_t> AngleBetween(double first, double second, double third,
                                         double tolerance) {
  first = NormalizeAngle(first);
  second = NormalizeAngle(second);
  third = NormalizeAngle(third);
  const double d1 = AngleTo0To2Pi(second - first);
  const double d2 = AngleTo0To2Pi(third - first);
  if (NearZeroOrTurn(d1, tolerance) || NearZeroOrTurn(d2, tolerance) ||
      NearZeroOrTurn(d1 - d2, tolerance)) {
    return std::nullopt;
  }
  return d1 > d2 ? std::int16_t{0} : std::int16_t{1};
}

Result<Point2D> SideTangentAt(const PathRecord& path, std::int32_t slot, Point2D node,
                              ApproachSide side, const double* start_t) {
  const bool incoming = side == SideIncoming;
  const double base = start_t ? *start_t : (incoming ? 1.0 : 0.0);
  const double step = incoming ? -kChordStep : kChordStep;
  double t = base + step;
  for (std::size_t attempt = 0;; ++attempt) {
    if (incoming) t = std::max(t, 0.0);
    if (!incoming) t = std::min(t, 1.0);
    const Result<Point2D> at = EvalPathAt(path, slot, t, EvalOrder::kPoint);
    if (!at.ok()) return at.code();
    Point2D chord = incoming ? node - *at : *at - node;
    if (VectorLengthSquared(chord) > kChordLongEnoughSq) {
      if (const Code code = NormalizeVector(chord); Failed(code)) return code;
      return chord;
    }
    if (host::IsNearlyEqual(t, incoming ? 0.0 : 1.0, kElementEndNear)) return Code::kDegenerate;
    if (attempt >= kChordRetries.size()) return Code::kDegenerate;
    t = base + step * kChordRetries[attempt];
  }
}

Result<Point2D> NodeDirection(const PathRecord& path, std::int32_t slot, ApproachSide side,
                              Point2D node) {
  Result<Point2D> found = Code::kDegenerate;
  for (std::int32_t visit = 0; visit < path.element_count; ++visit) {
    if (slot < 0 || slot > path.slot_count() - 1) break;
    found = SideTangentAt(path, slot, node, side, nullptr);
    if (found.code() != Code::kDegenerate) break;
    const std::optional<std::int32_t> next = StepElement(path, slot, side, false);
    if (!next) break;
    slot = *next;
  }
  return found;
}

Result<Point2D> PieceEndDirection(const PieceRecord& piece, ApproachSide side) {
  const bool incoming = side == SideIncoming;
  const Point2D node = incoming ? piece.shape->points.back() : piece.shape->points.front();
  const PieceRecord* at = &piece;
  do {
    std::int32_t slot = 0;
    if (incoming) {
      const Result<std::int32_t> last = LastElementStart(*at->shape);
      if (!last.ok()) return last.code();
      slot = *last;
    }
    const Result<Point2D> found = NodeDirection(*at->shape, slot, side, node);
    if (found.code() != Code::kDegenerate) return found;
    at = static_cast<const PieceRecord*>(incoming ? at->prev : at->next);
  } while (at != &piece);
  return Code::kDegenerate;
}

Result<Point2D> DirectionNearPosition(const PathRecord& path, std::int32_t slot, double t,
                                      Point2D node, ApproachSide side) {
  const bool closed = PathEndsMeet(path);
  bool inside = true;
  if (std::fabs(t - 1.0) < kOnElementEnd) {
    inside = false;
    if (side == SideOutgoing) {
      const std::optional<std::int32_t> next = StepElement(path, slot, side, closed);
      if (!next) return Code::kBadArgument;
      slot = *next;
      node = path.point(slot);
    }
  } else if (std::fabs(t) < kOnElementEnd) {
    inside = false;
    if (side == SideIncoming) {
      node = path.point(slot);
      const std::optional<std::int32_t> previous = StepElement(path, slot, side, closed);
      if (!previous) return Code::kBadArgument;
      slot = *previous;
    }
  }
  const std::int32_t element_slot = slot;
  const Point2D given = node;

  Result<Point2D> found = Code::kDegenerate;
  if (inside) {
    found = SideTangentAt(path, slot, node, side, &t);
    if (found.code() != Code::kDegenerate) return found;
  }
  // The element at the position was measured from it already; the walk goes on from the next.
  const std::int32_t visits = inside ? path.element_count - 1 : path.element_count;
  for (std::int32_t visit = 0; visit < visits && found.code() == Code::kDegenerate; ++visit) {
    if (inside || visit > 0) {
      const std::optional<std::int32_t> next = StepElement(path, slot, side, closed);
      if (!next) break;
      slot = *next;
    }
    if (slot < 0) return Code::kBadArgument;
    found = SideTangentAt(path, slot, node, side, nullptr);
  }
  if (found.code() == Code::kDegenerate && closed && inside) {
    return UnitVectorBetween(given, path.point(element_slot));
  }
  return found;
}

Result<Point2D> ChordAtLength(const PathRecord& path, PathPosition from, ApproachSide side,
                              double length, bool wrap) {
  const bool incoming = side == SideIncoming;
  const Result<Point2D> origin = EvalPathAt(path, from, EvalOrder::kPoint);
  if (!origin.ok()) return origin.code();
  const double length_sq = length * length;
  ElementSampler sampler(path);
  auto far_enough = [&](std::int32_t slot, double t) -> Result<bool> {
    const Result<Point2D> at = sampler.PointAt(slot, t);
    if (!at.ok()) return at.code();
    return DistSquared(*at, *origin) >= length_sq;
  };
  // A sample that the element's speed keeps clearly short of `length` from the origin would be
  // found near; it is passed over unmeasured. The rounding of the points and their distances
  // stays far inside this margin.
  const double clearly_short =
      length * (1.0 - kChordRoundingShare) -
      kChordRoundingShare * (1.0 + std::max(std::fabs(origin->x), std::fabs(origin->y)));
  struct Measured {
    double t;
    double distance;
  };
  std::int32_t slot = from.slot;
  double begin = from.t;
  // The search starts at the origin's own point.
  std::optional<Measured> known = Measured{begin, 0.0};
  for (std::int32_t visit = 0; visit <= path.element_count; ++visit) {
    const double end = incoming ? 0.0 : 1.0;
    const double step = (end - begin) / kChordSamples;
    double near = begin;
    for (int i = 1; i <= kChordSamples && step != 0.0; ++i) {
      const double t = i == kChordSamples ? end : begin + step * i;
      if (known && i < kChordSamples) {
        const Result<double> reach = sampler.ReachOver(slot, std::fabs(t - known->t));
        if (!reach.ok()) return reach.code();
        if (known->distance + *reach < clearly_short) {
          near = t;
          continue;
        }
      }
      const Result<Point2D> sample = sampler.PointAt(slot, t);
      if (!sample.ok()) return sample.code();
      const double distance_sq = DistSquared(*sample, *origin);
      if (!(distance_sq >= length_sq)) {
        near = t;
        known = Measured{t, std::sqrt(distance_sq)};
        continue;
      }
      double far_t = t;
      for (int halving = 0; halving < kChordHalvings; ++halving) {
        const double middle = 0.5 * (near + far_t);
        const Result<bool> middle_far = far_enough(slot, middle);
        if (!middle_far.ok()) return middle_far.code();
        (*middle_far ? far_t : near) = middle;
      }
      const Result<Point2D> at = sampler.PointAt(slot, far_t);
      if (!at.ok()) return at.code();
      Point2D chord = incoming ? *origin - *at : *at - *origin;
      if (const Code code = NormalizeVector(chord); Failed(code)) return code;
      return chord;
    }
    const std::optional<std::int32_t> next = StepElement(path, slot, side, wrap);
    if (!next || *next == from.slot) return Code::kDegenerate;
    slot = *next;
    begin = incoming ? 1.0 : 0.0;
    // The next element's points are its own: its first is measured.
    known.reset();
  }
  return Code::kDegenerate;
}

Result<Point2D> PieceChordAtLength(const PieceRecord& piece, ApproachSide side, double length) {
  std::int32_t slot = 0;
  if (side == SideIncoming) {
    const Result<std::int32_t> last = LastElementStart(*piece.shape);
    if (!last.ok()) return last.code();
    slot = *last;
  }
  return ChordAtLength(*piece.shape, {slot, side == SideIncoming ? 1.0 : 0.0}, side, length, false);
}

}  // namespace kelvra
