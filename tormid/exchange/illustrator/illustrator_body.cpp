/*
 * Reads the drawing part of an Illustrator file line by line and builds its paths, compound paths
 * and text in the host's lists. Numbers gather on one operand stack, the latest name and string
 * wait beside it, and an operator letter then consumes what it needs. A path stays open after its
 * paint operator and is finished by what follows: the next moveto, a T text operator, a compound
 * boundary or the end. Colour operators switch the layer that later objects go to, except inside
 * an open compound, whose own list is the target until it closes.
 */
#include "tormid/exchange/illustrator/illustrator_body.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "host/entities.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "tormid/exchange/illustrator/illustrator_text.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/body_lines.h"
#include "tormid/exchange/postscript/colour_layer.h"
#include "tormid/exchange/postscript/colour_values.h"
#include "tormid/exchange/postscript/import_path.h"
#include "tormid/exchange/postscript/operand_stack.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::illustrator {

namespace {

using postscript::HasPrefix;

constexpr std::array<std::string_view, 4> kEndMarkers = {"%%Trailer", "%%PageTrailer", "_E end",
                                                         "%%EOF"};
/// A block from a line beginning with the opener through the first beginning with the closer;
/// only the first characters of each are compared, as many as the file format has always used.
struct SkippedBlock {
  std::string_view opener;
  std::string_view closer;
};
constexpr std::array<SkippedBlock, 6> kSkippedBlocks = {{
    {"%AI3_BeginCrops", "%AI3_EndCrops"},
    {"%%BeginPattern:", "%%EndPattern"},
    {"%AI3_BeginPattern:", "%AI3_EndPattern"},
    {"%AI5_Begin_NonPrinti", "%AI5_End_NonPrinting"},
    {"%AI5_BeginGradien", "%AI5_EndGradien"},
    {"%AI5_BeginPalette", "%AI5_EndPalet"},
}};

/// A lone moveto reverses the clockwise path just before it when it lies within this of the
/// centre of that path's box.
constexpr double kLoneMoveNear = 0.0001;

using postscript::Flow;

/// A NUL is an operator like any other character that starts no token; "[" marks an array.
constexpr postscript::LineDialect kDialect{.nul_ends_line = false,
                                           .passed_over = "]",
                                           .name_end = postscript::NameEnd::kDelimiter,
                                           .strings = postscript::StringDialect::kIllustrator,
                                           .procedures = false,
                                           .words = false};

// ScanLine feeds this class: the overrides keep names, strings and array starts, and Operator acts
// on them. ReadIllustratorBody makes a new Body for each call, so no state passes between imports.
class Body : private postscript::LineTokens {
 public:
  Body(postscript::LineSource& lines, host::TextBuild& text, const postscript::ImportUnits& units)
      : lines_(lines), units_(units), target_(TargetList()), text_(text, units, target_) {}

  int Run();

 private:
  enum class Colour { kGray, kCmyk, kCustom };

  void Name(std::string&& name) override { name_ = std::move(name); }
  void String(std::string&& text) override { string_ = std::move(text); }
  // Remembers how deep the stack was at the bracket, so that an operator can later tell the
  // array's values from operands pushed before it.
  void OpenArray() override { array_mark_ = stack_.size(); }
  /// One operator at `at`; none from the kind-specific readers when the letter is not theirs.
  Flow Operator(std::string_view line, std::size_t& at) override;
  std::optional<Flow> PathOperator(char c, std::string_view line, std::size_t& at);
  std::optional<Flow> StateOperator(char c, std::string_view line, std::size_t& at);
  std::optional<Flow> TextOperator(char c, std::string_view line, std::size_t& at);
  int End();
  int Stop();

  Flow MoveTo();
  Flow LineTo();
  Flow CurveTo(char kind);
  Flow Paint(char kind);
  void Discard();
  void BeginCompoundGroup();
  void EndCompoundGroup();
  Flow SetColour(Colour kind);
  std::string UnnamedColour();
  std::string CustomColour();
  void FinishImportedPath();
  void CloseCompound();
  bool Take(std::size_t count);
  TextOperands Operands() { return {stack_, name_, string_, target_}; }
  host::Point2D Point(double x, double y) const { return units_.ToDocument({x, y}); }

