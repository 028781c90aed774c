/*
 * Builds region trees from short outline texts, combines them with the boolean operations and
 * measures the results independently by sampling points. Text is parsed into loops, the loops
 * become paths, and ShapeOf nests and orients them into a tree. Apply runs TwoRegionBoolean on
 * copies, so the operands are still intact when the mismatch measures compare them with the
 * result. Those measures flatten the contours to polylines and test membership by even-odd
 * crossings, without using the region code's own containment test. Polylines are only close to the
 * curves, so callers pass a margin within which samples are ignored.
 */
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/path/path_boxes.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/boolean/two_region_boolean.h"
#include "kelvra/regions/nesting.h"
#include "kelvra/regions/region_copy.h"
#include "kelvra/regions/region_nodes.h"
#include "kelvra/regions/region_orient.h"
#include "kelvra/regions/region_reverse.h"
#include "standin/text/font_table.h"
#include "standin/text/text_outlines.h"
#include "tests/standin/text/text_run.h"

namespace kelvra::testing {

namespace {

using Loop = std::vector<std::vector<Point2D>>;  // a start, then [end] or [c1, c2, end]

// Reads words separated by white space, so a command letter must stand apart from its numbers.
// Each loop must open with M, because L, C and Z add to the last loop. "M 0 0 L 2 0 2 2 Z" gives
// the start (0, 0), lines to (2, 0) and (2, 2), and a closing line to (0, 0).
std::vector<Loop> ParseLoops(std::string_view text) {
  std::vector<Loop> loops;
  std::istringstream in{std::string(text)};
  std::string word;
  char command = 0;
  std::vector<double> numbers;
  // Numbers are held until the next command letter arrives and are then applied to the command
  // before it. That lets one L carry several ends and one C several triples of points.
  auto flush = [&] {
    std::vector<Point2D> points;
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2)
      points.push_back({numbers[i], numbers[i + 1]});
    numbers.clear();
    if (command == 'M') loops.push_back({points});
    if (command == 'L') {
      for (const Point2D& p : points) loops.back().push_back({p});
    }
    if (command == 'C') {
      for (std::size_t i = 0; i + 2 < points.size(); i += 3) {
        loops.back().push_back({points[i], points[i + 1], points[i + 2]});
      }
    }
  };
  while (in >> word) {
    if (word == "M" || word == "L" || word == "C" || word == "Z") {
      flush();
      command = word[0];
      if (command == 'Z') {
        Loop& loop = loops.back();
        const Point2D start = loop.front().front();
        const Point2D end = loop.back().back();
        // The comparison is exact: a loop that already returns to its start gets no extra line,
        // which would have no length.
        if (start.x != end.x || start.y != end.y) loop.push_back({start});
      }
      continue;
    }
    numbers.push_back(std::stod(word));
  }
  // The last command has no letter after it to trigger this, so text that ends without Z would
  // lose its final points.
  flush();
  return loops;
}

// An entry of one point is a line and an entry of three is a cubic, each starting where the one
// before ended. Points, codes and element_count have to grow together, and the boxes are computed
// last because they depend on all of them.
PathRecord LoopPath(const Loop& loop) {
  PathRecord path;
  path.points = {loop.front().front()};
  path.codes = {ElementCode::kStart};
  for (std::size_t i = 1; i < loop.size(); ++i) {
    if (loop[i].size() == 1) {
      path.points.push_back(loop[i][0]);
      path.codes.push_back(ElementCode::kLineEnd);
    } else {
      path.points.insert(path.points.end(), loop[i].begin(), loop[i].end());
      path.codes.insert(path.codes.end(),
                        {ElementCode::kControl, ElementCode::kControl, ElementCode::kCubicEnd});
    }
    ++path.element_count;
  }
  ComputeElementBBoxes(path);
  return path;
}

/// Dense polylines of every contour in the tree, for the sampling measure.
void Flatten(const RegionList& regions, std::vector<std::vector<Point2D>>& rings) {
  constexpr int kCubicSteps = 32;
  constexpr int kArcSteps = 64;
  for (const RegionRecord* region : regions) {
    for (const ContourRecord* contour : region->contours) {
      const PathRecord& path = *contour->path;
      std::vector<Point2D> ring{path.points.front()};
      std::int32_t s = 0;
      // s is the slot where the current element starts. It moves on by 1 for a line, 4 for an arc
      // and 3 for a cubic, landing on the element's end, which is also the next one's start.
      while (s + 1 < path.slot_count()) {
        if (path.code(s + 1) == ElementCode::kLineEnd) {
          ring.push_back(path.point(s + 1));
          s += 1;
        } else if (path.code(s + 1) == ElementCode::kArcMiddle) {
          // Middle, centre, start angle and sweep, end: the circle through the start.
          const Point2D centre = path.point(s + 2);
          const Point2D angles = path.point(s + 3);
          const double radius = std::hypot(path.point(s).x - centre.x, path.point(s).y - centre.y);
          // Steps 1 to 63 are computed and the stored end is used for the last, so the ring goes
          // on from the exact node. For a full circle of radius r the chords stray from it by at
          // most r * (1 - cos(pi / 64)), about 0.0012 r.
          for (int i = 1; i < kArcSteps; ++i) {
            const double angle = angles.x + angles.y * i / kArcSteps;
            ring.push_back(
                {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
          }
          ring.push_back(path.point(s + 4));
          s += 4;
        } else {
          const host::Cubic c{path.point(s), path.point(s + 1), path.point(s + 2),
                              path.point(s + 3)};
          for (int i = 1; i <= kCubicSteps; ++i) ring.push_back(c.At(double(i) / kCubicSteps));
          s += 3;
        }
      }
      if (rings.empty() || !ring.empty()) rings.push_back(ring);
    }
    // Nested regions go into the same set of rings, where even-odd counting sorts them out: a loop
    // inside a loop is crossed as a second outline and reads as outside, a third one as inside
    // again.
    Flatten(region->children, rings);
  }
}

/// Even-odd membership and the distance to the nearest outline.
struct Sample {
  // With no rings at all these values stay, so an empty result reads as outside everywhere and far
  // from any outline.
  bool inside = false;
  double distance = 1e300;
};
// Counts the edges crossed by a ray from p towards larger x. For the square (0, 0) to (2, 2) and p
// = (1, 1), the edge at x = 2 counts and the one at x = 0 does not, so p is inside. Only
// consecutive points are joined, so a ring has to end on its own start.
Sample SampleAt(const std::vector<std::vector<Point2D>>& rings, Point2D p) {
  Sample s;
  for (const auto& ring : rings) {
    for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
      const Point2D a = ring[i], b = ring[i + 1];
      // One end is strictly above p and the other is not, so a node level with p isn't counted
      // twice. Level edges are left out too, which keeps the division below from being by zero.
      if ((a.y > p.y) != (b.y > p.y)) {
        const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x > p.x) s.inside = !s.inside;
      }
      const Point2D d = b - a;
      const double len2 = host::VectorLengthSquared(d);
      // Clamping keeps the nearest point on the edge itself and not on its extension; an edge of
      // no length is measured from its single point.
      const double t = len2 > 0 ? std::clamp(host::Dot2D(p - a, d) / len2, 0.0, 1.0) : 0.0;
      s.distance = std::min(s.distance, host::PointDistance(p, a + d * t));
    }
  }
  return s;
}

Box2D BoxOf(const std::vector<std::vector<Point2D>>& rings) {
  Box2D box;
  for (const auto& ring : rings) {
    for (const Point2D& p : ring) ExtendBBox(p, box);
  }
  return box;
}

}  // namespace

