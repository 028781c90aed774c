#pragma once
// Automatic compound paths: within each colour layer of the selection, every outer contour with
// the contours nested inside it becomes one compound path, and a contour with nothing inside it
// a plain path. Objects without a plain path are left as they are.

#include <vector>

#include "host/entity.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// The new objects of each colour layer, in the order of its top-level regions; layers in the
/// order the selection first meets them.
using AutomaticPathObjects = std::vector<std::vector<host::Handle>>;

/// Converts the plain paths of the selection per layer, nests, orients and writes them.
Result<AutomaticPathObjects> BuildAutomaticPaths();

/// True for a plain path, or a compound with a plain path among its descendants.
bool HasPlainPath(host::Handle object);

/// Removes the object's plain paths, and a compound left with no member; other objects stay.
/// False when the host refuses a delete.
bool DeletePathParts(host::Handle object);

}  // namespace kelvra
