#pragma once
// A growing sequence whose elements never move: it grows by whole chunks, so a reference to an
// element stays valid until the store is cleared. Appending is constant time. Chunks double in
// size up to a limit, so a small document allocates little and a large one allocates rarely;
// the kernel is asked to back large chunks with large pages, which saves most of the cost of
// touching fresh memory in a drawing of a million objects.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace standin::pallund {

/// Asks the kernel to back this memory with large pages where it can; only advice.
void AdviseLargePages(void* memory, std::size_t bytes);

template <class T>
class StableStore {
 public:
  std::size_t size() const { return size_; }

  T& operator[](std::size_t index) {
    const Place place = PlaceOf(index);
    return chunks_[place.chunk][place.offset];
  }
  const T& operator[](std::size_t index) const {
    const Place place = PlaceOf(index);
    return chunks_[place.chunk][place.offset];
  }

  template <class... Arguments>
  T& emplace_back(Arguments&&... arguments) {
    if (chunks_.empty() || chunks_.back().size() == chunks_.back().capacity()) AddChunk();
    ++size_;
    return chunks_.back().emplace_back(std::forward<Arguments>(arguments)...);
  }

  void clear() {
    chunks_.clear();
    size_ = 0;
  }

 private:
  // The first chunk holds 2^kFirstBits elements, each further one as many as all before it,
  // until a chunk takes some 16 MB; from there on all are of that size.
  static constexpr std::size_t kFirstBits = 10;
  static constexpr std::size_t kLargestBytes = std::size_t{16} << 20;
  static constexpr std::size_t kLargestBits =
      std::max(kFirstBits, static_cast<std::size_t>(std::bit_width(kLargestBytes / sizeof(T))));
  static constexpr std::size_t kLargest = std::size_t{1} << kLargestBits;
  static constexpr std::size_t kGrowingChunks = kLargestBits - kFirstBits + 1;
  static constexpr std::size_t kLargePageWorthy = std::size_t{4} << 20;  // bytes

  struct Place {
    std::size_t chunk;
    std::size_t offset;
  };

  static Place PlaceOf(std::size_t index) {
    if (index < kLargest) {
      const std::size_t chunk = static_cast<std::size_t>(std::bit_width(index >> kFirstBits));
      const std::size_t start = chunk == 0 ? 0 : std::size_t{1} << (kFirstBits + chunk - 1);
      return {chunk, index - start};
    }
    const std::size_t beyond = index - kLargest;
    return {kGrowingChunks + (beyond >> kLargestBits), beyond & (kLargest - 1)};
  }

  static std::size_t CapacityOf(std::size_t chunk) {
    if (chunk == 0) return std::size_t{1} << kFirstBits;
    if (chunk < kGrowingChunks) return std::size_t{1} << (kFirstBits + chunk - 1);
    return kLargest;
  }

  void AddChunk() {
    const std::size_t capacity = CapacityOf(chunks_.size());
    // A chunk never grows past the room it was given, so its elements never move.
    std::vector<T>& chunk = chunks_.emplace_back();
    chunk.reserve(capacity);
    const std::size_t bytes = capacity * sizeof(T);
    if (bytes >= kLargePageWorthy) AdviseLargePages(chunk.data(), bytes);
  }

  std::vector<std::vector<T>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace standin::pallund
