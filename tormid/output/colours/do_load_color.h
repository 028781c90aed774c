#pragma once
// Loading colours from a vinyl library: asks for the file, reads it and runs the load-colour
// dialog over the caller's colour list.

#include <cstdint>

#include "host/export.h"
#include "tormid/output/colours/color_info.h"

/// 1 when the load-colour dialog ended with OK: the caller's list, count and capacity then hold
/// its result. 0 leaves them unchanged: no file chosen, the file unreadable (notice 3), a
/// library without vendors, no memory (status message 3) or the dialog cancelled. A line that
/// breaks the library's rules is shown as a line error, and what was read before it is offered.
SARVELLO_EXPORT int DoLoadColor(int parent_window, tormid::colours::ColorNodes* nodes,
                                std::int16_t* count, std::int16_t* capacity,
                                std::int16_t palette_count);
