#pragma once
// The host's shared records, the command bracket and undo.

#include "host/records.h"
#include "host/tool_context.h"

namespace host {

struct WorkBuffers;
struct DrawColors {
  Rgb foreground;
  Rgb background{255, 255, 255};
};
struct FontTable {
  int count = 0;
  int default_font = 0;
};

/// The host's state record (= GetHostStatePointers).
HostState& GetHostState();
ViewRecord& GetViewRecord();
ToolContext& GetToolContext();
CursorTable& GetCursorTable();
DrawColors& GetDrawColors();
FontTable& GetFontTable();

/// Put round every step of a job. EndCommand empties the scratch lists, drops dead handles from
/// the selection, finishes stale objects, ends the busy state, discards unused input, closes or
/// rolls back a bracket left open, and raises group_base above every group number.
void BeginCommand();
void EndCommand(bool succeeded);

enum class ChangeMark : int { kOpen = 5, kClose = 6 };
/// Opens or closes one level of the document-change bracket; the outermost opens an undo step.
void MarkDocumentChange(ChangeMark mark);
void MarkLayerChange(ChangeMark mark);
/// Rolls back to the outermost open bracket and sets the depth to 0.
void AbortDocumentChange();
/// The depth of the open brackets (0 when none is open).
int DocumentChangeDepth();
/// Takes back the last undo step; false when there is none.
bool Undo();
/// A new, empty document with Black as the current colour.
void ResetHost();

// Idle: they only steer the screen.
void UpdateAfterImport(Handle import_list, int value);
void PostImportNotify(int value);
void PostImportRefresh();
void RefreshStatusInfo();
void LeaveDisplayMode2();
void ToggleImportState();
void CommitImportState();
void UpdateGuideState();

}  // namespace host