RegionList ShapeOf(std::string_view loops) {
  std::vector<PathRecord> paths;
  for (const Loop& loop : ParseLoops(loops)) paths.push_back(LoopPath(loop));
  return ShapeOf(std::move(paths));
}

// Each loop first becomes a region of its own. Nesting has to come before orienting, since the
// winding is set on the tree that nesting makes. The direction in which a loop was drawn therefore
// doesn't matter.
RegionList ShapeOf(std::vector<PathRecord> loops) {
  RegionList regions;
  for (PathRecord& loop : loops) regions.push_back(PathToRegion(std::move(loop)).value());
  EXPECT_EQ(NestRegions({RegionInRegion}, regions), Code::kDone);
  EXPECT_EQ(OrientRegionTree(regions, Winding::kOutlinesCounterClockwise), Code::kDone);
  return regions;
}

// Turns each point about the origin and then shifts it: (1, 0) turned by pi/2 with dx = 5 lands at
// about (5, 1). Numbers are paired whatever command they belong to, so controls move with their
// ends. Equal points go through the same arithmetic, so a loop that ended exactly on its start
// still does.
std::string Placed(std::string_view loops, double dx, double dy, double angle) {
  std::istringstream in{std::string(loops)};
  std::ostringstream out;
  // Seventeen digits are enough for a double to be read back unchanged.
  out.precision(17);
  std::string word;
  std::vector<double> pending;
  const double c = std::cos(angle), s = std::sin(angle);
  while (in >> word) {
    if (word == "M" || word == "L" || word == "C" || word == "Z") {
      out << word << ' ';
      continue;
    }
    pending.push_back(std::stod(word));
    if (pending.size() == 2) {
      out << pending[0] * c - pending[1] * s + dx << ' ' << pending[0] * s + pending[1] * c + dy
          << ' ';
      pending.clear();
    }
  }
  return out.str();
}

