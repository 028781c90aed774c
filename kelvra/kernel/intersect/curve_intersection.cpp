#include "kelvra/kernel/intersect/curve_intersection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "host/geometry.h"
#include "kelvra/kernel/intersect/contact_point.h"
#include "kelvra/kernel/intersect/curve_coincidence.h"
#include "kelvra/kernel/intersect/fat_line.h"
#include "kelvra/kernel/intersect/hit_list.h"
#include "kelvra/kernel/intersect/segment_intersection.h"
#include "kelvra/kernel/primitives/lines.h"

namespace kelvra {

namespace {

using host::Box2D;

/// The stack depth at which coincident curves are suspected, once.
constexpr std::size_t kCoincidenceCheckDepth = 20;
/// A crossing this close, in both parameters, to one already held is the same crossing.
constexpr double kKnownHitTolerance = 1e-4;
/// Curves closer than this fraction of the tolerance at a place lie on one another there.
constexpr double kPartedFraction = 1e-3;
/// Below this a piece's range can no longer be split in double precision: it counts as flat.
constexpr double kNarrowestRange = 1e-15;
constexpr double kThirds = 3.0;
/// Pairs taken from the stack before the search gives up. Ordinary curves settle in a few
/// thousand; only curves whose size defeats double precision keep splitting into pieces that
/// all seem to meet.
constexpr std::size_t kMostSteps = 1'000'000;
/// How often, in pairs taken, the search looks whether the user asked to stop.
constexpr std::size_t kAbortPollSteps = 1024;

struct PiecePair {
  CurvePiece a;
  CurvePiece b;
};

Box2D ControlBox(const Cubic& c) {
  Box2D box = MinMaxOfPoints(c.p0, c.p1);
  ExtendBBox(c.p2, box);
  ExtendBBox(c.p3, box);
  return box;
}

bool NoLargerThan(const Box2D& box, double tol) {
  return box.Width() <= tol && box.Height() <= tol;
}

bool IsFinite(const Cubic& c) {
  return host::IsFinite(c.p0) && host::IsFinite(c.p1) && host::IsFinite(c.p2) &&
         host::IsFinite(c.p3);
}

/// A fat line whose bands overflowed decides nothing: every test against it passes.
bool IsFinite(const FatLine& line) {
  return host::IsFinite(line.direction) && std::isfinite(line.dmin) && std::isfinite(line.dmax) &&
         std::isfinite(line.smin) && std::isfinite(line.smax);
}

/// One run of the subdivision: the work stack of piece pairs, the few hits held before more
/// than one is known, and the ordered list that takes over from then on.
class CurvePairSearch {
 public:
  CurvePairSearch(const Cubic& a, const Cubic& b, double tol, const Progress& progress)
      : a_(a), b_(b), tol_(tol), progress_(progress) {}

  Result<Hits> Run() {
    stack_.push_back({{a_, 0.0, 1.0}, {b_, 0.0, 1.0}});
    for (std::size_t step = 1; !stack_.empty() && !finished_; ++step) {
      if (step > kMostSteps) return Code::kStackFull;
      if (step % kAbortPollSteps == 0 && progress_.StopRequested()) return Code::kCancelled;
      const PiecePair pair = stack_.back();
      stack_.pop_back();
      const FatLine line_a = FatLineOf(pair.a.curve);
      const FatLine line_b = FatLineOf(pair.b.curve);
      if (!IsFinite(line_a) || !IsFinite(line_b)) return Code::kBadArgument;
      const bool a_flat = IsFlat(pair.a, line_a);
      const bool b_flat = IsFlat(pair.b, line_b);
      Code code = Code::kDone;
      if (a_flat && b_flat) {
        code = IntersectFlatPair(pair);
      } else if (!a_flat) {
        SubdivideFirstCurve(pair, line_b, b_flat);
      } else {
        SubdivideSecondCurve(pair, line_a);
      }
      if (Failed(code)) return code;
    }
    if (finished_) return std::move(settled_);
    return CollectedHits();
  }

