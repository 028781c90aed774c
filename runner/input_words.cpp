#include "runner/input_words.h"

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
constexpr std::array<Modifier, 5> kModifiers = {{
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
constexpr std::string_view kEnd = "end";

InputWord Malformed(std::string_view word, std::string_view expected) {
  return {{}, Quoted(word) + " is not a valid input; write " + std::string(expected)};
}

/// Numbers separated by commas: "1.5,-2" gives two.
std::optional<std::vector<double>> ParseNumberList(std::string_view text) {
  std::vector<double> numbers;
  while (true) {
    const std::size_t comma = text.find(kCoordinateSeparator);
    std::optional<double> number = ParseNumber(text.substr(0, comma));
    if (!number) return std::nullopt;
    numbers.push_back(*number);
    if (comma == std::string_view::npos) return numbers;
    text.remove_prefix(comma + 1);
  }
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
  if (modified) return Malformed(word, "a click, drag or key after the modifier, as ctrl+@1,2");
  return std::nullopt;
}

}  // namespace

std::optional<InputWord> ParseInputWord(std::string_view word) {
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
         "  ctrl+ alt+ centre+ toggle+ constrain+\n"
         "                       modifiers in front of a click, drag or key, as ctrl+@1,2\n"
         "Inputs are used up in order; a point request with no input left is cancelled, and a\n"
         "question with no answer left is declined.\n";
}

}  // namespace runner
