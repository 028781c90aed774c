/*
 * Scripts a user's session with the colour dialogs and reads back what it did to the palette. The
 * action helpers only append one input each to the host's queue; nothing happens until
 * RunColourSpecs starts the command and the dialogs take the inputs in that order. A test
 * therefore queues its whole sequence, and writes its library file, before that call. SetUp
 * empties the queue and the file dialog's answer, so neither carries over between tests.
 */
#include "tests/tormid/output/colours/colour_test.h"
#include "tests/support/inputs.h"

#include <fstream>
#include <ostream>

#include "host/layers.h"
#include "host/windowing.h"
#include "standin/dialogs/file_dialog_answer.h"
#include "tormid/exchange/module.h"
#include "tormid/exports.h"
#include "tormid/output/colours/color_info_dialog.h"

namespace tormid::test {

namespace {

host::UserInput DialogInput(host::DialogAction::Kind kind, int control) {
  host::UserInput input;
  input.kind = host::UserInput::Kind::kDialog;
  input.dialog.kind = kind;
  input.dialog.control = control;
  return input;
}

void Reply(host::UserInput::Reply reply) { host::QueueInput(sarvello::test::AnswerWith(reply)); }

}  // namespace

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << '"' << entry.name << "\" (" << entry.colour.red << ", " << entry.colour.green
             << ", " << entry.colour.blue << ") \"" << entry.information << "\" state "
             << static_cast<int>(entry.state);
}

void ColourTest::SetUp() {
  DocumentTest::SetUp();
  // The binding outlives a test, so LibMain runs only when no earlier test in the process has left
  // a module bound.
  if (Bound().module == nullptr) {
    ASSERT_EQ(LibMain(nullptr, 0, 0, ""), 1);
  }
  host::ClearInput();
  library_ = host::GetTempFileName("vinyl");
  standin::SetFileDialogAnswer("");
}

void ColourTest::TearDown() {
  std::error_code ignored;
  std::filesystem::remove(library_, ignored);
  standin::SetFileDialogAnswer("");
}

void ColourTest::Press(int control) {
  host::QueueInput(DialogInput(host::DialogAction::Kind::kPress, control));
}

void ColourTest::Type(int control, const std::string& text) {
  host::UserInput input = DialogInput(host::DialogAction::Kind::kSet, control);
  input.dialog.text = text;
  host::QueueInput(input);
}

void ColourTest::Select(int control, std::vector<int> rows) {
  host::UserInput input = DialogInput(host::DialogAction::Kind::kSelect, control);
  input.dialog.rows = std::move(rows);
  host::QueueInput(input);
}

void ColourTest::PickColour(host::Rgb colour) {
  host::UserInput input = DialogInput(host::DialogAction::Kind::kColour, 0);
  // The three components travel in the rows field in the order red, green, blue, so {255, 0, 0} is
  // queued as rows 255, 0, 0.
  input.dialog.rows = {colour.red, colour.green, colour.blue};
  host::QueueInput(input);
}

void ColourTest::Ok() { Reply(host::UserInput::Reply::kOk); }
void ColourTest::Cancel() { Reply(host::UserInput::Reply::kCancel); }

void ColourTest::UseLibrary(const std::string& text) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before a dialog can open it.
  std::ofstream(library_, std::ios::binary) << text;
  standin::SetFileDialogAnswer(library_.string());
}

// Copies the fields in index order, so the result stays comparable after later commands change the
// host's table.
std::vector<Entry> ColourTest::Palette() {
  std::vector<Entry> palette;
  for (std::size_t index = 0; index < host::GetColorCount(); ++index) {
    const host::ColourDetail* entry = host::GetColorEntry(host::GetColorValue(index));
    palette.push_back({entry->name, entry->rgb, entry->information, entry->state});
  }
  return palette;
}

int ColourTest::RunColourSpecs(std::int16_t current) {
  int result = 0;
  RunCommand([&] {
    // A result other than 1 makes the callback return false, so RunCommand sees the same success
    // or failure as the test.
    result = ModifyColorInfos(host::GetHostState().frame_window, current, nullptr);
    return result == 1;
  });
  return result;
}

}  // namespace tormid::test
