#pragma once
// Output files that appear whole or not at all: the content goes to a temporary file in the
// target's own folder, which is then renamed onto the target.

#include <filesystem>
#include <string>
#include <string_view>

namespace runner {

/// Empty on success; otherwise what went wrong, in words, and the target is as it was.
std::string WriteWholeFile(const std::filesystem::path& target, std::string_view content);

}  // namespace runner
