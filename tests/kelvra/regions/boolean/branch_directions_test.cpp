// The chord of a path at a given length from a position, as the side tests read it.
#include "kelvra/regions/boolean/branch_directions.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "kelvra/kernel/path/element_walk.h"
#include "kelvra/kernel/path/evaluation.h"
#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/kernel/primitives/vectors.h"
#include "tests/kelvra/kernel/fit/sampling.h"
#include "tests/kelvra/kernel/test_paths.h"

namespace kelvra::testing {
namespace {

constexpr int kSamples = 32;
// A step across a whole element spans 1/32 of its parameter, so 24 halvings narrow the bracket to
// 2^-29, about 1.9e-9.
constexpr int kHalvings = 24;

/// The search of an open path that measures every one of its samples: each element in 32 steps
/// from the position on, the first step that reaches the length halved 24 times.
Result<Point2D> ChordMeasuringEverySample(const PathRecord& path, PathPosition from,
                                          ApproachSide side, double length) {
  const bool incoming = side == SideIncoming;
  const Result<Point2D> origin = EvalPathAt(path, from, EvalOrder::kPoint);
  if (!origin) return origin.code();
  const auto far = [&](std::int32_t slot, double t) {
    // Squared lengths are compared, which saves a root; a point exactly at the length counts as
    // reached.
    return DistSquared(*EvalPathAt(path, slot, t, EvalOrder::kPoint), *origin) >= length * length;
  };
  std::int32_t slot = from.slot;
  double begin = from.t;
  for (;;) {
    const double end = incoming ? 0.0 : 1.0;
    // Negative when incoming, since t then falls towards 0. It is zero when the position already
    // sits at the element's far end; the sampling is then skipped and the walk moves on to the
    // neighbour.
    const double step = (end - begin) / kSamples;
    double near = begin;
    for (int i = 1; i <= kSamples && step != 0.0; ++i) {
      // The last sample takes `end` itself, as adding up steps could round to a parameter just
      // beside it.
      const double t = i == kSamples ? end : begin + step * i;
      if (!far(slot, t)) {
        near = t;
        continue;
      }
      double far_t = t;
      for (int halving = 0; halving < kHalvings; ++halving) {
        // `near` stays short of the length and `far_t` at or beyond it, so the `far_t` used below
        // has reached the length.
        const double middle = 0.5 * (near + far_t);
        (far(slot, middle) ? far_t : near) = middle;
      }
      const Point2D end_point = *EvalPathAt(path, slot, far_t, EvalOrder::kPoint);
      // Either way the chord points along the path's direction of travel: into the position when
      // incoming, out of it when outgoing.
      Point2D chord = incoming ? *origin - end_point : end_point - *origin;
      if (const Code code = NormalizeVector(chord); Failed(code)) return code;
      return chord;
    }
    const Result<std::int32_t> next =
        incoming ? PreviousElementStart(path, slot) : NextElementStart(path, slot);
    const bool at_open_end = incoming ? slot == 0 : !next || *next >= path.slot_count() - 1;
    // The path ran out before the length was reached.
    if (at_open_end) return Code::kDegenerate;
    slot = *next;
    begin = incoming ? 1.0 : 0.0;
  }
}

/// Open paths of lines, arcs and cubics of every length from a thousandth to an inch.
std::vector<PathRecord> MixedPaths(int count) {
  std::mt19937 random(41);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<PathRecord> paths;
  for (int n = 0; n < count; ++n) {
    TestPath path(RandomPoint(random, 1.0));
    Point2D at = path.Build().points.back();
    for (int k = 0; k < 5; ++k) {
      // The exponent is uniform, so small sizes come up as often as large ones: a draw of 0.5
      // gives 10^-1.5, about 0.032.
      const double size = std::pow(10.0, -3.0 + 3.0 * unit(random));
      const Point2D to = at + RandomPoint(random, size);
      const double kind = unit(random);
      if (kind < 0.3) {
        path.Line(to);
      } else if (kind < 0.6) {
        path.Cubic(at + RandomPoint(random, size), to + RandomPoint(random, size), to);
      } else {
        path.Arc(at + RandomPoint(random, size), (unit(random) - 0.5) * 6.0);
      }
      // The arc is not given `to`, so the next element's start is read back from the built path.
      at = path.Build().points.back();
    }
    paths.push_back(path.Build());
  }
  return paths;
}

TEST(ChordAtLength, FindsTheChordOfTheSearchThatMeasuresEverySample) {
  int found = 0;
  for (const PathRecord& path : MixedPaths(200)) {
    const Result<std::vector<ElementRef>> elements = ListElements(path);
    ASSERT_TRUE(elements);
    for (const ElementRef& element : *elements) {
      // The ends 0 and 1 make the search start in the neighbouring element for one of the two
      // sides.
      for (const double t : {0.0, 0.37, 1.0}) {
        for (const ApproachSide side : {SideIncoming, SideOutgoing}) {
          for (const double length : {0.002, 0.01, 0.05, 0.3, 1.0, 3.0}) {
            const PathPosition from{element.slot, t};
            const Result<Point2D> chord = ChordAtLength(path, from, side, length, false);
            const Result<Point2D> every = ChordMeasuringEverySample(path, from, side, length);
            // Both searches must also fail alike, with the same code, where the path is too short.
            ASSERT_EQ(chord.code(), every.code());
            if (!chord) continue;
            // Counts compared chords, as searches that all failed alike would otherwise pass
            // unnoticed.
            ++found;
            // Bits are compared, not values within a tolerance: samples may be skipped, but the
            // result must be identical, down to the sign of a zero.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(chord->x),
                      std::bit_cast<std::uint64_t>(every->x));
            ASSERT_EQ(std::bit_cast<std::uint64_t>(chord->y),
                      std::bit_cast<std::uint64_t>(every->y));
          }
        }
      }
    }
  }
  // The fixture holds the case: most searches reach their length.
  EXPECT_GT(found, 5000);
}

}  // namespace
}  // namespace kelvra::testing