  postscript::LineSource& lines_;
  const postscript::ImportUnits& units_;
  host::Handle target_;
  IllustratorText text_;
  postscript::OperandStack stack_{kOperandDepth};
  std::array<double, 6> operands_{};
  std::size_t array_mark_ = 0;
  std::string name_;
  std::string string_;
  postscript::ImportPath path_;
  bool filled_ = false;
  host::Handle compound_ = host::kNoHandle;  // the open compound object
  host::Handle saved_target_ = host::kNoHandle;
  int compound_depth_ = 0;
  int colour_counter_ = 1;
  std::unordered_map<std::string, unsigned long> next_custom_suffix_;
  bool white_seen_ = false;
  // While set, Paint leaves the current path as it is; BB clears it.
  bool in_gradient_ = false;
};

int Body::Run() {
  while (true) {
    host::BusyScope::Step();
    const std::optional<std::string_view> line = lines_.Next();
    if (!line) return Stop();
    // The end markers come first and the blocks second, so a line that also counts as a
    // structuring comment still gets its special treatment instead of being skipped.
    if (postscript::HasAnyPrefix(*line, kEndMarkers)) return End();
    const SkippedBlock* block = nullptr;
    for (const SkippedBlock& candidate : kSkippedBlocks) {
      if (HasPrefix(*line, candidate.opener)) block = &candidate;
    }
    if (block) {
      if (!postscript::SkipThrough(lines_, block->closer)) return Stop();
      continue;
    }
    if (HasPrefix(*line, postscript::kStructuringComment)) continue;
    if (postscript::ScanLine(*line, kDialect, stack_, *this) == Flow::kStop) return Stop();
  }
}

int Body::End() {
  if (white_seen_) host::ShowErrorNumber(host::ErrorMessage::kDrawingUsesWhite);
  FinishImportedPath();
  const bool committed = text_.CommitPending();
  CloseCompound();
  return committed ? 1 : 0;
}

int Body::Stop() {
  // What was built before the stop stays in the drawing, finished.
  FinishImportedPath();
  CloseCompound();
  return 0;
}

bool Body::Take(std::size_t count) { return stack_.TakeTopOrClear(count, operands_); }

/// The character after an operator's first letter, or none at the end of the line.
char NextCharacter(std::string_view line, std::size_t at) {
  return at < line.size() ? line[at] : '\0';
}

/// Takes the second letter of a two-letter operator when it is one of `seconds`.
bool TakeSecondLetter(std::string_view line, std::size_t& at, std::string_view seconds) {
  const char next = NextCharacter(line, at);
  if (next == '\0' || seconds.find(next) == std::string_view::npos) return false;
  ++at;
  return true;
}

// Steps past the first letter, then offers it to the three readers in turn; their letters do not
// overlap, so the order does not matter. A letter that none of them knows clears the stack, which
// keeps its operands from being taken by a later operator.
Flow Body::Operator(std::string_view line, std::size_t& at) {
  const char c = line[at++];
  if (std::optional<Flow> flow = PathOperator(c, line, at)) return *flow;
  if (std::optional<Flow> flow = StateOperator(c, line, at)) return *flow;
  if (std::optional<Flow> flow = TextOperator(c, line, at)) return *flow;
  stack_.Clear();
  return Flow::kGo;
}

std::optional<Flow> Body::PathOperator(char c, std::string_view line, std::size_t& at) {
  switch (c) {
    case 'm':
      return MoveTo();
    case 'L':
      if (TakeSecondLetter(line, at, "bnB")) {  // Lb, Ln, LB: layers
        stack_.Clear();
        string_.clear();
        return Flow::kGo;
      }
      return LineTo();
    case 'l':
      return LineTo();
    case 'c':
    case 'C':
    case 'v':
    case 'V':
    case 'y':
    case 'Y':
      return CurveTo(c);
    case 'B':
      if (TakeSecondLetter(line, at, "gcmb")) {  // a gradient instance begins
        stack_.Clear();
        string_.clear();
        in_gradient_ = true;
        return Flow::kGo;
      }
      // The second B of BB ends the gradient before Paint is called; in the other order Paint
      // would still see in_gradient_ and do nothing.
      if (TakeSecondLetter(line, at, "B")) in_gradient_ = false;
      return Paint(c);
    case 'f':
    case 'F':
    case 's':
    case 'S':
    case 'b':
      return Paint(c);
    case 'N':
    case 'n':
      Discard();
      return Flow::kGo;
    case '*':
      if (postscript::EndsWord(NextCharacter(line, at))) {
        Discard();
        string_.clear();
      } else if (TakeSecondLetter(line, at, "u")) {
        BeginCompoundGroup();
      } else if (TakeSecondLetter(line, at, "U")) {
        EndCompoundGroup();
      } else {
        // Steps over the second letter of an unknown starred operator. Left in place, the w of
        // "*w" would be read as an operator of its own and take an operand.
        ++at;
      }
      return Flow::kGo;
    default:
      return std::nullopt;
  }
}

std::optional<Flow> Body::StateOperator(char c, std::string_view line, std::size_t& at) {
  switch (c) {
    case 'g':
    case 'G':
      return SetColour(Colour::kGray);
    case 'k':
    case 'K':
      return SetColour(Colour::kCmyk);
    case 'x':
    case 'X':
      return SetColour(Colour::kCustom);
    case 'w':
    case 'J':
    case 'M':
    case 'i':
    case 'j':
    case 'D':
    case 'O':
    case 'R':
      Take(1);
      return Flow::kGo;
    case 'A':
      if (TakeSecondLetter(line, at, "pr")) {
        stack_.Clear();
      } else {
        Take(1);
      }
      return Flow::kGo;
    case 'd':
      // Drops the array and what follows it together. With "[3 2] 0 d" on an empty stack the mark
      // is 0, three values are pending and none remain.
      stack_.DropTo(array_mark_);
      return Flow::kGo;
    case 'u':
    case 'U':
    case 'q':
    case 'Q':
    case 'h':
    case 'H':
    case 'W':
    case 'Z':
      return Flow::kGo;
    default:
      return std::nullopt;
  }
}

std::optional<Flow> Body::TextOperator(char c, std::string_view line, std::size_t& at) {
  switch (c) {
    case 'T': {
      const char next = NextCharacter(line, at);
      if (postscript::EndsWord(next)) return Flow::kGo;
      FinishImportedPath();
      ++at;
      TextOperands in = Operands();
      return text_.Operator(next, in) ? Flow::kGo : Flow::kStop;
    }
    case 'z': {
      TextOperands in = Operands();
      text_.OldFont(in);
      return Flow::kGo;
    }
    case 'a':
    case 'e':
    case 'I':
    case 'o':
    case 'r': {
      TextOperands in = Operands();
      text_.OldMatrix(in, array_mark_);
      return Flow::kGo;
    }
    case 't': {
      TextOperands in = Operands();
      return text_.OldShow(in) ? Flow::kGo : Flow::kStop;
    }
    default:
      return std::nullopt;
  }
}

// Operands are checked first, so a moveto with too few leaves the open path untouched. The
// previous path is finished before filled_ is reset, because finishing writes that flag to it.
Flow Body::MoveTo() {
  if (!Take(2)) return Flow::kGo;
  FinishImportedPath();
  // The compound object is made by the first moveto of the group rather than by its opening, so a
  // group without paths builds nothing. From here target_ is the compound's own list, and
  // CloseCompound brings back the saved one.
  if (compound_depth_ > 0 && compound_ == host::kNoHandle) {
    const std::optional<host::PathBuild> compound =
        host::BeginPathEntity(target_, host::SubKind::kCompound, 0);
    if (!compound) return Flow::kStop;
    compound_ = compound->object;
    saved_target_ = target_;
    target_ = compound->head;
  }
  filled_ = false;
  return path_.Begin(target_, Point(operands_[0], operands_[1])) ? Flow::kGo : Flow::kStop;
}

Flow Body::LineTo() {
  if (!Take(2)) return Flow::kGo;
  return path_.LineTo(Point(operands_[0], operands_[1])) ? Flow::kGo : Flow::kStop;
}

// The three forms share one cubic segment. The v form takes the current point as first control;
// the y form lets the second control coincide with the end, so "1 2 3 4 y" gives controls (1, 2)
// and (3, 4) and the end (3, 4), before conversion to document units. Letter case makes no
// difference here.
Flow Body::CurveTo(char kind) {
  const bool full = kind == 'c' || kind == 'C';
  if (!Take(full ? 6 : 4)) return Flow::kGo;
  const auto& v = operands_;
  host::Point2D control1, control2, end;
  if (full) {
    control1 = Point(v[0], v[1]);
    control2 = Point(v[2], v[3]);
    end = Point(v[4], v[5]);
  } else if (kind == 'v' || kind == 'V') {
    control1 = path_.current();
    control2 = Point(v[0], v[1]);
    end = Point(v[2], v[3]);
  } else {
    control1 = Point(v[0], v[1]);
    control2 = end = Point(v[2], v[3]);
  }
  return path_.CurveTo(control1, control2, end) ? Flow::kGo : Flow::kStop;
}

// Marks the path but does not finish it; FinishImportedPath writes filled_ again once the entity
// is finished. So f fills and closes, F fills and leaves the path open, s closes without a fill,
// and S only sets filled_ to false.
Flow Body::Paint(char kind) {
  if (in_gradient_ || !path_.is_open()) return Flow::kGo;
  filled_ = kind == 'f' || kind == 'F' || kind == 'b' || kind == 'B';
  if (filled_) host::SetPathFillFlag(path_.object(), true);
  // The upper-case painters leave an open path open.
  const bool closes = kind == 'f' || kind == 's' || kind == 'b';
  if (closes && !path_.CloseToStart()) return Flow::kStop;
  return Flow::kGo;
}

void Body::Discard() { path_.Discard(); }

void Body::BeginCompoundGroup() {
  FinishImportedPath();
  ++compound_depth_;
}

// Only the outermost end closes the compound: for two nested groups the depth runs 1, 2, 1, 0. The
// last path is finished while compound_ is still set, since that is what makes FinishImportedPath
// reverse it.
void Body::EndCompoundGroup() {
  FinishImportedPath();
  if (compound_depth_ == 0) return;  // a stray end of a group
  if (--compound_depth_ == 0) CloseCompound();
}

void Body::CloseCompound() {
  if (compound_ == host::kNoHandle) return;
  host::FinishEntity(compound_);
  target_ = saved_target_;
  compound_ = host::kNoHandle;
}

// Operands are taken before the compound test, so that an ignored colour does not leave them
// pending. Ignoring it also keeps target_ on the compound's list; a new layer there would send the
// remaining subpaths outside the compound.
Flow Body::SetColour(Colour kind) {
  const std::size_t needed = kind == Colour::kGray ? 1 : kind == Colour::kCmyk ? 4 : 5;
  if (!Take(needed)) return Flow::kGo;
  // Inside an open compound the colour is that of its first path.
  if (compound_ != host::kNoHandle && compound_depth_ > 0) return Flow::kGo;
  const auto& v = operands_;
  // For a custom colour the fifth operand is turned round: 0.25 is passed on as 0.75, and 0 as the
  // full 1.0.
  const host::Rgb rgb = kind == Colour::kGray ? postscript::GrayToRgb(v[0])
                        : kind == Colour::kCmyk
                            ? postscript::CmykToRgb(v[0], v[1], v[2], v[3])
                            : postscript::CmykToRgb(v[0], v[1], v[2], v[3], 1.0 - v[4]);
  if (postscript::IsWhite(rgb)) white_seen_ = true;
  const postscript::ColourLayer layer = postscript::FindOrCreateColourLayer(
      rgb, [&] { return kind == Colour::kCustom ? CustomColour() : UnnamedColour(); });
  if (!layer.ok) return Flow::kStop;
  if (layer.layer != host::kNoHandle) target_ = layer.layer;
  text_.SetLayer(target_);
  return Flow::kGo;
}

// The counter keeps the number it last returned. With layers "1" and "2" present the result is
// "3", and the next call starts by testing 3 again.
std::string Body::UnnamedColour() {
  std::string name = std::to_string(colour_counter_);
  while (host::GetColorLayerByName(name) != host::kNoHandle)
    name = std::to_string(++colour_counter_);
  return name;
}

std::string Body::CustomColour() {
  // Names only ever get taken during an import, so the search for a free one goes on from where
  // the last search for the same name stopped.
  unsigned long& counter = next_custom_suffix_[string_];
  // The first use of a name tries it bare, and clashes number it: with Red and Red1 taken the
  // result is Red2 and the counter stays at 2. string_ is emptied last, because the search still
  // needs it.
  std::string name = counter == 0 ? string_ : string_ + std::to_string(counter);
  while (host::GetColorLayerByName(name) != host::kNoHandle)
    name = string_ + std::to_string(++counter);
  string_.clear();
  return name;
}

// Does nothing without an open path, so callers need no test of their own. A path that is only a
// moveto builds nothing; it serves as a mark on the path before it.
void Body::FinishImportedPath() {
  if (!path_.is_open()) return;
  if (path_.is_lone()) {
    const host::Point2D lone = path_.start();
    const host::Handle list = path_.list();
    // The start and the list are read before the discard, and the last entity after it; otherwise
    // the lone path would itself be found last.
    path_.Discard();
    const host::Handle last = host::GetEntityRecord(host::ListHeadOf(list)).last;
    // A finished path keeps its box in its record.
    const host::EntityRecord& record = host::GetEntityRecord(last);
    if (!record.dead && record.IsContainer(host::SubKind::kPath) &&
        !record.Has(host::entity_flag::kSolid) &&
        host::PointDistance(record.box().Centre(), lone) <= kLoneMoveNear) {
      host::FinishEntity(last);
      host::SetPathDirection(last, host::PathDirection::kReverse);
    }
    return;
  }
  const host::Handle object = path_.object();
  path_.Forget();
  host::FinishEntity(object);
  // A path that met no paint operator gets false here, since MoveTo reset filled_.
  host::SetPathFillFlag(object, filled_);
  if (compound_ != host::kNoHandle) host::SetPathDirection(object, host::PathDirection::kReverse);
}

}  // namespace

int ReadIllustratorBody(postscript::LineSource& lines, host::TextBuild& text,
                        const postscript::ImportUnits& units) {
  Body body(lines, text, units);
  return body.Run();
}

}  // namespace tormid::illustrator
