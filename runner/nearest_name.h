#pragma once
// The name that a misspelt word most likely meant.

#include <optional>
#include <span>
#include <string_view>

namespace runner {

/// The candidate closest to `word` by edits (insert, delete, replace, swap two letters; case
/// counts as half an edit), when it is close enough to be a likely slip; none otherwise.
std::optional<std::string_view> NearestName(std::string_view word,
                                            std::span<const std::string_view> candidates);

}  // namespace runner
