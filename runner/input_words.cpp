#include "runner/input_words.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "runner/phrase.h"
#include "runner/values.h"

namespace runner {

namespace {

using host::UserInput;

constexpr char kClickMark = '@';
constexpr std::string_view kDragMark = "drag@";
constexpr std::string_view kKeyMark = "key:";
constexpr std::string_view kReadoutMark = "readout:";
constexpr std::string_view kOptionMark = "option:";
constexpr char kPointSeparator = ':';
constexpr char kCoordinateSeparator = ',';

struct Modifier {
  std::string_view prefix;
  bool UserInput::*key = nullptr;
  int status_flag = 0;
};
constexpr std::array<Modifier, 6> kModifiers = {{
    {"adjust+", nullptr, host::status_flag::kArcTextOption},
    {"ctrl+", &UserInput::ctrl, 0},
    {"alt+", &UserInput::alt, 0},
    {"centre+", nullptr, host::status_flag::kFromCentre},
    {"toggle+", nullptr, host::status_flag::kToggle},
    {"constrain+", nullptr, host::status_flag::kConstrain},
}};

struct NamedKey {
  std::string_view name;
  int code = 0;
};
// The window system's key codes.
constexpr std::array<NamedKey, 6> kNamedKeys = {{
    {"tab", 9},
    {"esc", 27},
    {"enter", 13},
    {"space", 32},
    {"backspace", 8},
    {"delete", 46},
}};

struct NamedReply {
  std::string_view word;
  UserInput::Reply reply;
};
constexpr std::array<NamedReply, 3> kReplies = {{
    {"yes", UserInput::Reply::kYes},
    {"no", UserInput::Reply::kNo},
    {"ok", UserInput::Reply::kOk},
}};
constexpr std::string_view kCancel = "cancel";
constexpr std::string_view kDialogMark = "dialog:";
constexpr std::string_view kEnd = "end";

InputWord Malformed(std::string_view word, std::string_view expected) {
  return {{}, QuotedWord(word) + " is not a valid input; write " + std::string(expected)};
}

/// Values separated by commas, each read by `parse`: "1.5,-2" gives two numbers. None when
/// any of them cannot be read.
template <class T>
std::optional<std::vector<T>> ParseList(std::string_view text,
                                        std::optional<T> (*parse)(std::string_view)) {
  std::vector<T> values;
  while (true) {
    const std::size_t comma = text.find(kCoordinateSeparator);
    std::optional<T> value = parse(text.substr(0, comma));
    if (!value) return std::nullopt;
    values.push_back(*value);
    if (comma == std::string_view::npos) return values;
    text.remove_prefix(comma + 1);
  }
}

std::optional<std::vector<double>> ParseNumberList(std::string_view text) {
  return ParseList<double>(text, &ParseNumber);
}

std::optional<host::Point2D> ParsePoint(std::string_view text) {
  std::optional<std::vector<double>> numbers = ParseNumberList(text);
  if (!numbers || numbers->size() != 2) return std::nullopt;
  return host::Point2D{(*numbers)[0], (*numbers)[1]};
}

InputWord ParseDrag(std::string_view word, std::string_view points, const UserInput& modifiers) {
  constexpr std::string_view kForm = "drag@X0,Y0:X1,Y1";
  std::vector<host::Point2D> path;
  while (true) {
    const std::size_t colon = points.find(kPointSeparator);
    std::optional<host::Point2D> point = ParsePoint(points.substr(0, colon));
    if (!point) return Malformed(word, kForm);
    path.push_back(*point);
    if (colon == std::string_view::npos) break;
    points.remove_prefix(colon + 1);
  }
  if (path.size() < 2) return Malformed(word, kForm);
  UserInput start = modifiers;
  start.kind = UserInput::Kind::kDragStart;
  start.point = path.front();
  // The drag's end is the next input; the cursor passes the points between on its way there.
  UserInput release = modifiers;
  release.kind = UserInput::Kind::kClick;
  release.point = path.back();
  release.passed.assign(path.begin() + 1, path.end() - 1);
  // Ctrl is held on the way and let go at the last point passed, as a slanted marquee is set.
  release.ctrl_rises = release.ctrl && !release.passed.empty();
  return {{start, release}, {}};
}

std::optional<int> ParseKey(std::string_view name) {
  for (const NamedKey& key : kNamedKeys) {
    if (key.name == name) return key.code;
  }
  int code = 0;
  auto [stop, error] = std::from_chars(name.data(), name.data() + name.size(), code);
  constexpr int kLargestKeyCode = 255;
  if (!name.empty() && error == std::errc() && stop == name.data() + name.size() && code > 0 &&
      code <= kLargestKeyCode) {
    return code;
  }
  if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
    return std::toupper(static_cast<unsigned char>(name[0]));
  }
  return std::nullopt;
}

/// Inputs that the hand makes: clicks, drags and keys, after their modifiers.
std::optional<InputWord> ParseGesture(std::string_view word, std::string_view rest,
                                      const UserInput& modifiers, bool modified) {
  if (rest.starts_with(kClickMark)) {
    std::optional<host::Point2D> point = ParsePoint(rest.substr(1));
    if (!point) return Malformed(word, "@X,Y");
    UserInput click = modifiers;
    click.kind = UserInput::Kind::kClick;
    click.point = *point;
    return InputWord{{click}, {}};
  }
  if (rest.starts_with(kDragMark)) return ParseDrag(word, rest.substr(kDragMark.size()), modifiers);
  if (rest.starts_with(kKeyMark)) {
    std::optional<int> code = ParseKey(rest.substr(kKeyMark.size()));
    if (!code) return Malformed(word, "key:tab, key:esc, key:enter, key:A or key:N (a key code)");
    UserInput key = modifiers;
    key.kind = UserInput::Kind::kKey;
    key.key = *code;
    return InputWord{{key}, {}};
  }
  if (modified && rest == kEnd) {
    // A command that asks for no point reads the modifiers of its first input.
    UserInput end = modifiers;
    end.kind = UserInput::Kind::kEnd;
    return InputWord{{end}, {}};
  }
  if (modified) {
    return Malformed(word, "a click, drag, key or end after the modifier, as ctrl+@1,2");
  }
  return std::nullopt;
}

std::optional<int> ParseWhole(std::string_view text) {
  int value = 0;
  auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || stop != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<std::vector<int>> ParseWholeList(std::string_view text) {
  return ParseList<int>(text, &ParseWhole);
}

struct NamedScroll {
  std::string_view name;
  host::DialogAction::Scroll scroll;
};
constexpr std::array<NamedScroll, 4> kScrolls = {{
    {"line-up", host::DialogAction::Scroll::kLineUp},
    {"line-down", host::DialogAction::Scroll::kLineDown},
    {"page-up", host::DialogAction::Scroll::kPageUp},
    {"page-down", host::DialogAction::Scroll::kPageDown},
}};
constexpr int kLargestComponent = 255;

/// The control's id before the first colon, and what follows it (empty without a colon).
bool SplitControl(std::string_view text, int& control, std::string_view& rest, bool& has_rest) {
  const std::size_t colon = text.find(kPointSeparator);
  has_rest = colon != std::string_view::npos;
  std::optional<int> id = ParseWhole(text.substr(0, colon));
  if (!id) return false;
  control = *id;
  rest = has_rest ? text.substr(colon + 1) : std::string_view();
  return true;
}

constexpr std::string_view kDialogForms =
    "dialog:set:ID:TEXT, dialog:select:ID:ROWS, dialog:press:ID, dialog:scroll:ID:HOW, "
    "dialog:click:X,Y, dialog:timer:ID[:N] or dialog:colour:R,G,B";

/// What to write instead when a dialog action is malformed; none when it was read.
using Expected = std::optional<std::string_view>;

Expected ReadClick(std::string_view text, host::DialogAction& action) {
  std::optional<host::Point2D> point = ParsePoint(text);
  if (!point) return "dialog:click:X,Y (in the dialog's units)";
  action.kind = host::DialogAction::Kind::kClick;
  action.point = *point;
  return std::nullopt;
}

Expected ReadColour(std::string_view text, host::DialogAction& action) {
  constexpr std::size_t kComponents = 3;
  std::optional<std::vector<int>> rgb = ParseWholeList(text);
  const auto in_range = [](int c) { return c >= 0 && c <= kLargestComponent; };
  if (!rgb || rgb->size() != kComponents || !std::all_of(rgb->begin(), rgb->end(), in_range)) {
    return "dialog:colour:R,G,B (each 0 to 255)";
  }
  action.kind = host::DialogAction::Kind::kColour;
  action.rows = std::move(*rgb);
  return std::nullopt;
}

Expected ReadSet(std::string_view value, host::DialogAction& action) {
  action.kind = host::DialogAction::Kind::kSet;
  action.text = std::string(value);
  if (value == "on" || value == "off") action.number = value == "on" ? 1.0 : 0.0;
  if (std::optional<double> number = ParseNumber(value)) action.number = *number;
  return std::nullopt;
}

Expected ReadSelect(std::string_view rows_text, host::DialogAction& action) {
  action.kind = host::DialogAction::Kind::kSelect;
  if (rows_text == "none") return std::nullopt;
  std::optional<std::vector<int>> rows = ParseWholeList(rows_text);
  if (!rows) return "dialog:select:ID:ROWS (rows from 0 at the top, as 0,2, or none)";
  action.rows = std::move(*rows);
  return std::nullopt;
}

Expected ReadScroll(std::string_view how, host::DialogAction& action) {
  action.kind = host::DialogAction::Kind::kScroll;
  for (const NamedScroll& named : kScrolls) {
    if (named.name == how) {
      action.scroll = named.scroll;
      return std::nullopt;
    }
  }
  std::optional<int> position = ParseWhole(how);
  if (!position) {
    return "dialog:scroll:ID:HOW (line-up, line-down, page-up, page-down or a position)";
  }
  action.number = *position;
  return std::nullopt;
}

/// One tick unless the word names how many.
Expected ReadTimer(std::optional<std::string_view> ticks_text, host::DialogAction& action) {
  action.kind = host::DialogAction::Kind::kTimer;
  action.number = 1;
  if (!ticks_text) return std::nullopt;
  std::optional<int> ticks = ParseWhole(*ticks_text);
  if (!ticks || *ticks < 1) return "dialog:timer:ID or dialog:timer:ID:N (ticks)";
  action.number = *ticks;
  return std::nullopt;
}

/// The actions on one control: its id, then what to do with it.
Expected ReadControlAction(std::string_view verb, std::string_view text,
                           host::DialogAction& action) {
  std::string_view rest;
  bool has_rest = false;
  if (!SplitControl(text, action.control, rest, has_rest)) return kDialogForms;
  if (verb == "press" && !has_rest) {
    action.kind = host::DialogAction::Kind::kPress;
    return std::nullopt;
  }
  if (verb == "set" && has_rest) return ReadSet(rest, action);
  if (verb == "select" && has_rest) return ReadSelect(rest, action);
  if (verb == "scroll" && has_rest) return ReadScroll(rest, action);
  if (verb == "timer") return ReadTimer(has_rest ? Expected(rest) : std::nullopt, action);
  return kDialogForms;
}

/// An action in a module's own dialog: dialog:press:ID, dialog:set:ID:TEXT and the others.
InputWord ParseDialogWord(std::string_view word) {
  const std::string_view body = word.substr(kDialogMark.size());
  const std::size_t colon = body.find(kPointSeparator);
  if (colon == std::string_view::npos) return Malformed(word, kDialogForms);
  const std::string_view verb = body.substr(0, colon);
  const std::string_view text = body.substr(colon + 1);
  UserInput input;
  input.kind = UserInput::Kind::kDialog;
  Expected fault = verb == "click"    ? ReadClick(text, input.dialog)
                   : verb == "colour" ? ReadColour(text, input.dialog)
                                      : ReadControlAction(verb, text, input.dialog);
  if (fault) return Malformed(word, *fault);
  return {{input}, {}};
}

}  // namespace

std::optional<InputWord> ParseInputWord(std::string_view word) {
  if (word.starts_with(kDialogMark)) return ParseDialogWord(word);
  for (const NamedReply& named : kReplies) {
    if (word == named.word) {
      UserInput answer;
      answer.kind = UserInput::Kind::kAnswer;
      answer.reply = named.reply;
      return InputWord{{answer}, {}};
    }
  }
  if (word == kCancel) {
    UserInput cancel;
    cancel.kind = UserInput::Kind::kCancel;
    return InputWord{{cancel}, {}};
  }
  if (word == kEnd) {
    UserInput end;
    end.kind = UserInput::Kind::kEnd;
    return InputWord{{end}, {}};
  }
  if (word.starts_with(kReadoutMark)) {
    std::optional<std::vector<double>> values = ParseNumberList(word.substr(kReadoutMark.size()));
    if (!values) return Malformed(word, "readout:W,H,... (numbers)");
    UserInput readout;
    readout.kind = UserInput::Kind::kReadout;
    readout.values = std::move(*values);
    return InputWord{{readout}, {}};
  }
  if (word.starts_with(kOptionMark)) {
    std::string_view number = word.substr(kOptionMark.size());
    int value = 0;
    auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || error != std::errc() || stop != number.data() + number.size()) {
      return Malformed(word, "option:N (a whole number)");
    }
    UserInput option;
    option.kind = UserInput::Kind::kOption;
    option.option = value;
    return InputWord{{option}, {}};
  }

