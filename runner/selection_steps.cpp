// `select` and `undo`. The selection holds what the user picked, in the order picked; a group
// member picks its whole group.

#include <cmath>

#include "host/entities.h"
#include "host/layers.h"
#include "host/selection.h"
#include "host/state.h"
#include "runner/drawing_order.h"
#include "runner/phrase.h"
#include "runner/step_runs.h"
#include "runner/values.h"

namespace runner {

namespace {

constexpr std::string_view kAll = "all";
constexpr std::string_view kNone = "none";
constexpr std::string_view kLayer = "layer";
constexpr std::string_view kForms =
    "write select all, select none, select layer NAME or select N...";

// Expects each positional value to hold text; std::get throws on a value of another type.
std::vector<std::string> Words(const StepArguments& arguments) {
  std::vector<std::string> words;
  for (const Value& value : arguments.positional) words.push_back(std::get<std::string>(value));
  return words;
}

/// Above this, not every whole number has a double of its own, so none names an object.
constexpr double kLargestObjectNumber = 9007199254740992.0;  // 2^53

/// The numbers of `select N...`, counting from 1; none when a word is not one.
std::optional<std::vector<std::size_t>> ObjectNumbers(const std::vector<std::string>& words) {
  std::vector<std::size_t> numbers;
  for (const std::string& word : words) {
    std::optional<double> number = ParseNumber(word);
    // "3" passes; "0", "2.5" and "1e16" do not, and NaN fails the last test because it equals
    // nothing. The range is tested before the cast below, which is undefined for a double that
    // size_t cannot hold.
    if (!number || *number < 1 || *number > kLargestObjectNumber ||
        *number != std::floor(*number)) {
      return std::nullopt;
    }
    numbers.push_back(static_cast<std::size_t>(*number));
  }
  return numbers;
}

void Pick(host::Handle object) {
  const host::Handle group = host::GetGroupOfMember(object);
  host::AddToSelection(group ? group : object);
}

}  // namespace

// Needs at least one word, since it reads the front. Only the first word is compared with the
// keywords, so a layer called "all" is still reached by `select layer all`.
std::string CheckSelect(const StepArguments& arguments) {
  const std::vector<std::string> words = Words(arguments);
  const std::string& first = words.front();
  if (first == kAll || first == kNone) {
    return words.size() == 1 ? std::string() : "select " + first + " takes nothing more";
  }
  if (first == kLayer)
    return words.size() == 2 ? std::string() : "give one layer name; " + std::string(kForms);
  if (!ObjectNumbers(words)) {
    return "objects are picked by their numbers from 1 (in picture order); " + std::string(kForms);
  }
  return {};
}

// Relies on the words having passed CheckSelect: words[1] and the dereferenced ObjectNumbers
// result are used without another test. The old selection is dropped first, so an unknown layer
// name leaves nothing selected.
StepOutcome RunSelect(StepContext&, const StepArguments& arguments) {
  const std::vector<std::string> words = Words(arguments);
  host::ClearSelection();
  if (words.front() == kNone) return StepOutcome::Done();
  if (words.front() == kAll) {
    for (host::Handle object : DrawingObjects()) Pick(object);
    return StepOutcome::Done();
  }
  if (words.front() == kLayer) {
    const host::Handle layer = host::GetColorLayerByName(words[1]);
    if (!layer) return StepOutcome::Failed(Join({"there is no colour layer ", Quoted(words[1])}));
    for (host::Handle object : host::Members(layer)) Pick(object);
    return StepOutcome::Done();
  }
  // Listed once before the first pick, so that all the numbers count in the same order.
  const std::vector<host::Handle> objects = DrawingObjects();
  const std::vector<std::size_t> numbers = *ObjectNumbers(words);
  for (std::size_t number : numbers) {
    if (number > objects.size()) {
      // Earlier numbers may already be picked: with 5 objects, `select 2 7` picks the second, then
      // fails at 7 and clears it, so a failed step leaves no partial selection.
      host::ClearSelection();
      return StepOutcome::Failed(Join({"there is no object ", std::to_string(number),
                                       "; the drawing has ", std::to_string(objects.size())}));
    }
    // ObjectNumbers lets through nothing below 1, so the subtraction cannot wrap.
    Pick(objects[number - 1]);
  }
  return StepOutcome::Done();
}

StepOutcome RunUndo(StepContext&, const StepArguments&) {
  if (!host::Undo()) return StepOutcome::Failed("there is nothing to undo");
  return StepOutcome::Done();
}

}  // namespace runner
