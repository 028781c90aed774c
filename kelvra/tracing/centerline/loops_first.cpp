/*
 * Traces the closed loops of a skeleton before its open lines. TraceLoopsFirst copies the
 * skeleton, prunes dead ends, frames what remains and scans it for white pixels; FillHole floods
 * each white area found and marks the black pixels round it. HoleLoops walks those marks and sends
 * closed polylines to the sink, erasing the walked pixels from the copy. What is left in the copy
 * goes to TraceSkeleton. The blocks are shared by reference and changed in place, so the order of
 * these stages matters.
 */
#include "kelvra/tracing/centerline/loops_first.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "kelvra/tracing/centerline/mask_tables.h"

namespace kelvra {

namespace {

// Rows at the top and bottom that are not searched for content. FrameContent draws up to two rows
// beyond the content it finds, so the margin must be at least two.
constexpr std::int32_t kMargin = 8;
constexpr std::uint8_t kFullByte = 0xFF;
/// The last point of a hole's walk this close to the first, in x and in y, closes the loop.
constexpr double kLoopCloses = 1.0;
/// The hole scan steps the progress each time it passes a tenth of the box's rows.
constexpr int kScanSteps = 10;

// Indexed by the neighbour mask that BitBlock::Mask returns, so the entries hold only for that
// mask's bit order.
const MaskTable kJunctions =
    TableOf({26,  27,  30,  37,  46,  49,  50,  51,  53,  54,  55,  58,  59,  62,  69,  74,  75,
             76,  77,  78,  79,  81,  82,  83,  85,  86,  87,  88,  89,  90,  91,  92,  93,  94,
             95,  101, 106, 108, 109, 110, 113, 114, 115, 116, 117, 118, 119, 120, 121, 122, 123,
             124, 125, 126, 133, 138, 139, 140, 141, 142, 143, 147, 154, 155, 158, 161, 162, 163,
             164, 165, 166, 167, 170, 171, 172, 173, 174, 175, 177, 178, 179, 181, 182, 183, 186,
             187, 190, 197, 201, 202, 203, 204, 205, 206, 207, 209, 210, 211, 213, 216, 217, 218,
             219, 220, 221, 222, 229, 234, 236, 237, 238, 241, 242, 243, 245, 250});

/// Black, or beyond the block: what a fill may not pass.
bool IsWall(const BitBlock& block, std::int32_t x, std::int32_t y) {
  // The range tests come first, so that At is not asked for a pixel outside the block.
  return x < 0 || y < 0 || x >= block.row_bytes * 8 || y >= block.rows || block.At(x, y);
}

// Tries both orders, so callers need not sort the two directions.
bool Adjacent(int a, int b) { return Turned(a, 1) == b || Turned(b, 1) == a; }

/// Clears the bytes that hold the box's pixels.
void ClearBox(BitBlock& block, const PixelBox& box) {
  // An empty box has no last pixel to work out a byte column from.
  if (box.empty()) return;
  // Whole bytes go, not just the box: x from 10 up to but not including 21 clears bytes 1 and 2,
  // pixels 8 to 23. Use it only where nothing else in those bytes must survive.
  const std::int32_t first = std::max(box.x0, 0) / 8;
  const std::int32_t last = std::min(box.x1 - 1, block.row_bytes * 8 - 1) / 8;
  for (std::int32_t y = std::max(box.y0, 0); y < std::min(box.y1, block.rows); ++y) {
    for (std::int32_t column = first; column <= last; ++column) {
      block.bits[block.Index(column * 8, y)] = 0;
    }
  }
}

// Turns byte columns into pixels and takes in the frame rows above and below. Columns 2 to 4 with
// top 10 and bottom 20 give x 16 to 40 and y 9 to 21, the ends excluded.
PixelBox BoxOfContent(const ContentBox& content) {
  return {content.left * 8, content.top - 1, (content.right + 1) * 8, content.bottom + 1};
}

/// The walk of one hole's border, and what it took from the blocks.
struct LoopWalk {
  std::vector<host::Point2D> points;
  std::vector<std::uint8_t> marks;
  // Every pixel erased by the walk, kept so that GiveBack can set them again; the points alone
  // leave out those on straight runs.
  std::vector<BlockPixel> walked;

