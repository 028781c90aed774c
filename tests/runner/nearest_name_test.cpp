/*
 * Checks that a mistyped name finds its neighbour, through a wrong case, a lost letter or two
 * swapped ones, and that a word far from all the names gets no suggestion.
 */
#include "runner/nearest_name.h"

#include <gtest/gtest.h>

#include <array>

namespace runner {
namespace {

TEST(NearestName, SuggestsOnlyLikelySlips) {
  constexpr std::array<std::string_view, 8> kNames = {
      "layer", "path", "rect", "ellipse", "select", "MergeObjects", "DrawOutline", "DrawInline"};
  struct Case {
    const char* word;
    const char* nearest;  // null: no suggestion
  };
  const Case cases[] = {
      {"MergObjects", "MergeObjects"},
      {"mergeobjects", "MergeObjects"},
      {"Layer", "layer"},
      {"elipse", "ellipse"},
      {"slect", "select"},
      {"DrawOultine", "DrawOutline"},
      {"DrawInlin", "DrawInline"},
      {"retc", "rect"},
      {"frobnicate", nullptr},
      {"x", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string_view> near = NearestName(c.word, kNames);
    if (c.nearest) {
      ASSERT_TRUE(near) << c.word;
      EXPECT_EQ(*near, c.nearest) << c.word;
    } else {
      // The message dereferences near, which is fine because the streamed part is evaluated only
      // when the expectation fails.
      EXPECT_FALSE(near) << c.word << " -> " << *near;
    }
  }
}

}  // namespace
}  // namespace runner
