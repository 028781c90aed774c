// The record store: every element keeps its place and its address while the store grows
// through chunks of every size.

#include "standin/pallund/stable_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

namespace standin::pallund {
namespace {

/// As wide as a record, so that the chunks reach their largest size early.
struct Wide {
  std::size_t index = 0;
  std::array<char, 248> payload{};
};

TEST(StableStoreTest, ElementsKeepTheirIndexAndAddressAcrossChunks) {
  // Through the doubling chunks and into the second of the largest ones (16 MB or more each).
  constexpr std::size_t kCount = 300'000;
  StableStore<Wide> store;
  std::vector<const Wide*> addresses;
  for (std::size_t i = 0; i < kCount; ++i) {
    const Wide& added = store.emplace_back(Wide{i, {}});
    const bool near_a_power_of_two = (i & (i - 1)) == 0 || ((i + 1) & i) == 0;
    if (near_a_power_of_two || i % 997 == 0) addresses.push_back(&added);
  }
  ASSERT_EQ(store.size(), kCount);
  for (std::size_t i = 0; i < kCount; ++i) {
    if (store[i].index != i) FAIL() << "element " << i << " reads " << store[i].index;
  }
  for (const Wide* address : addresses) {
    EXPECT_EQ(&store[address->index], address) << "element " << address->index << " moved";
  }
  store.clear();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(store.emplace_back(Wide{7, {}}).index, 7u);
  EXPECT_EQ(store[0].index, 7u);
}

}  // namespace
}  // namespace standin::pallund
