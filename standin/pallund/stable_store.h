#pragma once
// A growing sequence whose elements never move: it grows by whole chunks, so a reference to an
// element stays valid until the store is cleared. Appending is constant time. All chunks hold
// the same power of two of elements, some megabytes, so that finding an element is a shift and
// a mask; a chunk's memory is only touched as elements arrive, so a small document costs
// little. The kernel is asked to back the chunks with large pages, which saves most of the cost
// of touching fresh memory in a drawing of a million objects.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace standin::pallund {

/// Asks the kernel to back this memory with large pages where it can; only advice.
void AdviseLargePages(void* memory, std::size_t bytes);

/// The size of the kernel's large pages, to which chunks are aligned: a large page can back only
/// memory that covers it whole.
inline constexpr std::size_t kLargePageBytes = std::size_t{2} << 20;

/// Bytes rounded up to whole large pages: a part of one at the end would be backed by small
/// pages, each costing a fault of its own.
constexpr std::size_t WholeLargePages(std::size_t bytes) {
  return (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
}

/// Gives a chunk's room on a large page's boundary, in whole large pages.
template <class T>
struct LargePageAligned {
  using value_type = T;
  LargePageAligned() = default;
  template <class U>
  explicit LargePageAligned(const LargePageAligned<U>& /*other*/) {}
  T* allocate(std::size_t count) {
    return static_cast<T*>(
        ::operator new (WholeLargePages(count * sizeof(T)), std::align_val_t{kLargePageBytes}));
  }
  void deallocate(T* room, std::size_t /*count*/) {
    ::operator delete (room, std::align_val_t{kLargePageBytes});
  }
  friend bool operator==(const LargePageAligned&, const LargePageAligned&) { return true; }
};

template <class T>
class StableStore {
 public:
  std::size_t size() const { return size_; }

  T& operator[](std::size_t index) { return chunks_[index >> kChunkBits][index & kOffsetMask]; }
  const T& operator[](std::size_t index) const {
    return chunks_[index >> kChunkBits][index & kOffsetMask];
  }

  template <class... Arguments>
  T& emplace_back(Arguments&&... arguments) {
    if ((size_ & kOffsetMask) == 0) AddChunk();
    T& added = chunks_.back().emplace_back(std::forward<Arguments>(arguments)...);
    ++size_;
    return added;
  }

  void clear() {
    chunks_.clear();
    size_ = 0;
  }

 private:
  // Each chunk takes up to 8 MB, and at least a thousand elements.
  static constexpr std::size_t kChunkBytes = std::size_t{8} << 20;
  static constexpr std::size_t kChunkBits = std::max(
      std::size_t{10}, static_cast<std::size_t>(std::bit_width(kChunkBytes / sizeof(T))) - 1);
  static constexpr std::size_t kChunk = std::size_t{1} << kChunkBits;
  static constexpr std::size_t kOffsetMask = kChunk - 1;

  void AddChunk() {
    // A chunk never grows past the room it was given, so its elements never move.
    Chunk& chunk = chunks_.emplace_back();
    chunk.reserve(kChunk);
    AdviseLargePages(chunk.data(), WholeLargePages(kChunk * sizeof(T)));
  }

  using Chunk = std::vector<T, LargePageAligned<T>>;
  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
};

}  // namespace standin::pallund
