#pragma once
// What the colour tests share: a fresh document with Tormid bound, the user's hands in the
// colour dialogs, a library file of our own, and the palette as plain values.

#include <filesystem>
#include <string>
#include <vector>

#include "host/entity.h"
#include "host/point_input.h"
#include "tests/support/document_test.h"

namespace tormid::test {

/// A palette entry as the tests compare it.
struct Entry {
  std::string name;
  host::Rgb colour;
  std::string information;
  host::ColorState state = host::ColorState::kNormal;
  friend bool operator==(const Entry&, const Entry&) = default;
};
std::ostream& operator<<(std::ostream& out, const Entry& entry);

using sarvello::test::DrawRectangle;

class ColourTest : public sarvello::test::DocumentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The user's actions in a dialog, queued in order.
  static void Press(int control);
  static void Type(int control, const std::string& text);
  static void Select(int control, std::vector<int> rows);
  static void PickColour(host::Rgb colour);
  static void Ok();
  static void Cancel();

  /// Writes a library file and makes it the file-open dialog's answer.
  void UseLibrary(const std::string& text);
  static std::vector<Entry> Palette();
  /// Runs the colour specs dialog as the host would, with Black's index as the current one.
  int RunColourSpecs(std::int16_t current = 0);

  std::filesystem::path library_;
};

}  // namespace tormid::test
