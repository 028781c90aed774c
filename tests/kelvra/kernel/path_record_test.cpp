// The path record: walking both forms, boxes, lengths, builders and damaged records.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "kelvra/kernel/path/path_operations.h"
#include "kelvra/kernel/path/path_segments.h"
#include "kelvra/kernel/primitives/tolerances.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra {
namespace {

using testing::Arch;
using testing::CodesOf;
using testing::SquareA;
using testing::TestPath;

/// A line, a cubic and a quarter arc: codes 0, 1, 3, 3, 2, 4, 5, 6, 7.
PathRecord LineCubicArc() {
  // Neighbours share a node in the short form. The line starts at slot 0, the cubic at slot 1 and
  // the arc at slot 4, while slots 2 and 3 hold the cubic's controls. The arc runs from (3, 2)
  // about (2, 2) and ends at (2, 3), so the path stays open. The slot numbers in the tests below
  // rest on this layout.
  return TestPath({0, 0}).Line({1, 0}).Cubic({2, 0}, {3, 1}, {3, 2}).Arc({2, 2}, kPi / 2);
}

// Both conversions rewrite the record in place, so a copy is kept to compare against after the
// round trip.
TEST(PathForm, ShortAndLongFormRoundTrip) {
  PathRecord path = LineCubicArc();
  const PathRecord original = path;
  ASSERT_EQ(CodesOf(path), (std::vector<int>{0, 1, 3, 3, 2, 4, 5, 6, 7}));
  EXPECT_FALSE(*PathIsLongForm(path));

  // The long form gives each element its own start slot, whose code names the type: 8 for a line,
  // 9 for a cubic, 10 for an arc. The nine slots become eleven, because the two inner nodes are
  // stored twice, at slots 1 and 2 and at slots 5 and 6. The number of elements stays 3.
  ASSERT_EQ(short2long(path), Code::kDone);
  EXPECT_EQ(CodesOf(path), (std::vector<int>{8, 1, 9, 3, 3, 2, 10, 4, 5, 6, 7}));
  EXPECT_EQ(path.point(1), path.point(2));
  EXPECT_EQ(path.point(5), path.point(6));
  EXPECT_TRUE(*PathIsLongForm(path));
  EXPECT_EQ(path.element_count, 3);
  EXPECT_EQ(*LastElementStart(path), 6);
  EXPECT_EQ(ListElements(path)->size(), 3u);

  ASSERT_EQ(long2short(path), Code::kDone);
  EXPECT_EQ(path.codes, original.codes);
  EXPECT_EQ(path.points, original.points);
  EXPECT_EQ(long2short(path), Code::kDone);  // already short: unchanged
  EXPECT_EQ(path.points, original.points);
}

// Slot 4 is both the cubic's end and the arc's start, and the lookup answers with the element that
// starts there. Slot 2 is a control point inside the cubic, so no element can be decided for it.
// Elements are numbered from zero, which makes 3 the first number out of range.
TEST(PathWalk, FindsElementsBySlotAndNumber) {
  const PathRecord path = LineCubicArc();
  EXPECT_EQ(*LastElementStart(path), 4);
  const ElementInfo arc = *ElementAtSlot(path, 4);
  EXPECT_EQ(arc.number, 2);
  EXPECT_EQ(arc.type, ElementType::kArc);
  EXPECT_EQ(ElementAtSlot(path, 2).code(), Code::kUndecided);
  EXPECT_EQ(ElementStartSlot(path, 1)->slot, 1);
  EXPECT_EQ(ElementStartSlot(path, 3).code(), Code::kBadArgument);
  // A cubic adds three slots after its start in the short form. The step of 4 asked for here
  // equals the slots it takes in the long form, where the start is its own.
  EXPECT_EQ(*StepByElementType(ElementCode::kControl, 1), 4);
  EXPECT_EQ(StepByElementType(ElementCode::kArcCentre, 1).code(), Code::kBadElement);
}

// The slots given are element starts. From 4 to 1 the count goes forward round the end, taking the
// arc, the line and the cubic, which makes 3. Merely swapping the two slots would give 2.
TEST(PathWalk, CountsElementsBetweenSlotsBothIncluded) {
  const PathRecord path = LineCubicArc();
  EXPECT_EQ(*CountElementsBetween(path, false, 0, 4), 3);
  EXPECT_EQ(*CountElementsBetween(path, false, 1, 1), 1);
  EXPECT_EQ(*CountElementsBetween(path, false, 4, 1), 3);
  EXPECT_EQ(CountElementsBetween(path, true, 4, 1).code(), Code::kBadArgument);
}

// A position is the start slot of an element and a parameter on it, so one node has two names: the
// end of one element and the start of the next. On the closed square this also holds between the
// last side and the first. The open path's end (2, 3) is far from its start (0, 0).
TEST(PathWalk, PositionsCoincideAcrossNodesAndTheClosingPoint) {
  const PathRecord open = LineCubicArc();
  EXPECT_TRUE(PositionsCoincide(open, {0, 1.0}, {1, 0.0}, kPositionTolerance));
  EXPECT_TRUE(PositionsCoincide(open, {1, 0.5}, {1, 0.50005}, kPositionTolerance));
  EXPECT_FALSE(PositionsCoincide(open, {4, 1.0}, {0, 0.0}, kPositionTolerance));
  const PathRecord square = SquareA();
  EXPECT_TRUE(PositionsCoincide(square, {3, 1.0}, {0, 0.0}, kPositionTolerance));
  EXPECT_TRUE(ElementFollows(square, 3, 0));
  EXPECT_FALSE(ElementFollows(square, 1, 3));

  // The same truths by segment and parameter: the arc is the third segment of the open path.
  const std::vector<Segment> open_segments = *ReadSegments(open);
  // A place counts segments where a position counts slots, so the arc is slot 4 above but segment
  // 2 here.
  const std::vector<Segment> square_segments = *ReadSegments(square);
  EXPECT_TRUE(PlacesCoincide(open_segments, {1, 1.0}, {2, 0.0}, kPositionTolerance));
  EXPECT_TRUE(PlacesCoincide(open_segments, {2, 0.0}, {1, 1.0}, kPositionTolerance));
  EXPECT_TRUE(PlacesCoincide(open_segments, {1, 0.5}, {1, 0.50005}, kPositionTolerance));
  EXPECT_FALSE(PlacesCoincide(open_segments, {2, 1.0}, {0, 0.0}, kPositionTolerance));
  // An end and a start match only if they are the same node: segment 0 ends at (1, 0), and segment
  // 2 starts at (3, 2).
  EXPECT_FALSE(PlacesCoincide(open_segments, {0, 1.0}, {2, 0.0}, kPositionTolerance));
  EXPECT_TRUE(PlacesCoincide(square_segments, {3, 1.0}, {0, 0.0}, kPositionTolerance));
  // The square has segments 0 to 3. Index 4 is not wrapped round to 0, so it coincides with
  // nothing.
  EXPECT_FALSE(PlacesCoincide(square_segments, {3, 1.0}, {4, 0.0}, kPositionTolerance));
}

// The gaps are 1e-6 and 1e-4, or 1e-12 and 1e-8 when squared, and the limit must lie between them.
TEST(PathWalk, EndsMeetWithinTheSquaredTolerance) {
  EXPECT_TRUE(PathEndsMeet(TestPath({0, 0}).Lines({{1, 0}, {1, 1}, {0, 1e-6}})));
  EXPECT_FALSE(PathEndsMeet(TestPath({0, 0}).Lines({{1, 0}, {1, 1}, {0, 1e-4}})));
}

/// The elements found one at a time by ElementAt and NextElementStart, whose step must land on
/// the element's end (short form) or just after it (long form).
Result<std::vector<ElementRef>> ListedOneByOne(const PathRecord& path) {
  // These are the failures ListElements reports as a bad argument. The codes must match as well as
  // the outcomes, so they are told apart from damage found during the walk.
  if (path.slot_count() < 2 || path.codes.size() != path.points.size()) {
    return Code::kBadArgument;
  }
  std::vector<ElementRef> elements;
  // The last slot cannot start an element, so the walk stops before it. A short form walk ends on
  // that slot, a long form walk one past it.
  for (std::int32_t slot = 0; slot < path.slot_count() - 1;) {
    const Result<ElementRef> element = ElementAt(path, slot);
    // The code ElementAt gave is replaced on purpose, since the list reports a bad element for
    // whatever goes wrong once the walk has begun.
    if (!element) return Code::kBadElement;
    const Result<std::int32_t> next = NextElementStart(path, slot);
    if (!next || (*next != element->last_slot() && *next != element->last_slot() + 1)) {
      return Code::kBadElement;
    }
    elements.push_back(*element);
    slot = *next;
  }
  return elements;
}

/// Whether ListElements says of the path what the one-at-a-time walk says: the same failure,
/// or the same elements over the same points.
::testing::AssertionResult ListedAsOneByOne(const PathRecord& path) {
  const Result<std::vector<ElementRef>> listed = ListElements(path);
  const Result<std::vector<ElementRef>> expected = ListedOneByOne(path);
  std::string codes;
  for (const int code : CodesOf(path)) codes += std::to_string(code) + " ";
  if (listed.ok() != expected.ok() || listed.code() != expected.code()) {
    return ::testing::AssertionFailure() << "codes " << codes << "give " << int(listed.code())
                                         << ", not " << int(expected.code());
  }
  // Both failed with the same code. Returning here also keeps the lines below from reading a
  // result that holds no list.
  if (!listed.ok()) return ::testing::AssertionSuccess();
  if (listed->size() != expected->size()) {
    return ::testing::AssertionFailure() << "codes " << codes << "give " << listed->size()
                                         << " elements, not " << expected->size();
  }
  for (std::size_t i = 0; i < listed->size(); ++i) {
    const ElementRef& a = (*listed)[i];
    const ElementRef& b = (*expected)[i];
    // Addresses are compared, not coordinates: an element refers to the path's own points, so a
    // list over equal copies would be wrong.
    if (a.slot != b.slot || a.type != b.type || a.points.data() != b.points.data() ||
        a.points.size() != b.points.size()) {
      return ::testing::AssertionFailure() << "codes " << codes << "differ at element " << i;
    }
  }
  return ::testing::AssertionSuccess();
}

/// Every run of up to five codes, known, unknown and negative, and long runs of elements of
/// both forms with one code spoilt, past the length up to which lists share their room.
TEST(PathWalk, ListingAgreesWithTheWalkOneElementAtATime) {
  // With 14 codes and lengths from 0 to 5, the loops below try 579195 records, the empty one
  // included.
  constexpr std::array<int, 14> kCodes = {-1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 16};
  constexpr std::size_t kLongestRun = 5;
  for (std::size_t length = 0; length <= kLongestRun; ++length) {
    PathRecord path;
    path.points.resize(length);
    path.codes.resize(length);
    std::vector<std::size_t> digits(length, 0);
    // The digits count like an odometer with the first digit fastest. After (13, 0) the first
    // digit reaches 14, returns to 0 and carries, giving (0, 1). When every digit has wrapped,
    // more stays false and the loop ends. For length 0 the carry loop never runs, so the empty
    // record is checked once.
    for (bool more = true; more;) {
      for (std::size_t i = 0; i < length; ++i) {
        path.codes[i] = static_cast<ElementCode>(kCodes[digits[i]]);
      }
      ASSERT_TRUE(ListedAsOneByOne(path));
      more = false;
      for (std::size_t i = 0; i < length && !more; ++i) {
        more = ++digits[i] < kCodes.size();
        if (!more) digits[i] = 0;
      }
    }
  }

  // A short form element adds only the codes after the shared node, while a long form element
  // brings its own start code as well.
  const std::vector<std::vector<int>> kShortTails = {{1}, {3, 3, 2}, {4, 5, 6, 7}};
  const std::vector<std::vector<int>> kLongElements = {{8, 1}, {9, 3, 3, 2}, {10, 4, 5, 6, 7}};
  std::mt19937 random(11);
  constexpr int kPaths = 40;
  constexpr int kMostElements = 3000;
  for (int p = 0; p < kPaths; ++p) {
    const bool long_form = p % 2 == 1;
    const auto elements = static_cast<int>(random() % kMostElements) + 1;
    // The short form needs one start code in front of the first element. The long form must not
    // have it.
    std::vector<int> codes = long_form ? std::vector<int>{} : std::vector<int>{0};
    for (int e = 0; e < elements; ++e) {
      const std::vector<int>& more = (long_form ? kLongElements : kShortTails)[random() % 3];
      codes.insert(codes.end(), more.begin(), more.end());
    }
    PathRecord path;
    path.points.resize(codes.size());
    for (const int code : codes) path.codes.push_back(static_cast<ElementCode>(code));
    ASSERT_TRUE(ListedAsOneByOne(path));
    EXPECT_EQ(ListElements(path)->size(), static_cast<std::size_t>(elements));
    // The new code may equal the old one or still form a valid path, so only agreement between the
    // two walks is asked for, not failure.
    path.codes[random() % codes.size()] =
        static_cast<ElementCode>(kCodes[random() % kCodes.size()]);
    ASSERT_TRUE(ListedAsOneByOne(path));
  }
}

/// Records whose codes do not form elements, and what each walker says of them.
TEST(PathWalk, DamagedRecordsAreRefusedWithoutStrayReads) {
  PathRecord bad_code = SquareA();
  bad_code.codes[2] = static_cast<ElementCode>(12);
  PathRecord cut_cubic = TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0});
  // Points and codes are cut together, so their counts still agree and the fault left is a cubic
  // without its end.
  cut_cubic.points.pop_back();
  cut_cubic.codes.pop_back();
  PathRecord negative = SquareA();
  negative.codes[1] = static_cast<ElementCode>(-3);
  for (const PathRecord* path : {&bad_code, &cut_cubic, &negative}) {
    EXPECT_FALSE(ListElements(*path).ok());
    // ComputeElementBBoxes writes into the record, so it works on a copy.
    PathRecord copy = *path;
    EXPECT_EQ(ComputeElementBBoxes(copy), Code::kBadElement);
    EXPECT_FALSE(LengthBetweenPositions(*path, {0, 0.5}, {3, 0.5}).ok());
  }
  const PathRecord cubic = TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0});
  EXPECT_EQ(ElementAt(cubic, 1).code(), Code::kBadElement);   // an inner slot
  EXPECT_EQ(ElementAt(cubic, 3).code(), Code::kBadArgument);  // the last slot
  EXPECT_EQ(ElementAt(cubic, -1).code(), Code::kBadArgument);
  EXPECT_EQ(LastElementStart(PathRecord{}).code(), Code::kBadElement);

  // Element boxes are optional: a record without them is valid, but its whole box cannot be
  // recomputed from them.
  PathRecord no_boxes = SquareA();
  no_boxes.element_boxes.clear();
  EXPECT_FALSE(PathIsInvalid(no_boxes));
  EXPECT_EQ(RecomputePathBBox(no_boxes), Code::kBadArgument);
  // The square has four elements. A stored count of 3 makes the record invalid, and it is still
  // refused once the boxes are gone and only the codes can contradict it.
  PathRecord wrong_count = SquareA();
  wrong_count.element_count = 3;
  EXPECT_TRUE(PathIsInvalid(wrong_count));
  wrong_count.element_boxes.clear();
  EXPECT_EQ(ComputeElementBBoxes(wrong_count), Code::kBadElement);
  EXPECT_TRUE(PathIsInvalid(nullptr));
  EXPECT_TRUE(PathIsInvalid(PathRecord{}));
}

