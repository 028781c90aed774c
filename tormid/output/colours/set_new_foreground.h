#pragma once
// Making a colour current, or moving the selection onto its layer.

#include <cstdint>

#include "host/export.h"

/// With `apply` zero, or nothing selected and no panel layout under edit: makes the colour of
/// this palette index current and tells the host's notification window (command 501). With
/// `apply` non-zero: moves the selection onto the colour's layer of the display mode, or gives
/// the panel layout under edit that layer. An index that names no colour does nothing. Gives 0,
/// or 1 when the move failed.
SARVELLO_EXPORT int SetNewForeground(std::uint16_t colour_index, std::int16_t apply);
