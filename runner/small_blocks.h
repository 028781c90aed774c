#pragma once
// The program's operator new and delete (small_blocks.cpp): size classes with lists of freed
// blocks of their own, for the many small records that the engines make and drop.

namespace runner {

/// Whether the program's own operators are linked in: sanitizer builds keep the library's.
bool SmallBlocksInUse();

}  // namespace runner
