/*
 * Interprets the drawing part of a FreeHand PostScript file as a small stack machine. Run finds
 * where it starts and hands lines to ScanLine, which works on the operand stack and calls back
 * with strings, procedures, brackets and words; Execute offers a word to the colour, path, text,
 * state and stack readers in turn. Path words grow one open path in the fill layer, paint words
 * finish it and settle its layer, and objects that belong together wait in pending_ until a paint
 * or gathering colour word takes them. A missing start or end, or a refusal by the host, gives 0.
 */
#include "tormid/exchange/freehand/freehand_body.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/body_lines.h"
#include "tormid/exchange/postscript/colour_layer.h"
#include "tormid/exchange/postscript/colour_values.h"
#include "tormid/exchange/postscript/font_lookup.h"
#include "tormid/exchange/postscript/header_scan.h"
#include "tormid/exchange/postscript/import_path.h"
#include "tormid/exchange/postscript/operand_stack.h"
#include "tormid/exchange/postscript/text_matrix.h"
#include "tormid/exchange/postscript/text_output.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::freehand {

namespace {

using postscript::AffineMatrix;
using postscript::HasPrefix;

constexpr std::string_view kVersion3Creator = "%%Creator: FreeHand 3";
constexpr std::string_view kSpots = "/spots";
constexpr std::string_view kSpotsArray = "/spots[";
constexpr std::array<std::string_view, 2> kEndMarkers = {"%%EndDocument:", "%%Trailer"};
constexpr std::string_view kBeginImage = "%%BeginObject: image";
constexpr std::string_view kEndObject = "%%EndObject";
constexpr std::string_view kIncludeFont = "%%IncludeFont:";
/// The font name of "%%IncludeFont:" begins after the comment and one blank.
constexpr std::size_t kIncludeFontNameAt = 15;
constexpr std::string_view kClipper = "clipper";

constexpr double kZeroTolerance = 1e-8;
/// An object whose box is no wider and no higher than this is dropped.
constexpr double kDegenerateSize = 1e-6;
constexpr std::size_t kMatrixValues = 6;
constexpr std::size_t kCmykValues = 4;
constexpr std::size_t kClipperValues = 4;
constexpr std::size_t kLongestTintName = 31;
constexpr double kPercent = 100.0;
/// Saved graphics states beyond this are not kept; their restores are then passed over too.
constexpr std::size_t kMaxSavedStates = 4096;

using postscript::Flow;

/// Names are passed over; brackets mark arrays.
constexpr postscript::LineDialect kDialect{.nul_ends_line = true,
                                           .passed_over = "}",
                                           .name_end = postscript::NameEnd::kBlankOrBracket,
                                           .strings = postscript::StringDialect::kFreehand,
                                           .procedures = true,
                                           .words = true};

/// Discards an object whose box is within a hair of a point; true when it did.
bool DropDegenerateEntity(host::Handle object) {
  const host::Box2D box = host::GetEntityBox(object);
  const bool degenerate = box.IsEmpty() || (std::abs(box.Width()) <= kDegenerateSize &&
                                            std::abs(box.Height()) <= kDegenerateSize);
  if (degenerate) host::DiscardEntity(object);
  return degenerate;
}

/// Where a colour operator takes its values from.
enum class ColourValues { kLastArray, kArrayBeforeLast, kWholeStack };
/// What a colour operator does with the layer of its colour.
enum class ColourUse { kFill, kStroke, kGatherPending, kSpotDefinition };

/// A colour read from the file, the name of a layer made for it, and whether that name takes
/// the next "Color n" number.
struct NamedColour {
  host::Rgb rgb;
  std::string name;
  bool numbered = false;
};

// The kinds differ in what they do to closed_ and filled_ before the path is finished. kSubpath
// only sets the path aside for a later paint word, and kPlain leaves both flags as they are.
enum class PaintKind { kFill, kSubpath, kProcedure, kTexture, kStroke, kCloseStroke, kPlain };

// What a save keeps. The open path, the waiting objects, the font and its matrix are not part of
// it, so a restore leaves them alone.
struct GraphicsState {
  AffineMatrix matrix;
  host::Handle fill_layer = host::kNoHandle;
  host::Handle stroke_layer = host::kNoHandle;
  double line_width = 0.0;
  bool dash = false;
};

/// An array's marks: the operand count at the last and the previous "[" and "]".
struct ArrayMarks {
  // For "[1 2] [3]" on an empty stack the last array lies between counts 2 and 3 and the previous
  // one between 0 and 2.
  std::size_t last_open = 0;
  std::size_t previous_open = 0;
  std::size_t last_close = 0;
  std::size_t previous_close = 0;
};

// Holds the whole state of the interpreter between lines. Strings, procedures and array marks stay
// until the next one replaces them, because the word that uses them comes later and perhaps on
// another line.
class Body : private postscript::LineTokens {
 public:
  Body(postscript::LineSource& lines, host::TextBuild& text, const postscript::ImportUnits& units)
      : lines_(lines),
        text_(text),
        units_(units),
        fill_layer_(TargetList()),
        stroke_layer_(fill_layer_) {}