  void Append(host::Point2D point, bool junction) {
    // A point where the walk already stands only adds its mark.
    if (!points.empty() && points.back().x == point.x && points.back().y == point.y) {
      marks.back() = static_cast<std::uint8_t>(marks.back() | (junction ? 1 : 0));
      return;
    }
    points.push_back(point);
    marks.push_back(junction ? 1 : 0);
  }
};

// Used for one hole after another. Between holes, outer_border_ and kept_ must be blank, so
// KeepOuterSide clears what it wrote on its way out.
class HoleLoops {
 public:
  HoleLoops(BitBlock& border, BitBlock& skeleton, const BitBlock& pruned, const BitBlock& junctions,
            const PolylineSink& sink)
      : border_(border),
        skeleton_(skeleton),
        pruned_(pruned),
        junctions_(junctions),
        sink_(sink),
        outer_border_(BitBlock::Blank(border.rows, border.row_bytes)),
        kept_(BitBlock::Blank(border.rows, border.row_bytes)) {}

  /// Walks the border of the hole starting at `start` (the black pixel above its first pixel);
  /// `border_box` holds the border. A walk that does not close is tried once more on the
  /// border's outer side alone; when that does not close either, the walked pixels are given
  /// back and left to the open-line tracing.
  Code Trace(BlockPixel start, PixelBox& border_box) {
    if (Walk(start)) return Emit();
    // Must come before KeepOuterSide, which reads the border that the walk has just erased.
    GiveBack();
    if (!KeepOuterSide(border_box)) return Code::kDone;
    if (Walk(start)) return Emit();
    GiveBack();
    return Code::kDone;
  }

 private:
  // Follows black border pixels until none is left next to it. Each pixel is erased when the walk
  // stands on it, so the walk cannot turn back and must end. The result says whether it ended
  // beside its start.
  bool Walk(BlockPixel start) {
    walk_.points.clear();
    walk_.marks.clear();
    walk_.walked.clear();
    walk_.Append(Centre(start), IsBlack(junctions_, start));
    int direction = 0;
    while (direction < 8 && !NeighbourPixel(border_, start, direction)) ++direction;
    // A start with no black neighbour leaves the search at 8, which is no direction; it becomes 0.
    direction %= 8;
    BlockPixel at = start;
    for (;;) {
      border_.Set(at.x, at.y, false);
      skeleton_.Set(at.x, at.y, false);
      walk_.walked.push_back(at);
      int next = -1;
      for (int candidate : SearchOrder(direction)) {
        if (NeighbourPixel(border_, at, candidate)) {
          next = candidate;
          break;
        }
      }
      if (next < 0) break;
      next = PreferEdgeStep(at, direction, next);
      const bool junction = IsBlack(junctions_, at);
      // Only turns and junctions become points, so a straight run is stored by its ends. At the
      // start pixel Append merges the repeat.
      if (next != direction || junction) {
        walk_.Append(Centre(at), junction);
        direction = next;
      }
      at = Neighbour(at, next);
    }
    walk_.Append(Centre(at), IsBlack(junctions_, at));
    const host::Point2D first = walk_.points.front();
    const host::Point2D last = walk_.points.back();
    // The start is already erased, so a complete walk ends on a neighbour of it, not on it. From
    // (20, 10), an end at (20, 11) closes the loop and one at (22, 11) does not.
    return std::abs(last.x - first.x) <= kLoopCloses && std::abs(last.y - first.y) <= kLoopCloses;
  }

  /// A diagonal step gives way to an edge step from the same pixel.
  int PreferEdgeStep(BlockPixel at, int direction, int found) const {
    // Even directions are edge steps and odd ones diagonals.
    if (found % 2 == 0) return found;
    const int before = Turned(found, -1);
    const int after = Turned(found, 1);
    // A diagonal that goes straight on may give way to either side. One that turns is only checked
    // on the side away from the old direction: walking in 2 with 3 found, only 4 is tried.
    if (found == direction) {
      if (NeighbourPixel(border_, at, before)) return before;
      if (NeighbourPixel(border_, at, after)) return after;
    } else if (before == direction) {
      if (NeighbourPixel(border_, at, after)) return after;
    } else if (after == direction) {
      if (NeighbourPixel(border_, at, before)) return before;
    }
    return found;
  }

  Code Emit() {
    // Repeats the first point and its mark, so the polyline ends exactly where it starts. The walk
    // itself may end a pixel short, which EmitCenterline would take for an open line.
    walk_.points.push_back(walk_.points.front());
    walk_.marks.push_back(walk_.marks.front());
    return sink_(walk_.points, walk_.marks);
  }

