#pragma once
// The tables that walk a path's slots in both forms, and the element types they name.
//
// From a boundary slot s (where one element ends and the next begins, or slot 0) the next
// element starts at s + step(code(s), code(s + 1)); from an element start s the previous one
// starts at s - step(code(s), code(s - 1)). A step of -1 marks a pair that cannot occur.

#include <array>
#include <cstdint>
#include <optional>

#include "kelvra/kernel/path_record.h"
#include "kelvra/kernel/result.h"

namespace kelvra {

using ElementStepRow = std::array<std::int16_t, kElementCodeCount>;
extern const std::array<ElementStepRow, kElementCodeCount> ElementStepTable;

/// The long-form start code (8, 9, 10) of the element that a slot of this code belongs to.
extern const std::array<ElementCode, kElementCodeCount> LongStartCodeTable;
/// The number of slots of that element in the long form.
extern const std::array<std::int16_t, kElementCodeCount> LongElementSlotsTable;

/// True for a code that the tables know (0 to 10).
constexpr bool IsKnownCode(ElementCode code) {
  const auto value = static_cast<int>(code);
  return value >= 0 && value < kElementCodeCount;
}

/// The table's step between two codes; -1 for a pair that cannot occur or an unknown code.
inline std::int16_t StepBetween(ElementCode from, ElementCode to) {
  if (!IsKnownCode(from) || !IsKnownCode(to)) return -1;
  return ElementStepTable[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
}

/// The element type that a type code names (1 line, 3 cubic, 4 arc); none for other codes.
constexpr std::optional<ElementType> ElementTypeOf(ElementCode type_code) {
  switch (type_code) {
    case ElementCode::kLineEnd:
      return ElementType::kLine;
    case ElementCode::kControl:
      return ElementType::kCubic;
    case ElementCode::kArcMiddle:
      return ElementType::kArc;
    default:
      return std::nullopt;
  }
}

/// The slots an element adds in the short form: 1 line, 3 cubic, 4 arc.
constexpr std::int32_t ShortElementSlots(ElementType type) {
  return type == ElementType::kLine ? 1 : type == ElementType::kCubic ? 3 : 4;
}
/// The slots of an element read from its first slot: 2 line, 4 cubic, 5 arc.
constexpr std::int32_t ElementSpan(ElementType type) { return ShortElementSlots(type) + 1; }

/// slot plus the short-form slots of an element of this type code; kBadElement for a code
/// that names no element type.
Result<std::int32_t> StepByElementType(ElementCode type_code, std::int32_t slot);

}  // namespace kelvra
