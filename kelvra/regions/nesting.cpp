#include "kelvra/regions/nesting.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "kelvra/kernel/primitives/distances.h"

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

/// InsertRegionIntoTree that also says where the region landed. On failure every region stays
/// in the tree, the new one among the parent's children.
Placement Insert(RelationTest test, std::unique_ptr<RegionRecord> n, RegionRecord& parent) {
  if (parent.children.empty()) {
    parent.children.push_back(std::move(n));
    return {Code::kDone, &parent};
  }
  RegionList pending = std::move(parent.children);
  RegionList kept;
  Placement placement{Code::kDone, &parent};
  while (std::unique_ptr<RegionRecord> x = pending.pop_front()) {
    const Result<Relation> r = test(*x, *n);
    if (!r) {
      placement.code = r.code();
      kept.push_back(std::move(x));
      break;
    }
    if (GoesBelow(*r, *x, *n)) {
      n->children.push_back(std::move(x));
    } else if (GoesAbove(*r, *x, *n)) {
      RegionRecord* holder = kept.push_back(std::move(x));
      placement = Insert(test, std::move(n), *holder);
      break;
    } else {
      kept.push_back(std::move(x));
    }
  }
  kept.splice(std::move(pending));
  if (n) kept.push_back(std::move(n));
  parent.children = std::move(kept);
  return placement;
}

double BoxDiagonalSquared(const RegionRecord& region) {
  return DistSquared(region.box.min, region.box.max);
}

}  // namespace

Code InsertRegionIntoTree(RelationTest test, std::unique_ptr<RegionRecord> region,
                          RegionRecord& parent) {
  return Insert(test, std::move(region), parent).code;
}

Code NestRegions(RelationTest test, RegionList& list) {
  RegionRecord root;
  while (std::unique_ptr<RegionRecord> region = list.pop_front()) {
    if (const Code code = InsertRegionIntoTree(test, std::move(region), root); Failed(code)) {
      list.clear();
      return code;
    }
  }
  list = std::move(root.children);
  return Code::kDone;
}

Code InsertChildGroupsIntoTree(RelationTest test, RegionList& wrappers, RegionRecord& tree) {
  for (RegionRecord* wrapper : wrappers) {
    // Each child is placed by its own test: a cut may have parted the region whose holes they
    // were, and each part keeps the holes that lie in it.
    while (std::unique_ptr<RegionRecord> child = wrapper->children.pop_front()) {
      const Placement placement = Insert(test, std::move(child), tree);
      if (Failed(placement.code)) return placement.code;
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
  std::vector<std::unique_ptr<RegionRecord>> by_size;
  while (std::unique_ptr<RegionRecord> region = list.pop_front())
    by_size.push_back(std::move(region));
  std::stable_sort(by_size.begin(), by_size.end(), [](const auto& a, const auto& b) {
    return BoxDiagonalSquared(*a) > BoxDiagonalSquared(*b);
  });
  RegionList result;
  for (std::unique_ptr<RegionRecord>& region : by_size) {
    if (const Code code = InsertRegionBySize(test, region, result); Failed(code)) return code;
  }
  list = std::move(result);
  return Code::kDone;
}

void SwapRegionContents(RegionRecord& a, RegionRecord& b) {
  std::swap(a.contours, b.contours);
  std::swap(a.area, b.area);
  std::swap(a.box, b.box);
}

}  // namespace kelvra