  void GiveBack() {
    for (const BlockPixel pixel : walk_.walked) {
      border_.Set(pixel.x, pixel.y, true);
      skeleton_.Set(pixel.x, pixel.y, true);
    }
    walk_.walked.clear();
  }

  /// Keeps of the border only the pixels that touch its outer side; false when there is no
  /// border. The box grows by the frame that this draws.
  bool KeepOuterSide(PixelBox& border_box) {
    if (border_box.empty()) return false;
    // Saves the border first, because the frame and the fill below are both drawn into it.
    for (std::int32_t y = border_box.y0; y < border_box.y1; ++y) {
      for (std::int32_t column = border_box.x0 / 8; column <= (border_box.x1 - 1) / 8; ++column) {
        kept_.bits[kept_.Index(column * 8, y)] = border_.bits[border_.Index(column * 8, y)];
      }
    }
    const ContentBox content = FrameContent(border_, std::max(border_box.y0, kMargin),
                                            std::min(border_box.y1, border_.rows - kMargin));
    if (content.empty()) {
      // Leaves the saved copy blank for the next hole.
      ClearBox(kept_, border_box);
      return false;
    }
    const PixelBox box = BoxOfContent(content);
    // Starts just inside the frame's top left corner, as the pixel at left * 8 is the frame
    // itself. The fill spreads between frame and border and marks the pixels it touches.
    const PixelBox touched =
        FillHole(border_, outer_border_, pruned_, {content.left * 8 + 1, content.top});
    for (std::int32_t y = box.y0; y < box.y1; ++y) {
      for (std::int32_t column = content.left; column <= content.right; ++column) {
        const std::size_t index = border_.Index(column * 8, y);
        // The saved border drops the frame and the fill, and the marks drop the pixels that the
        // outside fill did not reach. What stays is the outer side, ready for the second walk.
        border_.bits[index] =
            static_cast<std::uint8_t>(kept_.bits[index] & outer_border_.bits[index]);
      }
    }
    ClearBox(kept_, box);
    ClearBox(outer_border_, touched);
    // Lets the caller's next ClearBox cover all that was written here. Include takes a pixel,
    // hence the 1 off the excluded ends.
    border_box.Include(box.x0, box.y0);
    border_box.Include(box.x1 - 1, box.y1 - 1);
    return true;
  }

  BitBlock& border_;
  // TraceLoopsFirst passes its copy with the branches still on, not the skeleton that it fills.
  BitBlock& skeleton_;
  const BitBlock& pruned_;
  const BitBlock& junctions_;
  const PolylineSink& sink_;
  BitBlock outer_border_;  // the border of the outer side of a border, for a second walk
  BitBlock kept_;          // the border as it was before that fill
  LoopWalk walk_;          // one buffer for every walk
};

}  // namespace

bool IsJunctionMask(std::uint8_t mask) { return kJunctions[mask]; }

void PixelBox::Include(std::int32_t x, std::int32_t y) {
  // An empty box is replaced, since its old coordinates must not stretch the new one. The first
  // pixel (5, 7) gives x 5 to 6 and y 7 to 8, the ends excluded.
  if (empty()) {
    *this = {x, y, x + 1, y + 1};
    return;
  }
  x0 = std::min(x0, x);
  y0 = std::min(y0, y);
  x1 = std::max(x1, x + 1);
  y1 = std::max(y1, y + 1);
}

// Starts at line ends and erases along the line until it runs out or meets a junction. Closed
// rings have no end to start from and stay; a lone pixel is erased. The block changes during the
// scan, so later pixels are judged by what is left.
void PruneBranches(BitBlock& block) {
  const WorkArea area = WorkAreaOf(block);
  for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
    for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
      if (!block.At(x, y)) continue;
      BlockPixel at{x, y};
      std::array<int, 8> around{};
      int count = 0;
      for (int direction = 0; direction < 8; ++direction) {
        if (NeighbourPixel(block, at, direction))
          around[static_cast<std::size_t>(count++)] = direction;
      }
      int direction = 0;
      if (count == 1) {
        direction = around[0];
      } else if (count == 2 && Adjacent(around[0], around[1])) {
        // Two neighbours that touch each other count as one line going on, and the edge step of
        // the two is taken.
        direction = around[0] % 2 == 0 ? around[0] : around[1];
      } else if (count != 0) {
        // Any other pixel is inside a line or at a junction, not at an end.
        continue;
      }
      for (;;) {
        const int arrival = direction;
        // Erased before the search, so the pixel just left cannot be found again from the next
        // one.
        block.Set(at.x, at.y, false);
        // Seven slots, so SearchOrder must not offer more than seven directions.
        std::array<int, 7> found{};
        int black = 0;
        for (int candidate : SearchOrder(direction)) {
          if (NeighbourPixel(block, at, candidate))
            found[static_cast<std::size_t>(black++)] = candidate;
        }
        if (black == 0) break;
        if (black == 1) {
          direction = found[0];
        } else if (black == 2 && Adjacent(found[0], found[1])) {
          direction = found[0] % 2 == 0 ? found[0] : found[1];
        } else {
          // A junction: it stays where the branch did not hold its lines together.
          const auto white = [&](int turn) {
            return !NeighbourPixel(block, at, Turned(arrival, turn));
          };
          const bool keep =
              arrival % 2 == 0 ? white(0) : (white(-1) && !white(-2)) || (white(1) && !white(2));
          if (keep) block.Set(at.x, at.y, true);
          break;
        }
        at = Neighbour(at, direction);
      }
    }
  }
}

