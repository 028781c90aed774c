/*
 * Gathers regions under group nodes, one per key, and moves them between groups by splicing
 * ownership rather than copying. FindGroup's linear search decides whether regions join an
 * existing node or need a new one, so group order is the order in which keys first arrived.
 */
#include "kelvra/regions/attribute_groups.h"

#include <utility>

#include "kelvra/regions/region_flatten.h"

namespace kelvra {

std::unique_ptr<RegionRecord> NewGroupNode(AttributeKey key) {
  auto group = std::make_unique<RegionRecord>();
  group->box = Box2D{{0.0, 0.0}, {0.0, 0.0}};
  group->key = key;
  return group;
}

RegionRecord* FindGroup(RegionList& groups, AttributeKey key) {
  for (RegionRecord* group : groups) {
    if (group->key == key) return group;
  }
  return nullptr;
}

void AddToAttributeGroup(RegionList& regions, AttributeKey key, RegionList& groups) {
  RegionRecord* group = FindGroup(groups, key);
  if (!group) group = groups.push_back(NewGroupNode(key));
  group->children.splice(std::move(regions));
}

RegionList SeparateOpenPathsByGroup(RegionList& groups) {
  RegionList open_groups;
  for (RegionRecord* group : groups) {
    RegionList open = SeparateOpenPaths(group->children);
    // Without this check, a group with no open paths would still put a memberless node into the
    // result.
    if (!open.empty()) AddToAttributeGroup(open, group->key, open_groups);
    if (group->children.empty()) groups.remove(group);
  }
  return open_groups;
}

void AddOpenPathsToGroup(AttributeKey key, RegionList& regions, RegionList& groups) {
  AddToAttributeGroup(regions, key, groups);
}

void MergeGroupLists(RegionList& from, RegionList& into) {
  if (from.empty() || into.empty()) return;
  while (std::unique_ptr<RegionRecord> group = from.pop_front()) {
    if (RegionRecord* same = FindGroup(into, group->key)) {
      same->children.splice(std::move(group->children));
    } else {
      // An appended group is found by the later searches, so repeated keys in the source also
      // merge: keys 5, 5 merged into a list holding 3 leave 3, 5.
      into.push_back(std::move(group));
    }
  }
}

}  // namespace kelvra
