#pragma once
// What the program and the tests see of the stand-in beyond the host's own operations: the log
// of numbered messages, the trace channel, the busy state and the user's abort.

#include <functional>
#include <string>
#include <vector>

#include "host/message_numbers.h"
#include "host/messages.h"

namespace standin {

/// One message that a module asked the host to show, as the host logs it.
struct LoggedMessage {
  host::MessageTable table = host::MessageTable::kMessage;
  int number = 0;
  int line = 0;          // with kLineError: the file's line
  bool answered = true;  // with kQuestion: false when no answer was queued and it was declined
};

/// The messages logged since the last call, oldest first.
std::vector<LoggedMessage> TakeMessages();
/// The text of one of the host's strings, as LoadStringNumber gives it but without logging;
/// empty for a number the host has no text for.
std::string HostString(int number);

/// What an import passed over, as the reader reported it.
struct PassedOverCount {
  host::PassedOverReason reason = host::PassedOverReason::kFarCoordinate;
  std::string kind;  // with kEntityKind: the entity's name in the file
  int count = 0;
};
/// The counts reported since the last call, in the order reported.
std::vector<PassedOverCount> TakePassedOver();

/// Where traces go; without a sink they are dropped.
void SetTraceSink(std::function<void(const std::string&)> sink);
/// Told of every change of the busy state (for a progress display).
void SetBusySink(std::function<void(host::BusyState)> sink);
/// The busy state as the last SetBusyState left it.
host::BusyState CurrentBusyState();
/// The user asked to stop (Ctrl-C): IsUserAbort answers true until ClearAbort.
void RequestAbort();
void ClearAbort();

/// While on, a point request that finds no input while the placement band (host::RubBox) is
/// installed answers with a click on the box's anchor, so a drawing stays at its own coordinates.
void SetDefaultPlacement(bool on);

/// Attaches a tablet (or takes it away): OpenDigitizer then succeeds, StartDigitizer too unless
/// `starts` is false, and the puck's button is that of each queued click. A new document keeps
/// no tablet.
void AttachDigitizer(bool attached, bool starts = true);
/// Whether the tablet was opened and not closed again.
bool DigitizerIsOpen();

/// Lets `count` more buffer writes (ReplaceEntity, CreateEntityFromBuffer) succeed and makes the
/// ones after them fail, for tests of a command whose document call fails half way; a negative
/// count (and a new document) turns it off.
void FailBufferWritesAfter(int count);

/// Whether the command running now has closed a document change that was kept as an undo
/// step (cleared when a command begins).
bool CommandClosedChange();
/// Makes the next module object's construction fail, for tests of a module's start.
void FailNextModuleObject();
/// How many module objects exist now.
int LiveModuleObjects();

}  // namespace standin
