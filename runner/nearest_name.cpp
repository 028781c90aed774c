#include "runner/nearest_name.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace runner {

namespace {

// Costs in halves, so that a change of case is cheaper than a change of letter.
constexpr int kEditCost = 2;
constexpr int kCaseCost = 1;

int SubstitutionCost(char a, char b) {
  if (a == b) return 0;
  const auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  return lower(a) == lower(b) ? kCaseCost : kEditCost;
}

/// Optimal string alignment distance over three rows, in halves of an edit.
int EditDistance(std::string_view a, std::string_view b) {
  const std::size_t n = b.size();
  std::vector<int> before(n + 1), previous(n + 1), current(n + 1);
  for (std::size_t j = 0; j <= n; ++j) previous[j] = static_cast<int>(j) * kEditCost;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    current[0] = static_cast<int>(i) * kEditCost;
    for (std::size_t j = 1; j <= n; ++j) {
      current[j] = std::min({previous[j] + kEditCost, current[j - 1] + kEditCost,
                             previous[j - 1] + SubstitutionCost(a[i - 1], b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        current[j] = std::min(current[j], before[j - 2] + kEditCost);
      }
    }
    std::swap(before, previous);
    std::swap(previous, current);
  }
  return previous[n];
}

/// A slip changes at most about a third of a word, and never more than three letters.
int Tolerance(std::string_view word) {
  constexpr int kMostEdits = 3;
  const int edits = std::clamp(static_cast<int>(word.size()) / 3, 1, kMostEdits);
  return edits * kEditCost;
}

}  // namespace

std::optional<std::string_view> NearestName(std::string_view word,
                                            std::span<const std::string_view> candidates) {
  std::optional<std::string_view> nearest;
  int best = Tolerance(word) + 1;
  for (std::string_view candidate : candidates) {
    // Each letter that one has beyond the other costs an edit: a candidate whose length is
    // that far off cannot be near, and a huge word need not be compared letter by letter.
    const std::size_t longer = std::max(word.size(), candidate.size());
    const std::size_t shorter = std::min(word.size(), candidate.size());
    if (longer - shorter > static_cast<std::size_t>(best / kEditCost)) continue;
    const int distance = EditDistance(word, candidate);
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

}  // namespace runner
