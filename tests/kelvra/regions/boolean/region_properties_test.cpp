// Truths that hold for any two shapes, over random pairs of overlapping letters (the stand-in's
// font outlines) and of shapes snapped to a coarse grid, which share edges, corners and tangents:
// the area of A weld B and of A common B add up to the areas of A and B; A cut out by B is A less
// their common part, and their exclusive or the weld less the common part; reversing both inputs
// negates their areas, and orienting them again gives the same results; every result contour
// closes and every hole lies inside its parent. The cases are seeded: a failure names the seed
// and case that shows it. SARVELLO_PROPERTY_CASES sets how many cases each family runs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kelvra/regions/region_orient.h"
#include "tests/kelvra/regions/boolean/boolean_fixtures.h"

namespace kelvra::testing {
namespace {

constexpr unsigned kSeed = 20261229;
constexpr int kDefaultCases = 100;
/// Areas agree to this fraction of the operands' areas, and this many square inches more: the
/// engine keeps the operands' own lines and cubics, split where they cross, but where two outlines
/// run closer than its junction tolerance (1e-4 inch) a sliver narrower than that may fall on
/// either side.
constexpr double kRelativeTolerance = 1e-6;
constexpr double kSliverArea = 1e-6;

int CaseCount() {
  const char* asked = std::getenv("SARVELLO_PROPERTY_CASES");
  return asked != nullptr && std::atoi(asked) > 0 ? std::atoi(asked) : kDefaultCases;
}

struct Pair {
  std::string what;
  RegionList a;
  RegionList b;
};

/// Two letters of a random word set with negative tracking, so that they overlap, in one of two
/// faces at a random height.
Pair LetterPair(std::mt19937& rng) {
  static const std::string kLetters = "ABDEGKMOPQRSWXabdegkmopqsw&@%8";
  static const char* const kFonts[] = {"DejaVu Sans", "DejaVu Serif"};
  std::uniform_int_distribution<std::size_t> letter(0, kLetters.size() - 1);
  std::string word{kLetters[letter(rng)], kLetters[letter(rng)]};
  const char* font = kFonts[std::uniform_int_distribution<int>(0, 1)(rng)];
  const double height = std::uniform_real_distribution<double>(0.5, 3.0)(rng);
  const double tracking = std::uniform_real_distribution<double>(-45.0, -5.0)(rng);
  std::vector<RegionList> letters = LetterShapes(word, height, tracking, font);
  std::ostringstream what;
  what << '"' << word << "\" in " << font << " at " << height << ", tracking " << tracking;
  if (letters.size() != 2) return {what.str(), {}, {}};
  return {what.str(), std::move(letters[0]), std::move(letters[1])};
}

/// A rectangle, a triangle or a circle of four cubics, its corners or centre and radius on a
/// grid of a quarter inch within four inches.
std::string SnappedShape(std::mt19937& rng) {
  std::uniform_int_distribution<int> grid(0, 16);
  auto at = [&] { return 0.25 * grid(rng); };
  std::ostringstream loop;
  switch (std::uniform_int_distribution<int>(0, 2)(rng)) {
    case 0: {
      const double x0 = at(), y0 = at(), x1 = x0 + 0.25 + at(), y1 = y0 + 0.25 + at();
      loop << "M " << x0 << ' ' << y0 << " L " << x1 << ' ' << y0 << " L " << x1 << ' ' << y1
           << " L " << x0 << ' ' << y1 << " Z";
      break;
    }
    case 1: {
      double x0, y0, x1, y1, x2, y2;
      do {
        x0 = at(), y0 = at(), x1 = at(), y1 = at(), x2 = at(), y2 = at();
      } while ((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0) == 0.0);
      loop << "M " << x0 << ' ' << y0 << " L " << x1 << ' ' << y1 << " L " << x2 << ' ' << y2
           << " Z";
      break;
    }
    default: {
      const double cx = at(), cy = at(),
                   r = 0.25 + 0.25 * std::uniform_int_distribution<int>(0, 7)(rng);
      const double k = 0.5522847498307936 * r;
      loop << "M " << cx + r << ' ' << cy << " C " << cx + r << ' ' << cy + k << ' ' << cx + k
           << ' ' << cy + r << ' ' << cx << ' ' << cy + r << " C " << cx - k << ' ' << cy + r << ' '
           << cx - r << ' ' << cy + k << ' ' << cx - r << ' ' << cy << " C " << cx - r << ' '
           << cy - k << ' ' << cx - k << ' ' << cy - r << ' ' << cx << ' ' << cy - r << " C "
           << cx + k << ' ' << cy - r << ' ' << cx + r << ' ' << cy - k << ' ' << cx + r << ' '
           << cy << " Z";
    }
  }
  return loop.str();
}

Pair SnappedPair(std::mt19937& rng) {
  const std::string a = SnappedShape(rng), b = SnappedShape(rng);
  return {a + " and " + b, ShapeOf(a), ShapeOf(b)};
}

struct Measured {
  double weld = 0, common = 0, cutout = 0, exclusive = 0;
};

/// The three operations on the pair, each result checked for closed contours and holes inside
/// their parents; NaN areas when an operation failed.
Measured Measure(const RegionList& a, const RegionList& b, const std::string& what) {
  Measured m;
  const struct {
    BooleanKind kind;
    double Measured::*area;
    const char* name;
  } operations[] = {{BooleanKind::kUnion, &Measured::weld, "weld"},
                    {BooleanKind::kIntersection, &Measured::common, "common"},
                    {BooleanKind::kDifference, &Measured::cutout, "cutout"}};
  for (const auto& operation : operations) {
    const Outcome out = Apply(operation.kind, a, b);
    if (Failed(out.code)) {
      ADD_FAILURE() << operation.name << " of " << what << " failed with code "
                    << static_cast<int>(out.code);
      m.*operation.area = std::nan("");
      continue;
    }
    EXPECT_TRUE(EveryContourCloses(out.regions)) << operation.name << " of " << what;
    EXPECT_TRUE(ChildrenInsideParents(out.regions)) << operation.name << " of " << what;
    m.*operation.area = CoveredArea(out.regions);
  }
  const Outcome exclusive = ExclusiveOr(a, b);
  EXPECT_FALSE(Failed(exclusive.code)) << "exclusive or of " << what;
  EXPECT_TRUE(EveryContourCloses(exclusive.regions)) << "exclusive or of " << what;
  m.exclusive = Failed(exclusive.code) ? std::nan("") : CoveredArea(exclusive.regions);
  return m;
}

void ExpectTruths(const Pair& pair) {
  SCOPED_TRACE(pair.what);
  const double a = CoveredArea(pair.a), b = CoveredArea(pair.b);
  const double kAreaTolerance = kRelativeTolerance * (a + b) + kSliverArea;
  const Measured m = Measure(pair.a, pair.b, pair.what);
  EXPECT_NEAR(m.weld + m.common, a + b, kAreaTolerance) << "weld and common against A and B";
  EXPECT_NEAR(m.cutout, a - m.common, kAreaTolerance) << "cutout against A less common";

  EXPECT_NEAR(m.exclusive, m.weld - m.common, kAreaTolerance)
      << "exclusive or against weld less common";

  // Reversed, every input negates its area; oriented again, as the commands orient shapes before
  // they combine them, the pair gives the same results.
  RegionList reversed_a = Reversed(pair.a), reversed_b = Reversed(pair.b);
  EXPECT_NEAR(CoveredArea(reversed_a), -a, kAreaTolerance);
  EXPECT_NEAR(CoveredArea(reversed_b), -b, kAreaTolerance);
  ASSERT_EQ(OrientRegionTree(reversed_a, Winding::kOutlinesCounterClockwise), Code::kDone);
  ASSERT_EQ(OrientRegionTree(reversed_b, Winding::kOutlinesCounterClockwise), Code::kDone);
  const Measured r = Measure(reversed_a, reversed_b, "the reversed " + pair.what);
  EXPECT_NEAR(r.weld, m.weld, kAreaTolerance) << "weld of the reversed inputs";
  EXPECT_NEAR(r.common, m.common, kAreaTolerance) << "common of the reversed inputs";
  EXPECT_NEAR(r.cutout, m.cutout, kAreaTolerance) << "cutout of the reversed inputs";
}

TEST(RegionProperties, HoldForOverlappingLetters) {
  std::mt19937 rng(kSeed);
  for (int i = 0, n = CaseCount(); i < n; ++i) {
    const Pair pair = LetterPair(rng);
    SCOPED_TRACE("case " + std::to_string(i));
    if (pair.a.empty() || pair.b.empty()) continue;  // a word of other than two glyphs
    ExpectTruths(pair);
    if (HasFailure()) return;  // the first case that breaks a truth is the one to read
  }
}

TEST(RegionProperties, HoldForSnappedShapes) {
  std::mt19937 rng(kSeed);
  for (int i = 0, n = CaseCount(); i < n; ++i) {
    const Pair pair = SnappedPair(rng);
    SCOPED_TRACE("case " + std::to_string(i));
    ExpectTruths(pair);
    if (HasFailure()) return;  // the first case that breaks a truth is the one to read
  }
}

}  // namespace
}  // namespace kelvra::testing
