#include "kelvra/regions/exact_offset/offset_crossings.h"

#include <cmath>
#include <vector>

#include "host/geometry.h"
#include "kelvra/regions/exact_offset/element_geometry.h"
#include "kelvra/regions/exact_offset/element_intersection.h"

namespace kelvra {

namespace {

/// A crossing this near the start of the following element is their shared joint.
constexpr double kJointParameter = 1e-5;
/// A crossing this near the end of the last element is the joint that closes the chain.
constexpr double kClosingJointParameter = 0.99999;
/// Parameters this much beyond a position lie ahead of it.
constexpr double kAhead = 1e-8;
constexpr double kAtPosition = 1e-5;
constexpr double kSamePass = 1e-7;

constexpr int kLeftAlongFirst = 11;
constexpr int kSwitchedToSecond = 12;
constexpr int kStartedOnSecond = 10;
constexpr int kBothWaysUsed = 20;
constexpr int kNoLongerFollowed = 40;

/// Any meeting of two elements lies in both their boxes; the margin covers rounding.
constexpr double kBoxMargin = 1e-6;

bool SharedJoint(std::size_t i, std::size_t j, std::size_t count, double t_second) {
  if (j == i + 1 && t_second <= kJointParameter) return true;
  return i == 0 && j + 1 == count && t_second >= kClosingJointParameter;
}

bool AtAnEnd(const OffsetCrossing& crossing) {
  return crossing.first.t >= kClosingJointParameter || crossing.second.t >= kClosingJointParameter;
}

/// A position at the end of its element, taken as the start of the next one.
ChainPosition AsStartOfNext(ChainPosition p, std::size_t count) {
  if (p.t < kClosingJointParameter) return p;
  return {(p.element + 1) % count, 0.0};
}

bool SamePlace(ChainPosition a, ChainPosition b) {
  return a.element == b.element && std::fabs(a.t - b.t) <= kJointParameter;
}

/// Whether two entries are one meeting on a joint, found once on each element that shares it.
bool OneMeetingOnAJoint(const OffsetCrossing& a, const OffsetCrossing& b, std::size_t count) {
  if (!AtAnEnd(a) && !AtAnEnd(b)) return false;
  const ChainPosition a1 = AsStartOfNext(a.first, count);
  const ChainPosition a2 = AsStartOfNext(a.second, count);
  const ChainPosition b1 = AsStartOfNext(b.first, count);
  const ChainPosition b2 = AsStartOfNext(b.second, count);
  return (SamePlace(a1, b1) && SamePlace(a2, b2)) || (SamePlace(a1, b2) && SamePlace(a2, b1));
}

bool NearAJoint(ChainPosition p) { return p.t <= kJointParameter || p.t >= kClosingJointParameter; }

/// Whether one position of the crossing lies near a joint: only two such crossings can be one
/// meeting on a joint, as the one at an element's end is taken at the next one's start.
bool NearAJoint(const OffsetCrossing& crossing) {
  return NearAJoint(crossing.first) || NearAJoint(crossing.second);
}

bool FoundBefore(const OffsetCrossing& crossing, const std::vector<OffsetCrossing>& found,
                 std::size_t count) {
  if (!NearAJoint(crossing)) return false;
  for (const OffsetCrossing& other : found) {
    if (!NearAJoint(other)) continue;
    if (OneMeetingOnAJoint(crossing, other, count)) return true;
  }
  return false;
}

}  // namespace

CrossingTable::CrossingTable(std::span<const OffsetElement> chain) {
  std::vector<host::Box2D> boxes;
  boxes.reserve(chain.size());
  for (const OffsetElement& element : chain)
    boxes.push_back(OffsetElementBox(element).Grown(kBoxMargin));
  for (std::size_t i = 0; i < chain.size(); ++i) {
    for (std::size_t j = i + 1; j < chain.size(); ++j) {
      // Elements whose boxes are apart cannot meet: skipping them changes no result.
      if (!BoxesOverlap(boxes[i], boxes[j])) continue;
      for (const ElementHit& hit : IntersectOffsetElements(chain[i], chain[j])) {
        if (SharedJoint(i, j, chain.size(), hit.t_second)) continue;
        const OffsetCrossing crossing{{i, hit.t_first}, {j, hit.t_second}, 0};
        // A meeting on a joint is found on both elements that share it. Kept twice, the
        // tracer would pass it as two crossings and use one up, and a loop that came to the
        // worn one would end there, open.
        if (FoundBefore(crossing, crossings_, chain.size())) continue;
        crossings_.push_back(crossing);
      }
    }
  }
}

std::optional<LoopStart> CrossingTable::NextLoopStart() {
  for (OffsetCrossing& crossing : crossings_) {
    if (crossing.state >= kBothWaysUsed) continue;
    if (crossing.state == 0 || crossing.state == kSwitchedToSecond) {
      crossing.state += kLeftAlongFirst;
      return LoopStart{crossing.first, crossing.second};
    }
    crossing.state += kStartedOnSecond;
    return LoopStart{crossing.second, crossing.first};
  }
  return std::nullopt;
}

bool CrossingTable::CrossingAhead(ChainPosition at) const {
  for (const OffsetCrossing& crossing : crossings_) {
    for (const ChainPosition& p : {crossing.first, crossing.second}) {
      if (p.element == at.element && p.t >= at.t + kAhead) return true;
    }
  }
  return false;
}

std::optional<CrossingFound> CrossingTable::NextCrossingAhead(ChainPosition at) const {
  std::optional<CrossingFound> best;
  auto consider = [&](ChainPosition p, ChainPosition partner, WhichPosition side) {
    if (p.element != at.element || p.t < at.t + kAhead) return;
    if (!best || p.t < best->at.t + kAhead) best = CrossingFound{p, partner, side};
  };
  for (const OffsetCrossing& crossing : crossings_) {
    if (crossing.state >= kNoLongerFollowed) continue;
    consider(crossing.first, crossing.second, WhichPosition::kFirst);
    consider(crossing.second, crossing.first, WhichPosition::kSecond);
  }
  return best;
}

std::optional<ChainPosition> CrossingTable::CrossingAt(ChainPosition at) const {
  for (const OffsetCrossing& crossing : crossings_) {
    if (crossing.first.element == at.element && std::fabs(crossing.first.t - at.t) <= kAtPosition) {
      return crossing.second;
    }
    if (crossing.second.element == at.element &&
        std::fabs(crossing.second.t - at.t) <= kAtPosition) {
      return crossing.first;
    }
  }
  return std::nullopt;
}

bool CrossingTable::MarkCrossingPass(ChainPosition a, ChainPosition b, WhichPosition side) {
  auto same = [](ChainPosition p, ChainPosition q) {
    return p.element == q.element && std::fabs(p.t - q.t) <= kSamePass;
  };
  for (OffsetCrossing& crossing : crossings_) {
    if ((same(crossing.first, a) && same(crossing.second, b)) ||
        (same(crossing.first, b) && same(crossing.second, a))) {
      crossing.state += side == WhichPosition::kFirst ? kSwitchedToSecond : kLeftAlongFirst;
      return true;
    }
  }
  return false;
}

}  // namespace kelvra