/// The element list of a path listed before follows every change made in place since: to its
/// codes, to the count of its points, and to its points, which the list reads where they lie.
TEST(PathWalk, ListingAgainReadsChangesMadeInPlace) {
  PathRecord path = TestPath({0, 0}).Lines({{1, 0}, {2, 0}, {3, 0}, {4, 0}});
  ASSERT_EQ(CodesOf(path), (std::vector<int>{0, 1, 1, 1, 1}));
  ASSERT_EQ(ListElements(path)->size(), 4u);

  // The same slots, read as a cubic and a line.
  path.codes[1] = path.codes[2] = ElementCode::kControl;
  // The codes are now 0, 3, 3, 2, 1: a cubic over slots 0 to 3 and a line from slot 3 to slot 4.
  // The stored element count is left alone, so the list has to come from the codes.
  path.codes[3] = ElementCode::kCubicEnd;
  const std::vector<ElementRef> changed = *ListElements(path);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_EQ(changed[0].type, ElementType::kCubic);
  EXPECT_EQ(changed[1].type, ElementType::kLine);
  EXPECT_EQ(changed[1].slot, 3);

  path.codes[2] = static_cast<ElementCode>(12);
  EXPECT_EQ(ListElements(path).code(), Code::kBadElement);
  path.codes[2] = ElementCode::kControl;
  // Only the points are shortened here, so the two arrays differ in length, which is a bad
  // argument and not a bad element.
  path.points.pop_back();
  EXPECT_EQ(ListElements(path).code(), Code::kBadArgument);
  path.points.push_back({4, 0});

  path.points[4] = {5, 1};
  const std::vector<ElementRef> moved = *ListElements(path);
  ASSERT_EQ(moved.size(), 2u);
  EXPECT_EQ(moved[1].end(), (Point2D{5, 1}));
  // The line's points begin at slot 3 of the path's own array. Such a list must not be used after
  // that array is reallocated.
  EXPECT_EQ(moved[1].points.data(), path.points.data() + 3);
}

