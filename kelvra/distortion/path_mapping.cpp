/*
 * Bends a path through an envelope, one source segment at a time. DistortSegments maps the start,
 * then sends each line or cubic to a helper that acts on the envelope kind's split mode. Results
 * collect in one MappedPath, and a straight piece begins where the last one ended, so segments
 * must be handled in path order. Cubics are mapped by their control points and split until they
 * fit. A list of flags beside the segments marks joints that must stay corners; it has to be
 * complete before the smoothing pass at the end. The first failed mapping stops the work and gives
 * its code.
 */
#include "kelvra/distortion/path_mapping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kelvra/distortion/box_local.h"
#include "kelvra/kernel/path/path_segments.h"

namespace kelvra {
namespace {

using host::Point2D;

// One source segment's refinement holds at most this many points (pieces share their ends).
constexpr std::size_t kMaxRefinePoints = 200;
// A further crossing is not added once the list is full. A straight line has at most four, one for
// each side.
constexpr std::size_t kMaxCrossings = 10;
// Ends that move less than this count as unmoved.
constexpr double kUnmovedDistance = 1e-8;
// Joints between cubics that turn by at most this much are made smooth.
constexpr double kSmoothTurn = std::numbers::pi / 8;

// Bundles what stays fixed during one mapping; it refers to the options and must not outlive them.
struct Mapper {
  const MapPathOptions& options;
  double tolerance;
  SplitMode mode;

