#pragma once
// The colour lists of both dialogs show their nodes in reverse order: row r shows node
// (row count - 1 - r), so the newest node is at the top. These routines translate between rows
// and node indexes, and act on the rows the user selected.

#include <cstdint>
#include <string>
#include <vector>

#include "host/dialogs.h"
#include "host/export.h"
#include "tormid/output/colours/color_info.h"

namespace tormid::colours {

/// The node shown in a row, or the row of a node: the same turn either way.
int TurnRow(const host::TListBox& list, int index);

/// The selected rows, as node indexes.
std::vector<std::int16_t> SelectedNodes(const host::TListBox& list);
/// Selects or deselects the rows of these nodes.
void SelectNodes(host::TListBox& list, std::vector<std::int16_t> nodes, bool select);
void SelectAllRows(host::TListBox& list, bool select);

/// Fills the list with the names of the nodes in use, the newest at the top.
void ShowNodeNames(host::TListBox& list, const ColorNodes& nodes, std::int16_t count);

/// The Delete and Remove buttons: marks the selected nodes that are not locked as deleted and
/// deselects them; additions (from the palette count on) that are marked go at once, the later
/// nodes moving down a place. Deleted palette colours stay in the list until OK. Gives where
/// the node at `follow` went: its new index, or -1 when it was removed.
int RemoveSelectedColours(host::TListBox& list, ColorNodes& nodes, std::int16_t& count,
                          std::int16_t palette_count, int follow);

/// Deselects every selected row whose node is deleted: a deleted colour is never selected
/// with others.
void DeselectDeleted(host::TListBox& list, const ColorNodes& nodes);

/// Where a column of row marks lies, in design units.
struct MarkColumn {
  host::DialogRect blank;  // filled white first
  int mark_x = 0;          // the left edge of the marks
  int swatch_x = 0;        // the left edge of the swatches
  int first_y = 0;         // the top of the first visible row
  int bottom = 0;          // no row passes this
};
inline constexpr const char* kDeleteMark = "Delete";
inline constexpr const char* kLockMark = "Lock";
inline constexpr const char* kUnlockMark = "Unlock";

/// Paints the mark and swatch of every visible row of a colour list: "Delete" for a deleted
/// node, else "Lock" or "Unlock" and its colour.
void DrawRowMarks(host::DeviceContext& context, const MarkColumn& column,
                  const host::TListBox& list, const ColorNodes& nodes, std::int16_t count);

}  // namespace tormid::colours

/// Selects (`select` non-zero) or deselects rows. With `reversed` non-zero the indexes are
/// node indexes, turned into rows and back, so the caller's array comes back as it went in.
/// A count of -1 means every row.
SARVELLO_EXPORT void SetIndexes(host::TListBox* list, std::int16_t* indexes, std::int16_t count,
                                std::int16_t select, std::int16_t reversed);
/// Reads at most `maximum` selected rows into `indexes`, as node indexes when `reversed` is
/// non-zero; gives how many.
SARVELLO_EXPORT std::int16_t GetIndexes(host::TListBox* list, std::vector<std::int16_t>* indexes,
                                        std::int16_t maximum, std::int16_t reversed);
