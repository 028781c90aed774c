#pragma once
// The name that the next file dialog answers with, as the program or a test sets it up.

#include <filesystem>

namespace standin {

/// The next save or open dialog takes this name and accepts; an empty name cancels it. Used up
/// by that dialog.
void SetFileDialogAnswer(const std::filesystem::path& name);

}  // namespace standin