  // DistortSegments and its helpers map through here, so the outside sink is handed along for
  // control points and test points as well as for nodes.
  Result<Point2D> Map(Point2D p) const {
    return MapDistortPoint(p, options.envelope, options.box, options.outside);
  }
};

// Adds the parameter where the coordinate passes the position strictly inside the segment.
void AddCrossing(double start, double end, double position, std::vector<double>& list) {
  // The strict comparisons leave out a segment that merely starts or ends on the position, and
  // also one that runs along it, so the division below never has a zero divisor.
  const bool between = (start < position && position < end) || (end < position && position < start);
  if (!between || list.size() >= kMaxCrossings) return;
  // From 0.2 to 0.8 with the position at 0.35 this gives 0.15 / 0.6 = 0.25.
  const double t = (position - start) / (end - start);
  // Sides are checked in a fixed order, not in the order the line meets them, so the insertion
  // keeps the list ascending for callers that walk along the line.
  list.insert(std::upper_bound(list.begin(), list.end(), t), t);
}

// The source pieces and their images, piece k on points 3k to 3k + 3.
struct Refinement {
  // From the first RefinePiece call on, both lists have the same length, 3n + 1 points for n
  // pieces, because every insertion is made in both at the same index.
  std::vector<Point2D> source;
  std::vector<Point2D> mapped;
  bool capped = false;
};

// h must be a multiple of 3 with h + 3 inside the list, otherwise the four points would straddle
// two pieces.
Cubic PieceAt(const std::vector<Point2D>& points, std::size_t h) {
  return {points[h], points[h + 1], points[h + 2], points[h + 3]};
}

// Splits the piece at h until it lies within the tolerance of the true image; h ends on the
// last piece produced.
Code RefinePiece(const Mapper& mapper, Refinement& r, std::size_t& h) {
  // The lists grow from 4 points by 3 at a time, so 196 may still become 199. At 199 each
  // remaining piece is accepted untested and the result is marked as capped.
  if (r.source.size() + 3 >= kMaxRefinePoints) {
    r.capped = true;
    return Code::kDone;
  }
  const Cubic source = PieceAt(r.source, h);
  const Cubic mapped = PieceAt(r.mapped, h);
  double failed_t = -1.0;
  Point2D failed_image{};
  // The middle is tried first, so a piece that misses there is halved; a quarter point becomes the
  // split only when the middle fits.
  for (const double t : {0.5, 0.25, 0.75}) {
    const Result<Point2D> image = mapper.Map(source.At(t));
    if (!image) return image.code();
    // Both curves are compared at the same parameter, so a piece with the right shape but a
    // different pace along it can fail as well.
    if (host::PointDistance(mapped.At(t), *image) > mapper.tolerance) {
      failed_t = t;
      failed_image = *image;
      break;
    }
  }
  if (failed_t < 0.0) return Code::kDone;

  const auto [first, second] = source.SplitAt(failed_t);
  // The new inner controls are images of the split source's controls. Splitting the mapped cubic
  // instead would only reproduce the curve that just failed.
  const std::array<Point2D, 4> inner = {first.p1, first.p2, second.p1, second.p2};
  std::array<Point2D, 4> inner_images{};
  for (std::size_t i = 0; i < inner.size(); ++i) {
    const Result<Point2D> image = mapper.Map(inner[i]);
    if (!image) return image.code();
    inner_images[i] = *image;
  }
  const auto at = static_cast<std::ptrdiff_t>(h);
  // Three points go in before the piece's old end, which moves from h + 3 to h + 6; the five
  // points between the ends are then overwritten. The image at the split was already computed by
  // the test and is reused.
  r.source.insert(r.source.begin() + at + 3, 3, Point2D{});
  r.mapped.insert(r.mapped.begin() + at + 3, 3, Point2D{});
  r.source[h + 1] = first.p1;
  r.source[h + 2] = first.p2;
  r.source[h + 3] = first.p3;
  r.source[h + 4] = second.p1;
  r.source[h + 5] = second.p2;
  r.mapped[h + 1] = inner_images[0];
  r.mapped[h + 2] = inner_images[1];
  r.mapped[h + 3] = failed_image;
  r.mapped[h + 4] = inner_images[2];
  r.mapped[h + 5] = inner_images[3];

  if (Code code = RefinePiece(mapper, r, h); Failed(code)) return code;
  // The first call may have split further and leaves h on its last piece, so one step of 3 reaches
  // the second part wherever it has moved to.
  h += 3;
  return RefinePiece(mapper, r, h);
}

// The cubic mapped by its points and refined, appended piece by piece.
Code AppendRefinedCubic(const Mapper& mapper, const Cubic& cubic, MappedPath& out) {
  Refinement r;
  r.source = {cubic.p0, cubic.p1, cubic.p2, cubic.p3};
  for (const Point2D p : r.source) {
    const Result<Point2D> image = mapper.Map(p);
    if (!image) return image.code();
    r.mapped.push_back(*image);
  }
  std::size_t h = 0;
  if (Code code = RefinePiece(mapper, r, h); Failed(code)) return code;
  // Neighbouring pieces share a point: 7 points give pieces at 0 and 3.
  for (std::size_t k = 0; k + 3 < r.mapped.size(); k += 3)
    out.segments.emplace_back(PieceAt(r.mapped, k));
  out.capped = out.capped || r.capped;
  return Code::kDone;
}

// Controls at the thirds make the cubic run evenly, so its point at t is p0 + t * (p1 - p0).
Cubic LineAsCubic(Point2D p0, Point2D p1) {
  return {p0, p0 + (p1 - p0) / 3.0, p0 + 2.0 * (p1 - p0) / 3.0, p1};
}

// Until a segment has been appended, the path ends at its mapped start.
Point2D EndOf(const MappedPath& out, Point2D start) {
  return out.segments.empty() ? start : out.segments.back().end();
}

Code AppendLineTo(const Mapper& mapper, Point2D p, Point2D mapped_start, MappedPath& out) {
  const Result<Point2D> image = mapper.Map(p);
  if (!image) return image.code();
  // Starting at the stored end, not at a new image of the line's start, joins the pieces without a
  // gap.
  out.segments.emplace_back(Line{EndOf(out, mapped_start), *image});
  return Code::kDone;
}

// Straight pieces between the mapped crossings of the handle or fold lines.
Code AppendSplitLine(const Mapper& mapper, Point2D p0, Point2D p1, Point2D mapped_start,
                     MappedPath& out) {
  // The crossings are found in box-local coordinates, but the change to them keeps ratios along a
  // line, so the same t serves in world coordinates.
  for (const double t : LineCrossings(p0, p1, mapper.options.envelope, mapper.options.box)) {
    if (Code code = AppendLineTo(mapper, p0 + t * (p1 - p0), mapped_start, out); Failed(code)) {
      return code;
    }
  }
  return AppendLineTo(mapper, p1, mapped_start, out);
}

Code MapLineBent(const Mapper& mapper, Point2D p0, Point2D p1, Point2D mapped_start,
                 MappedPath& out) {
  switch (mapper.mode) {
    case SplitMode::kRefine:
      return AppendRefinedCubic(mapper, LineAsCubic(p0, p1), out);
    case SplitMode::kSideLines:
    case SplitMode::kFoldLine:
      return AppendSplitLine(mapper, p0, p1, mapped_start, out);
    case SplitMode::kEndPoint:
      break;
  }
  return AppendLineTo(mapper, p1, mapped_start, out);
}

Code MapLineStraight(const Mapper& mapper, Point2D p0, Point2D p1, Point2D mapped_start,
                     MappedPath& out) {
  if (mapper.mode == SplitMode::kSideLines || mapper.mode == SplitMode::kFoldLine) {
    return AppendSplitLine(mapper, p0, p1, mapped_start, out);
  }
  const Result<Point2D> image0 = mapper.Map(p0);
  if (!image0) return image0.code();
  const Result<Point2D> image1 = mapper.Map(p1);
  if (!image1) return image1.code();
  // A line the envelope leaves in place still follows the envelope.
  if (host::PointDistance(*image0, p0) <= kUnmovedDistance &&
      host::PointDistance(*image1, p1) <= kUnmovedDistance) {
    // A chord between two unmoved ends would lose the bend between them, so the line is treated as
    // if bending were on. In kEndPoint mode the outcome is still one straight line.
    return MapLineBent(mapper, p0, p1, mapped_start, out);
  }
  out.segments.emplace_back(Line{EndOf(out, mapped_start), *image1});
  return Code::kDone;
}

// The parameters, ascending, where one local coordinate of the cubic passes the position
// strictly inside it.
constexpr int kRootSamples = 64;
// Halving a 1/64 step 60 times would leave a width of 2^-66, far below the spacing of doubles near
// 1.
constexpr int kRootBisections = 60;

void AddCubicCrossings(const Cubic& local, bool along_v, double position,
                       std::vector<double>& list) {
  const auto offset = [&](double t) {
    const Point2D p = local.At(t);
    return (along_v ? p.y : p.x) - position;
  };
  double a = 0.0;
  // Only the side of the position is remembered; a change of side between two samples reveals a
  // crossing.
  bool a_above = offset(a) > 0.0;
  for (int i = 1; i <= kRootSamples; ++i) {
    const double b = static_cast<double>(i) / kRootSamples;
    const bool b_above = offset(b) > 0.0;
    if (a_above != b_above) {
      // lo stays on the side the curve had at a, and hi on the other, so the crossing remains
      // between them.
      double lo = a;
      double hi = b;
      for (int k = 0; k < kRootBisections; ++k) {
        const double mid = (lo + hi) / 2.0;
        ((offset(mid) > 0.0) == a_above ? lo : hi) = mid;
      }
      const double t = (lo + hi) / 2.0;
      // The list may already hold crossings of other handle lines, so both neighbours of the
      // insertion place are compared.
      const auto at = std::lower_bound(list.begin(), list.end(), t);
      // Two handle lines at one place give one split: a cubic gets no piece without length.
      const bool known =
          (at != list.end() && *at - t < 1e-12) || (at != list.begin() && t - *(at - 1) < 1e-12);
      if (t > 0.0 && t < 1.0 && !known && list.size() < kMaxCrossings) list.insert(at, t);
    }
    a = b;
    a_above = b_above;
  }
}

// Where the cubic crosses the handle lines of the flagged sides or the fold line: the image
// has a kink there.
std::vector<double> CubicCrossings(const Cubic& cubic, const Envelope& envelope,
                                   const host::Box2D& box) {
  std::vector<double> crossings;
  std::array<Point2D, 4> local{};
  const std::array<Point2D, 4> points = {cubic.p0, cubic.p1, cubic.p2, cubic.p3};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Result<Point2D> p = WorldToLocal(points[i], box);
    // A failed conversion is not reported from here; the cubic simply counts as having no
    // crossings.
    if (!p) return crossings;
    local[i] = *p;
  }
  // The change to box-local coordinates acts on controls as it does on points, so this cubic has
  // the same parameters as the world one.
  const Cubic c{local[0], local[1], local[2], local[3]};
  if (const auto* side = std::get_if<SideEnvelope>(&envelope.record);
      side != nullptr && envelope.kind == EnvelopeKind::kSide) {
    // The handle lines of the top and bottom sides lie at a u, so x is tested; those of the left
    // and right lie at a v, so y is.
    if (side->sides & kBottomSide) AddCubicCrossings(c, false, side->bottom_u, crossings);
    if (side->sides & kRightSide) AddCubicCrossings(c, true, side->right_v, crossings);
    if (side->sides & kTopSide) AddCubicCrossings(c, false, side->top_u, crossings);
    if (side->sides & kLeftSide) AddCubicCrossings(c, true, side->left_v, crossings);
  } else if (const auto* corner = std::get_if<CornerEnvelope>(&envelope.record);
             corner != nullptr && envelope.kind == EnvelopeKind::kCorner) {
    AddCubicCrossings(c, false, corner->fold, crossings);
  }
  return crossings;
}

// The cubic split at its crossings of the handle or fold lines, each part refined on its own;
// the joints at the crossings are marked as corners to keep.
Code AppendCubic(const Mapper& mapper, const Cubic& cubic, MappedPath& out,
                 std::vector<bool>& kept_joints) {
  std::vector<double> crossings;
  if (mapper.mode == SplitMode::kSideLines || mapper.mode == SplitMode::kFoldLine) {
    crossings = CubicCrossings(cubic, mapper.options.envelope, mapper.options.box);
  }
  Cubic rest = cubic;
  double done = 0.0;
  for (const double t : crossings) {
    // `rest` covers only the parameters from `done` to 1, so t is rescaled: crossings at 0.25 and
    // 0.5 split first at 0.25, then at 0.25 / 0.75 = 1/3.
    const auto [part, after] = rest.SplitAt((t - done) / (1.0 - done));
    if (Code code = AppendRefinedCubic(mapper, part, out); Failed(code)) return code;
    // The segment after the joint is not appended yet, so its index is the present count. The list
    // reaches only to the last marked joint; later indexes count as unmarked.
    kept_joints.resize(out.segments.size() + 1, false);
    kept_joints[out.segments.size()] = true;
    rest = after;
    done = t;
  }
  return AppendRefinedCubic(mapper, rest, out);
}

// kept_joints[i] set: the joint before segment i stays as it is.
void SmoothMappedJoints(std::vector<Segment>& segments, const std::vector<bool>& kept_joints) {
  // Joints that refinement made inside one source segment are smoothed here too, unless marked.
  for (std::size_t i = 1; i < segments.size(); ++i) {
    if (i < kept_joints.size() && kept_joints[i]) continue;
    const Cubic* before = segments[i - 1].cubic();
    const Cubic* after = segments[i].cubic();
    if (before == nullptr || after == nullptr) continue;
    // The cubics are changed as copies and written back. Joint i moves only the control on either
    // side of it, so smoothing one joint does not disturb the next.
    Cubic a = *before;
    Cubic b = *after;
    SmoothJoint(a.p2, a.p3, b.p1);
    segments[i - 1] = a;
    segments[i] = b;
  }
}

double LineAngle(Point2D from, Point2D to) {
  // Coincident points have no direction and get 0.
  if (from == to) return 0.0;
  const double angle = std::atan2(to.y - from.y, to.x - from.x);
  return angle < 0.0 ? angle + 2.0 * std::numbers::pi : angle;
}

}  // namespace

