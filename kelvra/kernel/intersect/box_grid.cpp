#include "kelvra/kernel/intersect/box_grid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace kelvra {

namespace {

/// The grid may hold this many cells, and the boxes this many places in them, for each box.
constexpr std::size_t kCellsPerBox = 16;

/// The cells a box covers, on each axis from the first to the last.
struct CellSpan {
  std::int32_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

}  // namespace

std::optional<BoxMeetings> MeetingsOnGrid(const std::vector<Box2D>& boxes) {
  const std::size_t count = boxes.size();
  if (count == 0) return std::nullopt;
  Box2D all = boxes.front();
  double sizes = 0.0;
  for (const Box2D& box : boxes) {
    all.min = {std::min(all.min.x, box.min.x), std::min(all.min.y, box.min.y)};
    all.max = {std::max(all.max.x, box.max.x), std::max(all.max.y, box.max.y)};
    sizes += box.Width() + box.Height();
  }
  // A cell about as wide as a box, on the mean: most boxes cover a few cells, most cells
  // hold a few boxes.
  const double cell = sizes / (2.0 * static_cast<double>(count));
  const double most = static_cast<double>(kCellsPerBox * count);
  const double across = std::floor(all.Width() / cell) + 1.0;
  const double down = std::floor(all.Height() / cell) + 1.0;
  if (!(cell > 0.0) || !(across * down <= most)) return std::nullopt;
  const auto columns = static_cast<std::int32_t>(across);
  // A coordinate's cell, counted from the grid's first: the steps are monotone, so two boxes
  // that share a point share its cell. The distance is never negative, so the cast floors it.
  const auto cell_of = [cell](double v, double from) {
    return static_cast<std::int32_t>((v - from) / cell);
  };
  std::vector<CellSpan> spans(count);
  std::size_t places = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Box2D& box = boxes[i];
    CellSpan& span = spans[i];
    span = {cell_of(box.min.x, all.min.x), cell_of(box.max.x, all.min.x),
            cell_of(box.min.y, all.min.y), cell_of(box.max.y, all.min.y)};
    places += static_cast<std::size_t>(span.x1 - span.x0 + 1) *
              static_cast<std::size_t>(span.y1 - span.y0 + 1);
    if (places > kCellsPerBox * count) return std::nullopt;
  }
  // The boxes of each cell, in the order of their indexes.
  const auto cells = static_cast<std::size_t>(across * down);
  std::vector<std::int32_t> cell_first(cells + 1, 0);
  const auto for_each_cell = [&](const CellSpan& span, auto visit) {
    for (std::int32_t y = span.y0; y <= span.y1; ++y) {
      for (std::int32_t x = span.x0; x <= span.x1; ++x) {
        visit(static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
              static_cast<std::size_t>(x));
      }
    }
  };
  for (const CellSpan& span : spans)
    for_each_cell(span, [&](std::size_t c) { ++cell_first[c + 1]; });
  for (std::size_t c = 0; c < cells; ++c) cell_first[c + 1] += cell_first[c];
  std::vector<std::int32_t> in_cell(places);
  {
    std::vector<std::int32_t> filled(cell_first.begin(), cell_first.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      for_each_cell(spans[i], [&](std::size_t c) {
        in_cell[static_cast<std::size_t>(filled[c]++)] = static_cast<std::int32_t>(i);
      });
    }
  }
  // Each pair is read in the first cell of both on each axis, which they share.
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  const auto rows = static_cast<std::int32_t>(down);
  for (std::int32_t y = 0; y < rows; ++y) {
    for (std::int32_t x = 0; x < columns; ++x) {
      const std::size_t c = static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                            static_cast<std::size_t>(x);
      const std::int32_t end = cell_first[c + 1];
      for (std::int32_t p = cell_first[c]; p + 1 < end; ++p) {
        const std::int32_t a = in_cell[static_cast<std::size_t>(p)];
        const CellSpan& of_a = spans[static_cast<std::size_t>(a)];
        for (std::int32_t q = p + 1; q < end; ++q) {
          const std::int32_t b = in_cell[static_cast<std::size_t>(q)];
          const CellSpan& of_b = spans[static_cast<std::size_t>(b)];
          if (std::max(of_a.x0, of_b.x0) != x || std::max(of_a.y0, of_b.y0) != y) continue;
          if (BoxesMeet(boxes[static_cast<std::size_t>(a)], boxes[static_cast<std::size_t>(b)])) {
            pairs.emplace_back(a, b);
          }
        }
      }
    }
  }
  // Each box's answer: itself and those it meets, ascending.
  std::vector<std::int32_t> first(count + 1, 0);
  for (std::size_t i = 0; i < count; ++i) first[i + 1] = 1;
  for (const auto& [a, b] : pairs) {
    ++first[static_cast<std::size_t>(a) + 1];
    ++first[static_cast<std::size_t>(b) + 1];
  }
  for (std::size_t i = 0; i < count; ++i) first[i + 1] += first[i];
  std::vector<std::int32_t> found(static_cast<std::size_t>(first[count]));
  std::vector<std::int32_t> filled(first.begin(), first.end() - 1);
  for (std::size_t i = 0; i < count; ++i) {
    found[static_cast<std::size_t>(filled[i]++)] = static_cast<std::int32_t>(i);
  }
  for (const auto& [a, b] : pairs) {
    found[static_cast<std::size_t>(filled[static_cast<std::size_t>(a)]++)] = b;
    found[static_cast<std::size_t>(filled[static_cast<std::size_t>(b)]++)] = a;
  }
  for (std::size_t i = 0; i < count; ++i) {
    std::sort(found.begin() + first[i], found.begin() + first[i + 1]);
  }
  return BoxMeetings(std::move(first), std::move(found));
}

}  // namespace kelvra
