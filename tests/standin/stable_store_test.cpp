// The record store and the undo journal's store: every element keeps its place and its address
// while the store grows through many chunks.

#include "standin/pallund/stable_store.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <vector>

namespace standin::pallund {
namespace {

/// Wide, so that a chunk holds fewer elements and the test crosses many chunks.
struct Wide {
  std::size_t index = 0;
  std::array<char, 248> payload{};
};

/// Fills a store through many chunks, then reads every element back by index and checks that
/// those taken near the chunks' edges never moved.
template <class Store>
void ExpectElementsKeepTheirIndexAndAddress(Store& store, std::size_t count) {
  std::vector<const Wide*> addresses;
  for (std::size_t i = 0; i < count; ++i) {
    const Wide& added = store.emplace_back(Wide{i, {}});
    const bool near_a_power_of_two = (i & (i - 1)) == 0 || ((i + 1) & i) == 0;
    if (near_a_power_of_two || i % 997 == 0) addresses.push_back(&added);
  }
  ASSERT_EQ(store.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    if (store[i].index != i) FAIL() << "element " << i << " reads " << store[i].index;
  }
  for (const Wide* address : addresses) {
    EXPECT_EQ(&store[address->index], address) << "element " << address->index << " moved";
  }
}

TEST(StableStoreTest, ElementsKeepTheirIndexAndAddressAcrossChunks) {
  // Across some ten chunks of 8 MB.
  StableStore<Wide> store;
  ExpectElementsKeepTheirIndexAndAddress(store, 300'000);
  store.clear();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(store.emplace_back(Wide{7, {}}).index, 7u);
  EXPECT_EQ(store[0].index, 7u);
}

TEST(StableStoreTest, ElementsOfADoublingStoreKeepTheirIndexAndAddress) {
  // Every count up to a few chunks, so that each chunk's first and last element are read, and
  // one across some seventeen chunks.
  for (std::size_t count = 0; count <= 70; ++count) {
    SCOPED_TRACE(count);
    DoublingStore<Wide> store;
    ExpectElementsKeepTheirIndexAndAddress(store, count);
  }
  DoublingStore<Wide> store;
  ExpectElementsKeepTheirIndexAndAddress(store, 300'000);
}

}  // namespace
}  // namespace standin::pallund