// Draws a closed black frame round the content, so that a fill outside the drawing cannot run off.
// Content in rows 20 to 30 and byte columns 3 to 5 gives top 19, bottom 32, left 2 and right 6,
// with frame rows at 18 and 32. The caller's row range must leave room for those two rows.
ContentBox FrameContent(BitBlock& block, std::int32_t first_row, std::int32_t end_row) {
  ContentBox box;
  std::int32_t first = -1;
  std::int32_t last = -1;
  for (std::int32_t y = first_row; y < end_row; ++y) {
    for (std::int32_t column = 0; column < block.row_bytes; ++column) {
      if (block.bits[block.Index(column * 8, y)] == 0) continue;
      if (first < 0) first = y;
      last = y;
      break;
    }
  }
  if (first < 0) return box;
  box.top = first - 1;
  box.bottom = last + 2;
  std::int32_t left = block.row_bytes;
  std::int32_t right = -1;
  for (std::int32_t y = box.top; y < box.bottom; ++y) {
    for (std::int32_t column = 0; column < block.row_bytes; ++column) {
      if (block.bits[block.Index(column * 8, y)] == 0) continue;
      left = std::min(left, column);
      right = std::max(right, column);
    }
  }
  // Clamped to the block, so content in the outermost byte shares that byte with the frame.
  box.left = std::max(left - 1, 0);
  box.right = std::min(right + 1, block.row_bytes - 1);
  for (std::int32_t column = box.left; column <= box.right; ++column) {
    block.bits[block.Index(column * 8, box.top - 1)] = kFullByte;
    block.bits[block.Index(column * 8, box.bottom)] = kFullByte;
  }
  for (std::int32_t y = box.top; y < box.bottom; ++y) {
    // Sets the side pixels with an or, which keeps drawing pixels in the same byte.
    block.bits[block.Index(box.left * 8, y)] |= 0x80;
    block.bits[block.Index(box.right * 8, y)] |= 0x01;
  }
  return box;
}

// Fills the white area round the seed span by span and marks the walls it meets in the boundary
// block. The fill block is blackened as it goes, which also keeps the area from being found twice.
// Returns the box of the marks, for clearing them later.
PixelBox FillHole(BitBlock& fill, BitBlock& boundary, const BitBlock& skeleton, BlockPixel seed) {
  PixelBox marked;
  const auto mark = [&](std::int32_t x, std::int32_t y) {
    // A span may end at the block's edge, where there is no pixel to mark.
    if (x < 0 || y < 0 || x >= boundary.row_bytes * 8 || y >= boundary.rows) return;
    boundary.Set(x, y, true);
    marked.Include(x, y);
  };
  // Pending spans wait in a list rather than in recursive calls, so a large area does not deepen
  // the call stack.
  std::vector<BlockPixel> seeds{seed};
  while (!seeds.empty()) {
    const BlockPixel from = seeds.back();
    seeds.pop_back();
    // A seed that an earlier span has filled starts nothing.
    if (IsWall(fill, from.x, from.y)) continue;
    const std::int32_t y = from.y;
    std::int32_t first = from.x;
    while (!IsWall(fill, first - 1, y)) --first;
    mark(first - 1, y);
    std::int32_t end = first;
    while (!IsWall(fill, end, y)) {
      // An empty byte is filled at once. From x 13, pixels 13 to 15 go singly and 16 to 23 in one
      // step if their byte is blank.
      if (end % 8 == 0 && fill.bits[fill.Index(end, y)] == 0 && end + 8 <= fill.row_bytes * 8) {
        fill.bits[fill.Index(end, y)] = kFullByte;
        end += 8;
        continue;
      }
      fill.Set(end, y, true);
      ++end;
    }
    mark(end, y);
    for (const std::int32_t row : {y - 1, y + 1}) {
      if (row < 0 || row >= fill.rows) continue;
      // Reaches one pixel past both ends of the span, so that walls touching it only at a corner
      // are marked too. It reads the untouched skeleton, as the fill's own black would pass for a
      // wall.
      for (std::int32_t x = first - 1; x <= end; ++x) {
        if (IsBlack(skeleton, {x, row})) mark(x, row);
      }
      for (std::int32_t x = first; x < end; ++x) {
        // One seed for each white run in the row, at its first pixel within the span; the leftward
        // search finds any part that begins earlier.
        if (!IsWall(fill, x, row) && (x == first || IsWall(fill, x - 1, row))) {
          seeds.push_back({x, row});
        }
      }
    }
  }
  return marked;
}