  int Run();

 private:
  bool FindStart();
  Flow ReadLine(std::string_view line) {
    return postscript::ScanLine(line, kDialect, stack_, *this);
  }
  // Only the latest string is kept. ShowText takes it as its text, and a spot colour definition
  // takes it as its name.
  void String(std::string&& text) override { string_ = std::move(text); }
  void Procedure(std::string&& text) override { procedure_ = std::move(text); }
  void OpenArray() override {
    // The older mark moves back first, since "inlin" and "extrude" take their colour from the
    // array before the last.
    marks_.previous_open = marks_.last_open;
    marks_.last_open = stack_.size();
  }
  void CloseArray() override {
    marks_.previous_close = marks_.last_close;
    marks_.last_close = stack_.size();
  }
  Flow Word(std::string_view word) override { return Execute(word); }
  Flow Clipper(std::string_view line);
  /// One PostScript word; the readers by theme give none for a word that is not theirs.
  Flow Execute(std::string_view word);
  std::optional<Flow> ColourWord(std::string_view word);
  std::optional<Flow> PathWord(std::string_view word);
  std::optional<Flow> StateWord(std::string_view word);
  std::optional<Flow> StackWord(std::string_view word);
  int End();
  int Stop();

  bool Take(std::size_t count);
  /// A point of the file through the current matrix, in document units.
  host::Point2D TransformToUnits(double x, double y) const {
    return units_.ToDocument(matrix_.Apply({x, y}));
  }
  void FinishPath();
  void ForgetIfLast(host::Handle object);
  Flow SetColour(ColourValues source, ColourUse use, bool custom);
  /// The colour operator's values, dropped from the stack.
  std::vector<double> TakeColourValues(ColourValues source);
  /// Four values are CMYK, two a tint and a spot colour's place; fewer give no colour.
  std::optional<NamedColour> ReadColour(std::span<const double> values, bool custom);
  NamedColour SpotTint(double tint, int index) const;
  Flow UseColourLayer(host::Handle layer, host::Rgb rgb, ColourUse use);
  std::string NumberedColour() const { return "Color " + std::to_string(colour_counter_); }
  Flow Paint(PaintKind kind);
  Flow MoveTo();
  Flow ShowText();
  void SaveState();
  void RestoreState(bool pop);

