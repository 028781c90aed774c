/*
 * Turns a result code into the frame's ending, and deletes replaced sources only when that code is
 * a success.
 */
#include "kelvra/kernel/command_frame.h"

#include "host/selection.h"
#include "kelvra/kernel/report_status.h"

namespace kelvra {

int CommandFrame::Finish(Code code, Report report) {
  if (Succeeded(code)) return frame_.Done();
  if (report == Report::kYes) ReportStatus(code);
  if (code == Code::kHostCallFailed) return frame_.DocumentCallFailed();
  return frame_.Failed();
}

// Finish's 1 or 0 is dropped; the caller gets the code itself, 10 on success.
int CommandFrame::FinishReplacing(Code code, Report report,
                                  const std::function<bool()>& delete_sources) {
  if (Failed(code)) {
    host::ClearSelection();
    Finish(code, report);
    return static_cast<int>(code);
  }
  // Runs before the frame ends, so a refusal can still end it as -12.
  if (!delete_sources()) {
    Finish(Code::kHostCallFailed, Report::kNo);
    return static_cast<int>(Code::kHostCallFailed);
  }
  Finish(code);
  return static_cast<int>(code);
}

// Faults other than exhausted memory show as -9.
void ReportCommandFault(bool out_of_memory) {
  ReportStatus(out_of_memory ? Code::kOutOfMemory : Code::kGeometryError);
}

}  // namespace kelvra