 private:
  /// Flat enough to stand for its chord: within `tol` of it, and run along it evenly, so that
  /// the chord holds the whole piece and its parameter is the piece's own.
  bool IsFlat(const CurvePiece& piece, const FatLine& line) const {
    if (piece.r1 - piece.r0 < kNarrowestRange) return true;
    if (line.width() > tol_) return false;
    const Cubic& c = piece.curve;
    const Point2D third = (c.p3 - c.p0) / kThirds;
    return host::PointDistance(c.p1, c.p0 + third) <= tol_ &&
           host::PointDistance(c.p2, c.p3 - third) <= tol_;
  }

  Code IntersectFlatPair(const PiecePair& pair) {
    const RangedSegment chord_a{pair.a.curve.p0, pair.a.curve.p3, pair.a.r0, pair.a.r1};
    const RangedSegment chord_b{pair.b.curve.p0, pair.b.curve.p3, pair.b.r0, pair.b.r1};
    Result<Hits> leaf = IntersectLineSegments(chord_a, chord_b, Overlaps::kReport, tol_);
    if (!leaf.ok()) return leaf.code();
    if (leaf->empty()) leaf = EndOnOtherChord(chord_a, chord_b);
    if (kind_ == HitKind::kNone) kind_ = leaf->kind;
    if (leaf->empty()) return Code::kDone;
    if (list_mode_) {
      InsertHitMerging(FillHitNode(*leaf), list_, kHitMergeTolerance);
      return Code::kDone;
    }
    AppendNewHits(*leaf);
    if (buffer_.size() >= 2) EnterListMode();
    return Code::kDone;
  }

  /// Where one curve ends on the other at a grazing angle, the chords' lines may cross farther
  /// than `tol` from that end although the end lies within `tol` of the other chord: the end
  /// itself is the meeting point.
  Hits EndOnOtherChord(const RangedSegment& chord_a, const RangedSegment& chord_b) const {
    auto on = [this](Point2D end, const RangedSegment& other) -> std::optional<double> {
      const Projection foot = ProjectPointOnSegment(end, other.p0, other.p1);
      if (foot.distance > tol_ || foot.t < 0.0 || foot.t > 1.0) return std::nullopt;
      return other.MapParameter(foot.t);
    };
    for (const auto& [r, end] :
         {std::pair{chord_a.r0, chord_a.p0}, std::pair{chord_a.r1, chord_a.p1}}) {
      if (r != 0.0 && r != 1.0) continue;
      if (const std::optional<double> t_b = on(end, chord_b)) {
        return {{{r, *t_b, end}}, HitKind::kCrossing};
      }
    }
    for (const auto& [r, end] :
         {std::pair{chord_b.r0, chord_b.p0}, std::pair{chord_b.r1, chord_b.p1}}) {
      if (r != 0.0 && r != 1.0) continue;
      if (const std::optional<double> t_a = on(end, chord_a)) {
        return {{{*t_a, r, end}}, HitKind::kCrossing};
      }
    }
    return {};
  }

  /// A not flat: its quarters that reach B's fat line, each against B or B's quarters.
  void SubdivideFirstCurve(const PiecePair& pair, const FatLine& line_b, bool b_flat) {
    std::vector<CurvePiece> retained;
    for (const CurvePiece& quarter : SplitIntoQuarters(pair.a)) {
      if (PieceMeetsFatLine(quarter.curve, line_b)) retained.push_back(quarter);
    }
    if (retained.empty()) return;
    if (b_flat) {
      for (const CurvePiece& quarter_a : retained) {
        if (PieceMeetsFatLine(pair.b.curve, FatLineOf(quarter_a.curve))) Push(quarter_a, pair.b);
        if (finished_) return;
      }
      return;
    }
    const std::array<CurvePiece, 4> quarters_b = SplitIntoQuarters(pair.b);
    for (const CurvePiece& quarter_a : retained) {
      const FatLine line = FatLineOf(quarter_a.curve);
      for (const CurvePiece& quarter_b : quarters_b) {
        if (PieceMeetsFatLine(quarter_b.curve, line)) Push(quarter_a, quarter_b);
        if (finished_) return;
      }
    }
  }

