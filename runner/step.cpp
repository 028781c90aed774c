/*
 * Finds named values and fields by exact name; the pointer returned aims into the searched vector,
 * or is null.
 */
#include "runner/step.h"

namespace runner {

const Value* StepArguments::Named(std::string_view name) const {
  for (const auto& [key, value] : named) {
    if (key == name) return &value;
  }
  return nullptr;
}

const FieldSpec* HostStepSpec::Field(std::string_view field_name) const {
  for (const FieldSpec& field : named) {
    if (field.name == field_name) return &field;
  }
  return nullptr;
}

}  // namespace runner
