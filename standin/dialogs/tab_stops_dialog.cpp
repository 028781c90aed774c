/*
 * Answers the tab stops dialog from one stored answer that SetTabStopsAnswer replaces. A run does
 * not clear it, so the same answer or cancel serves later runs too.
 */
#include "host/messages.h"
#include "standin/dialogs/dialog_answers.h"

namespace standin {

namespace {
TabStopsAnswer& Answer() {
  static TabStopsAnswer answer;
  return answer;
}
}  // namespace

void SetTabStopsAnswer(const TabStopsAnswer& answer) { Answer() = answer; }

}  // namespace standin

namespace host {

bool RunTabStopsDialog(TabStopsSettings& settings) {
  const standin::TabStopsAnswer& answer = standin::Answer();
  if (answer.cancel) {
    TraceText("tab stops dialog cancelled");
    return false;
  }
  if (answer.values) settings = *answer.values;
  return true;
}

}  // namespace host
