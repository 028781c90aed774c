#pragma once
// The table of record tags and their callbacks that the parser of a drawing section is handed.

#include "host/quenna.h"

namespace tormid::native {

/// Every tag of the native format with its callback, in the order the reader hands them over.
host::DrawingParseTable BuildDrawingParseTable();

}  // namespace tormid::native
