// Programs, pending window messages, message boxes and the tick count. The only program that can be
// started is the cut monitor, which lives in this process.

#include <chrono>
#include <string>

#include "host/messages.h"
#include "host/windowing.h"
#include "standin/pallund/internal.h"
#include "standin/plotting.h"
#include "standin/plotwarden/monitor.h"

namespace host {

namespace {
constexpr ModuleHandle kMonitorHandle = 0x4D4F;
constexpr ModuleHandle kFileNotFound = 2;
constexpr ModuleHandle kCannotStart = 11;
}  // namespace

ModuleHandle GetModuleHandle(const std::string& name) {
  if (name == standin::plotwarden::kProgramName && standin::IsMonitorRunning()) {
    return kMonitorHandle;
  }
  return 0;
}

ModuleHandle LoadModule(const std::string& name) {
  if (name != standin::plotwarden::kProgramName) return kFileNotFound;
  if (!standin::plotwarden::Start()) return kCannotStart;
  TraceText("%s started", name.c_str());
  return kMonitorHandle;
}

bool PeekMessage() { return false; }

int MessageBox(const std::string& text, const std::string& title, unsigned style) {
  const auto reply = standin::pallund::TakeQueuedAnswer();
  const bool ok = reply == UserInput::Reply::kOk || reply == UserInput::Reply::kYes;
  TraceText("MessageBox \"%s\" \"%s\" 0x%x: %s", title.c_str(), text.c_str(), style,
            ok ? "OK" : "Cancel");
  return ok ? message_box::kOk : message_box::kCancel;
}

std::uint32_t GetTickCount() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace host
