#pragma once
// A growing sequence whose elements never move: it grows by whole chunks, so a reference to an
// element stays valid until the store is cleared. Appending is constant time. All chunks hold
// the same power of two of elements, some megabytes, so that finding an element is a shift and
// a mask; a chunk's memory is only touched as elements arrive, so a small document costs
// little.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <utility>
#include <vector>

namespace standin::pallund {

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
  }

  using Chunk = std::vector<T>;
  std::vector<Chunk> chunks_;
  std::size_t size_ = 0;
};

/// A growing sequence whose elements never move, in chunks that each hold twice the elements of
/// the one before: like a vector it allocates nothing while empty and little for a few
/// elements, but growing never copies what it holds into fresh memory, so that a sequence
/// written once and read seldom, as an undo step's journal, touches its memory once. Finding an
/// element takes a bit width and a shift.
template <class T>
class DoublingStore {
 public:
  std::size_t size() const { return size_; }

  T& operator[](std::size_t index) {
    const auto [chunk, offset] = Place(index);
    return chunks_[chunk][offset];
  }
  const T& operator[](std::size_t index) const {
    const auto [chunk, offset] = Place(index);
    return chunks_[chunk][offset];
  }

  template <class... Arguments>
  T& emplace_back(Arguments&&... arguments) {
    if (size_ == room_) AddChunk();
    ++size_;
    return chunks_.back().emplace_back(std::forward<Arguments>(arguments)...);
  }

 private:
  static constexpr std::size_t kFirstChunkBits = 2;
  static constexpr std::size_t kFirstChunk = std::size_t{1} << kFirstChunkBits;

  struct Placed {
    std::size_t chunk;
    std::size_t offset;
  };
  /// Chunk k starts at kFirstChunk * (2^k - 1).
  static Placed Place(std::size_t index) {
    const auto chunk = static_cast<std::size_t>(std::bit_width((index >> kFirstChunkBits) + 1)) - 1;
    return {chunk, index + kFirstChunk - (kFirstChunk << chunk)};
  }

  void AddChunk() {
    // A chunk never grows past the room it was given, so its elements never move.
    const std::size_t added = kFirstChunk << chunks_.size();
    chunks_.emplace_back().reserve(added);
    room_ += added;
  }

  std::vector<std::vector<T>> chunks_;
  std::size_t size_ = 0;
  std::size_t room_ = 0;  // the elements that the chunks hold when full
};

}  // namespace standin::pallund