  /// A flat, B not: B's quarters that reach A's fat line and whose own fat line A reaches.
  void SubdivideSecondCurve(const PiecePair& pair, const FatLine& line_a) {
    for (const CurvePiece& quarter : SplitIntoQuarters(pair.b)) {
      if (!PieceMeetsFatLine(quarter.curve, line_a)) continue;
      if (!PieceMeetsFatLine(pair.a.curve, FatLineOf(quarter.curve))) continue;
      Push(pair.a, quarter);
      if (finished_) return;
    }
  }

  /// Coincident curves never part, so the stack grows without end: once it is deep, check.
  void Push(const CurvePiece& a, const CurvePiece& b) {
    if (!checked_coincidence_ && stack_.size() >= kCoincidenceCheckDepth) {
      checked_coincidence_ = true;
      if (Hits same = WholeCurvesCoincide(a_, b_, tol_); !same.empty()) {
        Settle(std::move(same));
        return;
      }
    }
    stack_.push_back({a, b});
  }

  bool IsKnownHit(const Hit& hit) const {
    return std::any_of(buffer_.begin(), buffer_.end(),
                       [&hit](const BufferedHit& held) { return IsSameHit(held.hit, hit); });
  }

  void AppendNewHits(const Hits& leaf) {
    for (const Hit& hit : leaf.hits) {
      if (leaf.kind == HitKind::kCrossing && IsKnownHit(hit)) continue;
      buffer_.push_back({hit, leaf.kind});
    }
  }

  /// A second hit: the curves may be one, or share a stretch; if not, the list takes over.
  void EnterListMode() {
    list_mode_ = true;
    if (Hits same = WholeCurvesCoincide(a_, b_, tol_); !same.empty()) {
      Settle(std::move(same));
      return;
    }
    if (Hits shared = FindEndOverlap(a_, b_, tol_); !shared.empty()) {
      // Ends that lie off the other curve on opposite sides bound no shared stretch but a
      // shallow crossing: read as a stretch, each end would count as a crossing of its own.
      if (const std::optional<Hit> crossing =
              CrossingInsideStretch(a_, b_, shared.hits.front(), shared.hits.back(), tol_)) {
        Settle(Hits{{*crossing}, HitKind::kCrossing});
        return;
      }
      Settle(std::move(shared));
      return;
    }
    MoveHitsToList(buffer_, list_);
    buffer_.clear();
  }

  void Settle(Hits hits) {
    kind_ = hits.kind;
    settled_ = std::move(hits);
    finished_ = true;
  }

  /// Whether the curves stay within the tolerance of each other from one hit to the next.
  bool RunTogether(const Hit& from, const Hit& to) const {
    return SubCurvesCoincide(a_, from.t_a, to.t_a, b_, std::min(from.t_b, to.t_b),
                             std::max(from.t_b, to.t_b), tol_)
        .coincide;
  }

  /// What the curves do past `hit`, inside both, at the far end of a band from `end`, a hit at
  /// both curves' ends: whether they cross there or stay on the side they parted to (read no
  /// farther than halfway to `next`, the next hit beyond, where given). kNoBand where the hits
  /// are not so placed: the curves must run together all the way from the one to the other and
  /// have parted at the hit and halfway to it (they are no one curve there, sharing a stretch).
  enum class PastBand { kNoBand, kCrosses, kStays, kUnread };
  PastBand SidesPastBand(const Hit& end, const Hit& hit, const Hit* next = nullptr) const {
    if (!BandPlaced(end, hit)) return PastBand::kNoBand;
    const bool forward = end.t_a <= hit.t_a;
    if (!RunTogether(forward ? end : hit, forward ? hit : end)) return PastBand::kNoBand;
    return SidesPastRun(end, hit, next);
  }

