// The records of a drawing's structure: the section frame, shapes, paths and compounds,
// colours, groups and the guide and registration blocks.

#include <algorithm>

#include "host/layers.h"
#include "host/state.h"
#include "tormid/exchange/native/drawing_build.h"
#include "tormid/exchange/native/record_handlers.h"

namespace tormid::native {

namespace {

/// Names of colours are kept in 32 bytes, one of them the closing zero.
constexpr std::size_t kMaxColourName = 31;
constexpr std::size_t kGroupNameField = 32;
constexpr std::size_t kInformationLimit = 255;  // the host's information buffer holds 256

constexpr int kWritingSystemOld = 1;
constexpr int kWritingSystemNew = 2;
constexpr int kComponentShift = 8;

// Serves both as the length a record must have and as the offset of a field: Doubles(4) is the 32
// bytes of two points, and Doubles(2), 16, is where the second one starts.
constexpr std::size_t Doubles(std::size_t count) { return count * sizeof(double); }

}  // namespace

// Answers kTaken, so a record with nothing to build counts as read and not as an error.
ParseResult OnIgnored(const Record&, DrawingParseContext&) { return ParseResult::kTaken; }

// ---- the section frame

ParseResult OnCreator(const Record& record, DrawingParseContext& context) {
  // A second creator record is refused, so the version that OnDefColor later compares cannot
  // change once it is set.
  if (context.creator_seen || !record.first.Has(2)) return ParseResult::kOutOfPlace;
  context.creator_version = record.first.Word(0);
  context.creator_seen = true;
  return ParseResult::kTaken;
}

ParseResult OnDrawBegin(const Record&, DrawingParseContext& context) {
  if (context.drawing_open) return ParseResult::kOutOfPlace;
  context.drawing_open = true;
  return ParseResult::kTaken;
}

ParseResult OnDrawEnd(const Record&, DrawingParseContext& context) {
  // A drawing can end only when everything inside it is closed: no sub-drawing open and the depth
  // back at 0. Clearing the flag afterwards lets OnDrawBegin accept another drawing.
  if (!context.drawing_open || context.sub_drawing_open || context.depth != 0) {
    return ParseResult::kOutOfPlace;
  }
  context.drawing_open = false;
  return ParseResult::kDrawingEnded;
}

// Changes nothing in the context; the skipping is left to whoever receives this result.
// OnSubDrawEnd is accepted only while sub_drawing_open is set.
ParseResult OnSubDrawBegin(const Record&, DrawingParseContext&) {
  return ParseResult::kSkipSubDrawing;
}

ParseResult OnSubDrawEnd(const Record&, DrawingParseContext& context) {
  if (!context.sub_drawing_open) return ParseResult::kOutOfPlace;
  context.sub_drawing_open = false;
  return ParseResult::kTaken;
}

// ---- shapes, paths and compounds

ParseResult OnLine(const Record& record, DrawingParseContext& context) {
  // The length is checked before any field is read, here and in the handlers below, so a short
  // record is refused before it can build anything.
  if (!record.first.Has(Doubles(4))) return ParseResult::kOutOfPlace;
  return AddLineShape(context, record.first.Point(0), record.first.Point(Doubles(2)));
}

ParseResult OnArc(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  if (!f.Has(Doubles(5))) return ParseResult::kOutOfPlace;
  // The 40 bytes hold the centre at 0, the radius at 16, the start at 24 and the sweep at 32. Both
  // angles are in degrees, as AddArc converts them.
  return AddArc(context, f.Point(0), f.Double(Doubles(2)), f.Double(Doubles(3)),
                f.Double(Doubles(4)));
}

ParseResult OnCircle(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(Doubles(3))) return ParseResult::kOutOfPlace;
  return AddCircle(context, record.first.Point(0), record.first.Double(Doubles(2)));
}

ParseResult OnEllipse(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  if (!f.Has(Doubles(5))) return ParseResult::kOutOfPlace;
  return AddEllipse(context, f.Point(0), f.Point(Doubles(2)), f.Double(Doubles(4)));
}

ParseResult OnRectangle(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  // The two 2-byte words at 32 and 34 push the doubles after them to 36, 44, 52 and 60, none a
  // multiple of 8. The fields are packed, so these offsets cannot be written with Doubles() or
  // taken from a plain struct.
  constexpr std::size_t kWordA = 32, kWordB = 34, kValueC = 36, kRotation = 44, kValueD = 52,
                        kValueE = 60, kEnd = 68;
  if (!f.Has(kEnd)) return ParseResult::kOutOfPlace;
  RectangleValues values;
  values.corner0 = f.Point(0);
  values.corner1 = f.Point(Doubles(2));
  values.word_a = f.SignedWord(kWordA);
  values.word_b = f.SignedWord(kWordB);
  values.value_c = f.Double(kValueC);
  values.rotation = f.Double(kRotation);
  values.value_d = f.Double(kValueD);
  values.value_e = f.Double(kValueE);
  return AddRectangle(context, values);
}

ParseResult OnBox(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  if (!f.Has(Doubles(5))) return ParseResult::kOutOfPlace;
  // The pattern 0 has its fill bit clear, so a box from a record is not filled by Filled, whatever
  // the last pattern record said.
  return AddBox(context, f.Point(0), f.Point(Doubles(2)), f.Double(Doubles(4)), 0);
}

ParseResult OnMoveTo(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(Doubles(2))) return ParseResult::kOutOfPlace;
  return MoveTo(context, record.first.Point(0));
}

