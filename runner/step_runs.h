#pragma once
// The checks and runs of the host steps, by theme; host_steps.cpp puts them in its table.

#include <string>
#include <vector>

#include "runner/step.h"

namespace runner {

// Drawing: layer, path, rect, ellipse, text.
std::string CheckLayer(const StepArguments& arguments);
std::string CheckPath(const StepArguments& arguments);
std::string CheckText(const StepArguments& arguments);
StepOutcome RunLayer(StepContext& context, const StepArguments& arguments);
StepOutcome RunPath(StepContext& context, const StepArguments& arguments);
StepOutcome RunRect(StepContext& context, const StepArguments& arguments);
StepOutcome RunEllipse(StepContext& context, const StepArguments& arguments);
/// The module export that the text step calls when it kerns.
std::optional<NeededExport> TextNeeds(const StepArguments& arguments);
StepOutcome RunText(StepContext& context, const StepArguments& arguments);

// The selection and undo.
std::string CheckSelect(const StepArguments& arguments);
StepOutcome RunSelect(StepContext& context, const StepArguments& arguments);
StepOutcome RunUndo(StepContext& context, const StepArguments& arguments);

// Files: open, picture, cut.
/// The words of format=: auto (by the ending) and each format by name.
std::vector<Choice> FormatChoices();
std::string CheckOpen(const StepArguments& arguments);
std::optional<NeededExport> OpenNeeds(const StepArguments& arguments);
StepOutcome RunOpen(StepContext& context, const StepArguments& arguments);
StepOutcome RunPicture(StepContext& context, const StepArguments& arguments);
std::vector<Choice> ClipboardFormatChoices();
std::string CheckClipboard(const StepArguments& arguments);
StepOutcome RunClipboard(StepContext& context, const StepArguments& arguments);
StepOutcome RunImage(StepContext& context, const StepArguments& arguments);
std::optional<NeededExport> CutNeeds(const StepArguments& arguments);

// Cutting: cut, send, plotter.
StepOutcome RunCut(StepContext& context, const StepArguments& arguments);
StepOutcome RunSend(StepContext& context, const StepArguments& arguments);
StepOutcome RunPlotter(StepContext& context, const StepArguments& arguments);

}  // namespace runner