  /// Whether `end` lies at both curves' ends and `hit` inside both, as a band's ends lie.
  static bool BandPlaced(const Hit& end, const Hit& hit) {
    return AtCurveEnd(end.t_a) && AtCurveEnd(end.t_b) && !AtCurveEnd(hit.t_a) &&
           !AtCurveEnd(hit.t_b);
  }

  /// The same for hits between which the curves are known to run together.
  PastBand SidesPastRun(const Hit& end, const Hit& hit, const Hit* next) const {
    if (!BandPlaced(end, hit)) return PastBand::kNoBand;
    auto parted = [this](const Hit& at) {
      const Point2D on_a = host::EvalCurvePoint(a_, at.t_a);
      return host::NearestPointOnCurve(b_, on_a).distance > kPartedFraction * tol_;
    };
    const Hit between{0.5 * (end.t_a + hit.t_a), 0.5 * (end.t_b + hit.t_b),
                      (end.point + hit.point) * 0.5};
    if (!parted(between) || !parted(hit)) return PastBand::kNoBand;  // one curve: a shared stretch
    const std::optional<bool> changes = SidesChangeReading(a_, b_, hit, between, tol_, next);
    if (!changes) return PastBand::kUnread;
    return *changes ? PastBand::kCrosses : PastBand::kStays;
  }

  /// A span from a hit at both curves' ends, joined of hits between which the curves run
  /// together, is a band about the end where the curves have parted along it (SidesPastRun).
  /// Where they stay past its far end on the side they parted to, the far end is no meeting,
  /// however long the band: the span shrinks to its end, which stands for the meeting. Where they
  /// cross there, or are one curve, or the sides cannot be read there, the span stays.
  void EndBandsAtTheirEnds() {
    auto shrink_to = [](HitNode& node, const Hit& end) {
      node.a_low = node.a_high = end.t_a;
      node.b_low = node.b_high = end.t_b;
      node.point_low = node.point_high = end.point;
      node.span = false;
    };
    const HitNode* before = nullptr;
    for (HitNode* node : list_) {
      const HitNode* after = list_.next_of(node);
      if (node->span) {
        const Hit low = node->low(), high = node->high();
        const Hit below = before ? before->high() : Hit{};
        const Hit above = after ? after->low() : Hit{};
        if (SidesPastRun(low, high, after ? &above : nullptr) == PastBand::kStays) {
          shrink_to(*node, low);
        } else if (SidesPastRun(high, low, before ? &below : nullptr) == PastBand::kStays) {
          shrink_to(*node, high);
        }
      }
      before = node;
    }
  }

  Result<Hits> CollectedHits() {
    Hits found{{}, kind_};
    if (list_mode_) {
      // Where the curves cross at a hit that a band from their shared end reaches, before the
      // next hit beyond, the band is a lens and the crossing bounds it: it stays, however short
      // the band.
      JoinSharedStretches(list_, [this](const Hit& from, const Hit& to, const HitNode* before,
                                        const HitNode* after) {
        if (!RunTogether(from, to)) return false;
        const Hit below = before ? before->high() : Hit{};
        const Hit above = after ? after->low() : Hit{};
        return SidesPastRun(from, to, after ? &above : nullptr) != PastBand::kCrosses &&
               SidesPastRun(to, from, before ? &below : nullptr) != PastBand::kCrosses;
      });
      EndBandsAtTheirEnds();
      Result<std::vector<Hit>> collected = CollectHits(list_);
      if (!collected.ok()) return collected.code();
      found.hits = std::move(*collected);
    } else {
      for (const BufferedHit& held : buffer_) found.hits.push_back(held.hit);
    }
    found.hits = AtContacts(WithoutBandEnds(AtSingleCrossings(found.hits)));
    return found;
  }

