#pragma once
// What an evaluation of a segment, a curve or a path element gives.

#include <cstdint>

namespace kelvra {

enum class EvalOrder : std::int16_t {
  kPoint = 0,
  kTangent = 1,  // the unit tangent along increasing t (the derivative for segments)
  kSecond = 2,   // a cubic's second derivative, a line's zero vector, an arc's inward normal
};

}  // namespace kelvra
