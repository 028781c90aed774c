#pragma once
// The numbers a PostScript-family body has read and not yet used, up to a fixed depth that a
// dialect states; a file that pends more is refused.

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace tormid::postscript {

class OperandStack {
 public:
  explicit OperandStack(std::size_t capacity) : capacity_(capacity) { values_.reserve(capacity); }

  /// False, and nothing pushed, when the stack is already full.
  bool Push(double value) {
    if (values_.size() >= capacity_) return false;
    values_.push_back(value);
    return true;
  }
  std::size_t size() const { return values_.size(); }
  bool Has(std::size_t count) const { return values_.size() >= count; }
  /// The `count` topmost values, lowest first; the caller checks Has(count).
  std::span<const double> Top(std::size_t count) const {
    return std::span<const double>(values_).last(count);
  }
  /// Moves the `count` topmost values, lowest first, to the front of `into`; false, and the
  /// stack unchanged, when it holds fewer.
  bool TakeTop(std::size_t count, std::span<double> into) {
    if (!Has(count) || count > into.size()) return false;
    const std::span<const double> top = Top(count);
    std::copy(top.begin(), top.end(), into.begin());
    Pop(count);
    return true;
  }
  /// The same, but a stack that holds fewer is emptied, as some dialects read a short one.
  bool TakeTopOrClear(std::size_t count, std::span<double> into) {
    if (TakeTop(count, into)) return true;
    Clear();
    return false;
  }
  /// The values from a mark (an earlier size) to the top; a mark above the top gives none.
  std::span<const double> From(std::size_t mark) const {
    return std::span<const double>(values_).subspan(std::min(mark, values_.size()));
  }
  /// The values between two marks, clamped to what the stack holds.
  std::span<const double> Between(std::size_t low, std::size_t high) const {
    high = std::min(high, values_.size());
    low = std::min(low, high);
    return std::span<const double>(values_).subspan(low, high - low);
  }
  double operator[](std::size_t index) const { return values_[index]; }
  void Pop(std::size_t count) { values_.resize(values_.size() - std::min(count, values_.size())); }
  /// Drops back to a mark; a mark above the top changes nothing.
  void DropTo(std::size_t mark) { values_.resize(std::min(mark, values_.size())); }
  void Clear() { values_.clear(); }

 private:
  std::size_t capacity_;
  std::vector<double> values_;
};

}  // namespace tormid::postscript
