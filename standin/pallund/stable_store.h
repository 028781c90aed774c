#pragma once
// A growing sequence whose elements never move: it grows by whole chunks of fixed size, so a
// reference to an element stays valid until the store is cleared. Appending is constant time
// and allocates once a chunk, not once an element.

#include <cstddef>
#include <utility>
#include <vector>

namespace standin::pallund {

template <class T>
class StableStore {
 public:
  /// Elements in a chunk; a power of two, so that indexing is a shift and a mask.
  static constexpr std::size_t kChunkBits = 10;
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkBits;

  std::size_t size() const { return size_; }

  T& operator[](std::size_t index) { return chunks_[index >> kChunkBits][index & kMask]; }
  const T& operator[](std::size_t index) const {
    return chunks_[index >> kChunkBits][index & kMask];
  }
  T& back() { return (*this)[size_ - 1]; }

  template <class... Arguments>
  T& emplace_back(Arguments&&... arguments) {
    if (chunks_.empty() || chunks_.back().size() == kChunkSize) {
      // A chunk never grows past the room it was given, so its elements never move.
      chunks_.emplace_back().reserve(kChunkSize);
    }
    ++size_;
    return chunks_.back().emplace_back(std::forward<Arguments>(arguments)...);
  }

  void clear() {
    chunks_.clear();
    size_ = 0;
  }

 private:
  static constexpr std::size_t kMask = kChunkSize - 1;

  std::vector<std::vector<T>> chunks_;
  std::size_t size_ = 0;
};

}  // namespace standin::pallund
