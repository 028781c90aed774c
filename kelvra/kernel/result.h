#pragma once
// A value, or the failure code that says why there is none. An outcome that is not a failure
// (nothing to do, apart, touching) is part of the value.

#include <cassert>
#include <optional>
#include <utility>

#include "kelvra/kernel/code.h"

namespace kelvra {

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT(google-explicit-constructor)
  /// A failure.
  Result(Code code) : code_(code) {  // NOLINT(google-explicit-constructor)
    assert(Failed(code));
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  /// kDone with a value, else the failure.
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
  /// By value from a temporary, so that `for (x : *Make())` does not outlive the result.
  T operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T value_or(T fallback) const& { return ok() ? *value_ : std::move(fallback); }

 private:
  std::optional<T> value_;
  Code code_ = Code::kDone;
};

}  // namespace kelvra
