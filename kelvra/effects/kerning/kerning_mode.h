#pragma once
// The kerning modes: how much optical spacing the letters get on top of the correction that
// closes each gap, and how much of the caller's spacing value (its word spacing) is kept.

#include <cstdint>

namespace kelvra {

enum class KerningMode : std::int16_t {
  kOff = 0,          // every gap stays as it is; the letters are not read
  kWide = 1,         // touching, plus twice the ink spacing
  kNormal = 2,       // touching, plus the ink spacing; any value without a mode of its own
  kClose = 3,        // touching, plus half the ink spacing
  kTouching = 4,     // the letters just touch
  kOverlapping = 5,  // the letters reach into each other by a tenth of the narrower one
};

/// The mode that a caller's value asks for; values without a mode of their own are kNormal.
constexpr KerningMode ModeOf(std::int16_t value) {
  const auto mode = static_cast<KerningMode>(value);
  switch (mode) {
    case KerningMode::kOff:
    case KerningMode::kWide:
    case KerningMode::kClose:
    case KerningMode::kTouching:
    case KerningMode::kOverlapping:
      return mode;
    default:
      return KerningMode::kNormal;
  }
}

/// What the ink spacing is multiplied by.
constexpr double InkSpacingFactor(KerningMode mode) {
  switch (mode) {
    case KerningMode::kWide:
      return 2.0;
    case KerningMode::kClose:
      return 0.5;
    default:
      return 1.0;
  }
}

/// What the caller's spacing value is multiplied by.
constexpr double SpacingValueFactor(KerningMode mode) {
  switch (mode) {
    case KerningMode::kWide:
      return 2.0;
    case KerningMode::kClose:
      return 0.5;
    case KerningMode::kTouching:
      return 0.3;
    case KerningMode::kOverlapping:
      return 0.2;
    default:
      return 1.0;
  }
}

}  // namespace kelvra
