// The options dialogs of the arrangement commands and the label text dialog. Each keeps the
// values it was handed, as the job set them, and accepts unless a cancel stands next in the
// queue; the text dialog takes the text the program set for it.

#include <optional>
#include <string>

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/dialogs/dialog_answers.h"
#include "standin/pallund/internal.h"

namespace standin {

namespace {
std::optional<std::string>& TextAnswer() {
  static std::optional<std::string> answer;
  return answer;
}

bool Accepted(const char* dialog) {
  if (pallund::TakeCancelIfNext()) {
    host::TraceText("%s dialog cancelled", dialog);
    return false;
  }
  return true;
}
}  // namespace

void SetTextInputAnswer(std::optional<std::string> text) { TextAnswer() = std::move(text); }

}  // namespace standin

namespace host {

bool RunMoveDialog(MoveParams& params) {
  TraceText("move dialog: mode %d, %g, %g", params.mode, params.x, params.y);
  return standin::Accepted("move");
}

bool RunRotateDialog(RotateParams& params) {
  TraceText("rotate dialog: mode %d, angle %g", params.mode, params.angle);
  return standin::Accepted("rotate");
}

bool RunStepRepeatDialog(StepRepeatParams& params) {
  TraceText("step and repeat dialog: type %d, count %d", params.type, params.count);
  return standin::Accepted("step and repeat");
}

bool RunMirrorDialog(MirrorParams& params) {
  TraceText("mirror dialog: axis %d", params.axis);
  return standin::Accepted("mirror");
}

bool RunTextInputDialog(std::string& text, const std::string& title) {
  if (!standin::Accepted("text")) return false;
  if (const std::optional<std::string>& answer = standin::TextAnswer()) text = *answer;
  TraceText("%s dialog: %zu characters", title.c_str(), text.size());
  return true;
}

}  // namespace host