  /// Curves that leave a shared end along one tangent run within the tolerance of each other for
  /// a while, and the chords of the subdivision may meet anywhere along that band. A hit inside
  /// both curves that no contact point of its own explains, reached from a hit at both curves'
  /// ends with the curves running together all the way, where they have parted (they are no one
  /// curve there, sharing a stretch), and past which they stay on the side they part to, is the
  /// band's far end and no crossing: it goes, and the end hit stands for the meeting.
  std::vector<Hit> WithoutBandEnds(const std::vector<Hit>& hits) const {
    auto band_end = [&](const Hit& hit) {
      if (AtCurveEnd(hit.t_a) || AtCurveEnd(hit.t_b) || ContactNear(a_, b_, hit, tol_)) {
        return false;
      }
      return std::any_of(hits.begin(), hits.end(), [&](const Hit& end) {
        const PastBand past = SidesPastBand(end, hit);
        return past == PastBand::kStays || past == PastBand::kUnread;
      });
    };
    std::vector<Hit> kept;
    for (const Hit& hit : hits) {
      if (!band_end(hit)) kept.push_back(hit);
    }
    return kept;
  }

  /// Two hits inside both curves between which the curves run together and past which they
  /// lie on opposite sides are the ends of the band about one shallow crossing: one hit there.
  /// Near the curves' ends, where the band runs on into their neighbours, so are two hits that
  /// no contact explains, the sides read as far out as the curves go.
  std::vector<Hit> AtSingleCrossings(const std::vector<Hit>& hits) const {
    auto crossing_between = [this](const Hit& from, const Hit& to) {
      std::optional<Hit> crossing = CrossingBetween(a_, b_, from, to);
      if (!crossing && !ContactNear(a_, b_, from, tol_) && !ContactNear(a_, b_, to, tol_)) {
        crossing = CrossingBetweenNearEnds(a_, b_, from, to);
      }
      return crossing;
    };
    std::vector<Hit> single;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      const Hit& hit = hits[i];
      if (i + 1 < hits.size() && !AtCurveEnd(hit.t_a) && !AtCurveEnd(hit.t_b) &&
          !AtCurveEnd(hits[i + 1].t_a) && !AtCurveEnd(hits[i + 1].t_b) &&
          RunTogether(hit, hits[i + 1])) {
        if (const std::optional<Hit> crossing = crossing_between(hit, hits[i + 1])) {
          single.push_back(*crossing);
          ++i;
          continue;
        }
      }
      single.push_back(hit);
    }
    return single;
  }

