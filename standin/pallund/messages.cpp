// Numbered messages, the trace channel, the busy state and the user's abort.

#include "host/messages.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "host/point_input.h"
#include "standin/pallund/internal.h"
#include "standin/session.h"

namespace {

// Holds the state of one session: a log of numbered messages, counts of things passed over, the
// busy state, the abort flag and two sinks. The host's message functions append to the log, and a
// caller collects it by taking it. Progress reports go out as trace lines instead. ResetMessages
// clears the two logs and ResetSession the busy state and abort flag; neither touches the sinks.
struct Session {
  std::vector<standin::LoggedMessage> messages;
  std::vector<standin::PassedOverCount> passed_over;
  std::function<void(const std::string&)> trace_sink;
  std::function<void(host::BusyState)> busy_sink;
  host::BusyState busy = host::BusyState::kEnd;
  bool abort_requested = false;
};

Session& TheSession() {
  // The object is built at the first call, so it is ready even for code that runs during static
  // initialisation.
  static Session session;
  return session;
}

constexpr std::size_t kTraceLineLength = 1024;

/// The names of the 26 envelope types, in the order of the distortion types, each ending with
/// "@"; the list is long, so it is two strings.
constexpr const char* kEnvelopeNames =
    "Quadrilateral@Horizontal shear@Vertical shear@Left and right sides@Bottom and top sides@"
    "Perspective vertical@Perspective horizontal@Perspective view@Arc@Top wave@Bottom wave@"
    "Parallel waves@Top arch@";
// Continues the order of the first string, which holds 13 names: the first name here is the 14th
// of the whole list.
constexpr const char* kMoreEnvelopeNames =
    "Bottom arch@Arched band@Pinch@Bulge@Flag@Twist@Top double wave@Bottom double wave@"
    "Double waves@Four curved sides@Corner@Cylinder@Sphere@";
constexpr int kEnvelopeNamesString = 8003;
constexpr int kMoreEnvelopeNamesString = 8004;

}  // namespace

namespace standin {

std::string HostString(int number) {
  switch (number) {
    case kEnvelopeNamesString:
      return kEnvelopeNames;
    case kMoreEnvelopeNamesString:
      return kMoreEnvelopeNames;
    default:
      // An unknown number gives an empty string, not an error.
      return {};
  }
}

std::vector<LoggedMessage> TakeMessages() {
  std::vector<LoggedMessage> taken;
  // Swapping with an empty vector hands each message out once and leaves the log ready for new
  // ones.
  taken.swap(TheSession().messages);
  return taken;
}

std::vector<PassedOverCount> TakePassedOver() {
  std::vector<PassedOverCount> taken;
  taken.swap(TheSession().passed_over);
  return taken;
}

void SetTraceSink(std::function<void(const std::string&)> sink) {
  TheSession().trace_sink = std::move(sink);
}

void SetBusySink(std::function<void(host::BusyState)> sink) {
  TheSession().busy_sink = std::move(sink);
}

host::BusyState CurrentBusyState() { return TheSession().busy; }

void RequestAbort() { TheSession().abort_requested = true; }
void ClearAbort() { TheSession().abort_requested = false; }

}  // namespace standin

namespace standin::pallund {

void LogMessage(host::MessageTable table, int number, int line, bool answered) {
  TheSession().messages.push_back({table, number, line, answered});
}

void ResetMessages() {
  TheSession().messages.clear();
  TheSession().passed_over.clear();
}

void ResetSession() {
  // The state is set directly, so the busy sink is not told of a reset.
  TheSession().busy = host::BusyState::kEnd;
  TheSession().abort_requested = false;
}

}  // namespace standin::pallund

namespace host {

using standin::pallund::LogMessage;

void ReportPassedOver(PassedOverReason reason, const std::string& kind, int count) {
  // Counts of zero or less are dropped. Repeated reports of one kind stay separate entries and are
  // not summed.
  if (count > 0) TheSession().passed_over.push_back({reason, kind, count});
}

void ReportStatusNumber(StatusMessage number) {
  LogMessage(MessageTable::kStatus, static_cast<int>(number));
}
void ShowMessageNumber(Message number) {
  LogMessage(MessageTable::kMessage, static_cast<int>(number));
}
void ShowErrorNumber(ErrorMessage number) {
  LogMessage(MessageTable::kError, static_cast<int>(number));
}
void ShowNoticeNumber(Notice number) {
  LogMessage(MessageTable::kNotice, static_cast<int>(number));
}
void ShowLineError(LineError number, int line) {
  LogMessage(MessageTable::kLineError, static_cast<int>(number), line);
}
void ShowPrompt(int number) {
  LogMessage(MessageTable::kPrompt, number);
  standin::pallund::NotePrompt();
}
std::string LoadStringNumber(int number) {
  // The request is logged even when the number has no text.
  LogMessage(MessageTable::kString, number);
  return standin::HostString(number);
}

void TraceText(const char* format, ...) {
  const auto& sink = TheSession().trace_sink;
  // Without a sink nothing is formatted, so tracing costs little when it is off.
  if (!sink) return;
  char line[kTraceLineLength];
  va_list arguments;
  va_start(arguments, format);
  // vsnprintf cuts longer text to 1023 characters and still ends it with a null.
  std::vsnprintf(line, sizeof line, format, arguments);
  va_end(arguments);
  sink(line);
}

void SetBusyState(BusyState state) {
  Session& session = TheSession();
  // The state is stored before the sink runs, so a sink that calls CurrentBusyState sees the new
  // value.
  session.busy = state;
  if (session.busy_sink) session.busy_sink(state);
}

// Reading does not clear the flag; it stays set until ClearAbort or ResetSession.
bool IsUserAbort() { return TheSession().abort_requested; }

// The title is passed as an argument, so a percent sign in it is not read as a format.
void OpenProgressBox(const std::string& title) { TraceText("progress: %s", title.c_str()); }
void SetProgressTitle(const std::string& title) { TraceText("progress: %s", title.c_str()); }
void SetProgressPercent(int percent) { TraceText("progress: %d%%", percent); }
void CloseProgressBox() { TraceText("progress closed"); }

}  // namespace host
