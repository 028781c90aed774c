#pragma once
// The handlers of the native file's records: each decodes its record's fields and builds what
// it describes. The callbacks that the parser calls by tag wrap them (parse_table.cpp).

#include <cmath>

#include "host/quenna.h"
#include "tormid/exchange/native/parse_context.h"
#include "tormid/exchange/native/record_fields.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::native {

/// One record as a handler sees it: the section's versions and the record's two parts.
struct Record {
  const host::DrawingVersionRecord& version;
  RecordFields first;
  RecordFields second;
};

using RecordHandler = ParseResult (*)(const Record& record, DrawingParseContext& context);

/// Records of other versions' features, accepted and left.
ParseResult OnIgnored(const Record& record, DrawingParseContext& context);

// The section frame.
ParseResult OnCreator(const Record& record, DrawingParseContext& context);
ParseResult OnDrawBegin(const Record& record, DrawingParseContext& context);
ParseResult OnDrawEnd(const Record& record, DrawingParseContext& context);
ParseResult OnSubDrawBegin(const Record& record, DrawingParseContext& context);
ParseResult OnSubDrawEnd(const Record& record, DrawingParseContext& context);

// Shapes, paths and compounds.
ParseResult OnLine(const Record& record, DrawingParseContext& context);
ParseResult OnArc(const Record& record, DrawingParseContext& context);
ParseResult OnCircle(const Record& record, DrawingParseContext& context);
ParseResult OnEllipse(const Record& record, DrawingParseContext& context);
ParseResult OnRectangle(const Record& record, DrawingParseContext& context);
ParseResult OnBox(const Record& record, DrawingParseContext& context);
ParseResult OnMoveTo(const Record& record, DrawingParseContext& context);
ParseResult OnLineTo(const Record& record, DrawingParseContext& context);
ParseResult OnCurveTo(const Record& record, DrawingParseContext& context);
ParseResult OnCompoundBegin(const Record& record, DrawingParseContext& context);
ParseResult OnCompoundEnd(const Record& record, DrawingParseContext& context);

// Colours, groups and the guide and registration blocks.
ParseResult OnColor(const Record& record, DrawingParseContext& context);
ParseResult OnLayer(const Record& record, DrawingParseContext& context);
ParseResult OnDefColor(const Record& record, DrawingParseContext& context);
ParseResult OnPattern(const Record& record, DrawingParseContext& context);
ParseResult OnGroupBegin(const Record& record, DrawingParseContext& context);
ParseResult OnGroupEnd(const Record& record, DrawingParseContext& context);
ParseResult OnDefGroup(const Record& record, DrawingParseContext& context);
ParseResult OnGuideBegin(const Record& record, DrawingParseContext& context);
ParseResult OnRegistrationBegin(const Record& record, DrawingParseContext& context);

// Panel layouts.
ParseResult OnPanel(const Record& record, DrawingParseContext& context);
ParseResult OnStrip(const Record& record, DrawingParseContext& context);

// Text and raster images.
ParseResult OnStringInfo(const Record& record, DrawingParseContext& context);
ParseResult OnArcStringInfo(const Record& record, DrawingParseContext& context);
ParseResult OnString(const Record& record, DrawingParseContext& context);
ParseResult OnTextFont(const Record& record, DrawingParseContext& context);
ParseResult OnTextStyle(const Record& record, DrawingParseContext& context);
ParseResult OnTextJust(const Record& record, DrawingParseContext& context);
ParseResult OnTextMirror(const Record& record, DrawingParseContext& context);
/// A double of the text attributes, as stored; one that is not finite is passed over.
template <double TextAttributes::*Field>
ParseResult OnTextValue(const Record& record, DrawingParseContext& context) {
  constexpr std::size_t kEnd = sizeof(double);
  if (!record.first.Has(kEnd)) return ParseResult::kOutOfPlace;
  const double value = record.first.Double(0);
  if (std::isfinite(value)) context.attributes.*Field = value;
  return ParseResult::kTaken;
}
/// An angle of the text attributes, stored in degrees.
template <double TextAttributes::*Field>
ParseResult OnTextAngle(const Record& record, DrawingParseContext& context) {
  constexpr std::size_t kEnd = sizeof(double);
  if (!record.first.Has(kEnd)) return ParseResult::kOutOfPlace;
  const double degrees = record.first.Double(0);
  if (std::isfinite(degrees)) context.attributes.*Field = host::DegreesToRadians(degrees);
  return ParseResult::kTaken;
}
/// A byte of the text attributes.
template <auto Field>
ParseResult OnTextByte(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(1)) return ParseResult::kOutOfPlace;
  context.attributes.*Field = record.first.Byte(0);
  return ParseResult::kTaken;
}
ParseResult OnBitmapInfo(const Record& record, DrawingParseContext& context);

/// The component of a colour definition, between the 16-bit components of one system and the
/// 8-bit ones of the other.
int ConvertComponent(unsigned value, int reading_system, int writing_system);

}  // namespace tormid::native
