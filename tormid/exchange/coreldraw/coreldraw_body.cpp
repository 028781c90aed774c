/*
 * Turns the lines of a drawing body into host paths, compounds and texts, run as a small stack
 * machine. Run scans each line; operands wait on the stack, names and strings in name_ and
 * string_, and each word reaches Execute, which acts on them. target_ ties the operators together:
 * colours point it at a layer, an open compound redirects it to its own list, and new paths and
 * texts go wherever it points. A kStop from an operator ends the run with 0, after open objects
 * are finished.
 */
#include "tormid/exchange/coreldraw/coreldraw_body.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/body_lines.h"
#include "tormid/exchange/postscript/colour_layer.h"
#include "tormid/exchange/postscript/colour_values.h"
#include "tormid/exchange/postscript/font_lookup.h"
#include "tormid/exchange/postscript/import_path.h"
#include "tormid/exchange/postscript/operand_stack.h"
#include "tormid/exchange/postscript/text_matrix.h"
#include "tormid/exchange/postscript/text_output.h"
#include "tormid/exchange/postscript/token_scan.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::coreldraw {

namespace {

using postscript::HasPrefix;

constexpr std::array<std::string_view, 5> kEndMarkers = {"%%Trailer", "%%PageTrailer", "_E end",
                                                         "end", "%EndPage"};
constexpr std::string_view kBeginPattern = "%%BeginPattern:";
constexpr std::string_view kEndPattern = "%%EndPattern";
constexpr std::string_view kDefaultFont = "Helvetica";
constexpr double kZeroTolerance = 1e-8;
constexpr std::size_t kMatrixValues = 6;
/// A curve's two control points and its end.
constexpr std::size_t kCurveValues = 6;
constexpr std::size_t kCmykValues = 4;
/// A custom colour: its CMYK values and its tint.
constexpr std::size_t kCustomColourValues = kCmykValues + 1;

using postscript::Flow;

/// Brackets are read as blanks; a name is the text of its "/name" or of a procedure body.
constexpr postscript::LineDialect kDialect{.nul_ends_line = true,
                                           .passed_over = "[]}",
                                           .name_end = postscript::NameEnd::kBlankOrBracket,
                                           .strings = postscript::StringDialect::kCorelDraw,
                                           .procedures = true,
                                           .words = true};

/// One open compound object and the list that new objects went to before it.
struct CompoundLevel {
  host::Handle compound = host::kNoHandle;
  host::Handle saved_target = host::kNoHandle;
};

// Holds references to the caller's line source, text build and units, so it must not outlive them.
// Operators read name_ and string_ without clearing them, so a value serves until another replaces
// it.
class Body : private postscript::LineTokens {
 public:
  Body(postscript::LineSource& lines, host::TextBuild& text, const postscript::ImportUnits& units)
      : lines_(lines), text_(text), units_(units), target_(TargetList()) {}

  int Run();

 private:
  void Name(std::string&& name) override { name_ = std::move(name); }
  void String(std::string&& text) override { string_ = std::move(text); }
  void Procedure(std::string&& text) override { name_ = std::move(text); }
  Flow Word(std::string_view word) override { return Execute(word); }
  Flow Execute(std::string_view word);
  void FinishLeftovers();

  bool Take(std::size_t count);
  /// The same, but a stack that holds fewer is emptied.
  bool TakeOrClear(std::size_t count);
  Flow Colour(host::Rgb rgb, const std::string& name);
  Flow CustomColour();
  Flow ProcessColour();
  void KeepMatrix();
  Flow Paint(bool fill);
  void ClosePath();
  void CloseCompoundLevels();
  void SetFont();
  Flow MoveTo();
  Flow CloseSubpath();
  Flow ShowText();
  host::Point2D Point(double x, double y) const { return units_.ToDocument({x, y}); }