// Kinds that the switch does not list, kNone among them, have their lines mapped by the ends
// alone.
SplitMode KindSplitMode(EnvelopeKind kind) {
  switch (kind) {
    case EnvelopeKind::kArc:
    case EnvelopeKind::kSideCurve:
    case EnvelopeKind::kSphere:
    case EnvelopeKind::kCylinder:
      return SplitMode::kRefine;
    case EnvelopeKind::kSide:
      return SplitMode::kSideLines;
    case EnvelopeKind::kCorner:
      return SplitMode::kFoldLine;
    default:
      return SplitMode::kEndPoint;
  }
}

double MappingTolerance(const host::Box2D& box, bool fine) {
  // Shares of the envelope box's larger side that a mapped curve may stray.
  constexpr double kCoarseShare = 0.001;
  constexpr double kFineShare = 0.0001;
  // A box of 200 by 100 gives 0.2, or 0.02 when fine.
  const double side = std::max(box.max.x - box.min.x, box.max.y - box.min.y);
  return side * (fine ? kFineShare : kCoarseShare);
}

std::vector<double> LineCrossings(Point2D p0, Point2D p1, const Envelope& envelope,
                                  const host::Box2D& box) {
  std::vector<double> crossings;
  const Result<Point2D> a = WorldToLocal(p0, box);
  const Result<Point2D> b = WorldToLocal(p1, box);
  if (!a || !b) return crossings;
  // Record type and kind must agree: a side record under another kind gives no crossings.
  if (const auto* side = std::get_if<SideEnvelope>(&envelope.record);
      side != nullptr && envelope.kind == EnvelopeKind::kSide) {
    if (side->sides & kBottomSide) AddCrossing(a->x, b->x, side->bottom_u, crossings);
    if (side->sides & kRightSide) AddCrossing(a->y, b->y, side->right_v, crossings);
    if (side->sides & kTopSide) AddCrossing(a->x, b->x, side->top_u, crossings);
    if (side->sides & kLeftSide) AddCrossing(a->y, b->y, side->left_v, crossings);
  } else if (const auto* corner = std::get_if<CornerEnvelope>(&envelope.record);
             corner != nullptr && envelope.kind == EnvelopeKind::kCorner) {
    AddCrossing(a->x, b->x, corner->fold, crossings);
  }
  return crossings;
}

