#pragma once
// Attribute groups: a list of group nodes, one per key (the colour layer of the members), each
// holding its member regions as children. A group node has no contours, a zero box, open flag 0
// and area 0, and its key in `key`.

#include <cstdint>
#include <memory>

#include "kelvra/kernel/code.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

/// A layer handle as a group's key.
using AttributeKey = std::int32_t;

/// An empty group node for the key.
std::unique_ptr<RegionRecord> NewGroupNode(AttributeKey key);

/// The first group with the key; null when there is none.
RegionRecord* FindGroup(RegionList& groups, AttributeKey key);

/// Appends the regions to the members of the first group with the key, or to a new group node
/// appended at the end of the list. The regions list is left empty.
void AddToAttributeGroup(RegionList& regions, AttributeKey key, RegionList& groups);

/// For every group, its open members (at any depth below closed ones) move into a group with the
/// same key in a new list, which is returned; groups left without members are freed.
RegionList SeparateOpenPathsByGroup(RegionList& groups);

/// The same as AddToAttributeGroup, for the open paths that a command sets aside.
void AddOpenPathsToGroup(AttributeKey key, RegionList& regions, RegionList& groups);

/// Takes the groups off `from` in order: the members of a group whose key `into` already has
/// join that group (the emptied node is freed); any other group is appended to `into`.
void MergeGroupLists(RegionList& from, RegionList& into);

}  // namespace kelvra