// Gives the same outlines walked the other way from another node, to show whether a result depends
// on how a shape was drawn. With n = 4 and later = 1 the walk starts at node 3 and takes segments
// 3, 2, 1 and 4, ending at node 3 again. Each loop needs at least one segment, as n is a divisor.
std::string Redrawn(std::string_view loops, std::size_t later) {
  std::ostringstream out;
  out.precision(17);
  auto point = [&](Point2D p) { out << p.x << ' ' << p.y << ' '; };
  for (const Loop& loop : ParseLoops(loops)) {
    // Node i ends segment i; segment i runs from node i - 1, so reversed it runs back to it.
    const std::size_t n = loop.size() - 1;
    auto node = [&](std::size_t i) { return loop[i % n == 0 ? 0 : i % n].back(); };
    const std::size_t first = n - later % n;
    out << "M ";
    point(node(first));
    for (std::size_t step = 0; step < n; ++step) {
      const std::size_t i = (first + n - step - 1) % n + 1;  // the segment walked backwards
      const std::vector<Point2D>& segment = loop[i];
      out << (segment.size() == 1 ? "L " : "C ");
      // Walked backwards, a cubic keeps its curve only if its two controls change places.
      if (segment.size() == 3) {
        point(segment[1]);
        point(segment[0]);
      }
      point(node(i - 1));
    }
    out << "Z ";
  }
  return out.str();
}