Result<std::vector<Point2D>> MapPreviewLine(Point2D p0, Point2D p1, const Envelope& envelope,
                                            const host::Box2D& box) {
  std::vector<Point2D> points{p0};
  const SplitMode mode = KindSplitMode(envelope.kind);
  // Kinds without handle or fold lines get no extra points, so their preview line is the chord
  // between the mapped ends.
  if (mode == SplitMode::kSideLines || mode == SplitMode::kFoldLine) {
    for (const double t : LineCrossings(p0, p1, envelope, box))
      points.push_back(p0 + t * (p1 - p0));
  }
  points.push_back(p1);
  for (Point2D& p : points) {
    const Result<Point2D> image = MapDistortPoint(p, envelope, box);
    if (!image) return image.code();
    p = *image;
  }
  return points;
}

// At a smooth joint the directions from B to J and from J to A are equal, and d is their
// difference. With A at 180 degrees and B at 10 as seen from J, d is 190 - 180 = 10: A turns to
// 185 and B to 5, opposite each other.
void SmoothJoint(Point2D& a, Point2D joint, Point2D& b) {
  const Point2D ja = a - joint;
  const Point2D jb = b - joint;
  // A zero cross product means that the controls are already in line with the joint, or that one
  // lies on it and has no direction to turn.
  if (ja.x * jb.y - ja.y * jb.x == 0.0) return;
  double d = LineAngle(b, joint) - LineAngle(joint, a);
  // Both angles lie in [0, 2 pi): a turn across the direction 0 is small only reduced.
  if (d > std::numbers::pi) d -= 2.0 * std::numbers::pi;
  // For example, 5 - 350 = -345 degrees becomes 15, which is within the limit.
  if (d <= -std::numbers::pi) d += 2.0 * std::numbers::pi;
  if (d < -kSmoothTurn || d > kSmoothTurn) return;
  const double sine = std::sin(d / 2.0);
  const double cosine = std::cos(d / 2.0);
  a = joint + Point2D{ja.x * cosine - ja.y * sine, ja.x * sine + ja.y * cosine};
  const double reach = host::Length(a - joint);
  // Guards the division below, which scales B's side to its old length.
  if (reach == 0.0) return;
  b = joint + (joint - a) * (host::Length(jb) / reach);
}