TEST(PathBoxes, ExactBoxesOfEachElementType) {
  // The height of this cubic is 3t(1 - t), which peaks at 0.75 for t = 0.5. A box round the
  // control points would reach 1.
  const PathRecord arch = TestPath({0, 0}).Cubic({1, 1}, {2, 1}, {3, 0});
  EXPECT_EQ(arch.box, (Box2D{{0, 0}, {3, 0.75}}));
  EXPECT_EQ(CubicBBox(Arch()), arch.box);
  // A three-quarter turn clockwise from (1, 0) about the origin passes the bottom, left and
  // top; a sweep given negative is the same arc.
  const PathRecord arc = TestPath({1, 0}).Arc({0, 0}, -1.5 * kPi);
  EXPECT_NEAR(arc.box.min.x, -1, 1e-12);
  EXPECT_NEAR(arc.box.min.y, -1, 1e-12);
  EXPECT_NEAR(arc.box.max.x, 1, 1e-12);
  EXPECT_NEAR(arc.box.max.y, 1, 1e-12);
  const PathRecord quarter = TestPath({1, 0}).Arc({0, 0}, kPi / 2);
  EXPECT_NEAR(quarter.box.min.x, 0, 1e-12);
  EXPECT_NEAR(quarter.box.max.y, 1, 1e-12);
  const PathRecord path = LineCubicArc();
  ASSERT_EQ(path.element_boxes.size(), 3u);
  // Starting from the first box, and not from an empty one, is harmless: uniting it with itself
  // changes nothing.
  Box2D united = path.element_boxes[0];
  for (const Box2D& box : path.element_boxes) ExtendBBox(box, united);
  EXPECT_EQ(path.box, united);
}