  postscript::LineSource& lines_;
  host::TextBuild& text_;
  const postscript::ImportUnits& units_;
  host::Handle target_;
  postscript::OperandStack stack_{kOperandDepth};
  // Refilled by each successful take, so an operator must use its values before taking again; six
  // slots cover the largest operators, the curve and the matrix.
  std::array<double, kMatrixValues> operands_{};
  std::string name_;
  std::string string_;
  postscript::ImportPath path_;
  std::vector<CompoundLevel> levels_;
  int colour_counter_ = 1;
  bool white_seen_ = false;
  postscript::FontChoice font_;
  std::string last_font_name_;
  double text_size_ = 0.0;      // points, capital height
  double text_rotation_ = 0.0;  // radians
  postscript::AffineMatrix matrix_;
  postscript::AffineMatrix kept_matrix_;
};

// Returns 1 when an end marker is met or the source is at its end after a scanned line, and 0 when
// no line is left to fetch, a pattern has no end or an operator stops. Each way out runs
// FinishLeftovers, so open paths and compounds are finished on failure too.
int Body::Run() {
  font_ = postscript::LookUpFont(kDefaultFont);
  while (true) {
    host::BusyScope::Step();
    const std::optional<std::string_view> line = lines_.Next();
    if (!line) {
      FinishLeftovers();
      return 0;
    }
    // Tested before the comment skip below, so a marker that also carries the structuring prefix
    // still ends the body.
    if (postscript::HasAnyPrefix(*line, kEndMarkers)) break;
    if (HasPrefix(*line, kBeginPattern)) {
      if (!postscript::SkipThrough(lines_, kEndPattern)) {
        FinishLeftovers();
        return 0;
      }
      continue;
    }
    if (HasPrefix(*line, postscript::kStructuringComment)) continue;
    if (postscript::ScanLine(*line, kDialect, stack_, *this) == Flow::kStop) {
      FinishLeftovers();
      return 0;
    }
    if (lines_.AtEnd()) break;
  }
  if (white_seen_) host::ShowErrorNumber(host::ErrorMessage::kDrawingUsesWhite);
  FinishLeftovers();
  return 1;
}

void Body::FinishLeftovers() {
  ClosePath();
  CloseCompoundLevels();
}

bool Body::Take(std::size_t count) { return stack_.TakeTop(count, operands_); }

bool Body::TakeOrClear(std::size_t count) { return stack_.TakeTopOrClear(count, operands_); }

Flow Body::Execute(std::string_view word) {
  if (word == "x" || word == "X") return CustomColour();
  if (word == "k" || word == "K") return ProcessColour();
  if (word == "@tm") {
    KeepMatrix();
    return Flow::kGo;
  }
  if (word == "T") {
    // Only one earlier matrix is kept: after @tm with A and @tm with B, T gives A, and another T
    // gives A again.
    matrix_ = kept_matrix_;
    return Flow::kGo;
  }
  if (word == "f" || word == "F" || word == "b" || word == "B") return Paint(true);
  if (word == "s" || word == "S") return Paint(false);
  if (word == "z") {
    SetFont();
    return Flow::kGo;
  }
  if (word == "@n") {
    if (Take(1)) text_rotation_ = host::DegreesToRadians(operands_[0]);
    return Flow::kGo;
  }
  if (word == "@t") return ShowText();
  if (word == "n" || word == "N") {
    path_.Discard();
    return Flow::kGo;
  }
  if (word == "m") return MoveTo();
  if (word == "c" || word == "C") {
    if (!Take(kCurveValues)) return Flow::kGo;
    const auto& v = operands_;
    return path_.CurveTo(Point(v[0], v[1]), Point(v[2], v[3]), Point(v[4], v[5])) ? Flow::kGo
                                                                                  : Flow::kStop;
  }
  if (word == "l" || word == "L") {
    if (!Take(2)) return Flow::kGo;
    return path_.LineTo(Point(operands_[0], operands_[1])) ? Flow::kGo : Flow::kStop;
  }
  if (word == "@c") return CloseSubpath();
  // An unknown word drops its operands, so the next operator cannot take them as its own.
  stack_.Clear();
  return Flow::kGo;
}

Flow Body::Colour(host::Rgb rgb, const std::string& name) {
  if (postscript::IsWhite(rgb)) white_seen_ = true;
  const postscript::ColourLayer layer =
      postscript::FindOrCreateColourLayer(rgb, [&] { return name; });
  if (!layer.ok) return Flow::kStop;
  if (layer.layer != host::kNoHandle) target_ = layer.layer;
  return Flow::kGo;
}

Flow Body::CustomColour() {
  // Too few operands would leave the colour undefined: the operator is passed over.
  if (!TakeOrClear(kCustomColourValues)) return Flow::kGo;
  const auto& v = operands_;
  const double tint = v[kCmykValues];
  const host::Rgb rgb =
      postscript::TintTowardsWhite(postscript::CmykToRgb(v[0], v[1], v[2], v[3]), tint);
  // A string "Sky" with tint 0.5 names the layer "Sky 0.50"; snprintf cuts an oversized number to
  // fit the buffer.
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, " %.2f", tint);
  return Colour(rgb, string_ + suffix);
}

Flow Body::ProcessColour() {
  if (!TakeOrClear(kCmykValues)) return Flow::kGo;
  const auto& v = operands_;
  // The counter moves on for each complete operator, whether or not a layer is created under the
  // name, so layer numbers may have gaps.
  const std::string name = "Color " + std::to_string(colour_counter_++);
  return Colour(postscript::CmykToRgb(v[0], v[1], v[2], v[3]), name);
}