namespace {

RegionList CopyOf(const RegionList& list) { return CopyRegionList(CopyDepth::kWholeTree, list); }
std::unique_ptr<RegionRecord> CopyOf(const RegionRecord& region) {
  return CopyRegion(CopyDepth::kWholeTree, region);
}

/// Every region of B welded into A's copy, one at a time; apart or touching ones join the list.
Outcome UnionOf(const RegionList& a, const RegionList& b) {
  Outcome out{Code::kDone, Contact::kCombined, CopyOf(a)};
  bool joined_all = true;
  for (const RegionRecord* region : b) {
    std::unique_ptr<RegionRecord> operand = CopyOf(*region);
    const Result<Contact> contact =
        TwoRegionBoolean(BooleanKind::kUnion, operand.get(), out.regions);
    if (!contact) return {contact.code(), Contact::kApart, {}};
    // A region that did not merge is still added, and the next regions of B are then combined with
    // it in the list as well. The contact is passed on only when B is a single region, which is
    // what equal front and back pointers mean; for more, no one value would describe them all.
    if (*contact != Contact::kCombined) {
      out.regions.push_back(std::move(operand));
      if (b.front() == b.back()) out.contact = *contact;
      joined_all = false;
    }
  }
  if (!joined_all && b.front() != b.back()) out.contact = Contact::kCombined;
  return out;
}

/// Each region of A with every region of B, reversed, taken away in turn.
Outcome DifferenceOf(const RegionList& a, const RegionList& b) {
  Outcome out;
  // The cutters are reversed once and used for each region of A, so the loop relies on a call
  // leaving its operand fit for the next.
  RegionList cutters = CopyOf(b);
  EXPECT_EQ(ReverseRegionList(cutters), Code::kDone);
  for (const RegionRecord* region : a) {
    RegionList accumulator;
    accumulator.push_back(CopyOf(*region));
    for (RegionRecord* cutter : cutters) {
      // Once the region has been cut away completely, the remaining cutters have nothing to work
      // on.
      if (accumulator.empty()) break;
      const Result<Contact> contact =
          TwoRegionBoolean(BooleanKind::kDifference, cutter, accumulator);
      if (!contact) return {contact.code(), Contact::kApart, {}};
      if (a.front() == a.back() && b.front() == b.back()) out.contact = *contact;
    }
    out.regions.splice(std::move(accumulator));
  }
  return out;
}

/// Each region of A against each region of B alone; apart or touching pairs add nothing.
Outcome IntersectionOf(const RegionList& a, const RegionList& b) {
  Outcome out;
  // The copy of A lives until this loop ends, so the region pointers stay valid throughout.
  for (RegionRecord* region : CopyOf(a)) {
    for (const RegionRecord* other : b) {
      // The call writes its result into the list it is given, so each pair starts from a fresh
      // copy of B's region.
      RegionList alone;
      alone.push_back(CopyOf(*other));
      const Result<Contact> contact = TwoRegionBoolean(BooleanKind::kIntersection, region, alone);
      if (!contact) return {contact.code(), Contact::kApart, {}};
      if (a.front() == a.back() && b.front() == b.back()) out.contact = *contact;
      // For a pair that did not combine, the list does not hold an intersection, and adding it
      // would put material of B into the result.
      if (*contact != Contact::kCombined) continue;
      out.regions.splice(std::move(alone));
    }
  }
  return out;
}

}  // namespace

Outcome Apply(BooleanKind kind, const RegionList& a, const RegionList& b) {
  switch (kind) {
    case BooleanKind::kUnion:
      return UnionOf(a, b);
    case BooleanKind::kDifference:
      return DifferenceOf(a, b);
    case BooleanKind::kIntersection:
      return IntersectionOf(a, b);
    case BooleanKind::kLoopSeparation:
      break;
  }
  // Only loop separation gets here. It uses just the first region of B as its operand, so B must
  // not be empty.
  Outcome out{Code::kDone, Contact::kCombined, CopyOf(a)};
  std::unique_ptr<RegionRecord> operand = CopyOf(*b.front());
  const Result<Contact> contact = TwoRegionBoolean(kind, operand.get(), out.regions);
  if (!contact) return {contact.code(), Contact::kApart, {}};
  out.contact = *contact;
  return out;
}