Result<MappedPath> DistortSegments(std::span<const Segment> source, const MapPathOptions& options) {
  if (source.empty()) return Code::kBadArgument;
  const Mapper mapper{options, MappingTolerance(options.box, options.fine),
                      KindSplitMode(options.envelope.kind)};
  // Needed before the loop, since a straight first segment has no earlier end to start from.
  const Result<Point2D> mapped_start = mapper.Map(source.front().start());
  if (!mapped_start) return mapped_start.code();
  MappedPath out;
  std::vector<bool> kept_joints;
  const Segment* previous = nullptr;
  for (const Segment& segment : source) {
    options.progress.Step();
    // A source corner next to a line stays a corner, although the line was bent into cubics:
    // smoothing it would pull the line's image off the true one.
    if (previous != nullptr && (previous->line() != nullptr || segment.line() != nullptr)) {
      // Marked before the segment is mapped, while the count still equals the index of its first
      // piece.
      kept_joints.resize(out.segments.size() + 1, false);
      kept_joints[out.segments.size()] = true;
    }
    previous = &segment;
    Code code = Code::kDone;
    if (const Line* line = segment.line()) {
      code = options.bend_lines
                 ? MapLineBent(mapper, line->start, line->end, *mapped_start, out)
                 : MapLineStraight(mapper, line->start, line->end, *mapped_start, out);
    } else if (const Cubic* cubic = segment.cubic()) {
      code = AppendCubic(mapper, *cubic, out, kept_joints);
    } else {
      code = Code::kBadElement;
    }
    if (Failed(code)) return code;
  }
  // Smoothing waits for the whole list, because a joint needs the cubics on both sides.
  SmoothMappedJoints(out.segments, kept_joints);
  return out;
}

Result<PathRecord> DistortPathRecord(const PathRecord& path, const MapPathOptions& options) {
  Result<std::vector<Segment>> source = ReadSegments(path);
  if (!source) return source.code();
  Result<MappedPath> mapped = DistortSegments(*source, options);
  if (!mapped) return mapped.code();
  return WritePath(mapped->segments);
}

}  // namespace kelvra
