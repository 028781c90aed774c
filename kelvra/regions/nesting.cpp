#include "kelvra/regions/nesting.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "kelvra/kernel/primitives/distances.h"
#include "kelvra/regions/boolean/containment.h"
#include "kelvra/regions/region_box_index.h"

namespace kelvra {

namespace {

/// X goes below the new region N: N holds it, or they coincide and X has a hole's direction.
bool GoesBelow(Relation r, const RegionRecord& x, const RegionRecord& n) {
  return r == Relation::kInside || (r == Relation::kCoincident && x.area > 0 && n.area < 0);
}

/// N goes below X.
bool GoesAbove(Relation r, const RegionRecord& x, const RegionRecord& n) {
  return r == Relation::kHolds || (r == Relation::kCoincident && x.area < 0 && n.area > 0);
}

struct Placement {
  Code code = Code::kDone;
  RegionRecord* parent = nullptr;  // whose child list the region ended in
};

/// Both relation tests answer kApart at once for regions whose boxes are apart: such a pair needs
/// no test.
bool BoxesApart(const RegionRecord& a, const RegionRecord& b) {
  return BoxRelation(a.box, b.box) == BoxRelationKind::kApart;
}

/// A query box that meets every box that BoxRelation does not find apart from `box`. Within
/// kIndexedCoordinateLimit rounding stays far below the tolerance, so twice it is ample.
Box2D NearQuery(const Box2D& box) { return box.Grown(2.0 * kBoxRelationTolerance); }

/// For each region, by place, the places of the regions whose boxes its NearQuery meets.
BoxMeetings NearRegions(const std::vector<std::unique_ptr<RegionRecord>>& regions,
                        const BoxIndex& index) {
  std::vector<Box2D> queries;
  queries.reserve(regions.size());
  for (const auto& region : regions) queries.push_back(NearQuery(region->box));
  return index.QueryEach(queries);
}

/// InsertRegionIntoTree that also says where the region landed. The level is walked in place:
/// what the new region holds moves below it, and the others keep their order. On failure every
/// region stays in the tree, the new one last among the parent's children.
Placement Insert(RelationTest test, std::unique_ptr<RegionRecord> n, RegionRecord& parent) {
  RegionList& level = parent.children;
  for (RegionRecord* x = level.front(); x;) {
    RegionRecord* next = level.next_of(x);
    if (!BoxesApart(*x, *n)) {
      const Result<Relation> r = test(*x, *n);
      if (!r) {
        level.push_back(std::move(n));
        return {r.code(), &parent};
      }
      if (GoesBelow(*r, *x, *n)) {
        n->children.push_back(level.remove(x));
      } else if (GoesAbove(*r, *x, *n)) {
        return Insert(test, std::move(n), *x);
      }
    }
    x = next;
  }
  level.push_back(std::move(n));
  return {Code::kDone, &parent};
}

/// NestRegions with the top level found through an index of the regions' boxes. The top level
/// only ever holds regions of the list, in the order they were taken, so a region's place in the
/// list numbers it there too, and the index hands back the top-level regions that may reach a
/// new one in the order that Insert would meet them.
Code NestIndexed(RelationTest test, std::vector<std::unique_ptr<RegionRecord>>& regions,
                 const BoxIndex& index, RegionRecord& root) {
  std::vector<RegionRecord*> at_top(regions.size(), nullptr);
  // A region's box stays as it is until its turn comes, so all the queries are asked at once.
  const BoxMeetings near = NearRegions(regions, index);
  for (std::size_t i = 0; i < regions.size(); ++i) {
    RegionRecord& n = *regions[i];
    RegionRecord* holder = nullptr;
    for (const std::int32_t j : near.Of(i)) {
      RegionRecord* x = at_top[j];
      if (!x || BoxesApart(*x, n)) continue;
      const Result<Relation> r = test(*x, n);
      if (!r) return r.code();
      if (GoesBelow(*r, *x, n)) {
        n.children.push_back(root.children.remove(x));
        at_top[j] = nullptr;
      } else if (GoesAbove(*r, *x, n)) {
        holder = x;
        break;
      }
    }
    if (holder) {
      if (const Code code = Insert(test, std::move(regions[i]), *holder).code; Failed(code)) {
        return code;
      }
      continue;
    }
    at_top[i] = root.children.push_back(std::move(regions[i]));
  }
  return Code::kDone;
}

double BoxDiagonalSquared(const RegionRecord& region) {
  return DistSquared(region.box.min, region.box.max);
}

/// A top-level node of NestRegionsBySize, and its place in the level: the number of the region
/// that made it.
struct TopNode {
  RegionRecord* node = nullptr;
  std::size_t place = 0;
};

/// InsertRegionBySize for every region, with the top level found through an index of the
/// regions' boxes. Each top-level node carries the box of one region of the list: its own, or,
/// once it has taken a larger outline, that one's; `carrier` says which node carries a box.
/// Sorted by place, the nodes that carry a box near the new region are those that the plain walk
/// of the level would test, in its order.
Code NestBySizeIndexed(RelationTest test, std::vector<std::unique_ptr<RegionRecord>>& by_size,
                       const BoxIndex& index, RegionList& result) {
  std::vector<TopNode> carrier(by_size.size());
  // A region's box stays its own until its turn comes, when it is placed below another or takes
  // the box of one placed before: all the queries can be asked at once.
  const BoxMeetings near = NearRegions(by_size, index);
  std::vector<std::pair<TopNode, std::int32_t>> candidates;  // with the box it carries
  for (std::size_t i = 0; i < by_size.size(); ++i) {
    std::unique_ptr<RegionRecord>& region = by_size[i];
    candidates.clear();
    for (const std::int32_t j : near.Of(i)) {
      if (carrier[j].node) candidates.push_back({carrier[j], j});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const auto& a, const auto& b) { return a.first.place < b.first.place; });
    for (const auto& [top, carried] : candidates) {
      if (BoxesApart(*region, *top.node)) continue;
      const Result<Relation> r = test(*region, *top.node);
      if (!r) return r.code();
      if (*r == Relation::kInside) {
        top.node->children.push_back(std::move(region));
        break;
      }
      if (*r == Relation::kHolds) {
        RegionRecord* smaller = top.node->children.push_back(std::move(region));
        SwapRegionContents(*smaller, *top.node);
        carrier[carried] = {};
        carrier[i] = top;
        break;
      }
    }
    if (region) carrier[i] = {result.push_back(std::move(region)), i};
  }
  return Code::kDone;
}

}  // namespace