// Glyph outlines are written out as loop text and sent through ShapeOf, so letters are nested and
// oriented just like hand-written shapes. The result has one list for each glyph, and a glyph
// without contours gives an empty list.
std::vector<RegionList> LetterShapes(std::string_view word, double height, double tracking,
                                     std::string_view font) {
  standin::testing::RunSpec spec;
  spec.height = height;
  spec.tracking = tracking;
  spec.font = font.empty() ? 0 : standin::text::FindFont(std::string(font));
  std::vector<RegionList> letters;
  for (const standin::GlyphOutline& glyph :
       standin::TextOutlines(standin::testing::MakeRun(word, spec))) {
    std::ostringstream loops;
    loops.precision(17);
    for (const standin::OutlineContour& contour : glyph.contours) {
      loops << "M " << contour.start.x << ' ' << contour.start.y;
      for (const standin::OutlineSegment& segment : contour.segments) {
        if (segment.is_line) {
          loops << " L " << segment.end.x << ' ' << segment.end.y;
        } else {
          loops << " C " << segment.control1.x << ' ' << segment.control1.y << ' '
                << segment.control2.x << ' ' << segment.control2.y << ' ' << segment.end.x << ' '
                << segment.end.y;
        }
      }
      loops << " Z ";
    }
    letters.push_back(ShapeOf(loops.str()));
  }
  return letters;
}

RegionList Reversed(const RegionList& shapes) {
  RegionList reversed = CopyOf(shapes);
  EXPECT_EQ(ReverseRegionList(reversed), Code::kDone);
  return reversed;
}

// What is only in A and what is only in B share no area, so the two results can be put in one list
// without another union. If both differences fail, the first failure is returned.
Outcome ExclusiveOr(const RegionList& a, const RegionList& b) {
  Outcome first = Apply(BooleanKind::kDifference, a, b);
  Outcome second = Apply(BooleanKind::kDifference, b, a);
  if (Failed(first.code)) return first;
  if (Failed(second.code)) return second;
  first.regions.splice(std::move(second.regions));
  first.contact = Contact::kCombined;
  return first;
}

// Adds the negated stored area of each region at every depth, so the sign of a nested region's
// area decides whether it adds to the total or takes from it.
double CoveredArea(const RegionList& regions) {
  double area = 0.0;
  for (const RegionRecord* region : regions) area += -region->area + CoveredArea(region->children);
  return area;
}

int CountRegions(const RegionList& regions) {
  int count = 0;
  for (const RegionRecord* region : regions) count += 1 + CountRegions(region->children);
  return count;
}

bool EveryContourCloses(const RegionList& regions) {
  for (const RegionRecord* region : regions) {
    for (const ContourRecord* contour : region->contours) {
      const PathRecord& path = *contour->path;
      // Both sides are squared, so no root is needed. The test is the distance at which ends meet,
      // not exact equality.
      if (DistSquared(path.points.front(), path.points.back()) >= kPointsMeetSq) return false;
    }
    if (!EveryContourCloses(region->children)) return false;
  }
  return true;
}

bool InsideFlattened(const RegionList& regions, Point2D point, double* distance) {
  std::vector<std::vector<Point2D>> rings;
  Flatten(regions, rings);
  const Sample sample = SampleAt(rings, point);
  if (distance) *distance = sample.distance;
  return sample.inside;
}

bool ChildrenInsideParents(const RegionList& regions) {
  constexpr double kNudge = 1e-4;
  for (const RegionRecord* region : regions) {
    RegionList outline;
    // The parent is copied without its children. With them, the child's own outline would be among
    // the rings and affect the even-odd answer.
    outline.push_back(CopyRegion(CopyDepth::kRegionsOnly, *region));
    for (const RegionRecord* child : region->children) {
      // Just inside the child's material side is inside its parent too.
      const PathRecord& path = *child->contours.front()->path;
      const Point2D at = EvalPathAt(path, 0, 0.5, EvalOrder::kPoint).value();
      const Point2D along = EvalPathAt(path, 0, 0.5, EvalOrder::kTangent).value();
      // The probe is moved off the outline because membership on an edge is undecided. Which side
      // it moves to follows from the path's direction, so the winding must be set before this
      // check.
      const Point2D probe = at + host::Perpendicular(along) * kNudge;
      if (!InsideFlattened(outline, probe)) return false;
    }
    if (!ChildrenInsideParents(region->children)) return false;
  }
  return true;
}

