/*
 * Turns text operators into host text objects, collecting characters in the shared TextBuild. The
 * old operators set a font and a matrix and then make one object per shown string. The newer ones
 * start with To, which resets the object state and sets its kind; strings then gather until TO, a
 * new matrix or a line step commits them, except on a path, where each string is committed at
 * once. frame_ is derived from matrix_ and is empty when the matrix is flattened, in which case no
 * text is started.
 */
#include "tormid/exchange/illustrator/illustrator_text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tormid/exchange/postscript/colour_values.h"
#include "tormid/exchange/postscript/text_output.h"

namespace tormid::illustrator {

namespace {

using postscript::AffineMatrix;
using postscript::FontScaleOf;
using postscript::TextFrame;

constexpr double kZeroTolerance = 1e-8;
constexpr double kThousandth = 0.001;
constexpr double kHundredth = 0.01;
constexpr double kPercent = 100.0;
constexpr double kAutoKernThreshold = 0.5;
constexpr std::size_t kMatrixValues = 6;
constexpr std::size_t kMatrixWithStart = 7;
constexpr int kCentreCode = 1;
constexpr int kRightCode = 2;
constexpr std::uint16_t kSpace = 32;

/// A text operator read only for the operands that it takes off the stack.
struct IgnoredOperator {
  char second;
  std::size_t operands;
};
constexpr std::size_t kMostIgnoredOperands = 5;
constexpr std::array<IgnoredOperator, 8> kIgnoredOperators = {{
    {'r', 1},                     // Tr
    {'s', 1},                     // Ts
    {'A', 1},                     // TA
    {'q', 1},                     // Tq
    {'C', 3},                     // TC
    {'W', 3},                     // TW
    {'i', 3},                     // Ti
    {'h', kMostIgnoredOperands},  // Th
}};

bool IsZero(double v) { return std::abs(v) <= kZeroTolerance; }
bool IsLineBreak(std::uint16_t code) {
  return code == host::kCarriageReturn || code == host::kLineFeed;
}

host::TextAlignment JustificationOf(double alignment) {
  switch (postscript::RoundToShort(alignment)) {
    case kCentreCode:
      return host::TextAlignment::kCentre;
    case kRightCode:
      return host::TextAlignment::kRight;
    default:
      return host::TextAlignment::kLeft;
  }
}

}  // namespace

IllustratorText::IllustratorText(host::TextBuild& build, const postscript::ImportUnits& units,
                                 host::Handle layer)
    : build_(build), units_(units), layer_(layer), frame_(postscript::TextFrameOf(matrix_)) {}

// Strips one leading underscore, so "_Name" is looked up as "Name".
void IllustratorText::SetFont(std::string_view name) {
  if (!name.empty() && name.front() == '_') name.remove_prefix(1);
  font_ = postscript::LookUpFont(name);
}

// leading_ stays in points while kern_ is converted at once, and the code that uses them relies on
// that. old_size_ is kept apart because Tf changes font_size_ alone and OldMatrix needs the ratio
// of the two.
void IllustratorText::OldFont(TextOperands& in) {
  double v[4];
  if (!in.stack.TakeTopOrClear(4, v)) return;
  font_size_ = old_size_ = v[0];
  leading_ = v[1];
  kern_ = units_.PointsToUnits(v[2]);
  justification_ = JustificationOf(v[3]);
  SetFont(in.name);
}

void IllustratorText::OldMatrix(TextOperands& in, std::size_t array_mark) {
  const std::span<const double> array = in.stack.From(array_mark);
  if (array.size() < kMatrixValues) {
    in.stack.Clear();
    return;
  }
  matrix_ = AffineMatrix::Of(array.first(kMatrixValues));
  in.stack.DropTo(array_mark);
  layer_ = in.target;
  line_origin_ = {};
  frame_ = postscript::TextFrameOf(matrix_);
  // A zero font size or a flattened matrix would divide by zero: the scale then stays.
  if (frame_ && !IsZero(font_size_) && !IsZero(frame_->scale_y)) {
    // With equal sizes this is scale_x over scale_y: 0.5 across and 1.0 up gives letters half as
    // wide.
    horizontal_scale_ = old_size_ * frame_->scale_x / font_size_ / frame_->scale_y;
  }
}

bool IllustratorText::OldShow(TextOperands& in) {
  in.stack.Clear();
  const std::string text = std::move(in.string);
  in.string.clear();
  const host::Point2D origin = units_.ToDocument(matrix_.Apply(line_origin_));
  // The next line starts one leading lower in text space even when this string is empty: with a
  // leading of 14, successive lines start at y 0, -14 and -28.
  line_origin_.y -= leading_;
  if (text.empty() || !frame_) return true;
  const double height = units_.PointsToUnits(font_size_ * frame_->scale_y) / FontScaleOf(font_);
  host::InitCharAttributes(build_);
  host::ArcTextRecord& layout = build_.layout;
  layout.anchor = origin;
  layout.angle = frame_->baseline_angle;
  layout.width_ratio = horizontal_scale_;
  layout.mirrored = frame_->mirrored;
  layout.alignment = justification_;
  layout.height = height;
  host::TextCharRecord character;
  character.font = font_.font;
  character.style = font_.style;
  character.size = height;
  character.slant = frame_->slant;
  character.kerning = kern_;
  std::size_t index = 0;
  for (unsigned char byte : text) {
    character.code = byte;
    host::AppendTextChar(build_, index++, character);
  }
  return postscript::CommitText(build_, index, layer_).ok;
}

// An unknown kind counts as point text. Pending text must already have been committed by TO,
// because pending_ and count_ are reset here without a commit. Font, size, leading, spacing and
// matrix carry over from the object before.
void IllustratorText::NewObjectState(TextOperands& in, double kind) {
  kind_ = kind == static_cast<double>(Kind::kArea)   ? Kind::kArea
          : kind == static_cast<double>(Kind::kPath) ? Kind::kPath
                                                     : Kind::kPoint;
  layer_ = in.target;
  justification_ = host::TextAlignment::kLeft;
  pending_ = false;
  kerned_since_break_ = false;
  line_origin_ = line_step_ = {};
  horizontal_scale_ = 1.0;
  kern_ = 0.0;
  new_line_ = false;
  line_advance_x_ = 0.0;
  count_ = 0;
  last_break_.reset();
  record_ = host::TextCharRecord{};
  record_.font = font_.font;
  record_.style = font_.style;
}

bool IllustratorText::LastIsLineBreak() const {
  return count_ > 0 && count_ <= build_.characters.size() &&
         IsLineBreak(build_.characters[count_ - 1].code);
}

double IllustratorText::BreakAdvance() const {
  const double scale_y = frame_ ? frame_->scale_y : 1.0;
  return units_.PointsToUnits(leading_ * scale_y);
}

// frame_ must hold a value, which ShowString tests before the call.
void IllustratorText::StartObject(host::TextAlignment alignment) {
  record_.slant = frame_->slant;
  record_.size = units_.PointsToUnits(font_size_);
  base_adjustment_ = char_spacing_ * frame_->scale_x + record_.kerning;
  host::Point2D origin;
  if (kind_ == Kind::kPoint) {
    line_origin_ = origin = frame_->origin;
  } else {
    // line_origin_ stays in text space and the matrix is applied to a copy, so steps add up: two
    // steps of (0, -14) from (0, 0) lead to (0, -28). Without a new line the string goes on after
    // the width already shown, and kern_ is used up once.
    if (new_line_) {
      origin = line_origin_ + line_step_;
      line_origin_ = origin;
    } else {
      origin = {line_advance_x_ * units_.scale + line_origin_.x + kern_, line_origin_.y};
      kern_ = 0.0;
    }
    origin = matrix_.Apply(origin);
  }
  host::InitCharAttributes(build_);
  host::ArcTextRecord& layout = build_.layout;
  layout.anchor = units_.ToDocument(origin);
  layout.alignment = alignment;
  layout.mirrored = frame_->mirrored;
  layout.angle = frame_->baseline_angle;
  layout.width_ratio = horizontal_scale_;
  layout.height = record_.size / FontScaleOf(font_);
  // A Tt of 50 is held as 0.05 and becomes 5 times the font scale here.
  layout.tracking = tracking_ * FontScaleOf(font_) * kPercent;
  layout.line_advance = units_.PointsToUnits(leading_ * frame_->scale_y);
  last_break_.reset();
}

bool IllustratorText::ShowString(const std::string& text, bool justify_left) {
  if (!pending_) {
    frame_ = postscript::TextFrameOf(matrix_);
    if (!frame_) return true;  // a flattened matrix shows nothing
    StartObject(justify_left ? host::TextAlignment::kLeft : justification_);
  }
  const double font_scale = FontScaleOf(font_);
  for (unsigned char byte : text) {
    host::TextCharRecord character = record_;
    character.code = byte;
    character.size = record_.size / font_scale;
    character.kerning = base_adjustment_ + (byte == kSpace ? word_spacing_ * frame_->scale_x : 0.0);
    if (kind_ != Kind::kPoint && IsLineBreak(byte)) {
      // A break's advance is settled only when the next break arrives or the text is committed,
      // since a Tk before the next break suppresses it. With breaks at 1 and 3, reaching 3 sets
      // the advance of 1, and Commit(true) sets that of 3.
      if (!kerned_since_break_ && last_break_) {
        postscript::SetCharAdjustment(build_, *last_break_, BreakAdvance());
      }
      character.kerning = 0.0;
      last_break_ = count_;
      kerned_since_break_ = false;
    }
    host::AppendTextChar(build_, count_++, character);
  }
  if (count_ == 0) return true;
  if (kind_ != Kind::kPath) {
    pending_ = true;
    return true;
  }
  if (!Commit(true)) return false;
  if (!text.empty() && IsLineBreak(static_cast<unsigned char>(text.back()))) {
    new_line_ = true;
    line_advance_x_ = 0.0;
  } else {
    new_line_ = false;
    // The string just committed is still in build_. Its angle is zeroed so that the measurement
    // runs along the horizontal, and the width moves the start of the next string.
    build_.layout.angle = 0.0;
    line_advance_x_ += postscript::MeasureTextLine(build_);
  }
  return true;
}

// The state is reset even when the host refuses the text. A break at index 0 gets no advance from
// here.
bool IllustratorText::Commit(bool with_break_advance) {
  if (with_break_advance && last_break_ && *last_break_ > 0) {
    postscript::SetCharAdjustment(build_, *last_break_, BreakAdvance());
  }
  last_break_.reset();
  const bool made = postscript::CommitText(build_, count_, layer_).ok;
  count_ = 0;
  pending_ = false;
  return made;
}

bool IllustratorText::CommitPending() { return !pending_ || Commit(false); }

bool IllustratorText::LineStep(double dx, double dy) {
  if (IsZero(dx) && IsZero(dy)) return true;
  if (pending_) {
    if (IsZero(dy) && kern_ != 0.0) {
      if (count_ > 0) postscript::SetCharAdjustment(build_, count_ - 1, kern_ / units_.scale);
      kern_ = 0.0;
      return true;
    }
    if (kind_ == Kind::kPoint) {
      if (LastIsLineBreak()) {
        // The break already moves down by line_advance, so only the difference is added: with an
        // advance of 14 and a dy of -20, at one unit to the point, the adjustment is 6.
        postscript::SetCharAdjustment(build_, count_ - 1,
                                      -units_.PointsToUnits(dy) - build_.layout.line_advance);
      } else if (!Commit(false)) {
        return false;
      }
    }
  }
  if (kind_ != Kind::kPoint) {
    line_step_ = {dx, dy};
    new_line_ = true;
    line_advance_x_ = 0.0;
  }
  return true;
}

// A value from PlacementOperator means that the letter was its own, and tells success or refusal;
// StyleOperator cannot fail and only reports whether it knew the letter. A letter that neither
// knows does not stop the import.
bool IllustratorText::Operator(char second, TextOperands& in) {
  if (std::optional<bool> made = PlacementOperator(second, in)) return *made;
  if (StyleOperator(second, in)) return true;
  if (second == 'x' || second == 'j') {  // Tx, Tj
    const bool made = ShowString(in.string, second == 'x' && kind_ != Kind::kPoint);
    if (kind_ == Kind::kPath) in.string.clear();
    return made;
  }
  // Operators whose values the import does not use still consume them.
  for (const IgnoredOperator& ignored : kIgnoredOperators) {
    if (ignored.second != second) continue;
    double v[kMostIgnoredOperands];
    in.stack.TakeTopOrClear(ignored.operands, v);
  }
  return true;
}

std::optional<bool> IllustratorText::PlacementOperator(char second, TextOperands& in) {
  double v[kMatrixWithStart];
  switch (second) {
    case 'o':  // To
      if (in.stack.TakeTopOrClear(1, v)) NewObjectState(in, std::trunc(v[0]));
      return true;
    case 'O':  // TO
      return CommitPending();
    case 'p':  // Tp
      if (in.stack.TakeTopOrClear(kMatrixWithStart, v)) {
        // frame_ is left alone until ShowString starts the next object, so pending text keeps the
        // frame it began with. The seventh operand is taken but not used.
        matrix_ = AffineMatrix::Of(std::span<const double>(v, kMatrixValues));
        new_line_ = true;
        line_advance_x_ = 0.0;
      }
      return true;
    case 'm':  // Tm
      if (!in.stack.TakeTopOrClear(kMatrixValues, v)) return true;
      if (pending_ && !Commit(true)) return false;
      matrix_ = AffineMatrix::Of(std::span<const double>(v, kMatrixValues));
      new_line_ = true;
      line_advance_x_ = 0.0;
      kerned_since_break_ = false;
      return true;
    case 'd':  // Td
      return !in.stack.TakeTopOrClear(2, v) || LineStep(v[0], v[1]);
    case '*':  // T*
      if (kind_ == Kind::kPoint) {
        // Text ending in a line break has already moved to the next line, so it can go on
        // collecting.
        if (pending_ && !LastIsLineBreak()) return Commit(false);
      } else {
        line_step_ = {0.0, -leading_};
        new_line_ = true;
        line_advance_x_ = 0.0;
      }
      return true;
    default:
      return std::nullopt;
  }
}

bool IllustratorText::StyleOperator(char second, TextOperands& in) {
  constexpr std::size_t kMostStyleOperands = 2;
  double v[kMostStyleOperands];
  switch (second) {
    case 'f':  // Tf
      if (in.stack.TakeTopOrClear(1, v)) {
        // record_ changes at once, so a new font within pending text applies from the next
        // character on.
        font_size_ = v[0];
        SetFont(in.name);
        record_.font = font_.font;
        record_.style = font_.style;
        record_.size = units_.PointsToUnits(font_size_);
      }
      return true;
    case 'l':  // Tl
      if (in.stack.TakeTopOrClear(2, v)) leading_ = v[0];
      return true;
    case 'a':  // Ta
      if (in.stack.TakeTopOrClear(1, v)) {
        justification_ = JustificationOf(v[0]);
        // Alignment belongs to the whole layout, so a change also affects the point text already
        // collected.
        if (pending_ && kind_ == Kind::kPoint) build_.layout.alignment = justification_;
      }
      return true;
    case 'c':  // Tc
      if (in.stack.TakeTopOrClear(1, v)) char_spacing_ = units_.PointsToUnits(v[0]);
      return true;
    case 'w':  // Tw
      if (in.stack.TakeTopOrClear(1, v)) word_spacing_ = units_.PointsToUnits(v[0]);
      return true;
    case 't':  // Tt
      if (in.stack.TakeTopOrClear(1, v)) tracking_ = v[0] * kThousandth;
      return true;
    case 'z':  // Tz
      if (in.stack.TakeTopOrClear(1, v)) horizontal_scale_ = v[0] * kHundredth;
      return true;
    case 'k':  // Tk
      if (in.stack.TakeTopOrClear(2, v)) {
        // A first operand above 0.5 selects automatic kerning and gives 0. Otherwise the second is
        // in thousandths of the font size: 100 at size 12 is 1.2 points, and the character before
        // is then adjusted by -1.2 points.
        kern_ =
            v[0] > kAutoKernThreshold ? 0.0 : units_.PointsToUnits(v[1] * kThousandth * font_size_);
        if (pending_ && count_ > 0) postscript::SetCharAdjustment(build_, count_ - 1, -kern_);
        // The flag stops the next line break from overwriting the advance of the previous one;
        // new_line_ is cleared so that path text goes on along the same line.
        kerned_since_break_ = true;
        new_line_ = false;
      }
      return true;
    default:
      return false;
  }
}

}  // namespace tormid::illustrator
