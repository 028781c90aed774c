#pragma once
// The name that the next file dialog answers with, as the program or a test sets it up.

#include <filesystem>
#include <functional>
#include <optional>

namespace standin {

/// The next save or open dialog takes this name and accepts; an empty name cancels it. Used up
/// by that dialog.
void SetFileDialogAnswer(const std::filesystem::path& name);

/// The next save or open dialog that is not cancelled asks this for its name when it runs, so
/// that a name is only taken once the module is about to use it; none cancels the dialog.
void SetFileDialogAnswerSource(std::function<std::optional<std::filesystem::path>()> source);

}  // namespace standin