ParseResult OnLineTo(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(Doubles(2))) return ParseResult::kOutOfPlace;
  return LineTo(context, record.first.Point(0));
}

ParseResult OnCurveTo(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  if (!f.Has(Doubles(6))) return ParseResult::kOutOfPlace;
  // The end point comes last, at byte 32, after the two control points at 0 and 16.
  return CurveTo(context, f.Point(0), f.Point(Doubles(2)), f.Point(Doubles(4)));
}

ParseResult OnCompoundBegin(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  return BeginCompound(context, record.first.SignedWord(0));
}

ParseResult OnCompoundEnd(const Record&, DrawingParseContext& context) {
  return EndCompound(context);
}

// ---- colours

ParseResult OnColor(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  // The name may be shorter than its limit, so only two bytes are required. Selecting for the
  // panel too is the one difference from OnLayer.
  return SelectColour(context, record.first.Name(0, kMaxColourName), /*panel_too=*/true);
}

ParseResult OnLayer(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  return SelectColour(context, record.first.Name(0, kMaxColourName), /*panel_too=*/false);
}

int ConvertComponent(unsigned value, int reading_system, int writing_system) {
  // Zero must stay zero. Without this line the widening below would turn it into ((0 + 1) << 8) -
  // 1 = 255, and black would no longer be black.
  if (value == 0) return 0;
  const auto wide = static_cast<std::int64_t>(value);
  // A 16-bit component becomes the 8-bit one whose range it falls in; the smallest stay 0.
  if (writing_system == kWritingSystemOld && reading_system == kWritingSystemNew) {
    // 65535 becomes (65536 >> 8) - 1 = 255 and 511 becomes 1. For 254 the shift gives 0 and the
    // subtraction -1, which the maximum lifts back to 0.
    return static_cast<int>(std::max<std::int64_t>(((wide + 1) >> kComponentShift) - 1, 0));
  }
  if (writing_system == kWritingSystemNew && reading_system == kWritingSystemOld) {
    // The top of the 8-bit range meets the top of the 16-bit one: 255 becomes 256 * 256 - 1 =
    // 65535. 128 becomes 33023, which the narrowing above turns back into 128.
    return static_cast<int>(((wide + 1) << kComponentShift) - 1);
  }
  // Equal systems, and any pair other than the two above, leave the value as it was read.
  return static_cast<int>(value);
}

ParseResult OnDefColor(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  constexpr std::size_t kName = 0, kRed = 34, kGreen = 36, kBlue = 38, kKind = 40, kEnd = 42;
  if (!f.Has(kEnd)) return ParseResult::kOutOfPlace;
  const std::string name = f.Name(kName, kMaxColourName);
  const int reading = record.version.reading_system;
  const int writing = record.version.writing_system;
  const host::Rgb rgb{ConvertComponent(f.Word(kRed), reading, writing),
                      ConvertComponent(f.Word(kGreen), reading, writing),
                      ConvertComponent(f.Word(kBlue), reading, writing)};
  // A merge ignores the kind in the record and uses the default. This is set before both calls of
  // DefineColour, which get the kind only through the context.
  context.colour_kind = context.merge ? kDefaultColourKind : f.SignedWord(kKind);
  // For a colour that already exists the second part is not looked at, so it can neither replace
  // the information text nor cause a version mismatch.
  if (host::ColorLayerExists(name)) return DefineColour(context, name, rgb, std::nullopt);

  std::optional<std::string> information;
  const RecordFields& part = record.second;
  if (!part.empty()) {
    constexpr std::size_t kVersion = 0, kLength = 6, kText = 8;
    if (!part.Has(kText)) return ParseResult::kOutOfPlace;
    // The information is accepted only when three versions agree: the one expected, the one in the
    // creator record and the one in this part. The creator record must therefore come before a new
    // colour that carries information.
    if (!context.creator_seen || context.creator_version != context.expected_creator_version ||
        part.Word(kVersion) != context.creator_version) {
      return ParseResult::kVersionMismatch;
    }
    information = part.Text(kText, part.Word(kLength), kInformationLimit);
    // The host's buffer is replaced only when the record has a second part; otherwise it keeps its
    // earlier text and DefineColour gets no information.
    host::GetHostState().text_buffer = *information;
  }
  return DefineColour(context, name, rgb, information);
}

ParseResult OnPattern(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  // The pattern stays in force for later ellipses and rectangles until the next pattern record:
  // after a 1 they are filled, after a 0 they are not.
  context.pattern = record.first.Word(0);
  return ParseResult::kTaken;
}

// ---- groups, guides and registration marks

ParseResult OnGroupBegin(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  // The name may take up the whole record here, while OnDefGroup reads it from a field of 32
  // bytes.
  return BeginGroup(context, record.first.Name(0, record.first.size()), /*refuse_zero=*/true);
}

ParseResult OnGroupEnd(const Record&, DrawingParseContext& context) { return EndGroup(context); }

ParseResult OnDefGroup(const Record& record, DrawingParseContext& context) {
  constexpr std::size_t kBoxEnd = 66;
  // Only the name in the first 32 bytes is used. The 34 bytes after it must be there but are not
  // read.
  if (!record.first.Has(kBoxEnd)) return ParseResult::kOutOfPlace;
  return DefineGroup(context, record.first.Name(0, kGroupNameField), /*refuse_zero=*/true);
}

ParseResult OnGuideBegin(const Record&, DrawingParseContext& context) {
  return BeginGuides(context);
}

ParseResult OnRegistrationBegin(const Record&, DrawingParseContext& context) {
  return BeginRegistration(context);
}

}  // namespace tormid::native
