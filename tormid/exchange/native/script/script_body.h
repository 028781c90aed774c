#pragma once
// The body of a script once its bytes are plain: keyword lines and the data lines of the shape
// keyword before them, built through the same operations as the native file's records.

#include <cstdio>

#include "host/geometry_types.h"

namespace tormid::script {

struct ScriptBodyResult {
  bool parsed = false;
  host::Box2D box;  // the drawing's box as its script-begin line gives it, placed
};

/// Parses the body line by line; each object goes into the document as it is read, and stays
/// when a later line fails. Succeeds at script-end outside any compound, and at a keyword that
/// is not known, whose lines after it are not read.
ScriptBodyResult ParseScriptBody(std::FILE* file, bool merge);

}  // namespace tormid::script