// The length is a weighted sum of control polygon and chord. The arch has polygon 2√2 + 1 =
// 3.828427 and chord 3, and 0.42 * 3.828427 + 0.58 * 3 = 3.347939. With controls on both sides of
// the chord the polygon's weight halves to 0.21. On a straight cubic polygon and chord are equal,
// so the weights do not matter.
TEST(PathMeasure, CubicLengthIsTheStatedBlend) {
  EXPECT_NEAR(CubicLength(Arch()), 3.347939, 1e-6);
  const Cubic straight{{0, 0}, {1, 2}, {2, 4}, {3, 6}};
  EXPECT_NEAR(CubicLength(straight), std::sqrt(45.0), 1e-12);
  const Cubic s_curve{{0, 0}, {1, 1}, {2, -1}, {3, 0}};
  EXPECT_FALSE(ControlsOnOneSide(s_curve));
  const double polygon = 2 * std::sqrt(2.0) + std::sqrt(5.0);
  EXPECT_NEAR(CubicLength(s_curve), 0.21 * polygon + 0.79 * 3, 1e-12);
  const host::PowerBasis c = CubicCoefficients(Arch());
  EXPECT_EQ(c.a3, (Point2D{0, 0}));
  EXPECT_EQ(c.a2, (Point2D{0, -3}));
  EXPECT_EQ(c.a1, (Point2D{3, 3}));
  const PathRecord arc = TestPath({2, 0}).Arc({0, 0}, -kPi / 2);
  // Radius 2 times a quarter turn is pi. The sign of the sweep must not make the length negative.
  EXPECT_NEAR(*ElementLength(arc, 0), kPi, 1e-12);
}

