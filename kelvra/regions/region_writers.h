#pragma once
// Writing region trees into the document as new plain and compound paths through the host's
// path builder, and deleting the selected objects that a command replaces.
//
// Every writer takes a parent (a layer, a host list or a compound under construction), whether
// the objects belong to the command's undoable change (scratch objects do not), and the fill word
// handed to the builder (bit 0 fills). A writer that fails removes the object it began, except
// after a failed call of the builder in an undoable change (kHostCallFailed), whose object is
// left to the host's roll-back.

#include <vector>

#include "host/entity.h"
#include "kelvra/kernel/result.h"
#include "kelvra/regions/region_record.h"

namespace kelvra {

struct WriteTarget {
  host::Handle parent = host::kNoHandle;
  bool undoable = true;
  int fill_word = 1;
};

/// One new plain path along a contour chain; none (and kDone) when there is nothing to write:
/// no contours, or one piece with no element. Each piece must start within 1e-13 (squared) of the
/// previous piece's end, else kBadArgument. An open outline keeps its ends apart even where they
/// meet.
Result<host::Handle> WriteContourPath(const ContourList& contours, const WriteTarget& target,
                                      bool open);

/// One new plain path for one path record; none for a path of one slot, kBadArgument for an
/// invalid path.
Result<host::Handle> CreatePathEntity(const PathRecord& path, const WriteTarget& target, bool open);
/// The same for a path that the caller no longer needs: it is written without a copy.
Result<host::Handle> CreatePathEntity(PathRecord&& path, const WriteTarget& target, bool open);

/// Every region of the list and, below it, its children, into a compound under construction.
/// kBadArgument for an empty list.
Code WriteRegionListPaths(const RegionList& list, const WriteTarget& compound);

/// One new compound holding every outline of the tree; none for an empty list.
Result<host::Handle> WriteRegionsAsPath(const RegionList& list, const WriteTarget& layer);

/// For each top-level region in order: a compound of it and its whole subtree, or a plain path
/// when it has no children. The new handles, in list order. kBadArgument for an empty list.
Result<std::vector<host::Handle>> WriteRegionTreeAsPaths(const RegionList& list,
                                                         const WriteTarget& layer);

/// One compound per group, of its members, in the group's layer.
Code WriteAttributeGroups(const RegionList& groups, bool undoable, int fill_word);

/// WriteRegionTreeAsPaths for each group into its layer; the handles of each group in order.
Result<std::vector<std::vector<host::Handle>>> WriteGroupsAsPathArray(const RegionList& groups,
                                                                      bool undoable, int fill_word);

/// Deletes a document object: a group with its members, anything else alone.
bool DeleteReplacedObject(host::Handle object);

/// Deletes every object in the selection's slots; the first refusal ends it with kUndecided.
Code DeleteSelectedObjects();

}  // namespace kelvra