  /// Each hit inside both curves where they touch, rather than where the chords of the pieces
  /// happened to meet within the tolerance band about the touch; hits that come to one contact
  /// are one. A hit at a curve end stays: the curve's neighbour decides there. So does a
  /// crossing that bounds a lens alone, its other crossing lying beyond this pair of curves:
  /// moved into the lens it would leave that one without its partner. Of hits that come to one
  /// contact, those past which the sides change all on one side of it mark such a crossing:
  /// the farthest of them stays, the others go. A lens bounded on both sides, or a touch, is the
  /// one contact.
  std::vector<Hit> AtContacts(const std::vector<Hit>& hits) const {
    std::vector<std::optional<Hit>> contacts;
    std::vector<bool> changes;
    for (const Hit& hit : hits) {
      const bool inside = !AtCurveEnd(hit.t_a) && !AtCurveEnd(hit.t_b);
      contacts.push_back(inside ? ContactNear(a_, b_, hit, tol_) : std::nullopt);
      changes.push_back(contacts.back() && SidesChangeAt(a_, b_, hit, *contacts.back(), tol_));
    }
    // A hit between another and the contact that one comes to, where the curves run together,
    // comes to it too, although the band about it may defeat the check from its own place.
    for (std::size_t i = 0; i < hits.size(); ++i) {
      if (contacts[i] || AtCurveEnd(hits[i].t_a) || AtCurveEnd(hits[i].t_b)) continue;
      for (std::size_t j = 0; j < hits.size(); ++j) {
        if (!contacts[j]) continue;
        const auto between = [](double x, double p, double q) {
          return x > std::fmin(p, q) && x < std::fmax(p, q);
        };
        if (between(hits[i].t_a, hits[j].t_a, contacts[j]->t_a) &&
            between(hits[i].t_b, hits[j].t_b, contacts[j]->t_b)) {
          contacts[i] = contacts[j];
          changes[i] = SidesChangeAt(a_, b_, hits[i], *contacts[i], tol_);
          break;
        }
      }
    }
    auto same_contact = [&contacts](std::size_t i, std::size_t j) {
      return j != i && contacts[j] && IsSameHit(*contacts[j], *contacts[i]);
    };
    auto shared = [&](std::size_t i) {
      for (std::size_t j = 0; j < contacts.size(); ++j) {
        if (same_contact(i, j)) return true;
      }
      return false;
    };
    // The hit that stands for the crossing of a shared contact's group, or none when the group
    // is a touch or a whole lens.
    auto group_crossing = [&](std::size_t i) -> std::optional<std::size_t> {
      const double at = contacts[i]->t_a;
      bool before = false, after = false;
      std::optional<std::size_t> farthest;
      for (std::size_t j = 0; j < hits.size(); ++j) {
        if (j != i && !same_contact(i, j)) continue;
        if (!changes[j]) continue;
        (hits[j].t_a < at ? before : after) = true;
        if (!farthest || std::fabs(hits[j].t_a - at) > std::fabs(hits[*farthest].t_a - at)) {
          farthest = j;
        }
      }
      if (before == after) return std::nullopt;
      return farthest;
    };
    std::vector<Hit> settled;
    for (std::size_t i = 0; i < hits.size(); ++i) {
      Hit hit = hits[i];
      if (contacts[i] && shared(i)) {
        if (const std::optional<std::size_t> crossing = group_crossing(i)) {
          if (*crossing != i) continue;
        } else {
          hit = *contacts[i];
        }
      } else if (contacts[i] && !changes[i]) {
        hit = *contacts[i];
      }
      if (!settled.empty() && IsSameHit(settled.back(), hit)) continue;
      settled.push_back(hit);
    }
    return settled;
  }

  static bool IsSameHit(const Hit& held, const Hit& hit) {
    return host::IsNearlyEqual(held.t_a, hit.t_a, kKnownHitTolerance) &&
           host::IsNearlyEqual(held.t_b, hit.t_b, kKnownHitTolerance);
  }

  const Cubic a_;
  const Cubic b_;
  const double tol_;
  const Progress progress_;
  std::vector<PiecePair> stack_;
  std::vector<BufferedHit> buffer_;
  HitList list_;
  bool list_mode_ = false;
  bool checked_coincidence_ = false;
  bool finished_ = false;
  HitKind kind_ = HitKind::kNone;
  Hits settled_;
};

}  // namespace

Result<Hits> IntersectCurves(const Cubic& a, const Cubic& b, double tol, const Progress& progress) {
  if (!IsFinite(a) || !IsFinite(b)) return Code::kBadArgument;
  const Box2D box_a = ControlBox(a);
  const Box2D box_b = ControlBox(b);
  if (!BoxesWithinMargin(box_a, box_b, tol)) {
    if (NoLargerThan(box_a, tol) || NoLargerThan(box_b, tol)) {
      return Hits{{}, HitKind::kDegenerate};
    }
    return Hits{};
  }
  return CurvePairSearch(a, b, tol, progress).Run();
}

Result<Hits> IntersectLineCurve(const Line& line, const Cubic& curve, double tol,
                                const Progress& progress) {
  const Point2D p0 = line.start;
  const Point2D p1 = line.end;
  const Point2D third = (p1 - p0) / kThirds;
  return IntersectCurves({p0, p0 + third, p1 - third, p1}, curve, tol, progress);
}

}  // namespace kelvra
