// The records of texts and raster images.

#include <cmath>

#include "host/guards.h"
#include "host/messages.h"
#include "host/state.h"
#include "tormid/exchange/native/build_rules.h"
#include "tormid/exchange/native/drawing_build.h"
#include "tormid/exchange/native/record_handlers.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::native {

namespace {

constexpr std::size_t kMaxFontName = 37;   // a 38-byte field with its closing zero
constexpr std::size_t kMaxStyleName = 32;  // 33 bytes
constexpr std::size_t kMaxFileName = 259;  // the longest path the file reference may name
// A point of two 8-byte doubles.
constexpr std::size_t kStartEnd = 16;
// The centre point in 16 bytes, then three doubles at 16, 24 and 32.
constexpr std::size_t kArcEnd = 40;

}  // namespace

// Only stores the start; SetUpLayout copies it into the layout when the first string arrives, so
// this record has to come before that string. A point out of reach leaves the earlier attributes
// untouched.
ParseResult OnStringInfo(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(kStartEnd)) return ParseResult::kOutOfPlace;
  const host::Point2D start = Shifted(context, record.first.Point(0));
  if (!InReach(start)) return PassOverFar();
  context.attributes.start = start;
  context.attributes.text_kind = 0;
  return ParseResult::kTaken;
}

ParseResult OnArcStringInfo(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  if (!f.Has(kArcEnd)) return ParseResult::kOutOfPlace;
  const host::Point2D centre = Shifted(context, f.Point(0));
  const double a = f.Double(16), b = f.Double(24), c = f.Double(32);
  if (!InReach(centre) || !InReach(a) || !InReach(b) || !InReach(c)) {
    return PassOverFar();
  }
  // SetUpLayout relies on this order: centre x, centre y, radius, start angle. It does not read
  // the fifth value.
  context.attributes.arc = {centre.x, centre.y, a, b, c};
  context.attributes.text_kind = 1;
  return ParseResult::kTaken;
}

// The record is a 2-byte length followed by that many bytes, so a length of 5 needs 7 bytes, and
// anything after them is ignored. A length of zero is still passed on: as first string it opens
// the text, and EndText then makes nothing instead of answering out of place.
ParseResult OnString(const Record& record, DrawingParseContext& context) {
  const RecordFields& f = record.first;
  if (!f.Has(2)) return ParseResult::kOutOfPlace;
  const std::size_t length = f.Word(0);
  // The characters that the record says it holds must all be there.
  if (!f.Has(2 + length)) return ParseResult::kOutOfPlace;
  std::string bytes;
  bytes.reserve(length);
  for (std::size_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>(f.Byte(2 + i)));
  return AppendString(context, bytes, StringRules{});
}

ParseResult OnTextFont(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  // The name is not looked up here. FontOf resolves it together with the style at the next string,
  // so font and style records may come in either order.
  context.attributes.font_name = record.first.Name(0, kMaxFontName);
  return ParseResult::kTaken;
}

ParseResult OnTextStyle(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  context.attributes.style_name = StyleNameOf(record.first.Name(0, kMaxStyleName));
  return ParseResult::kTaken;
}

ParseResult OnTextJust(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  // Kept unchecked: AlignmentOf gives nothing for values outside 1 to 9, and the layout then keeps
  // its default alignment.
  context.attributes.justification = record.first.SignedWord(0);
  return ParseResult::kTaken;
}

ParseResult OnTextMirror(const Record& record, DrawingParseContext& context) {
  if (!record.first.Has(2)) return ParseResult::kOutOfPlace;
  // A whole number, so SetUpLayout mirrors the text for any value but zero.
  context.attributes.mirror = record.first.SignedWord(0);
  return ParseResult::kTaken;
}

ParseResult OnBitmapInfo(const Record& record, DrawingParseContext& context) {
  // A raster image written by the other system cannot be read here.
  if (record.version.reading_system != record.version.writing_system) return ParseResult::kTaken;
  const RecordFields& f = record.first;
  const RecordFields& part = record.second;
  constexpr std::size_t kValue = 32, kFirstEnd = 40;
  constexpr std::size_t kVersion = 0, kKind = 6, kFileName = 86;
  if (part.empty()) return ParseResult::kNoRasterPart;
  if (!f.Has(kFirstEnd) || !part.Has(kFileName)) return ParseResult::kOutOfPlace;
  // The creator record must already have been read, its version must be the expected one, and the
  // raster part must repeat that same version.
  if (!context.creator_seen || context.creator_version != kExpectedCreatorVersion ||
      part.Word(kVersion) != context.creator_version) {
    return ParseResult::kVersionMismatch;
  }
  RasterValues values;
  values.position = Shifted(context, f.Point(0));
  values.value = f.Double(kValue);
  values.kind = part.SignedWord(kKind);
  // The name starts at byte 86 and may run to the end of the part, cut to the longest allowed
  // path.
  values.file_name = part.Text(kFileName, part.size(), kMaxFileName);
  // A far position is reported through PassOverFar, while a value that is not finite drops the
  // image and still counts as taken.
  if (!InReach(values.position) || !std::isfinite(values.value)) {
    return InReach(values.position) ? ParseResult::kTaken : PassOverFar();
  }
  host::BusyScope busy;
  // The flag rises only when the raster was added; a failure leaves it as it was and still answers
  // kTaken.
  if (AddRaster(values)) host::GetHostState().raster_loaded = true;
  return ParseResult::kTaken;
}

}  // namespace tormid::native
