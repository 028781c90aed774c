#pragma once
// Conversion between the short form (elements share their boundary slots) and the long form
// (each element starts with its own start slot, 8 line, 9 cubic, 10 arc). The element count
// and the element boxes stay as they are.

#include <cstddef>

#include "kelvra/kernel/code.h"
#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

/// To the long form, in place. kBadElement for codes that are not the short form; the path is
/// then unchanged.
Code short2long(PathRecord& path);
/// Traces a fault in the numbering where `long_slots`, the slots of `path`'s long form, are not
/// the path's slots and one more for each element after the first.
void CheckLongFormNumbering(const PathRecord& path, std::size_t long_slots);

/// Back to the short form, in place; a path already in the short form is left as it is.
Code long2short(PathRecord& path);

/// True when any of the first six codes is a long start code; kBadElement when an unknown code
/// comes first.
Result<bool> PathIsLongForm(const PathRecord& path);

}  // namespace kelvra
