#include "kelvra/kernel/command_frame.h"

#include "kelvra/kernel/report_status.h"

namespace kelvra {

int CommandFrame::Finish(Code code, Report report) {
  if (Succeeded(code)) return frame_.Done();
  if (report == Report::kYes) ReportStatus(code);
  if (code == Code::kHostCallFailed) return frame_.DocumentCallFailed();
  return frame_.Failed();
}

void ReportCommandFault(bool out_of_memory) {
  ReportStatus(out_of_memory ? Code::kOutOfMemory : Code::kGeometryError);
}

}  // namespace kelvra
