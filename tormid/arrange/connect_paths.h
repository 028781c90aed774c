#pragma once
// Joining the open paths of a list whose ends lie within a tolerance of each other.

#include "host/entity.h"

namespace tormid::arrange {

/// Joins the open simple paths of a list, in list order: each path takes on, one after another,
/// every later or earlier path of the list whose start or end lies within `tolerance` of its own
/// start or end (its end to their start first, then its start to their start, its start to
/// their end, its end to their end), reversing one or both where needed; the path that is taken
/// on goes, and the joined path keeps the place and the record of the first. A path of two
/// segments or more whose own ends then lie within the tolerance is closed by a line to its
/// start. False when the host refuses a change.
bool ConnectPathsInList(host::Handle list, double tolerance);

}  // namespace tormid::arrange