  postscript::LineSource& lines_;
  host::TextBuild& text_;
  const postscript::ImportUnits& units_;
  postscript::OperandStack stack_{kOperandDepth};
  // Scratch space shared by the words: the next Take overwrites it.
  std::array<double, kMatrixValues> operands_{};
  ArrayMarks marks_;
  std::string string_;
  std::string procedure_;
  host::Handle fill_layer_;
  host::Handle stroke_layer_;
  postscript::ImportPath path_;
  host::Point2D start_point_;
  // The newest path, still known after it has been closed, because colour words may stand between
  // a path and its paint word. It is cleared when the object is dropped.
  host::Handle last_path_ = host::kNoHandle;
  // The path that the previous paint word handled; meeting it again means a second paint of the
  // same outline.
  host::Handle last_painted_ = host::kNoHandle;
  bool closed_ = false;
  bool filled_ = false;
  // Objects waiting for a common owner: subpaths, texts, and paths that lie in another layer than
  // their paint.
  std::vector<host::Handle> pending_;
  // Spot colours in order of definition; a tint refers to them by their place here, counted from
  // 0.
  std::vector<std::uint32_t> spots_;
  int colour_counter_ = 1;
  bool white_seen_ = false;
  std::vector<GraphicsState> saved_;
  // Counts the saves made beyond the limit, so that their restores can be matched and ignored.
  std::size_t unsaved_pushes_ = 0;
  double line_width_ = 0.0;
  bool dash_ = false;
  postscript::FontChoice font_;
  AffineMatrix matrix_;
  AffineMatrix font_matrix_;
  bool version3_ = false;
  // Set while a clipper's colour is being applied, which then becomes the fill layer as well.
  bool clipper_ = false;
};

bool Body::FindStart() {
  std::optional<long> start;
  long line_start = lines_.Tell();
  while (const std::optional<std::string_view> line = lines_.Next()) {
    host::BusyScope::Step();
    if (HasPrefix(*line, kVersion3Creator)) version3_ = true;
    // In a version 3 file the body starts at the spots line itself, so the position before the
    // line is taken and Run reads it again. This ends the search and outweighs any setup comment
    // found earlier.
    if (version3_ && HasPrefix(*line, kSpots)) {
      start = line_start;
      break;
    }
    // The search reads on, so the last end-of-setup comment wins, and the body starts behind it.
    if (HasPrefix(*line, postscript::kEndSetupComment)) start = lines_.Tell();
    line_start = lines_.Tell();
  }
  // The search may have run to the end of the file, so the source has to be set back. Without a
  // start nothing is read.
  return start && lines_.Seek(*start);
}

int Body::Run() {
  if (!FindStart()) return 0;
  while (true) {
    host::BusyScope::Step();
    const std::optional<std::string_view> read = lines_.Next();
    if (!read) return Stop();
    const std::string_view line = *read;
    // The end markers, images and fonts are tested before the general comment test below, which
    // would pass over them.
    if (postscript::HasAnyPrefix(line, kEndMarkers)) return End();
    if (HasPrefix(line, kBeginImage)) {
      // The lines of an image must not reach the scanner, where they would be taken for operands
      // and words. An image without an end stops the reading.
      if (!postscript::SkipThrough(lines_, kEndObject)) return Stop();
      continue;
    }
    if (HasPrefix(line, kIncludeFont)) {
      // The marker alone is 14 characters long, and substr throws for a start behind the end; the
      // limit gives an empty name instead.
      const std::string_view rest = line.substr(std::min(kIncludeFontNameAt, line.size()));
      std::size_t end = 0;
      while (end < rest.size() && rest[end] != ' ' && !postscript::IsLineEnd(rest[end]) &&
             rest[end] != '\0') {
        ++end;
      }
      font_ = postscript::LookUpFont(rest.substr(0, end));
      continue;
    }
    if (HasPrefix(line, postscript::kStructuringComment)) continue;
    std::size_t first = 0;
    while (first < line.size() && line[first] == ' ') ++first;
    const std::string_view rest = line.substr(first);
    Flow flow = Flow::kGo;
    if (HasPrefix(rest, kSpotsArray)) {
      // Cuts off "/spots" and leaves the line from its bracket on, so the array and the words
      // after it are read like any other line.
      flow = ReadLine(rest.substr(kSpots.size()));
    } else if (HasPrefix(rest, "/")) {
      // Other definitions are passed over whole; their contents must not run as if they were
      // drawing words.
      if (version3_ && HasPrefix(rest.substr(1), kClipper)) flow = Clipper(rest);
    } else if (!HasPrefix(rest, "%")) {
      flow = ReadLine(rest);
    }
    if (flow == Flow::kStop) return Stop();
  }
}

int Body::End() {
  // A path still open at the end has had no paint word, but it has to be closed or dropped like
  // the others.
  FinishPath();
  if (white_seen_) host::ShowErrorNumber(host::ErrorMessage::kDrawingUsesWhite);
  host::TraceText("return TRUE");
  return 1;
}

int Body::Stop() {
  FinishPath();
  return 0;
}

Flow Body::Clipper(std::string_view line) {
  // The brackets are handled here and not by the scanner: "]" becomes a blank so that it cannot
  // cling to the last number, and the values are read from behind the last "[".
  std::string text(line);
  for (char& c : text) {
    if (c == ']') c = ' ';
  }
  const std::size_t open = text.rfind('[');
  if (open == std::string::npos) return Flow::kGo;
  const std::vector<double> values =
      postscript::ScanReals(std::string_view(text).substr(open + 1), kClipperValues);
  if (values.size() < kClipperValues) return Flow::kGo;
  for (double v : values) {
    if (!std::isfinite(v)) return Flow::kGo;
  }
  // Rebuilds what the scanner would have left for an array of four values on an empty stack, with
  // marks at 0 and 4, so that the ordinary colour code can read it.
  stack_.Clear();
  for (double v : values) stack_.Push(v);
  marks_.last_open = 0;
  marks_.last_close = kClipperValues;
  // Must be set before the word runs, because UseColourLayer looks at it and clears it.
  clipper_ = true;
  return Execute("sts");
}

// The operands land in file order, so "x y lineto" finds x at 0 and y at 1. With too few on the
// stack it returns false, and the callers pass the word over.
bool Body::Take(std::size_t count) { return stack_.TakeTop(count, operands_); }

Flow Body::Execute(std::string_view word) {
  // A reader returns none for a word it does not know. Once it knows the word, the search ends,
  // even if missing operands left nothing to do.
  if (std::optional<Flow> flow = ColourWord(word)) return *flow;
  if (std::optional<Flow> flow = PathWord(word)) return *flow;
  if (word == "ts") return ShowText();
  if (std::optional<Flow> flow = StateWord(word)) return *flow;
  if (std::optional<Flow> flow = StackWord(word)) return *flow;
  // Any other word is passed over and the operands stay.
  return Flow::kGo;
}

std::optional<Flow> Body::ColourWord(std::string_view word) {
  struct Word {
    std::string_view word;
    ColourValues values;
    ColourUse use;
  };
  // Case counts: "ka" sets the fill colour and "Ka" the stroke colour. A gathering word gives its
  // colour to the waiting objects and leaves the stroke layer alone.
  static constexpr std::array<Word, 15> kColourWords = {{
      {"setcolor", ColourValues::kLastArray, ColourUse::kFill},
      {"ka", ColourValues::kLastArray, ColourUse::kFill},
      {"Ka", ColourValues::kLastArray, ColourUse::kStroke},
      {"xa", ColourValues::kLastArray, ColourUse::kFill},
      {"Xa", ColourValues::kLastArray, ColourUse::kStroke},
      {"rectfill", ColourValues::kLastArray, ColourUse::kFill},
      {"radialfill", ColourValues::kLastArray, ColourUse::kFill},
      {"sts", ColourValues::kLastArray, ColourUse::kGatherPending},
      {"stsh", ColourValues::kLastArray, ColourUse::kGatherPending},
      {"stol", ColourValues::kLastArray, ColourUse::kGatherPending},
      {"stfs1", ColourValues::kLastArray, ColourUse::kGatherPending},
      {"tit", ColourValues::kLastArray, ColourUse::kGatherPending},
      {"inlin", ColourValues::kArrayBeforeLast, ColourUse::kGatherPending},
      {"extrude", ColourValues::kArrayBeforeLast, ColourUse::kGatherPending},
      {"newcmykcustomcolor", ColourValues::kWholeStack, ColourUse::kSpotDefinition},
  }};
  for (const Word& colour : kColourWords) {
    if (word != colour.word) continue;
    if (SetColour(colour.values, colour.use, colour.use == ColourUse::kSpotDefinition) ==
        Flow::kStop) {
      return Flow::kStop;
    }
    // These two words set the colour and paint in one go, so the path is painted after the fill
    // layer has changed.
    if (word == "rectfill" || word == "radialfill") return Paint(PaintKind::kPlain);
    return Flow::kGo;
  }
  return std::nullopt;
}

std::optional<Flow> Body::PathWord(std::string_view word) {
  if (word == "newpath" || word == "n" || word == "N") {
    closed_ = filled_ = false;
    // The old path is finished, not discarded, so it stays in the document; forgetting its handle
    // afterwards keeps a later paint word from reaching it.
    FinishPath();
    last_path_ = host::kNoHandle;
    return Flow::kGo;
  }
  if (word == "moveto" || word == "m") return MoveTo();
  if (word == "lineto" || word == "L") {
    if (!Take(2)) return Flow::kGo;
    return path_.LineTo(TransformToUnits(operands_[0], operands_[1])) ? Flow::kGo : Flow::kStop;
  }
  if (word == "curveto" || word == "C") {
    constexpr std::size_t kCurveOperands = 6;  // two control points and the end
    if (!Take(kCurveOperands)) return Flow::kGo;
    const auto& v = operands_;
    return path_.CurveTo(TransformToUnits(v[0], v[1]), TransformToUnits(v[2], v[3]),
                         TransformToUnits(v[4], v[5]))
               ? Flow::kGo
               : Flow::kStop;
  }
  if (word == "closepath") {
    // Remembered beyond this word, so that a later paint word treats the path as closed whatever
    // its own kind.
    closed_ = true;
    return path_.CloseToStart() ? Flow::kGo : Flow::kStop;
  }
  if (word == "F" || word == "f" || word == "B" || word == "b") return Paint(PaintKind::kFill);
  if (word == "h") return Paint(PaintKind::kSubpath);
  if (word == "fp") return Paint(PaintKind::kProcedure);
  if (word == "texture") return Paint(PaintKind::kTexture);
  if (word == "S") return Paint(PaintKind::kStroke);
  if (word == "s") return Paint(PaintKind::kCloseStroke);
  return std::nullopt;
}

std::optional<Flow> Body::StateWord(std::string_view word) {
  if (word == "concat" || word == "translate") {
    const bool concat = word == "concat";
    if (!Take(concat ? kMatrixValues : 2)) return Flow::kGo;
    const AffineMatrix m = concat ? AffineMatrix::Of(operands_)
                                  : AffineMatrix{1.0, 0.0, 0.0, 1.0, operands_[0], operands_[1]};
    // The new matrix acts before the current one. With a current scale of 2, "10 0 translate"
    // takes the point (1, 0) to (11, 0) and then to (22, 0).
    matrix_ = m * matrix_;
    return Flow::kGo;
  }
  if (word == "makesetfont") {
    if (Take(kMatrixValues)) font_matrix_ = AffineMatrix::Of(operands_);
    return Flow::kGo;
  }
  if (word == "gsave" || word == "vms" || word == "q") {
    SaveState();
    return Flow::kGo;
  }
  if (word == "grestore" || word == "vmr" || word == "Q") {
    RestoreState(true);
    return Flow::kGo;
  }
  if (word == "vmrs") {
    RestoreState(false);
    // Puts back the saved layers, line width and dash but leaves the matrix and keeps the saved
    // state for another restore.
    return Flow::kGo;
  }
  if (word == "setlinewidth" || word == "w") {
    if (Take(1)) line_width_ = operands_[0] <= 0.0 ? 0.0 : units_.PointsToUnits(operands_[0]);
    return Flow::kGo;
  }
  if (word == "setdash" || word == "d") {
    // A dash needs at least one value in its array: "[3 2] 0 d" gives 2 > 0, and "[] 0 d" gives 0
    // > 0, a solid line. Both marks are limited to the stack size because they may be left from
    // before it was cleared.
    dash_ = std::min(marks_.last_close, stack_.size()) > std::min(marks_.last_open, stack_.size());
    // Drops the array together with the offset behind it.
    stack_.DropTo(marks_.last_open);
    return Flow::kGo;
  }
  return std::nullopt;
}

std::optional<Flow> Body::StackWord(std::string_view word) {
  if (word == "mul") {
    if (Take(2)) stack_.Push(operands_[0] * operands_[1]);
    return Flow::kGo;
  }
  if (word == "neg") {
    if (Take(1)) stack_.Push(-operands_[0]);
    return Flow::kGo;
  }
  if (word == "setimagecmyk") {
    stack_.Pop(kCmykValues);
    return Flow::kGo;
  }
  // Settings that the import does not use: their operand is dropped.
  static constexpr std::array<std::string_view, 10> kOneOperand = {
      "setlinecap", "J", "setlinejoin", "j", "setmiterlimit", "M", "sf", "O", "R", "i"};
  for (std::string_view one : kOneOperand) {
    if (word == one) {
      stack_.Pop(1);
      return Flow::kGo;
    }
  }
  if (word == "setscreen" || word == "copy" || word == "def" || word == "end") {
    // These words drop the whole stack, so that what a definition or setting leaves behind is not
    // taken for the operands of the next word.
    stack_.Clear();
    return Flow::kGo;
  }
  return std::nullopt;
}

void Body::ForgetIfLast(host::Handle object) {
  // The handle must go with its object, or the next paint word would copy or fill something that
  // no longer exists.
  if (object == last_path_) last_path_ = host::kNoHandle;
}

void Body::FinishPath() {
  // Without an open path this does nothing, so callers need not check first.
  if (!path_.is_open()) return;
  // Taken before Close, which may return no handle and so could not tell which object went.
  const host::Handle object = path_.object();
  const host::Handle kept = path_.Close();
  if (kept == host::kNoHandle) {
    ForgetIfLast(object);
    return;
  }
  if (DropDegenerateEntity(kept)) ForgetIfLast(kept);
}

std::vector<double> Body::TakeColourValues(ColourValues source) {
  std::span<const double> from;
  std::size_t drop_to = 0;
  switch (source) {
    case ColourValues::kLastArray:
      from = stack_.Between(marks_.last_open, marks_.last_close);
      drop_to = marks_.last_open;
      break;
    case ColourValues::kArrayBeforeLast:
      from = stack_.Between(marks_.previous_open, marks_.previous_close);
      drop_to = marks_.previous_open;
      break;
    case ColourValues::kWholeStack:
      from = stack_.From(0);
      break;
  }
  // Copied before the drop, because the span only views the stack. For "[0 0 0 1] ka" the marks
  // are 0 and 4, and the stack falls back to 0. Operands below the bracket stay; those behind the
  // array go too.
  std::vector<double> values(from.begin(), from.end());
  stack_.DropTo(drop_to);
  return values;
}

std::optional<NamedColour> Body::ReadColour(std::span<const double> values, bool custom) {
  if (values.size() >= kCmykValues) {
    const host::Rgb rgb = postscript::CmykToRgb(values[0], values[1], values[2], values[3]);
    // With a full CMYK colour the operands below the array go as well; a tint leaves them.
    stack_.Clear();
    return NamedColour{rgb, custom ? string_ : NumberedColour(), !custom};
  }
  if (values.size() >= 2) return SpotTint(values[0], postscript::RoundToShort(values[1]));
  return std::nullopt;
}

NamedColour Body::SpotTint(double tint, int index) const {
  // A tint may refer to a spot that was not defined or not kept; it then gets a default colour
  // under a numbered name.
  if (index < 0 || static_cast<std::size_t>(index) >= spots_.size()) {
    return NamedColour{{}, NumberedColour(), true};
  }
  const host::Rgb base = postscript::UnpackRgb(spots_[static_cast<std::size_t>(index)]);
  const host::Handle base_colour = host::FindColorByRGB(base);
  // A tint of 0.5 of a colour named "Red" gives "50%Red"; without a palette entry for the base it
  // is just "50%".
  std::string name = std::to_string(postscript::RoundToShort(tint * kPercent)) + "%" +
                     (base_colour ? host::GetColorName(base_colour) : std::string());
  name.resize(std::min(name.size(), kLongestTintName));
  // The square root makes a weak tint stronger: 0.25 is mixed as 0.5, although the name still says
  // 25%. Values up to the tolerance, negative ones included, bypass the root.
  return NamedColour{
      postscript::TintTowardsWhite(base, tint > kZeroTolerance ? std::sqrt(tint) : tint),
      std::move(name), false};
}

Flow Body::UseColourLayer(host::Handle layer, host::Rgb rgb, ColourUse use) {
  switch (use) {
    case ColourUse::kSpotDefinition:
      // Definitions beyond the limit are dropped; the places of the earlier ones do not move.
      if (spots_.size() < kMaxSpotColours) spots_.push_back(postscript::PackRgb(rgb));
      break;
    case ColourUse::kGatherPending:
      // The list is emptied after the objects have their owner, so that the next paint or
      // gathering word does not take them again.
      if (!pending_.empty() && !host::AddToCompound(pending_, layer)) return Flow::kStop;
      pending_.clear();
      if (clipper_) {
        fill_layer_ = layer;
        clipper_ = false;
      }
      break;
    case ColourUse::kStroke:
      stroke_layer_ = layer;
      break;
    case ColourUse::kFill:
      fill_layer_ = layer;
      break;
  }
  return Flow::kGo;
}

Flow Body::SetColour(ColourValues source, ColourUse use, bool custom) {
  // The open path is finished in the layer it was begun in. last_path_ still names it, so a paint
  // word after the colour can reach it.
  FinishPath();
  const std::vector<double> values = TakeColourValues(source);
  const std::optional<NamedColour> colour = ReadColour(values, custom);
  if (!colour) return Flow::kGo;  // no colour is given: nothing changes
  if (postscript::IsWhite(colour->rgb)) white_seen_ = true;
  const postscript::ColourLayer found =
      postscript::FindOrCreateColourLayer(colour->rgb, [&] { return colour->name; });
  if (!found.ok) return Flow::kStop;
  // A number is used up only when a layer was made under it, so colours found again leave no gaps
  // in "Color 1", "Color 2" and so on.
  if (found.created && colour->numbered) ++colour_counter_;
  // If no layer came back, the current fill layer stands in.
  return UseColourLayer(found.layer != host::kNoHandle ? found.layer : fill_layer_, colour->rgb,
                        use);
}

Flow Body::Paint(PaintKind kind) {
  switch (kind) {
    case PaintKind::kFill:
      filled_ = closed_ = true;
      break;
    case PaintKind::kSubpath:
      closed_ = true;
      break;
    case PaintKind::kProcedure:
      if (procedure_ == "fill" || procedure_ == "eofill") closed_ = filled_ = true;
      break;
    case PaintKind::kTexture:
      filled_ = true;
      break;
    case PaintKind::kStroke:
      filled_ = false;
      break;
    case PaintKind::kCloseStroke:
      filled_ = false;
      closed_ = true;
      break;
    case PaintKind::kPlain:
      break;
  }
  const bool stroke = kind == PaintKind::kStroke || kind == PaintKind::kCloseStroke;
  const host::Handle paint_layer = stroke ? stroke_layer_ : fill_layer_;
  // Closing has to come before FinishPath, after which there is no open path. FinishPath may also
  // drop the object, so last_path_ is tested again below.
  if (closed_ && !path_.CloseToStart()) return Flow::kStop;
  FinishPath();
  if (kind == PaintKind::kSubpath) {
    if (last_path_ != host::kNoHandle) pending_.push_back(last_path_);
  } else if (pending_.empty() && last_path_ != host::kNoHandle) {
    if (last_path_ == last_painted_) {
      // The same path painted again (a fill, then a stroke) gets a copy in the new layer.
      const host::Handle copy = host::CopyEntity(last_path_, paint_layer);
      if (copy == host::kNoHandle) return Flow::kStop;
      last_path_ = copy;
    } else if (host::GetEntityRecord(last_path_).owner != host::ListHeadOf(paint_layer)) {
      pending_.push_back(last_path_);
    }
    last_painted_ = last_path_;
  }
  // Comes after the copy, so a second paint marks the copy and not the first object.
  if (filled_ && last_path_ != host::kNoHandle) host::SetPathFillFlag(last_path_, true);
  if (kind != PaintKind::kSubpath && !pending_.empty()) {
    // The waiting objects move under one compound in the paint layer, even if there is only one of
    // them. They are added before the compound is finished.
    const std::optional<host::PathBuild> compound =
        host::BeginPathEntity(paint_layer, host::SubKind::kCompound, 0);
    if (!compound || !host::AddToCompound(pending_, compound->head)) return Flow::kStop;
    host::FinishEntity(compound->object);
    pending_.clear();
  }
  stack_.Clear();
  // The fill applies to one paint word, while closed_ lasts until the next moveto or newpath, so a
  // stroke after a fill still counts as closed.
  filled_ = false;
  return Flow::kGo;
}

Flow Body::MoveTo() {
  if (!Take(2)) return Flow::kGo;
  FinishPath();
  const host::Point2D point = TransformToUnits(operands_[0], operands_[1]);
  // The paint word is not known yet, so the path starts in the fill layer and Paint sorts out the
  // difference.
  if (!path_.Begin(fill_layer_, point)) return Flow::kStop;
  last_path_ = path_.object();
  // Also the anchor of a text that follows, already through the current matrix.
  if (path_.is_open()) start_point_ = point;
  closed_ = filled_ = false;
  return Flow::kGo;
}

Flow Body::ShowText() {
  constexpr std::size_t kTextOperands = 5;
  // Tested before anything is touched, so a text word short of operands does not cost the open
  // path.
  if (!stack_.Has(kTextOperands)) return Flow::kGo;
  if (path_.is_open()) {
    // The moveto before a text only sets its position, so the path it opened is thrown away. Its
    // handle is forgotten first, while path_ can still name it.
    ForgetIfLast(path_.object());
    path_.Discard();
  }
  Take(kTextOperands);
  const std::string text = string_;
  // The first two operands are the extra step at a blank, the last two the step after each
  // character; the middle one is not used.
  const host::Point2D word_step{operands_[0], operands_[1]};
  const host::Point2D char_step{operands_[3], operands_[4]};
  // The font matrix acts first. The current translation is left out because the start point
  // already contains it and would otherwise shift the text twice.
  const AffineMatrix matrix = font_matrix_ * matrix_.WithoutTranslation();
  const std::optional<postscript::TextFrame> frame = postscript::TextFrameOf(matrix);
  if (!frame || text.empty()) return Flow::kGo;
  // The slant shortens the upright height: a vertical scale of 12 at a slant of 60 degrees and a
  // font scale of 1 gives 12 * 0.5 = 6.
  const double h =
      frame->scale_y * std::abs(std::cos(frame->slant)) / postscript::FontScaleOf(font_);
  // A text whose height comes out zero has no size to lay it out by.
  if (h <= kZeroTolerance) return Flow::kGo;
  // Width relative to height: 18 over 12 gives 1.5.
  const double horizontal_scale = frame->scale_x / h;
  // Only the length of a step counts, not its direction: (3, 4) gives 5 points.
  const double word_spacing = units_.PointsToUnits(host::Length(word_step));
  const double char_spacing = units_.PointsToUnits(host::Length(char_step));

  host::InitCharAttributes(text_);
  host::ArcTextRecord& layout = text_.layout;
  layout.anchor = start_point_ + frame->origin / units_.scale;
  layout.angle = frame->baseline_angle;
  layout.width_ratio = horizontal_scale;
  layout.mirrored = frame->mirrored;
  layout.alignment = host::TextAlignment::kLeftToo;
  layout.height = units_.PointsToUnits(h);
  host::TextCharRecord character;
  character.font = font_.font;
  character.style = font_.style;
  character.size = units_.PointsToUnits(h);
  character.slant = frame->slant;
  std::size_t index = 0;
  // Read as unsigned, so that characters above 127 do not turn into negative codes.
  for (unsigned char byte : text) {
    character.code = byte;
    const bool line_break = byte == host::kCarriageReturn || byte == host::kLineFeed;
    // Kerning is stored before horizontal scaling: at a scale of 1.5 a step of 3 becomes 2. Blanks
    // add the word step, and line breaks get none.
    character.kerning =
        line_break ? 0.0 : (char_spacing + (byte == ' ' ? word_spacing : 0.0)) / horizontal_scale;
    host::AppendTextChar(text_, index++, character);
  }
  const postscript::CommittedText committed = postscript::CommitText(text_, index, fill_layer_);
  if (!committed.ok) return Flow::kStop;
  // The text waits like a subpath, so the next gathering colour word or paint word decides where
  // it ends up. A commit that made no object adds nothing.
  if (committed.text != host::kNoHandle) pending_.push_back(committed.text);
  return Flow::kGo;
}

void Body::SaveState() {
  if (saved_.size() >= kMaxSavedStates) {
    // Counted instead of kept, so the matching restore does not pop a state that belongs to an
    // outer save.
    ++unsaved_pushes_;
    return;
  }
  saved_.push_back({matrix_, fill_layer_, stroke_layer_, line_width_, dash_});
}

void Body::RestoreState(bool pop) {
  if (unsaved_pushes_ > 0) {
    // The states beyond the limit are the innermost, so their restores come first. "vmrs" does not
    // pop and leaves the count alone.
    if (pop) --unsaved_pushes_;
    return;
  }
  // A restore without a save is passed over.
  if (saved_.empty()) return;
  // A reference into saved_, so the pop has to stay the last step.
  const GraphicsState& state = saved_.back();
  if (pop) matrix_ = state.matrix;
  fill_layer_ = state.fill_layer;
  stroke_layer_ = state.stroke_layer;
  line_width_ = state.line_width;
  dash_ = state.dash;
  if (pop) saved_.pop_back();
}

}  // namespace

int ReadFreehandBody(postscript::LineSource& lines, host::TextBuild& text,
                     const postscript::ImportUnits& units) {
  // The body lives for one call: spot colours, saved states and the "Color n" count start afresh
  // with each import.
  Body body(lines, text, units);
  return body.Run();
}

}  // namespace tormid::freehand
