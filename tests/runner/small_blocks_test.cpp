// The program's operator new and delete: aligned, separate blocks of every size, freed blocks
// of small and medium sizes given out again, large and failing requests as the standard wants
// them.

#include "runner/small_blocks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <thread>
#include <utility>
#include <vector>

namespace {

bool Aligned(const void* p) {
  return reinterpret_cast<std::uintptr_t>(p) % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0;
}

/// Every size up to a little past the grain-spaced classes, then sizes on either side of the
/// edges of coarser classes (eighths of each doubling, less a header) into malloc's range.
std::vector<std::size_t> SizesAroundClassEdges() {
  std::vector<std::size_t> sizes;
  for (std::size_t size = 0; size <= 1100; ++size) sizes.push_back(size);
  for (std::size_t doubling = 2048; doubling <= 256 * 1024; doubling *= 2) {
    for (std::size_t eighth = 0; eighth < 8; ++eighth) {
      const std::size_t edge = doubling + eighth * doubling / 8 - 8;
      for (const std::size_t size : {edge - 1, edge, edge + 1}) sizes.push_back(size);
    }
  }
  return sizes;
}

TEST(SmallBlocks, EverySizeIsAlignedAndKeepsItsBytes) {
  // Sizes around each class's edge, on every road (small, medium and large), filled with a
  // pattern of their own; a block that overlapped another would change that one's pattern.
  std::vector<std::pair<unsigned char*, std::size_t>> blocks;
  for (const std::size_t size : SizesAroundClassEdges()) {
    auto* p = static_cast<unsigned char*>(::operator new(size));
    ASSERT_TRUE(Aligned(p)) << size;
    std::memset(p, static_cast<int>(size % 251), size);
    blocks.emplace_back(p, size);
  }
  for (const auto& [p, size] : blocks) {
    for (std::size_t i = 0; i < size; ++i) {
      ASSERT_EQ(p[i], size % 251) << "size " << size << " byte " << i;
    }
  }
  // Sized and unsized deletes both find the block's class.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
#ifdef __cpp_sized_deallocation
    if (i % 2 == 1) {
      ::operator delete(blocks[i].first, blocks[i].second);
      continue;
    }
#endif
    ::operator delete(blocks[i].first);
  }
}

TEST(SmallBlocks, FreedBlocksAreGivenOutAgain) {
  if (!runner::SmallBlocksInUse()) GTEST_SKIP() << "the library's operators are in use";
  for (const std::size_t size :
       {std::size_t{1}, std::size_t{24}, std::size_t{200}, std::size_t{1000}, std::size_t{1500},
        std::size_t{9000}, std::size_t{60000}}) {
    void* first = ::operator new(size);
    ::operator delete(first);
    void* again = ::operator new(size);
    EXPECT_EQ(again, first) << size;
    ::operator delete(again);
  }
}

TEST(SmallBlocks, ContainersAndArraysRunOnThem) {
  // The list grows as it goes, so that its own storage moves through the classes too.
  std::vector<std::unique_ptr<std::vector<int>>> rows;
  for (int i = 0; i < 2000; ++i) {
    rows.push_back(  // NOLINT(performance-inefficient-vector-operation)
        std::make_unique<std::vector<int>>(static_cast<std::size_t>(i % 97), i));
  }
  auto array = std::make_unique<double[]>(300);
  array[299] = 1.5;
  for (int i = 0; i < 2000; ++i) {
    ASSERT_EQ(rows[static_cast<std::size_t>(i)]->size(), static_cast<std::size_t>(i % 97));
    if (i % 97 != 0) {
      ASSERT_EQ(rows[static_cast<std::size_t>(i)]->back(), i);
    }
  }
  EXPECT_EQ(array[299], 1.5);
}

TEST(SmallBlocks, ABlockMayBeFreedOnAnotherThread) {
  std::vector<void*> made;
  made.reserve(100);
  for (int i = 0; i < 100; ++i) made.push_back(::operator new(48));
  std::thread([&] {
    for (void* p : made) ::operator delete(p);
    void* p = ::operator new(48);
    std::memset(p, 0, 48);
    ::operator delete(p);
  }).join();
  void* p = ::operator new(48);
  EXPECT_TRUE(Aligned(p));
  ::operator delete(p);
}

TEST(SmallBlocks, ARequestTooLargeFails) {
  // A sanitizer's own operators stop the program at such a request.
  if (!runner::SmallBlocksInUse()) GTEST_SKIP() << "the library's operators are in use";
  // Read at run time, so that the compiler does not refuse the call.
  const volatile std::size_t kept = std::numeric_limits<std::size_t>::max() - 4;
  for (const std::size_t huge : {std::size_t{kept}, std::size_t{kept} / 4}) {
    EXPECT_EQ(::operator new(huge, std::nothrow), nullptr);
    EXPECT_THROW(
        {
          void* p = ::operator new(huge);
          ::operator delete(p);
        },
        std::bad_alloc);
  }
  ::operator delete(nullptr);
}

}  // namespace