Code InsertRegionIntoTree(RelationTest test, std::unique_ptr<RegionRecord> region,
                          RegionRecord& parent) {
  return Insert(test, std::move(region), parent).code;
}

Code NestRegions(RelationTest test, RegionList& list) {
  // A region alone is a tree already: the walk would put it back as it is, testing nothing.
  if (list.empty() || list.front() == list.back()) return Code::kDone;
  std::vector<std::unique_ptr<RegionRecord>> regions = TakeRegions(list);
  RegionRecord root;
  if (const std::optional<BoxIndex> index = IndexRegionBoxes(regions)) {
    if (const Code code = NestIndexed(test, regions, *index, root); Failed(code)) return code;
  } else {
    for (std::unique_ptr<RegionRecord>& region : regions) {
      if (const Code code = Insert(test, std::move(region), root).code; Failed(code)) return code;
    }
  }
  list = std::move(root.children);
  return Code::kDone;
}

Code InsertChildGroupsIntoTree(RelationTest test, RegionList& wrappers, RegionRecord& tree) {
  for (RegionRecord* wrapper : wrappers) {
    std::unique_ptr<RegionRecord> first = wrapper->children.pop_front();
    if (!first) continue;
    ListNode* landed = first.get();
    const Placement placement = Insert(test, std::move(first), tree);
    if (Failed(placement.code)) return placement.code;
    // A sibling that the region where the first one landed does not hold finds its own place:
    // the group's region was cut in two, and its holes went with different pieces.
    RegionList strays;
    if (placement.parent != &tree) {
      for (RegionRecord* sibling : wrapper->children) {
        const Result<Relation> r = test(*sibling, *placement.parent);
        if (!r) return r.code();
        if (*r != Relation::kInside) strays.push_back(wrapper->children.remove(sibling));
      }
    }
    // The others join the ring of the child where it landed, just before it.
    if (!wrapper->children.empty()) ListConnect(wrapper->children.Release(), &landed);
    while (std::unique_ptr<RegionRecord> stray = strays.pop_front()) {
      if (const Placement own = Insert(test, std::move(stray), tree); Failed(own.code)) {
        return own.code;
      }
    }
  }
  return Code::kDone;
}

Code InsertRegionBySize(RelationTest test, std::unique_ptr<RegionRecord>& region,
                        RegionList& result) {
  for (RegionRecord* top : result) {
    const Result<Relation> r = test(*region, *top);
    if (!r) return r.code();
    if (*r == Relation::kInside) {
      top->children.push_back(std::move(region));
      return Code::kDone;
    }
    if (*r == Relation::kHolds) {
      // The node already placed keeps its children and takes the larger outline.
      RegionRecord* smaller = top->children.push_back(std::move(region));
      SwapRegionContents(*smaller, *top);
      return Code::kDone;
    }
  }
  result.push_back(std::move(region));
  return Code::kDone;
}

Code NestRegionsBySize(RelationTest test, RegionList& list) {
  // Taking the strictly greatest diagonal each time, the first of equal ones, is a stable sort
  // by decreasing diagonal.
  std::vector<std::unique_ptr<RegionRecord>> by_size = TakeRegions(list);
  // Each diagonal is worked out once, not at every comparison.
  std::vector<std::pair<double, std::unique_ptr<RegionRecord>>> keyed;
  keyed.reserve(by_size.size());
  for (std::unique_ptr<RegionRecord>& region : by_size) {
    const double diagonal = BoxDiagonalSquared(*region);
    keyed.emplace_back(diagonal, std::move(region));
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t i = 0; i < keyed.size(); ++i) by_size[i] = std::move(keyed[i].second);
  RegionList result;
  if (const std::optional<BoxIndex> index = IndexRegionBoxes(by_size)) {
    if (const Code code = NestBySizeIndexed(test, by_size, *index, result); Failed(code)) {
      return code;
    }
  } else {
    for (std::unique_ptr<RegionRecord>& region : by_size) {
      if (const Code code = InsertRegionBySize(test, region, result); Failed(code)) return code;
    }
  }
  list = std::move(result);
  return Code::kDone;
}

void SwapRegionContents(RegionRecord& a, RegionRecord& b) {
  std::swap(a.contours, b.contours);
  std::swap(a.area, b.area);
  std::swap(a.box, b.box);
  std::swap(a.source, b.source);
}

}  // namespace kelvra
