// The system's colour chooser: it takes the colour that the next queued input picks.

#include "host/messages.h"
#include "host/windowing.h"
#include "standin/pallund/internal.h"

namespace host {

namespace {
constexpr std::size_t kComponents = 3;
}  // namespace

// A colour input is used up and returned, and a cancel is used up and gives nothing. Other input
// also counts as cancelled here but stays queued for the next reader.
std::optional<Rgb> ChooseColor(Rgb initial, CustomColours* /*custom_colours*/) {
  const UserInput* next = standin::pallund::NextInput();
  // The row count is checked before the rows are read as red, green and blue; a colour action with
  // two rows, say, picks nothing and is not dropped.
  if (next != nullptr && next->kind == UserInput::Kind::kDialog &&
      next->dialog.kind == DialogAction::Kind::kColour && next->dialog.rows.size() == kComponents) {
    const Rgb chosen{next->dialog.rows[0], next->dialog.rows[1], next->dialog.rows[2]};
    standin::pallund::DropNextInput();
    TraceText("colour chooser from %d %d %d: %d %d %d", initial.red, initial.green, initial.blue,
              chosen.red, chosen.green, chosen.blue);
    return chosen;
  }
  const bool cancel =
      next != nullptr &&
      (next->kind == UserInput::Kind::kCancel ||
       (next->kind == UserInput::Kind::kAnswer && next->reply == UserInput::Reply::kCancel));
  if (cancel) standin::pallund::DropNextInput();
  TraceText("colour chooser: no colour picked, cancelled");
  return std::nullopt;
}

}  // namespace host
