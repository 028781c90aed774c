/*
 * Treats a list box as the mirror image of a node array, so nearly every routine here goes through
 * TurnRow before it touches a row or a node. The turn depends on the list's row count at the
 * moment of the call, so list and node array have to shrink and grow in step. Selections are read
 * as node indexes, filtered against node states, then written back as rows. The two exported
 * functions offer the same turn to callers that hold plain index arrays.
 */
#include "tormid/output/colours/colour_rows.h"

#include <algorithm>
#include <limits>
#include <new>

namespace tormid::colours {

namespace {

constexpr int kRowHeight = 16;
constexpr host::DialogRect kSwatch{0, 0, 32, 15};
constexpr host::Rgb kWhite{255, 255, 255};

int RowCount(const host::TListBox& list) { return list.GetCount(); }

}  // namespace

// With 5 rows, index 0 gives 4 and 4 gives 0. Nothing is clamped: index 5 gives -1, so callers
// check the range where a node may be missing.
int TurnRow(const host::TListBox& list, int index) { return RowCount(list) - 1 - index; }

std::vector<std::int16_t> SelectedNodes(const host::TListBox& list) {
  std::vector<std::int16_t> nodes = list.GetSelIndexes(RowCount(list));
  for (std::int16_t& row : nodes) row = static_cast<std::int16_t>(TurnRow(list, row));
  return nodes;
}

// The vector is taken by value because it is turned in place; DeselectDeleted passes the same node
// indexes twice and relies on them staying unturned. An empty vector sends count 0, which differs
// from the -1 that stands for every row.
void SelectNodes(host::TListBox& list, std::vector<std::int16_t> nodes, bool select) {
  for (std::int16_t& node : nodes) node = static_cast<std::int16_t>(TurnRow(list, node));
  list.SetSelIndexes(nodes, static_cast<int>(nodes.size()), select);
}

void SelectAllRows(host::TListBox& list, bool select) { list.SetSelIndexes({}, -1, select); }

void ShowNodeNames(host::TListBox& list, const ColorNodes& nodes, std::int16_t count) {
  list.ClearList();
  // Rows are appended, so walking down from the last node puts it in row 0, as TurnRow expects.
  for (int index = count - 1; index >= 0; --index) list.AddString(nodes[index].name);
}

int RemoveSelectedColours(host::TListBox& list, ColorNodes& nodes, std::int16_t& count,
                          std::int16_t palette_count, int follow) {
  std::vector<std::int16_t> selected = SelectedNodes(list);
  if (selected.empty()) return follow;
  for (std::int16_t index : selected) {
    if (!nodes[index].locked) nodes[index].state = NodeState::kDeleted;
  }
  // Locked colours stay selected; the deleted ones leave the selection.
  std::erase_if(selected,
                [&](std::int16_t index) { return nodes[index].state != NodeState::kDeleted; });
  // Must come before the loop below: each DeleteString changes the row count, and with it the row
  // that a node index turns into.
  SelectNodes(list, selected, false);
  // The index stays put after a removal because the next node has slid into its place. With
  // palette count 3, count 6, nodes 3 and 5 deleted and follow 4, removing node 3 makes count 5
  // and follow 3; old node 5, now at 4, goes next, leaving count 4 and follow 3.
  for (int index = palette_count; index < count;) {
    if (nodes[index].state != NodeState::kDeleted) {
      ++index;
      continue;
    }
    list.DeleteString(TurnRow(list, index));
    // Only the nodes in use shift down. The vector keeps its size, so `count` alone tells where
    // the used part ends.
    std::move(nodes.begin() + index + 1, nodes.begin() + count, nodes.begin() + index);
    --count;
    if (follow == index) {
      follow = -1;
    } else if (follow > index) {
      --follow;
    }
  }
  return follow;
}

void DeselectDeleted(host::TListBox& list, const ColorNodes& nodes) {
  std::vector<std::int16_t> selected = SelectedNodes(list);
  SelectNodes(list, selected, false);
  // Everything was deselected first, so only the nodes that pass this filter are selected again.
  std::erase_if(selected, [&](std::int16_t index) {
    return index < 0 || static_cast<std::size_t>(index) >= nodes.size() ||
           nodes[index].state == NodeState::kDeleted;
  });
  SelectNodes(list, selected, true);
}

void DrawRowMarks(host::DeviceContext& context, const MarkColumn& column,
                  const host::TListBox& list, const ColorNodes& nodes, std::int16_t count) {
  host::FillRectColor(context,
                      host::SetScaledRect(column.blank.left, column.blank.top, column.blank.right,
                                          column.blank.bottom),
                      kWhite);
  const int row_height = host::ScaleY(kRowHeight);
  const int bottom = host::ScaleY(column.bottom);
  const int mark_x = host::ScaleX(column.mark_x);
  const int left = host::ScaleX(column.swatch_x);
  int y = host::ScaleY(column.first_y);
  for (int row = list.GetTopIndex(); row < count; ++row) {
    const int index = TurnRow(list, row);
    // Stops when the list and `count` disagree, before a node outside the used part is read.
    if (index < 0 || index >= count) break;
    const ColorInfoNode& node = nodes[index];
    if (node.state == NodeState::kDeleted) {
      host::DrawBitmapResource(context, kDeleteMark, mark_x, y);
    } else {
      host::DrawBitmapResource(context, node.locked ? kLockMark : kUnlockMark, mark_x, y);
      host::FillRectColor(
          context, {left + kSwatch.left, y + kSwatch.top, left + kSwatch.right, y + kSwatch.bottom},
          node.colour);
    }
    y += row_height;
    // A row is drawn only if it fits whole. Unscaled, with first_y 31 and bottom 208, the eleventh
    // row spans 191 to 207 and is drawn; a twelfth would end at 223.
    if (y + row_height > bottom) break;
  }
}

}  // namespace tormid::colours

SARVELLO_EXPORT void SetIndexes(host::TListBox* list, std::int16_t* indexes, std::int16_t count,
                                std::int16_t select, std::int16_t reversed) {
  if (list == nullptr) return;
  // Any negative count, or a null array whatever its count, addresses every row.
  if (count < 0 || indexes == nullptr) {
    list->SetSelIndexes({}, -1, select != 0);
    return;
  }
  // The turn is done on a copy, so the caller's array is never written.
  std::vector<std::int16_t> rows(indexes, indexes + count);
  if (reversed != 0) {
    for (std::int16_t& index : rows)
      index = static_cast<std::int16_t>(tormid::colours::TurnRow(*list, index));
  }
  list->SetSelIndexes(rows, count, select != 0);
}

// Gives -1 for a null argument or when reading the selection runs out of memory, which callers can
// tell from 0 for no selection. A negative maximum counts as 0.
SARVELLO_EXPORT std::int16_t GetIndexes(host::TListBox* list, std::vector<std::int16_t>* indexes,
                                        std::int16_t maximum, std::int16_t reversed) {
  if (list == nullptr || indexes == nullptr) return -1;
  try {
    *indexes = list->GetSelIndexes(std::max<int>(maximum, 0));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (reversed != 0) {
    for (std::int16_t& row : *indexes)
      row = static_cast<std::int16_t>(tormid::colours::TurnRow(*list, row));
  }
  return static_cast<std::int16_t>(indexes->size());
}