Code TraceLoopsFirst(BitBlock& skeleton, const PolylineSink& sink, StageProgress* progress,
                     StageProgress* lines_progress, const StrokeRadii* radii) {
  const auto step = [&] {
    if (progress != nullptr) progress->Step();
  };
  // Copied before pruning, so that the branches are still there for the open-line tracing.
  BitBlock loose = skeleton;  // the lines not yet traced
  PruneBranches(skeleton);
  step();
  // Taken before the frame and the fills are drawn into the skeleton, which from then on only
  // records what is filled.
  BitBlock pruned = skeleton;
  BitBlock junctions = BitBlock::Blank(skeleton.rows, skeleton.row_bytes);
  const WorkArea area = WorkAreaOf(skeleton);
  for (std::int32_t y = area.first_row; y < area.end_row; ++y) {
    for (std::int32_t x = area.first_column; x < area.end_column; ++x) {
      // Found before any walk, since erased pixels would change their neighbours' masks.
      if (pruned.At(x, y) && IsJunctionMask(pruned.Mask(x, y))) junctions.Set(x, y, true);
    }
  }
  const ContentBox content = FrameContent(skeleton, kMargin, skeleton.rows - kMargin);
  step();
  if (!content.empty()) {
    BitBlock border = BitBlock::Blank(skeleton.rows, skeleton.row_bytes);
    HoleLoops loops(border, loose, pruned, junctions, sink);
    PixelBox border_box;
    // The scan's first white pixel lies just inside the frame, so the first fill is the area
    // outside the drawing. Its border is not a hole's and is not walked.
    bool outer = true;
    const std::int32_t height = content.bottom - content.top;
    int stepped = 0;
    for (std::int32_t y = content.top; y < content.bottom; ++y) {
      // A loop rather than a single test, because one row can pass several tenths: with a height
      // of 5, each row after the first passes two.
      while (stepped < kScanSteps && (y - content.top) * kScanSteps >= height * (stepped + 1)) {
        step();
        ++stepped;
      }
      for (std::int32_t column = content.left; column <= content.right; ++column) {
        if (skeleton.bits[skeleton.Index(column * 8, y)] == kFullByte) continue;
        for (std::int32_t x = column * 8; x < column * 8 + 8; ++x) {
          // Read afresh for each pixel, as a fill from an earlier one may have blackened it.
          if (skeleton.At(x, y)) continue;
          // The border block must hold one hole's border at a time, or a walk could stray onto the
          // last one's.
          ClearBox(border, border_box);
          border_box = FillHole(skeleton, border, pruned, {x, y});
          if (!outer) {
            if (const Code code = loops.Trace({x, y - 1}, border_box); Failed(code)) return code;
          }
          outer = false;
        }
      }
    }
  }
  if (progress != nullptr) progress->Finish();
  // The loops' pixels, gone from the lines still to trace, are where those lines end.
  for (std::size_t i = 0; i < pruned.bits.size(); ++i) {
    // Leaves the pixels that the pruned skeleton had and the loose lines have lost, which are
    // those the loops took. For pruned bits 1110 and loose bits 0111 that is 1000.
    pruned.bits[i] = static_cast<std::uint8_t>(pruned.bits[i] & ~loose.bits[i]);
  }
  return TraceSkeleton(loose, &pruned, sink, lines_progress, radii);
}

}  // namespace kelvra