void Body::KeepMatrix() {
  // Saved before the operand check, so a short @tm leaves matrix_ as it was but still replaces the
  // kept one.
  kept_matrix_ = matrix_;
  if (!TakeOrClear(kMatrixValues)) return;
  matrix_ = postscript::AffineMatrix::Of(operands_);
}

void Body::ClosePath() { path_.Close(); }

void Body::CloseCompoundLevels() {
  // Goes from the innermost level outwards; the last pass puts back the target that was in force
  // before the first compound opened.
  while (!levels_.empty()) {
    host::FinishEntity(levels_.back().compound);
    target_ = levels_.back().saved_target;
    levels_.pop_back();
  }
}

Flow Body::Paint(bool fill) {
  if (path_.is_open() && fill) host::SetPathFillFlag(path_.object(), true);
  ClosePath();
  CloseCompoundLevels();
  return Flow::kGo;
}

void Body::SetFont() {
  if (!Take(1)) return;
  // "_R12-Courier" becomes "R12-Courier", then "Courier". A name that begins with R and has no
  // dash becomes empty, and the font in use stays.
  std::string_view name = name_;
  if (!name.empty() && name.front() == '_') name.remove_prefix(1);
  if (!name.empty() && name.front() == 'R') {
    const std::size_t dash = name.find('-');
    name = dash == std::string_view::npos ? std::string_view() : name.substr(dash + 1);
  }
  if (name != last_font_name_) {
    if (!name.empty()) font_ = postscript::LookUpFont(name);
    last_font_name_ = std::string(name);
  }
  // A rotation set by @n must come after z, because each completed z resets it.
  text_rotation_ = 0.0;
  text_size_ = operands_[0] / postscript::FontScaleOf(font_);
}

Flow Body::MoveTo() {
  if (!Take(2)) return Flow::kGo;
  ClosePath();
  return path_.Begin(target_, Point(operands_[0], operands_[1])) ? Flow::kGo : Flow::kStop;
}

// Opens a compound, moves the closed path into it and makes it the target, so later subpaths land
// inside. Levels nest: from layer L, two @c give compound A in L and compound B in A, and the next
// Paint returns the target to L.
Flow Body::CloseSubpath() {
  if (!path_.CloseToStart()) return Flow::kStop;
  if (levels_.size() >= kMaxCompoundLevels) {
    host::ShowMessageNumber(host::Message::kCompoundsTooDeep);
    return Flow::kGo;
  }
  const std::optional<host::PathBuild> compound =
      host::BeginPathEntity(target_, host::SubKind::kCompound, 0);
  if (!compound) return Flow::kStop;
  // Recorded before the path is moved in, so that a failure there still lets FinishLeftovers
  // finish the compound. The old target must be saved here, before the next line replaces it.
  levels_.push_back({compound->object, target_});
  target_ = compound->head;
  if (path_.is_open()) {
    const host::Handle moved[] = {path_.object()};
    if (!host::AddToCompound(moved, compound->head)) return Flow::kStop;
  }
  return Flow::kGo;
}

Flow Body::ShowText() {
  if (!Take(2)) return Flow::kGo;
  const std::optional<postscript::TextFrame> frame = postscript::TextFrameOf(matrix_);
  if (!frame) return Flow::kGo;
  // A text whose height comes out zero has no size to lay it out by.
  const double h = frame->scale_y * std::abs(std::cos(frame->slant));
  if (h <= kZeroTolerance) return Flow::kGo;
  // With scale_y 2 and a slant of 60 degrees, h is 1: a text_size_ of 10 stays 10 points high, and
  // a scale_x of 2 gives a width ratio of 2.
  const double height = units_.PointsToUnits(text_size_ * h);
  host::InitCharAttributes(text_);
  host::ArcTextRecord& layout = text_.layout;
  layout.anchor = units_.ToDocument(matrix_.Apply({operands_[0], operands_[1]}));
  layout.angle = frame->baseline_angle + text_rotation_;
  layout.width_ratio = frame->scale_x / h;
  layout.mirrored = frame->mirrored;
  layout.height = height;
  layout.line_advance = height;
  host::TextCharRecord character;
  character.font = font_.font;
  character.style = font_.style;
  std::size_t index = 0;
  // Read as unsigned so that bytes from 128 up keep codes 128 to 255 instead of turning negative.
  for (unsigned char byte : string_) {
    character.code = byte;
    host::AppendTextChar(text_, index++, character);
  }
  // Text shown while a compound is open goes to that compound's list, not straight to the layer.
  return postscript::CommitText(text_, index, target_).ok ? Flow::kGo : Flow::kStop;
}

}  // namespace

int ReadCorelDrawBody(postscript::LineSource& lines, host::TextBuild& text,
                      const postscript::ImportUnits& units) {
  Body body(lines, text, units);
  return body.Run();
}

}  // namespace tormid::coreldraw
