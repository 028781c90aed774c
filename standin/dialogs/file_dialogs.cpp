// The host's file-open dialog: it chooses the file that the job named.

#include "host/dialogs.h"
#include "host/messages.h"
#include "standin/dialogs/dialog_answers.h"
#include "standin/pallund/internal.h"

namespace {

// A function-local static is built on first use, so the name can be set before any dialog has run.
std::string& OpenFileAnswer() {
  static std::string name;
  return name;
}

// Removes the next input only when it is a cancel, in either of its two forms; anything else stays
// queued for a later reader.
bool TakeCancel() {
  const host::UserInput* next = standin::pallund::NextInput();
  const bool cancel = next != nullptr && (next->kind == host::UserInput::Kind::kCancel ||
                                          (next->kind == host::UserInput::Kind::kAnswer &&
                                           next->reply == host::UserInput::Reply::kCancel));
  if (cancel) standin::pallund::DropNextInput();
  return cancel;
}

}  // namespace

namespace standin {
void SetOpenFileAnswer(std::string name) { OpenFileAnswer() = std::move(name); }
}  // namespace standin

namespace host {

// The cancel test stands first so that a queued cancel is used up even when no name is set. The
// name is not cleared, so later calls answer with it again.
std::optional<std::filesystem::path> OpenFile(const std::string& title, const std::string& filter) {
  if (TakeCancel() || OpenFileAnswer().empty()) {
    TraceText("open file \"%s\" (%s): cancelled", title.c_str(), filter.c_str());
    return std::nullopt;
  }
  TraceText("open file \"%s\" (%s): %s", title.c_str(), filter.c_str(), OpenFileAnswer().c_str());
  return std::filesystem::path(OpenFileAnswer());
}

}  // namespace host
