#pragma once
// A value or the code that says why there is none.

#include <cassert>
#include <optional>
#include <utility>

#include "kelvra/kernel/code.h"

namespace kelvra {

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value, Code code = Code::kDone) : value_(std::move(value)), code_(code) {}
  /// A code alone: a failure, or an outcome that carries no value.
  Result(Code code) : code_(code) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  Code code() const { return code_; }

  T& value() & {
    assert(ok());
    return *value_;
  }
  const T& value() const& {
    assert(ok());
    return *value_;
  }
  T&& value() && {
    assert(ok());
    return std::move(*value_);
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

 private:
  std::optional<T> value_;
  Code code_;
};

}  // namespace kelvra
