#pragma once
// The window messages that the modules posted or sent, as the stand-in logs them.

#include <vector>

namespace standin {

struct WindowMessage {
  bool sent = false;  // SendMessage; otherwise PostMessage
  int window = 0;
  int message = 0;
  int wparam = 0;
  long lparam = 0;
};

/// The messages logged since the last call, oldest first.
std::vector<WindowMessage> TakeWindowMessages();
/// How many times MessageBeep sounded since the last call.
int TakeBeepCount();

}  // namespace standin
