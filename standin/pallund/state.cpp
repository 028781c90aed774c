// The host's shared records, the command bracket and undo.

#include "host/state.h"

#include "host/entities.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "standin/pallund/document.h"
#include "standin/pallund/internal.h"
#include "standin/session.h"

namespace host {

namespace {

// Kept together so that ResetHost can put them all back to their defaults with one assignment.
// That assigns in place, so references handed out by the getters below still refer to the live
// records afterwards.
struct HostRecords {
  HostState state;
  ViewRecord view;
  ToolContext tool;
  CursorTable cursors;
  DrawColors colours;
  FontTable fonts;
};

// Built on first use, so it does not depend on the order in which static objects are set up.
HostRecords& Records() {
  static HostRecords records;
  return records;
}

standin::pallund::Document& Doc() { return standin::pallund::Doc(); }

/// Ends the step a change outside any bracket started, if one is recording.
void EndUnbracketedStep() {
  if (Doc().depth == 0 && Doc().open_step) Doc().CloseStep();
}

// Takes back what the open step recorded and drops the step, so it never reaches the history. The
// depth goes straight to 0, which abandons every nested bracket at once.
void RollBackOpenStep() {
  standin::pallund::Document& doc = Doc();
  if (doc.open_step) {
    doc.Restore(*doc.open_step);
    doc.open_step.reset();
  }
  doc.depth = 0;
  doc.TakeStale();
  RefreshColorStates();
}

void CloseOutermost() {
  // Runs while the step is still open, so that any changes it makes belong to that step.
  standin::pallund::FinishStaleObjects();
  standin::pallund::Document& doc = Doc();
  // Read before CloseStep ends the step. The id is only kept when CloseStep reports true.
  const std::uint32_t id = doc.open_step ? doc.open_step->id : 0;
  if (doc.CloseStep()) doc.last_closed_id = id;
}

// Brackets nest by counting. Open, open, close, close takes the depth through 1, 2, 1 and 0, and
// only the last close ends the step.
void ChangeBracket(ChangeMark mark) {
  standin::pallund::Document& doc = Doc();
  if (mark == ChangeMark::kOpen) {
    if (doc.depth++ == 0) {
      EndUnbracketedStep();
      doc.open_step.emplace(doc.next_step_id++);
    }
    return;
  }
  // A close without an open is ignored, which also covers closes that arrive after a rollback has
  // set the depth to 0.
  if (doc.depth == 0) return;
  if (--doc.depth == 0) CloseOutermost();
}

}  // namespace

HostState& GetHostState() { return Records().state; }
ViewRecord& GetViewRecord() { return Records().view; }
ToolContext& GetToolContext() { return Records().tool; }
CursorTable& GetCursorTable() { return Records().cursors; }
DrawColors& GetDrawColors() { return Records().colours; }
FontTable& GetFontTable() { return Records().fonts; }

}  // namespace host

namespace standin {
// An id of 0 means that no step was closed. Both BeginCommand and EndCommand clear it, so the
// answer only tells about the command now running.
bool CommandClosedChange() { return pallund::Doc().last_closed_id != 0; }
}  // namespace standin

namespace host {

void BeginCommand() {
  Doc().last_closed_id = 0;
  Doc().touched_this_command.clear();
}

void EndCommand(bool succeeded) {
  standin::pallund::Document& doc = Doc();
  // The scratch lists are emptied whether the command succeeded or not, before its step is closed
  // or rolled back.
  for (Handle scratch = lists::kFirstScratch; scratch <= lists::kLastScratch; ++scratch) {
    ClearEntityList(scratch);
  }
  // A failure only rolls back a bracket that is still open. Steps the command had already closed
  // stay in the history.
  if (doc.depth > 0 && !succeeded) {
    RollBackOpenStep();
  } else {
    standin::pallund::SettleGroupsAtCommandEnd();
    standin::pallund::FinishStaleObjects();
    if (doc.depth > 0) {
      // However many brackets the command left open, they end together as one step.
      doc.depth = 0;
      CloseOutermost();
    }
    EndUnbracketedStep();
  }
  doc.last_closed_id = 0;
  doc.touched_this_command.clear();
  standin::pallund::DropDeadFromSelection();
  SetBusyState(BusyState::kEnd);
  ClearInput();
}

void MarkDocumentChange(ChangeMark mark) { ChangeBracket(mark); }
void MarkLayerChange(ChangeMark mark) { ChangeBracket(mark); }

void AbortDocumentChange() {
  if (Doc().depth == 0) return;
  RollBackOpenStep();
}

int DocumentChangeDepth() { return Doc().depth; }

bool Undo() {
  standin::pallund::Document& doc = Doc();
  // A step still recording is the latest change: it is the one to take back.
  standin::pallund::FinishStaleObjects();
  ClearSelection();
  // Brackets still open are forgotten, so their later closes do nothing.
  doc.depth = 0;
  doc.CloseStep();
  doc.last_closed_id = 0;
  // Even with nothing to undo, the selection has been cleared by now.
  if (doc.history.empty()) return false;
  standin::pallund::UndoStep step = std::move(doc.history.back());
  doc.history.pop_back();
  doc.Restore(step);
  doc.TakeStale();
  RefreshColorStates();
  return true;
}

void ResetHost() {
  standin::pallund::ResetRasterImages();
  Records() = HostRecords{};
  Doc().Reset();
  standin::pallund::ResetSelection();
  standin::pallund::ResetPointInput();
  standin::pallund::ResetMessages();
  standin::pallund::ResetSession();
  standin::pallund::ResetBufferWriteFailure();
  // Follows the resets, so that the colours are made in the new document.
  standin::pallund::CreateDefaultColours();
  // Building the new document is no change that undo could take back.
  Doc().open_step.reset();
  Doc().history.clear();
}

// This function and those after it only write a trace line and leave the document as it is.
void UpdateAfterImport(Handle import_list, int value) {
  TraceText("UpdateAfterImport(%u, %d)", import_list, value);
}
void PostImportNotify(int value) { TraceText("PostImportNotify(%d)", value); }
void PostImportRefresh() { TraceText("PostImportRefresh"); }
void RefreshStatusInfo() { TraceText("RefreshStatusInfo"); }
void ToggleImportState() { TraceText("ToggleImportState"); }
void CommitImportState() { TraceText("CommitImportState"); }
void UpdateGuideState() { TraceText("UpdateGuideState"); }

}  // namespace host
