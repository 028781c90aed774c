#include "kelvra/kernel/command_frame.h"

#include "host/guards.h"
#include "host/messages.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "kelvra/kernel/report_status.h"

namespace kelvra {

namespace {
constexpr int kRedrawMode = 5;
}

CommandFrame::CommandFrame(host::FuncStatus& status, OnFailure on_failure)
    : status_(status), on_failure_(on_failure) {
  host::HideSelectionMarks();
  redraw_box_ = host::GetSelectionBox();
  host::MarkDocumentChange(host::ChangeMark::kOpen);
  host::SetBusyState(host::BusyState::kStart);
}

CommandFrame::~CommandFrame() {
  if (!finished_) Finish(Code::kGeometryError, Report::kNo);
}

int CommandFrame::Finish(Code code, Report report) {
  finished_ = true;
  if (Succeeded(code)) {
    host::ClearSelection();
    host::MarkDocumentChange(host::ChangeMark::kClose);
    host::RedrawWorldBox(redraw_box_, kRedrawMode);
    status_.status = host::StatusWord::kDone;
    host::SetBusyState(host::BusyState::kEnd);
    return 1;
  }
  if (report == Report::kYes) ReportStatus(code);
  if (code == Code::kHostCallFailed) {
    host::ClearSelection();  // the change is left as the failed call left it
  } else if (on_failure_ == OnFailure::kAbortChange) {
    host::ClearSelection();
    host::AbortDocumentChange();
  } else {
    host::MarkDocumentChange(host::ChangeMark::kClose);
  }
  status_.status = host::StatusWord::kNothingDone;
  host::SetBusyState(host::BusyState::kEnd);
  return 0;
}

int Refuse(host::FuncStatus& status) {
  status.status = host::StatusWord::kNothingDone;
  return 0;
}

int FailCommand(host::FuncStatus& status, Code code) {
  ReportStatus(code);
  status.status = host::StatusWord::kNothingDone;
  host::SetBusyState(host::BusyState::kEnd);
  return 0;
}

}  // namespace kelvra
