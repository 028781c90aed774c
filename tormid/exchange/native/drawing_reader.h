#pragma once
// Reading the native drawing file: its header and directory, its settings sections, and its
// drawing sections through the record parser.

#include <cstdio>

#include "host/geometry_types.h"
#include "host/quenna.h"

namespace tormid::native {

/// The system code of this reader, which it sets before reading each section header.
inline constexpr std::uint8_t kReadingSystem = 2;
inline constexpr std::uint16_t kDrawingKind = 1;

/// Reads one drawing section of the header's stream: its header at `offset`, its records up
/// to `offset + length`, each coordinate shifted by `placement`. What its records built before
/// a failure stays, finished.
bool ReadDrawingSection(const host::DrawingFileHeader& header, long offset, long length,
                        host::Point2D placement, bool merge);

/// 1 for a drawing file's kind and block type; a block type that this version does not know
/// shows the message that says so.
int CheckSignature(int kind, int block_type);

}  // namespace tormid::native