  UserInput modifiers;
  std::string_view rest = word;
  bool modified = false;
  for (bool found = true; found;) {
    found = false;
    for (const Modifier& modifier : kModifiers) {
      if (!rest.starts_with(modifier.prefix)) continue;
      if (modifier.key) modifiers.*modifier.key = true;
      modifiers.status_flags |= modifier.status_flag;
      rest.remove_prefix(modifier.prefix.size());
      modified = found = true;
    }
  }
  return ParseGesture(word, rest, modifiers, modified);
}

std::string_view InputWordsHelp() {
  return "  @X,Y                 a click at X, Y (inches)\n"
         "  drag@X0,Y0:X1,Y1     a drag from X0, Y0 to X1, Y1; more :X,Y between are passed on "
         "the way\n"
         "  end                  ends the input, as Enter would\n"
         "  key:tab key:esc      a key: tab, esc, enter, space, backspace, delete, a letter, or\n"
         "  key:N                  its code N\n"
         "  readout:W,H,...      values typed into the readout bar (inches)\n"
         "  option:N             an option value chosen while the tool runs\n"
         "  yes no ok cancel     answers for questions and boxes; cancel also stops a point "
         "request\n"
         "  dialog:set:ID:TEXT   types TEXT into edit ID of a module's dialog (quote it for "
         "blanks),\n"
         "                         sets a check box on or off, a combo box to a row by its "
         "text\n"
         "  dialog:select:ID:ROWS  selects rows of list or combo box ID, from 0 at the top, as "
         "0,2\n"
         "  dialog:press:ID      presses button ID (1 OK, 2 Cancel), a check box or radio "
         "button\n"
         "  dialog:scroll:ID:HOW scrolls: line-up, line-down, page-up, page-down or a position\n"
         "  dialog:click:X,Y     clicks in the dialog; dialog:timer:ID[:N] lets a timer tick\n"
         "  dialog:colour:R,G,B  picks a colour in the colour chooser\n"
         "  ctrl+ alt+ centre+ toggle+ constrain+\n"
         "                       modifiers in front of a click, drag, key or end, as ctrl+@1,2\n"
         "Inputs are used up in order; a point request with no input left is cancelled, and a\n"
         "question with no answer left is declined. A dialog plays the dialog: words, ok and\n"
         "cancel that follow it, then presses OK.\n";
}

}  // namespace runner
