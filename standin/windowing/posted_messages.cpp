/*
 * Logs window messages and counts beeps instead of delivering or sounding them. PostMessage and
 * SendMessage both go through Record, which appends to one log shared by the process and writes a
 * trace line, so posts and sends keep their common order. The Take functions return what has
 * gathered and reset it in the same step, so a test can call one first to discard earlier entries.
 */
#include "standin/windowing/posted_messages.h"

#include <utility>

#include "host/messages.h"
#include "host/windowing.h"

namespace standin {

namespace {
std::vector<WindowMessage>& Log() {
  static std::vector<WindowMessage> log;
  return log;
}

void Record(bool sent, int window, int message, int wparam, long lparam) {
  Log().push_back({sent, window, message, wparam, lparam});
  host::TraceText("%s window %d message 0x%04x %d %ld", sent ? "send" : "post", window, message,
                  wparam, lparam);
}
int& Beeps() {
  static int beeps = 0;
  return beeps;
}
}  // namespace

int TakeBeepCount() { return std::exchange(Beeps(), 0); }

std::vector<WindowMessage> TakeWindowMessages() { return std::exchange(Log(), {}); }

}  // namespace standin

namespace host {

void PostMessage(int window, int message, int wparam, long lparam) {
  standin::Record(false, window, message, wparam, lparam);
}

void SendMessage(int window, int message, int wparam, long lparam) {
  standin::Record(true, window, message, wparam, lparam);
}

void MessageBeep(int kind) {
  ++standin::Beeps();
  TraceText("MessageBeep(%d)", kind);
}

}  // namespace host