Rule RuleOf(BooleanKind kind) {
  switch (kind) {
    case BooleanKind::kUnion:
      return [](bool in_a, bool in_b) { return in_a || in_b; };
    case BooleanKind::kDifference:
      return [](bool in_a, bool in_b) { return in_a && !in_b; };
    case BooleanKind::kIntersection:
      return [](bool in_a, bool in_b) { return in_a && in_b; };
    case BooleanKind::kLoopSeparation:
      break;
  }
  // Loop separation can't be told from membership in A and B, so its rule is false everywhere and
  // any covered sample would count as a mismatch.
  return [](bool, bool) { return false; };
}

Rule ExclusiveOrRule() {
  return [](bool in_a, bool in_b) { return in_a != in_b; };
}

double UnionMismatchArea(const std::vector<RegionList>& shapes, const RegionList& result,
                         double margin) {
  constexpr int kSamplesPerSide = 240;
  // Each shape keeps its own rings. In one shared set, a point covered by two overlapping shapes
  // would be crossed twice and read as outside.
  std::vector<std::vector<std::vector<Point2D>>> rings(shapes.size());
  std::vector<std::vector<Point2D>> rings_r;
  Box2D box;
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    Flatten(shapes[i], rings[i]);
    ExtendBBox(BoxOf(rings[i]), box);
  }
  Flatten(result, rings_r);
  const double step = std::max(box.Width(), box.Height()) / kSamplesPerSide;
  double mismatch = 0.0;
  // Samples sit at the centres of square cells sized from the longer side: a box 24 wide gives a
  // step of 0.1, and each wrong sample adds 0.01 to the area.
  for (double y = box.min.y + step / 2; y < box.max.y; y += step) {
    for (double x = box.min.x + step / 2; x < box.max.x; x += step) {
      const Point2D p{x, y};
      const Sample in_r = SampleAt(rings_r, p);
      bool near = in_r.distance < margin, inside = false;
      for (const auto& shape_rings : rings) {
        const Sample in = SampleAt(shape_rings, p);
        near |= in.distance < margin;
        inside |= in.inside;
      }
      if (!near && inside != in_r.inside) mismatch += step * step;
    }
  }
  return mismatch;
}

// Samples the box around both operands and adds a cell's area wherever the result disagrees with
// the rule. Squares from 0 to 2 and from 1 to 3 give a step of 3 / 120 = 0.025 and 0.000625 for
// each wrong sample.
double MismatchArea(const RegionList& a, const RegionList& b, const RegionList& result,
                    const Rule& rule, double margin) {
  constexpr int kSamplesPerSide = 120;
  std::vector<std::vector<Point2D>> rings_a, rings_b, rings_r;
  Flatten(a, rings_a);
  Flatten(b, rings_b);
  Flatten(result, rings_r);
  Box2D box = BoxOf(rings_a);
  ExtendBBox(BoxOf(rings_b), box);
  const double step = std::max(box.Width(), box.Height()) / kSamplesPerSide;
  double mismatch = 0.0;
  for (double y = box.min.y + step / 2; y < box.max.y; y += step) {
    for (double x = box.min.x + step / 2; x < box.max.x; x += step) {
      const Point2D p{x, y};
      const Sample in_a = SampleAt(rings_a, p), in_b = SampleAt(rings_b, p);
      const Sample in_r = SampleAt(rings_r, p);
      // Close to an outline of A, B or the result, the flattened curves can put a point on the
      // wrong side, so such samples are skipped. Errors narrower than the margin go unseen.
      if (std::min({in_a.distance, in_b.distance, in_r.distance}) < margin) continue;
      if (rule(in_a.inside, in_b.inside) != in_r.inside) mismatch += step * step;
    }
  }
  return mismatch;
}

}  // namespace kelvra::testing
