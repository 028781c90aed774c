/*
 * Holds the constant tables that let a walk step between elements by looking at two neighbouring
 * codes. The step table serves both directions: row 2, column 3 is the step of 3 from a cubic's
 * end over a following short cubic, and also back over the cubic that ends there. The other two
 * tables take a single code and share its numbering.
 */
#include "kelvra/kernel/path/element_tables.h"

namespace kelvra {

// clang-format off
const std::array<ElementStepRow, kElementCodeCount> ElementStepTable = {{
    //  0   1   2   3   4   5   6   7   8   9  10
    {  -1,  1, -1,  3,  4, -1, -1, -1, -1, -1, -1},  // 0
    {   1,  1,  1,  3,  4, -1, -1,  1, -1, -1, -1},  // 1
    {  -1,  1, -1,  3,  4, -1, -1, -1, -1, -1, -1},  // 2
    {  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 3
    {  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 4
    {  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 5
    {  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},  // 6
    {  -1,  1, -1,  3,  4, -1,  4, -1, -1, -1, -1},  // 7
    {  -1,  2,  4, -1, -1, -1, -1,  5, -1, -1, -1},  // 8
    {  -1,  2,  4,  4, -1, -1, -1,  5, -1, -1, -1},  // 9
    {  -1,  2,  4, -1,  5, -1, -1,  5, -1, -1, -1},  // 10
}};
// clang-format on

const std::array<ElementCode, kElementCodeCount> LongStartCodeTable = {
    ElementCode::kStart,      ElementCode::kLineStart, ElementCode::kCubicStart,
    ElementCode::kCubicStart, ElementCode::kArcStart,  ElementCode::kArcStart,
    ElementCode::kArcStart,   ElementCode::kArcStart,  ElementCode::kLineStart,
    ElementCode::kCubicStart, ElementCode::kArcStart,
};

// A path start, code 0, belongs to no element and so has no slots.
const std::array<std::int16_t, kElementCodeCount> LongElementSlotsTable = {0, 2, 4, 4, 5, 5,
                                                                           5, 5, 2, 4, 5};

Result<std::int32_t> StepByElementType(ElementCode type_code, std::int32_t slot) {
  const std::optional<ElementType> type = ElementTypeOf(type_code);
  if (!type) return Code::kBadElement;
  // A cubic's type code at slot 7 gives 10; the result is not compared with any path's length.
  return slot + ShortElementSlots(*type);
}

}  // namespace kelvra
