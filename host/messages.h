#pragma once
// Numbered messages, prompts, questions, the trace channel, the busy state and the progress box.
// The host logs each message by table and number; the program shows the words.

#include <string>

#include "host/message_numbers.h"

namespace host {

void ReportStatusNumber(StatusMessage number);
void ShowMessageNumber(Message number);
void ShowErrorNumber(ErrorMessage number);
void ShowNoticeNumber(Notice number);
/// A line of a file that could not be read: the error and the line number.
void ShowLineError(LineError number, int line);
void ShowPrompt(int number);
/// Takes the next queued answer; says no when there is none.
Answer AskYesNo(Question number);
std::string LoadStringNumber(int number);

/// Why a reader passed over part of a file.
enum class PassedOverReason : int {
  kFarCoordinate = 0,  // a shape with a coordinate or length beyond the reach of the drawing
  kEntityKind = 1,     // an entity of a kind the reader does not draw, named by `kind`
  kDialect = 2,        // the file is written in a form of its format that the reader cannot
                       // read, named by `kind` (as "binary DXF files")
};
/// Tells the host how many things an import passed over, and why.
void ReportPassedOver(PassedOverReason reason, const std::string& kind, int count);

/// The developer's trace channel, printf style; never shown to the user.
void TraceText(const char* format, ...) __attribute__((format(printf, 1, 2)));

enum class BusyState : int { kStart = 0, kStep = 1, kEnd = 2 };
/// A cheap flag, not a counter: callers need not balance it.
void SetBusyState(BusyState state);
/// True once the user has asked to stop (Ctrl-C).
bool IsUserAbort();

void OpenProgressBox(const std::string& title);
void SetProgressTitle(const std::string& title);
void SetProgressPercent(int percent);
void CloseProgressBox();
/// The progress box of plot output.
void BeginPlotProgress(int window);
void SetPlotProgressText(const std::string& text);
void EndPlotProgress();

}  // namespace host
