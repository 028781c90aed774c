// Running a module's dialog without a screen: set it up, play the user's queued dialog actions
// one by one, then press OK. A dialog that refuses OK is cancelled, and so is a dialog run again
// in the same job step after an earlier run used every action up, so a loop that asks again
// until the values please it always ends.

#include <string>
#include <vector>

#include "host/dialogs.h"
#include "host/messages.h"
#include "host/windowing.h"
#include "standin/pallund/internal.h"

namespace {

using host::DialogAction;
using host::UserInput;

/// Host windows are 1 to 3; dialogs get handles above them.
constexpr int kFirstDialogWindow = 100;
constexpr int kFrameWindow = 1;

class HostWindow : public host::TWindow {
 public:
  explicit HostWindow(int handle) { set_handle(handle); }
};

struct DialogRuns {
  int next_window = kFirstDialogWindow;
  std::vector<host::TKVGenericDialog*> running;
  /// Templates whose run used every queued action up, with the queue's generation then.
  std::vector<std::pair<std::string, std::uint64_t>> used_up;
};

DialogRuns& Runs() {
  static DialogRuns runs;
  return runs;
}

bool IsCancel(const UserInput& input) {
  return input.kind == UserInput::Kind::kCancel ||
         (input.kind == UserInput::Kind::kAnswer && input.reply == UserInput::Reply::kCancel);
}
bool IsOk(const UserInput& input) {
  return input.kind == UserInput::Kind::kAnswer && input.reply == UserInput::Reply::kOk;
}
bool IsForDialog(const UserInput* input) {
  return input != nullptr &&
         (input->kind == UserInput::Kind::kDialog || IsCancel(*input) || IsOk(*input));
}

bool UsedUpBefore(const std::string& name) {
  const std::uint64_t generation = standin::pallund::InputGeneration();
  for (const auto& [used, at] : Runs().used_up) {
    if (used == name && at == generation) return true;
  }
  return false;
}

void NoteUsedUp(const std::string& name) {
  auto& used_up = Runs().used_up;
  const std::uint64_t generation = standin::pallund::InputGeneration();
  std::erase_if(used_up, [&](const auto& entry) { return entry.second != generation; });
  used_up.emplace_back(name, generation);
}

void Press(host::TKVGenericDialog& dialog, int button) {
  DialogAction press;
  press.kind = DialogAction::Kind::kPress;
  press.control = button;
  // Escape cancels even without an enabled Cancel button; a disabled OK takes nothing.
  if (!dialog.Play(press) && button == host::kIdCancel) {
    dialog.SendNotification(button, host::notification::kButtonClicked);
  }
}

/// Plays the dialog's inputs until it ends; false when the actions ran out first.
bool PlayQueuedActions(host::TKVGenericDialog& dialog) {
  const std::string& name = dialog.dialog_template().name;
  while (dialog.is_running()) {
    const UserInput* next = standin::pallund::NextInput();
    if (!IsForDialog(next)) return false;
    const UserInput input = *next;
    standin::pallund::DropNextInput();
    if (IsOk(input)) {
      Press(dialog, host::kIdOk);
    } else if (IsCancel(input)) {
      Press(dialog, host::kIdCancel);
    } else if (!dialog.Play(input.dialog)) {
      host::TraceText("dialog %s: no enabled control %d took the action", name.c_str(),
                      input.dialog.control);
    }
  }
  return true;
}

/// The window system paints a dialog that appears, then each of its owner-drawn controls.
void Show(host::TKVGenericDialog& dialog) {
  host::DialogMessage paint{host::dialog_message::kPaint, 0, 0, 0};
  dialog.Dispatch(paint);
  for (const host::ControlTemplate& control : dialog.dialog_template().controls) {
    if ((control.style & host::control_style::kOwnerDraw) == 0) continue;
    host::DialogMessage draw{host::dialog_message::kDrawItem, control.id,
                             host::draw_item_action::kDrawEntire, 0};
    dialog.Dispatch(draw);
  }
}

void RunModally(host::TKVGenericDialog& dialog) {
  const std::string& name = dialog.dialog_template().name;
  const bool again_without_actions =
      !IsForDialog(standin::pallund::NextInput()) && UsedUpBefore(name);
  dialog.SetupWindow();
  Show(dialog);
  if (again_without_actions) {
    host::TraceText("dialog %s run again with no actions left: cancelled", name.c_str());
    Press(dialog, host::kIdCancel);
  } else if (!PlayQueuedActions(dialog)) {
    NoteUsedUp(name);
    Press(dialog, host::kIdOk);
    if (dialog.is_running()) {
      host::TraceText("dialog %s refused OK: cancelled", name.c_str());
      Press(dialog, host::kIdCancel);
    }
  }
  if (dialog.is_running()) dialog.EndDialog(host::kIdCancel);
}

}  // namespace

namespace host {

int TModule::ExecDialog(TKVGenericDialog& dialog) {
  // The window goes on every way out, also when a handler runs out of memory.
  struct Window {
    explicit Window(TKVGenericDialog& d) : dialog(d) {
      dialog.Create(Runs().next_window++);
      Runs().running.push_back(&dialog);
    }
    ~Window() {
      Runs().running.pop_back();
      dialog.Destroy();
    }
    TKVGenericDialog& dialog;
  };
  const Window window(dialog);
  TraceText("dialog %s \"%s\" runs", dialog.dialog_template().name.c_str(),
            dialog.dialog_template().caption.c_str());
  RunModally(dialog);
  return dialog.result() == kIdOk ? kIdOk : kIdCancel;
}

TWindow* TModule::GetParentObject(int window) {
  static HostWindow frame(kFrameWindow);
  for (TKVGenericDialog* dialog : Runs().running) {
    if (dialog->handle() == window) return dialog;
  }
  return &frame;
}

}  // namespace host
