// The script body's grammar: lines are ignored, keyword lines or data lines of the pending
// shape. Keywords fold to lower case; every argument is checked to be there before it is used.

#include "tormid/exchange/native/script/script_body.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "host/messages.h"
#include "host/quenna.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/native/drawing_build.h"
#include "tormid/exchange/native/parse_context.h"
#include "tormid/exchange/native/script/script_arguments.h"
#include "tormid/exchange/native/text_build.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::script {

namespace {

using native::CompoundKind;
using native::DrawingParseContext;
using native::ParseResult;
using native::TextAttributes;

constexpr std::size_t kMaxLineBytes = 1024;
// The first character after the blanks decides between a data line and a keyword line, so no
// keyword may begin with one of these.
constexpr std::string_view kDataLineStarts = ".+-0123456789";
// A comma ends a keyword as a blank does, and the line-end characters are here so that one left on
// the line does not become part of the keyword.
constexpr std::string_view kKeywordEnds = ", \t\r\n";

// What a line means for the loop in ParseScriptBody: read the next one, stop with success, or stop
// with failure. The handlers and the data lines answer in these terms.
enum class Outcome { kGoOn, kEnded, kFailed };

Outcome From(ParseResult result) {
  return native::Failed(result) ? Outcome::kFailed : Outcome::kGoOn;
}

/// The shapes whose values follow on data lines, one shape or node a line.
enum class Shape {
  kNone,
  kLine,
  kArc,
  kCircle,
  kEllipse,
  kBox,
  kRectangle,
  kMoveTo,
  kLineTo,
  kCurveTo,
  kIgnored,
};

// What is kept from one line to the next. The pending shape stays until another shape keyword
// replaces it: after "line", a "color" line changes the colour and the data lines that follow are
// still read as lines.
struct Parser {
  DrawingParseContext context;
  // The file the main loop reads from, kept here because a strip takes its panel lines from it
  // directly.
  std::FILE* file = nullptr;
  // Set once script-begin has its box placed. Before that, any other known keyword fails the
  // script, while data lines are passed over.
  bool begun = false;
  Shape pending = Shape::kNone;
  // The script's box after placement, handed back as part of the result; it keeps its initial
  // value when no script-begin succeeded.
  host::Box2D box;
};

// ---- keyword lines

using KeywordHandler = Outcome (*)(Parser& parser, Arguments& arguments);

Outcome ScriptBegin(Parser& parser, Arguments& arguments) {
  const std::optional<host::Point2D> low = arguments.Point();
  // The second point is read only when the first was there, so testing the last value covers both.
  // The other handlers chain their reads in the same way, which keeps a missing argument from
  // shifting the later ones.
  const std::optional<host::Point2D> high = low ? arguments.Point() : std::nullopt;
  if (!high || !InReach(*low) || !InReach(*high)) return Outcome::kFailed;
  const host::Box2D box{*low, *high};
  const std::optional<host::Point2D> offset = PutBoxWithTab(box);
  if (!offset) return Outcome::kFailed;
  parser.context.offset = *offset;
  // The box is stored where the drawing will stand: corners (0, 0) and (10, 5) with an offset of
  // (100, 20) give (100, 20) and (110, 25). The same offset goes into the context for the shapes
  // that follow.
  parser.box = {*low + *offset, *high + *offset};
  parser.begun = true;
  return Outcome::kGoOn;
}

Outcome ScriptEnd(Parser& parser, Arguments&) {
  // The end counts only at depth zero. A script that ends inside something still open is a
  // failure, even though its open objects are finished afterwards.
  return parser.context.depth == 0 ? Outcome::kEnded : Outcome::kFailed;
}

Outcome NoEffect(Parser&, Arguments&) { return Outcome::kGoOn; }

Outcome DefColor(Parser& parser, Arguments& arguments) {
  const std::optional<std::string> name = arguments.Quoted();
  const std::optional<int> red = name ? arguments.Integer() : std::nullopt;
  const std::optional<int> green = red ? arguments.Integer() : std::nullopt;
  const std::optional<int> blue = green ? arguments.Integer() : std::nullopt;
  if (!blue) return Outcome::kFailed;
  // A script's colour line carries no kind, so the default is set before the colour is defined; a
  // kind left in the context would otherwise still stand there.
  parser.context.colour_kind = native::kDefaultColourKind;
  return From(native::DefineColour(parser.context, *name, {*red, *green, *blue}, std::nullopt));
}

Outcome Color(Parser& parser, Arguments& arguments) {
  const std::optional<std::string> name = arguments.Quoted();
  if (!name) return Outcome::kFailed;
  return From(native::SelectColour(parser.context, *name, /*panel_too=*/true));
}

Outcome CompoundBegin(Parser& parser, Arguments& arguments) {
  const std::optional<int> kind = arguments.Integer();
  constexpr std::array kReadKinds{CompoundKind::kPath, CompoundKind::kCompound, CompoundKind::kText,
                                  CompoundKind::kPanelLayout};
  // Only the four kinds listed above are let through, and a missing kind is refused before it is
  // used. Any other number fails the script here, so BeginCompound is not called with it.
  if (!kind || std::find(kReadKinds.begin(), kReadKinds.end(), static_cast<CompoundKind>(*kind)) ==
                   kReadKinds.end()) {
    return Outcome::kFailed;
  }
  return From(native::BeginCompound(parser.context, *kind));
}

Outcome CompoundEnd(Parser& parser, Arguments&) {
  return From(native::EndCompound(parser.context));
}

Outcome DefGroup(Parser& parser, Arguments& arguments) {
  const std::optional<std::string> name = arguments.Quoted();
  if (!name) return Outcome::kFailed;
  return From(native::DefineGroup(parser.context, *name, /*refuse_zero=*/false));
}

Outcome GroupBegin(Parser& parser, Arguments& arguments) {
  const std::optional<std::string> name = arguments.Quoted();
  if (!name) return Outcome::kFailed;
  return From(native::BeginGroup(parser.context, *name, /*refuse_zero=*/false));
}

Outcome GroupEnd(Parser& parser, Arguments&) { return From(native::EndGroup(parser.context)); }

Outcome Pattern(Parser& parser, Arguments& arguments) {
  const std::optional<double> pattern = arguments.Number();
  if (!pattern || !std::isfinite(*pattern)) return Outcome::kFailed;
  // Taken as the unsigned word it is stored in.
  constexpr double kWordRange = 65536.0;
  // The sign is dropped, not wrapped, and the remainder is taken before the cast so that a huge
  // number cannot leave int's range: -3.7 gives 3 and 65537 gives 1.
  parser.context.pattern = static_cast<int>(std::fmod(std::fabs(std::trunc(*pattern)), kWordRange));
  return Outcome::kGoOn;
}

Outcome ArcStringInfo(Parser& parser, Arguments& arguments) {
  const std::optional<host::Point2D> centre = arguments.Point();
  const std::optional<double> a = centre ? arguments.Number() : std::nullopt;
  const std::optional<double> b = a ? arguments.Number() : std::nullopt;
  const std::optional<double> c = b ? arguments.Number() : std::nullopt;
  if (!c) return Outcome::kFailed;
  // Only the centre is moved by the placement; the other three numbers are used as written. If any
  // of them is out of reach, the shape is noted, the earlier text attributes stay and the script
  // goes on.
  const host::Point2D shifted = native::Shifted(parser.context, *centre);
  if (!InReach(shifted) || !InReach(*a) || !InReach(*b) || !InReach(*c)) {
    NoteFarShape();
    return Outcome::kGoOn;
  }
  parser.context.attributes.arc = {shifted.x, shifted.y, *a, *b, *c};
  parser.context.attributes.text_kind = 1;
  return Outcome::kGoOn;
}

Outcome StringInfo(Parser& parser, Arguments& arguments) {
  const std::optional<host::Point2D> start = arguments.Point();
  if (!start) return Outcome::kFailed;
  const host::Point2D shifted = native::Shifted(parser.context, *start);
  // The kind stays: a text on an arc stays one until a text-type line says otherwise.
  if (InReach(shifted)) parser.context.attributes.start = shifted;
  return Outcome::kGoOn;
}

template <double TextAttributes::*Field>
Outcome TextValue(Parser& parser, Arguments& arguments) {
  // A line without a number fails the script, but a number that is not finite is passed over and
  // the field keeps its earlier value. The field is a template argument, so one body serves each
  // attribute of this type and the table names which.
  const std::optional<double> value = arguments.Number();
  if (!value) return Outcome::kFailed;
  if (std::isfinite(*value)) parser.context.attributes.*Field = *value;
  return Outcome::kGoOn;
}

template <double TextAttributes::*Field>
Outcome TextAngle(Parser& parser, Arguments& arguments) {
  const std::optional<double> degrees = arguments.Number();
  if (!degrees) return Outcome::kFailed;
  // Scripts give angles in degrees and the attributes hold radians: 90 is stored as about 1.5708.
  if (std::isfinite(*degrees)) parser.context.attributes.*Field = host::DegreesToRadians(*degrees);
  return Outcome::kGoOn;
}

template <auto Field>
Outcome TextInteger(Parser& parser, Arguments& arguments) {
  const std::optional<int> value = arguments.Integer();
  if (!value) return Outcome::kFailed;
  parser.context.attributes.*Field = *value;
  return Outcome::kGoOn;
}

Outcome TextInvert(Parser& parser, Arguments& arguments) {
  const std::optional<int> value = arguments.Integer();
  if (!value) return Outcome::kFailed;
  // Any number but zero turns the flag on, so 2 and -1 are stored just like 1.
  parser.context.attributes.invert = *value != 0;
  return Outcome::kGoOn;
}

Outcome TextIgnoredInteger(Parser&, Arguments& arguments) {
  // The value is not used, but it must be there: a line without its integer fails the script like
  // any other short line.
  return arguments.Integer() ? Outcome::kGoOn : Outcome::kFailed;
}

Outcome TextFont(Parser& parser, Arguments& arguments) {
  const std::optional<std::string> name = arguments.Quoted();
  if (!name) return Outcome::kFailed;
  parser.context.attributes.font_name = *name;
  return Outcome::kGoOn;
}

Outcome TextStyle(Parser& parser, Arguments& arguments) {
  const std::optional<std::string> name = arguments.Quoted();
  if (!name) return Outcome::kFailed;
  parser.context.attributes.style_name = native::StyleNameOf(*name);
  return Outcome::kGoOn;
}

Outcome String(Parser& parser, Arguments& arguments) {
  const std::optional<std::string> text = arguments.Quoted();
  if (!text) return Outcome::kFailed;
  // Each byte is one character, and the string is not closed: the text's end closes it.
  const native::StringRules rules{.stop_at_zero = false, .terminate = false};
  // Escapes are decoded after the quoted text has been cut from the line, so a quote or line break
  // that decoding produces cannot end the text early.
  return From(native::AppendString(parser.context, DecodeEscapes(*text), rules));
}

Outcome Panel(Parser& parser, Arguments& arguments) {
  native::PanelValues values;
  std::optional<host::Point2D> position = arguments.Point();
  std::optional<double> p1 = position ? arguments.Number() : std::nullopt;
  std::optional<double> p2 = p1 ? arguments.Number() : std::nullopt;
  if (!p2) return Outcome::kFailed;
  // The line's order differs from that of the stored values: position, two of the p values, all of
  // w, all of q, then the last three p values. A gap anywhere returns before AddPanel, so no panel
  // is built from part of a line.
  for (int& w : values.w) {
    const std::optional<int> value = arguments.Integer();
    if (!value) return Outcome::kFailed;
    w = *value;
  }
  for (double& q : values.q) {
    const std::optional<double> value = arguments.Number();
    if (!value) return Outcome::kFailed;
    q = *value;
  }
  const std::optional<double> p3 = arguments.Number();
  const std::optional<double> p4 = p3 ? arguments.Number() : std::nullopt;
  const std::optional<double> p5 = p4 ? arguments.Number() : std::nullopt;
  if (!p5) return Outcome::kFailed;
  // A script's panel stands where it says: the placement does not move it.
  values.position = *position;
  values.p = {*p1, *p2, *p3, *p4, *p5};
  return From(native::AddPanel(parser.context, values));
}

/// One panel of a strip from its own line: the size, and 0 for a panel that is not plotted.
std::optional<float> PanelStepLine(std::FILE* file) {
  const std::optional<std::string> line = host::ReadFileLine(file, kMaxLineBytes);
  if (!line) return std::nullopt;
  Arguments arguments(*line, 0);
  const std::optional<double> size = arguments.Number();
  const std::optional<int> flag = size ? arguments.Integer() : std::nullopt;
  if (!flag) return std::nullopt;
  auto stored = static_cast<float>(*size);
  // The sign of the stored size carries the flag, and negating zero gives nothing below zero, so a
  // zero size is replaced first. The test is on the float, which also catches a double too small
  // for one. A size of 12.5 with flag 0 goes on as -12.5, with flag 1 as 12.5.
  if (stored == 0.0f) stored = native::StoredPanelStep(0.0);
  if (*flag == 0) stored = -stored;
  return native::StoredPanelStep(stored);
}

Outcome Strip(Parser& parser, Arguments& arguments) {
  const std::optional<double> step = arguments.Number();
  const std::optional<double> a = step ? arguments.Number() : std::nullopt;
  const std::optional<double> b = a ? arguments.Number() : std::nullopt;
  const std::optional<int> count = b ? arguments.Integer() : std::nullopt;
  // The count is checked before any further line is read. The values a and b are read only to
  // reach it and are not passed on.
  if (!count || *count < 0 || *count > host::kMaxPanels) return Outcome::kFailed;
  std::vector<float> sizes;
  for (int i = 0; i < *count; ++i) {
    // These lines come straight from the file, so the main loop does not see them and its skipping
    // of short lines and comments does not apply: each of the next lines must be a panel, and one
    // that is not fails the script. A count of 0 reads none.
    const std::optional<float> size = PanelStepLine(parser.file);
    if (!size) return Outcome::kFailed;
    sizes.push_back(*size);
  }
  return From(native::AddStrip(parser.context, *step, std::move(sizes)));
}

Outcome RegistrationBegin(Parser& parser, Arguments&) {
  return From(native::BeginRegistration(parser.context));
}

Outcome GuideBegin(Parser& parser, Arguments&) { return From(native::BeginGuides(parser.context)); }

Outcome Bitmap(Parser& parser, Arguments& arguments) {
  const std::optional<std::string> file_name = arguments.Quoted();
  // The name and the id after it are read for their place in the line only; they must be present,
  // but the raster does not take them.
  const std::optional<std::string> name = file_name ? arguments.Quoted() : std::nullopt;
  const std::optional<double> id = name ? arguments.Number() : std::nullopt;
  const std::optional<host::Point2D> position = id ? arguments.Point() : std::nullopt;
  const std::optional<int> kind = position ? arguments.Integer() : std::nullopt;
  const std::optional<double> value = kind ? arguments.Number() : std::nullopt;
  if (!value) return Outcome::kFailed;
  native::RasterValues raster;
  raster.file_name = *file_name;
  raster.kind = *kind;
  raster.position = native::Shifted(parser.context, *position);
  raster.value = *value;
  if (!InReach(raster.position) || !std::isfinite(raster.value)) {
    // Only a position out of reach is noted. A value that is not finite drops the raster without a
    // note, and in both cases the script goes on.
    if (!InReach(raster.position)) NoteFarShape();
    return Outcome::kGoOn;
  }
  host::BusyScope busy;
  // The result is not used: an image that cannot be loaded is left out, and the rest of the script
  // is still read.
  native::AddRaster(raster);
  return Outcome::kGoOn;
}

template <Shape kShape>
Outcome Pending(Parser& parser, Arguments&) {
  // Numbers on the keyword's own line are not read. The shape is only remembered, and its values
  // come from the data lines below, as many as there are.
  parser.pending = kShape;
  return Outcome::kGoOn;
}

struct Keyword {
  std::string_view name;
  KeywordHandler handler;
};

// Names must be lower case, because a script's keyword is folded before the search. Several
// spellings share a handler, as "oval" with "ellipse" and "layer" with "color". Polyline and
// polygon get a pending shape of their own, so that their data lines are passed over and not read
// as the previous shape's.
constexpr std::array kKeywords{
    Keyword{"script-begin", ScriptBegin},
    Keyword{"script-end", ScriptEnd},
    Keyword{"def-layer", NoEffect},
    Keyword{"def-color", DefColor},
    Keyword{"layer", Color},
    Keyword{"color", Color},
    Keyword{"compound-begin", CompoundBegin},
    Keyword{"compound-end", CompoundEnd},
    Keyword{"def-group", DefGroup},
    Keyword{"group-begin", GroupBegin},
    Keyword{"group-end", GroupEnd},
    Keyword{"pattern", Pattern},
    Keyword{"arc-string-info", ArcStringInfo},
    Keyword{"string-info", StringInfo},
    Keyword{"text-angle", TextAngle<&TextAttributes::angle>},
    Keyword{"text-slant", TextAngle<&TextAttributes::slant>},
    Keyword{"text-height", TextValue<&TextAttributes::height>},
    Keyword{"text-xratio", TextValue<&TextAttributes::x_ratio>},
    Keyword{"text-sizeratio", TextValue<&TextAttributes::y_ratio>},
    Keyword{"text-tracking", TextValue<&TextAttributes::tracking>},
    Keyword{"text-kerning", TextValue<&TextAttributes::kerning>},
    Keyword{"text-space", TextValue<&TextAttributes::spacing>},
    Keyword{"text-v-offset", TextValue<&TextAttributes::vertical_offset>},
    Keyword{"text-word-spacing", TextValue<&TextAttributes::word_spacing>},
    Keyword{"text-mirror", TextValue<&TextAttributes::mirror>},
    Keyword{"text-just", TextInteger<&TextAttributes::justification>},
    Keyword{"text-type", TextInteger<&TextAttributes::text_kind>},
    Keyword{"text-invert", TextInvert},
    Keyword{"text-orientation", TextInteger<&TextAttributes::orientation>},
    Keyword{"text-autolinespace", TextInteger<&TextAttributes::auto_line_space>},
    Keyword{"text-v-direction", TextIgnoredInteger},
    Keyword{"text-h-direction", TextIgnoredInteger},
    Keyword{"text-font", TextFont},
    Keyword{"text-style", TextStyle},
    Keyword{"string", String},
    Keyword{"panel", Panel},
    Keyword{"strip", Strip},
    Keyword{"registration-begin", RegistrationBegin},
    Keyword{"registration-end", NoEffect},
    Keyword{"guide-begin", GuideBegin},
    Keyword{"guide-end", NoEffect},
    Keyword{"bitmap", Bitmap},
    Keyword{"line", Pending<Shape::kLine>},
    Keyword{"arc", Pending<Shape::kArc>},
    Keyword{"circle", Pending<Shape::kCircle>},
    Keyword{"oval", Pending<Shape::kEllipse>},
    Keyword{"ellipse", Pending<Shape::kEllipse>},
    Keyword{"box", Pending<Shape::kBox>},
    Keyword{"rectangle", Pending<Shape::kRectangle>},
    Keyword{"moveto", Pending<Shape::kMoveTo>},
    Keyword{"lineto", Pending<Shape::kLineTo>},
    Keyword{"curveto", Pending<Shape::kCurveTo>},
    Keyword{"polyline", Pending<Shape::kIgnored>},
    Keyword{"polygon", Pending<Shape::kIgnored>},
};

// ---- data lines

/// `count` numbers in order; none when the line holds fewer.
template <std::size_t kCount>
std::optional<std::array<double, kCount>> Numbers(Arguments& arguments) {
  std::array<double, kCount> values{};
  for (double& value : values) {
    const std::optional<double> number = arguments.Number();
    // One missing number discards those already read, so no shape is built from a partial line.
    // Numbers beyond the count are left unread.
    if (!number) return std::nullopt;
    value = *number;
  }
  return values;
}

/// A number taken as the signed word it is stored in, as a drawing file holds the rectangle's
/// words: whole part, wrapped into -32768 .. 32767; 0 for a number that is not finite.
int AsSignedWord(double value) {
  constexpr double kWordRange = 65536.0;
  constexpr double kFirstNegative = 32768.0;
  if (!std::isfinite(value)) return 0;
  double word = std::fmod(std::trunc(value), kWordRange);
  // The remainder keeps the sign of the number, so it is first lifted into 0 .. 65535 and its
  // upper half then moved below zero. 70000 gives 4464, 40000.9 gives -25536, and -40000 gives
  // 25536.
  if (word < 0.0) word += kWordRange;
  if (word >= kFirstNegative) word -= kWordRange;
  return static_cast<int>(word);
}

ParseResult BuildRectangle(DrawingParseContext& context, const std::array<double, 10>& v) {
  native::RectangleValues values;
  values.corner0 = {v[0], v[1]};
  values.corner1 = {v[2], v[3]};
  // These two numbers are the only ones wrapped into words; the others keep their doubles.
  values.word_a = AsSignedWord(v[4]);
  values.word_b = AsSignedWord(v[5]);
  values.value_c = v[6];
  values.rotation = v[7];
  values.value_d = v[8];
  values.value_e = v[9];
  return native::AddRectangle(context, values);
}

/// Builds from the line's first `kCount` numbers; a line that holds fewer is a failure.
template <std::size_t kCount, class Make>
Outcome Build(Arguments& arguments, Make make) {
  const std::optional<std::array<double, kCount>> v = Numbers<kCount>(arguments);
  // The shape's builder runs only when all the numbers were there, and its failure becomes the
  // script's.
  return v ? From(make(*v)) : Outcome::kFailed;
}

// The builders below take this type, so a lambda whose count differs from its Build does not
// compile, and an index past the line's numbers is easier to spot.
template <std::size_t kCount>
using Values = const std::array<double, kCount>&;

// Builds one shape or path node and leaves the pending shape as it was, so the next data line
// builds another. After "line", the data line "0 0 10 5" calls AddLinePath from (0, 0) to (10, 5).
Outcome DataLine(Parser& parser, Arguments& arguments) {
  DrawingParseContext& c = parser.context;
  switch (parser.pending) {
    case Shape::kNone:
    case Shape::kIgnored:
      return Outcome::kGoOn;
    case Shape::kLine:
      return Build<4>(arguments, [&](Values<4> v) {
        return native::AddLinePath(c, {v[0], v[1]}, {v[2], v[3]});
      });
    case Shape::kArc:
      return Build<5>(arguments, [&](Values<5> v) {
        return native::AddArc(c, {v[0], v[1]}, v[2], v[3], v[4]);
      });
    case Shape::kCircle:
      return Build<3>(arguments, [&](Values<3> v) {
        return native::AddCircle(c, {v[0], v[1]}, v[2]);
      });
    case Shape::kEllipse:
      return Build<5>(arguments, [&](Values<5> v) {
        return native::AddEllipse(c, {v[0], v[1]}, {v[2], v[3]}, v[4]);
      });
    case Shape::kBox:
      return Build<5>(arguments, [&](Values<5> v) {
        // The box takes the pattern in force when its data line is read, not the one that stood at
        // the "box" keyword.
        return native::AddBox(c, {v[0], v[1]}, {v[2], v[3]}, v[4], c.pattern);
      });
    case Shape::kRectangle:
      return Build<10>(arguments, [&](Values<10> v) { return BuildRectangle(c, v); });
    case Shape::kMoveTo:
      return Build<2>(arguments, [&](Values<2> v) { return native::MoveTo(c, {v[0], v[1]}); });
    case Shape::kLineTo:
      return Build<2>(arguments, [&](Values<2> v) { return native::LineTo(c, {v[0], v[1]}); });
    case Shape::kCurveTo:
      return Build<6>(arguments, [&](Values<6> v) {
        return native::CurveTo(c, {v[0], v[1]}, {v[2], v[3]}, {v[4], v[5]});
      });
  }
  // The switch handles each enumerator and returns, so this is reached only by a value outside the
  // enumeration; the compiler needs a return here all the same.
  return Outcome::kFailed;
}

// ---- lines

std::string Folded(std::string_view keyword) {
  std::string folded(keyword);
  // The cast to unsigned char matters: tolower is undefined for negative values other than EOF,
  // which a plain char above 127 can be.
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

Outcome KeywordLine(Parser& parser, std::string_view line, std::size_t at) {
  // A keyword that runs to the end of the line has no end character; find_first_of then gives
  // npos, which min brings down to the line's size. "Line,0" at 0 gives 4, and so does "Line".
  const std::size_t end = std::min(line.find_first_of(kKeywordEnds, at), line.size());
  const std::string keyword = Folded(line.substr(at, end - at));
  const auto found = std::find_if(kKeywords.begin(), kKeywords.end(),
                                  [&](const Keyword& k) { return k.name == keyword; });
  // A keyword that this version does not know ends the script where it stands.
  if (found == kKeywords.end()) return Outcome::kEnded;
  if (!parser.begun && found->handler != ScriptBegin) return Outcome::kFailed;
  // Reading starts at the character that ended the keyword, which the argument reader passes over
  // as a separator.
  Arguments arguments(line, end);
  return found->handler(parser, arguments);
}

Outcome Line(Parser& parser, std::string_view line) {
  std::size_t at = 0;
  host::SkipBlanks(line, at);
  constexpr std::size_t kShortestLine = 2;
  // The length is tested first, so line[at] is read only where a character exists. A line with a
  // single character after its blanks is skipped, even if that is a digit.
  if (line.size() - at < kShortestLine || line[at] == ';') return Outcome::kGoOn;
  if (kDataLineStarts.find(line[at]) != std::string_view::npos) {
    if (!parser.begun) return Outcome::kGoOn;
    Arguments arguments(line, at);
    return DataLine(parser, arguments);
  }
  return KeywordLine(parser, line, at);
}

}  // namespace

ScriptBodyResult ParseScriptBody(std::FILE* file, bool merge) {
  Parser parser;
  parser.file = file;
  native::InitParseContext(parser.context, {0.0, 0.0}, merge);
  // Failure is the starting value, so a file without a single line fails. Each line that goes on
  // sets it again below, and only an outcome of kEnded turns the result into success.
  Outcome outcome = Outcome::kFailed;
  while (const std::optional<std::string> line = host::ReadFileLine(file, kMaxLineBytes)) {
    host::SetBusyState(host::BusyState::kStep);
    outcome = Line(parser, *line);
    if (outcome != Outcome::kGoOn) break;
    outcome = Outcome::kFailed;  // the file's end before the script's
  }
  // Whatever ended the script, the objects it opened are finished, so none is left half made.
  native::FinishOpenObjects(parser.context);
  return {outcome == Outcome::kEnded, parser.box};
}

}  // namespace tormid::script