TEST(PathMeasure, LengthBetweenPositionsGoesForwardRoundTheClosingPoint) {
  const PathRecord square = SquareA();
  const std::vector<Segment> square_segments = *ReadSegments(square);
  struct Case {
    PathPosition a, b;
    double length = 0.0;
  };
  // Each side is 2 long and the lap is 8. Going from the middle of side 1 to the middle of side 2
  // takes 1 + 1 = 2, and going back takes the rest, 6. Within one side, 0.25 to 0.75 is 1, but
  // 0.75 to 0.25 goes forward all the way round, 8 - 1 = 7. Two names of one node are 0 apart.
  const Case cases[] = {
      {{1, 0.5}, {2, 0.5}, 2.0},   {{2, 0.5}, {1, 0.5}, 6.0},
      {{1, 0.25}, {1, 0.75}, 1.0},  // within one element: no lap round the square
      {{1, 0.75}, {1, 0.25}, 7.0}, {{0, 1.0}, {1, 0.0}, 0.0},
      {{3, 0.0}, {0, 1.0}, 4.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(*LengthBetweenPositions(square, c.a, c.b), c.length, 1e-12)
        << c.a.slot << " " << c.a.t << " -> " << c.b.slot << " " << c.b.t;
    // A square's slots are its segment indexes.
    EXPECT_EQ(*LengthBetweenPlaces(square_segments, {c.a.slot, c.a.t}, {c.b.slot, c.b.t}),
              *LengthBetweenPositions(square, c.a, c.b));
  }
  EXPECT_EQ(LengthBetweenPlaces(square_segments, {1, 0.5}, {4, 0.5}).code(), Code::kBadArgument);
  EXPECT_EQ(LengthBetweenPlaces(square_segments, {-1, 0.5}, {1, 0.5}).code(), Code::kBadArgument);

  // Through a cubic and an arc, by slot and by segment alike, and round the open path's end.
  const PathRecord mixed = LineCubicArc();
  const std::vector<Segment> mixed_segments = *ReadSegments(mixed);
  const struct {
    PathPosition a, b;
    PathPlace a_place, b_place;
  } mixed_cases[] = {
      {{0, 0.5}, {4, 0.5}, {0, 0.5}, {2, 0.5}},
      {{4, 0.5}, {0, 0.25}, {2, 0.5}, {0, 0.25}},
      {{1, 0.75}, {1, 0.25}, {1, 0.75}, {1, 0.25}},
  };
  for (const auto& c : mixed_cases) {
    // The comparison is exact, without a tolerance, so both functions must reach the very same
    // double.
    EXPECT_EQ(*LengthBetweenPlaces(mixed_segments, c.a_place, c.b_place),
              *LengthBetweenPositions(mixed, c.a, c.b))
        << c.a.slot << " -> " << c.b.slot;
  }
}

TEST(PathLifetime, BuildersAndCopies) {
  // No slots is not an error: the call succeeds and holds no path. That is why the next path is
  // dereferenced twice, once for the result and once for the optional.
  ASSERT_TRUE(AllocPath(0, 0).ok());
  EXPECT_FALSE(AllocPath(0, 0)->has_value());
  const PathRecord fresh = **AllocPath(3, 1);
  EXPECT_TRUE(fresh.box.IsEmpty());
  EXPECT_EQ(fresh.slot_count(), 3);

  // The code of an arc's middle or end asks for a whole arc, and the flag chooses the long form.
  // The centre's code is refused.
  const PathRecord arc = *MakeElementPath({1, 1}, ElementCode::kArcMiddle, false);
  EXPECT_EQ(CodesOf(arc), (std::vector<int>{0, 4, 5, 6, 7}));
  EXPECT_EQ(arc.point(3), (Point2D{0, 0}));
  EXPECT_EQ(CodesOf(*MakeElementPath({1, 1}, ElementCode::kArcEnd, true)),
            (std::vector<int>{10, 4, 5, 6, 7}));
  EXPECT_EQ(CodesOf(*MakeElementPath({1, 1}, ElementCode::kCubicEnd, true)),
            (std::vector<int>{9, 3, 3, 2}));
  EXPECT_EQ(MakeElementPath({1, 1}, ElementCode::kArcCentre, false).code(), Code::kGeometryError);

  EXPECT_TRUE(*PathIsTiny(*MakeElementPath({5, 5}, ElementCode::kLineEnd, false)));
  EXPECT_FALSE(*PathIsTiny(arc));  // the angle slot counts as a point at (0, 0)
  // The limit for a tiny path lies above 7e-7, and a length of 1e-6 is already over it.
  EXPECT_FALSE(*PathIsTiny(MakeLinePath({0, 0}, {1e-6, 0})));
  EXPECT_TRUE(*PathIsTiny(MakeLinePath({0, 0}, {7e-7, 0})));
  EXPECT_EQ(PathIsTiny(nullptr).code(), Code::kBadArgument);
}

TEST(PathAppend, AppendsSlotsAndBoxesOrOnlyCounts) {
  PathRecord path = MakeLinePath({0, 0}, {1, 0});
  const std::vector<Point2D> points{{1, 1}};
  const std::vector<ElementCode> codes{ElementCode::kLineEnd};
  // The new line starts at the path's old end (1, 0), which is not among the appended points, so
  // its box has to include that node.
  const std::vector<Box2D> boxes{MinMaxOfPoints({1, 0}, {1, 1})};
  ASSERT_EQ(AppendSlotsToPath(path, points, codes, boxes, 1), Code::kDone);
  EXPECT_EQ(path.slot_count(), 3);
  EXPECT_EQ(path.element_boxes.size(), 2u);
  EXPECT_EQ(AppendSlotsToPath(path, points, {}, boxes, 1), Code::kBadArgument);
  // A path that has element boxes must get one for what is appended, or its boxes would no longer
  // match its elements.
  EXPECT_EQ(AppendSlotsToPath(path, points, codes, {}, 1), Code::kBadArgument);

  // Without boxes of its own the path drops the one offered and only raises its count, since a
  // single box for two elements would be a partial list.
  PathRecord bare = MakeLinePath({0, 0}, {1, 0});
  bare.element_boxes.clear();
  ASSERT_EQ(AppendSlotsToPath(bare, points, codes, boxes, 1), Code::kDone);
  EXPECT_EQ(bare.element_count, 2);
  EXPECT_FALSE(bare.has_element_boxes());
}

}  // namespace
}  // namespace kelvra
