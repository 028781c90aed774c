// The option dialogs of panels, registration marks, the plotter and the device, and the file
// dialogs. Each keeps the values it was handed and accepts, unless a cancel stands next in the
// queue; the automatic panel dialog also takes an option value that stands next as its choice.

#include <optional>

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/dialogs/file_dialog_answer.h"
#include "standin/pallund/internal.h"

namespace standin {

namespace {
using AnswerSource = std::function<std::optional<std::filesystem::path>()>;

AnswerSource& FileAnswer() {
  static AnswerSource answer;
  return answer;
}

std::optional<std::filesystem::path> TakeFileAnswer(const std::string& title) {
  AnswerSource source = std::move(FileAnswer());
  FileAnswer() = nullptr;
  std::optional<std::filesystem::path> answer;
  if (!pallund::TakeCancelIfNext() && source) answer = source();
  if (!answer || answer->empty()) {
    host::TraceText("file dialog \"%s\" cancelled", title.c_str());
    return std::nullopt;
  }
  return answer;
}
}  // namespace

void SetFileDialogAnswer(const std::filesystem::path& name) {
  FileAnswer() = [name]() -> std::optional<std::filesystem::path> { return name; };
}

void SetFileDialogAnswerSource(AnswerSource source) { FileAnswer() = std::move(source); }

}  // namespace standin

namespace host {

bool RunAutoPanelDialog(int& choice, double& margin) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  if (const auto option = standin::pallund::TakeOptionIfNext()) choice = *option;
  TraceText("automatic panel dialog: choice %d, margin %g", choice, margin);
  return true;
}

int RunRegMarkDialog(int& radio_index, double& size) {
  if (standin::pallund::TakeCancelIfNext()) return 0;
  TraceText("registration mark dialog: button %d, size %g", radio_index, size);
  return 1;
}

bool RunPlotterSetupDialog(PanelSetupParams& setup) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("plotter setup: media %g x %g", setup.media.width, setup.media.length);
  return true;
}

bool RunDeviceSetupDialog(PanelSetupParams& setup) {
  if (standin::pallund::TakeCancelIfNext()) return false;
  TraceText("device setup: type %d", setup.device.type);
  return true;
}

std::optional<std::filesystem::path> RunSaveFileDialog(const std::string& title,
                                                       const std::string& /*filter*/,
                                                       const std::string& /*initial_name*/) {
  return standin::TakeFileAnswer(title);
}

std::optional<std::filesystem::path> RunOpenFileDialog(const std::string& title,
                                                       const std::string& /*filter*/) {
  return standin::TakeFileAnswer(title);
}

}  // namespace host
