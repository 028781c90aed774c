// The record writers, their exported forms, and the whole-file writers, which this system
// leaves without effect.

#include "tormid/exchange/native/paste/record_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <ctime>

#include "host/export.h"
#include "host/guards.h"
#include "tormid/exchange/native/record_tags.h"

namespace tormid::paste {

namespace {

namespace tag {
using native::TagOf;
// Each tag is worked out at compile time from the record's name, so the spelling of the string
// decides which record is written.
constexpr std::uint16_t kCreator = TagOf("CREATOR"), kDrawBegin = TagOf("DRAW_BEGIN"),
                        kDrawEnd = TagOf("DRAW_END"), kDefColor = TagOf("DEF_COLOR"),
                        kColor = TagOf("COLOR"), kCompoundBegin = TagOf("COMPOUND_BEGIN"),
                        kCompoundEnd = TagOf("COMPOUND_END"), kMoveTo = TagOf("MOVETO"),
                        kLineTo = TagOf("LINETO"), kStringInfo = TagOf("STRING_INFO"),
                        kTextFont = TagOf("TEXT_FONT"), kTextHeight = TagOf("TEXT_HEIGHT"),
                        kTextSlant = TagOf("TEXT_SLANT"), kTextStyle = TagOf("TEXT_STYLE"),
                        kString = TagOf("STRING");
}  // namespace tag

// PutName pads by subtracting the kept length from this width, so kMaxRecordName must not exceed
// 32, or the unsigned difference would wrap to a huge size.
constexpr std::size_t kNameField = 32;
constexpr std::string_view kCreatorText = "Sarvello Pro v4.0";
constexpr std::string_view kRegularStyle = "REGULAR";
constexpr std::uint8_t kThisSystem = 2;
constexpr std::uint8_t kFormatByte = 2;
constexpr std::uint16_t kWrittenMajor = 4;
constexpr std::uint16_t kFormatField12 = 2;
constexpr std::uint16_t kDrawingKind = 1;
constexpr int kFirstYear = 1900;

/// A string record holds its length word, its characters and a closing zero.
constexpr std::size_t kMaxStringBytes = host::TokenBuffer::kEntries - 3;

// The low byte goes first and only the lowest 16 bits are kept: 258 gives the bytes 02 01, and -1
// gives FF FF.
void PutWord(std::vector<std::uint8_t>& out, int value) {
  const auto word = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
  out.push_back(static_cast<std::uint8_t>(word >> 8));
}

// The eight bytes of the value go out lowest first whatever the machine's own order: 1.0 gives six
// zero bytes, then F0 and 3F.
void PutDouble(std::vector<std::uint8_t>& out, double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

/// A name's length word and its characters, zero-padded to the 32-byte field.
void PutName(std::vector<std::uint8_t>& out, std::string_view name) {
  // A name always takes 34 bytes: "Red" gives the length 3 in two bytes, three characters and 29
  // zeros. A longer name is cut, so two names that differ only after kMaxRecordName characters
  // become the same.
  const std::string_view kept = name.substr(0, std::min(name.size(), kMaxRecordName));
  PutWord(out, static_cast<int>(kept.size()));
  out.insert(out.end(), kept.begin(), kept.end());
  out.resize(out.size() + kNameField - kept.size(), 0);
}

}  // namespace

// The stream is not set here: a caller that writes records through the header has to supply it.
host::DrawingFileHeader FillDrawingFileHeader() {
  host::DrawingFileHeader header;
  header.reading_system = kThisSystem;
  header.format_byte = kFormatByte;
  header.writing_system = kThisSystem;
  header.version_major = kWrittenMajor;
  header.version_minor = 0;
  header.format_field12 = kFormatField12;
  std::copy(kCreatorText.begin(), kCreatorText.end(), header.creator.begin());
  const std::time_t now = std::time(nullptr);
  std::tm today{};
  // If the local time cannot be had, the date fields keep the values that a new header starts
  // with.
  if (localtime_r(&now, &today)) {
    header.day = static_cast<std::uint8_t>(today.tm_mday);
    // The month counts from 0 in tm, so January, 0, is stored as 1; the year counts from 1900 and
    // has that added.
    header.month = static_cast<std::uint8_t>(today.tm_mon + 1);
    header.year = static_cast<std::uint16_t>(today.tm_year + kFirstYear);
  }
  header.kind = kDrawingKind;
  header.block_type = 0;
  return header;
}

// A record without fields passes no buffer at all, so what the previous record left in the first
// buffer does not go out with it.
bool RecordWriter::Write(std::uint16_t tag, bool with_fields) {
  return host::WriteDrawingRecord(header_, tag, with_fields ? &first_ : nullptr, nullptr);
}

bool RecordWriter::NameRecord(std::uint16_t tag, std::string_view name) {
  // The Put functions only append to the buffer, so it has to be prepared anew before the fields
  // of each record.
  host::PrepareTokenBuffer(first_);
  PutName(first_.data, name);
  return Write(tag, true);
}

bool RecordWriter::PointRecord(std::uint16_t tag, host::Point2D point) {
  host::PrepareTokenBuffer(first_);
  // A point record holds 16 bytes, x and then y.
  PutDouble(first_.data, point.x);
  PutDouble(first_.data, point.y);
  return Write(tag, true);
}

bool RecordWriter::DoubleRecord(std::uint16_t tag, double value) {
  host::PrepareTokenBuffer(first_);
  PutDouble(first_.data, value);
  return Write(tag, true);
}

bool RecordWriter::Creator(int version) {
  host::PrepareTokenBuffer(first_);
  PutWord(first_.data, version);
  return Write(tag::kCreator, true);
}

bool RecordWriter::DrawBegin(const host::Box2D& box) {
  host::PrepareTokenBuffer(first_);
  // The box takes 32 bytes in the order min x, min y, max x, max y. The corners go out as given
  // and are not sorted.
  for (double value : {box.min.x, box.min.y, box.max.x, box.max.y}) PutDouble(first_.data, value);
  return Write(tag::kDrawBegin, true);
}

// This needs no prepared buffer, since the record is its tag alone; the same holds for
// CompoundEnd.
bool RecordWriter::DrawEnd() { return Write(tag::kDrawEnd, false); }

bool RecordWriter::DefColor(std::string_view name, int red, int green, int blue, int kind) {
  host::PrepareTokenBuffer(first_);
  host::PrepareTokenBuffer(second_);
  PutName(first_.data, name);
  // The three components and the kind follow the name as words, which makes 34 + 8 = 42 bytes.
  for (int value : {red, green, blue, kind}) PutWord(first_.data, value);
  return Write(tag::kDefColor, true);
}

// The name is cut to length just as DefColor cuts it, so a long colour name still matches its
// definition.
bool RecordWriter::Color(std::string_view name) { return NameRecord(tag::kColor, name); }

// Each begin needs a CompoundEnd after its contents. The writer keeps no count of open compounds,
// so pairing and nesting them is up to the caller.
bool RecordWriter::CompoundBegin(int kind) {
  host::PrepareTokenBuffer(first_);
  PutWord(first_.data, kind);
  return Write(tag::kCompoundBegin, true);
}

bool RecordWriter::CompoundEnd() { return Write(tag::kCompoundEnd, false); }

// A line record carries just its end point, so a path starts with one move and each line goes on
// from the point before.
bool RecordWriter::MoveTo(host::Point2D point) { return PointRecord(tag::kMoveTo, point); }
bool RecordWriter::LineTo(host::Point2D point) { return PointRecord(tag::kLineTo, point); }
bool RecordWriter::StringInfo(host::Point2D start) { return PointRecord(tag::kStringInfo, start); }
bool RecordWriter::TextFont(std::string_view name) { return NameRecord(tag::kTextFont, name); }
bool RecordWriter::TextHeight(double height) { return DoubleRecord(tag::kTextHeight, height); }
bool RecordWriter::TextSlant(double degrees) { return DoubleRecord(tag::kTextSlant, degrees); }

bool RecordWriter::TextStyle(std::string_view name) {
  // TextOut skips this record when it has no style, so the fallback name serves callers that pass
  // an empty one, such as the export given a null name.
  return NameRecord(tag::kTextStyle, name.empty() ? kRegularStyle : name);
}

bool RecordWriter::String(std::string_view text) {
  // The text is cut so that its length word, its characters and the closing zero together fit the
  // buffer's entries.
  const std::string_view kept = text.substr(0, std::min(text.size(), kMaxStringBytes));
  host::PrepareTokenBuffer(first_);
  // The length counts the kept characters without the closing zero: "AB" gives 02 00, 41 42 and
  // 00.
  PutWord(first_.data, static_cast<int>(kept.size()));
  first_.data.insert(first_.data.end(), kept.begin(), kept.end());
  first_.data.push_back(0);
  return Write(tag::kString, true);
}

}  // namespace tormid::paste

namespace {

/// Runs a writer export: it writes to the header's stream through the caller's buffers.
template <class Body>
int RunWriter(const host::DrawingFileHeader* header, host::TokenBuffer* first,
              host::TokenBuffer* second, Body&& body) {
  // All three pointers are dereferenced to build the writer, so a null one ends the call with 0
  // before anything is written.
  if (!header || !first || !second) return 0;
  return host::RunRoutine([&] {
    // A writer lives for one call, so nothing of it carries over between exports; the caller keeps
    // the header and both buffers from record to record.
    tormid::paste::RecordWriter writer(*header, *first, *second);
    return body(writer) ? 1 : 0;
  });
}

// A null pointer becomes an empty name, since a string_view cannot be built from null. COLOR then
// gets a name of length 0, while TEXT_STYLE gets the regular style.
std::string_view Text(const char* text) {
  return text ? std::string_view(text) : std::string_view();
}

}  // namespace

using Header = const host::DrawingFileHeader;
using Buffer = host::TokenBuffer;
using Writer = tormid::paste::RecordWriter;

SARVELLO_EXPORT int FillDrawingFileHeader(host::DrawingFileHeader* header) {
  if (!header) return 0;
  // The assignment below replaces the whole header, so the caller's open stream is put aside first
  // and set again afterwards.
  std::FILE* stream = header->stream;
  *header = tormid::paste::FillDrawingFileHeader();
  header->stream = stream;
  return 1;
}

SARVELLO_EXPORT int MFPrepareCREATOR(Header* header, int version, Buffer* first, Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.Creator(version); });
}
// The first pair becomes the box's minimum and the second its maximum without a comparison, so the
// caller has to order them.
SARVELLO_EXPORT int MFPrepareDRAW_BEGIN(Header* header, double x0, double y0, double x1, double y1,
                                        Buffer* first, Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) {
    return w.DrawBegin({{x0, y0}, {x1, y1}});
  });
}
SARVELLO_EXPORT int MFPrepareDRAW_END(Header* header, Buffer* first, Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.DrawEnd(); });
}
SARVELLO_EXPORT int MFPrepareDEF_COLOR(Header* header, const char* name, int red, int green,
                                       int blue, int kind, Buffer* first, Buffer* second) {
  return RunWriter(header, first, second,
                   [&](Writer& w) { return w.DefColor(Text(name), red, green, blue, kind); });
}
SARVELLO_EXPORT int MFPrepareCOLOR(Header* header, const char* name, Buffer* first,
                                   Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.Color(Text(name)); });
}
SARVELLO_EXPORT int MFPrepareCOMPOUND_BEGIN(Header* header, int kind, Buffer* first,
                                            Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.CompoundBegin(kind); });
}
SARVELLO_EXPORT int MFPrepareCOMPOUND_END(Header* header, Buffer* first, Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.CompoundEnd(); });
}
SARVELLO_EXPORT int MFPrepareMoveTo(Header* header, double x, double y, Buffer* first,
                                    Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.MoveTo({x, y}); });
}
SARVELLO_EXPORT int MFPrepareLineTo(Header* header, double x, double y, Buffer* first,
                                    Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.LineTo({x, y}); });
}
SARVELLO_EXPORT int MFPrepareSTRING_INFO(Header* header, double x, double y, Buffer* first,
                                         Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.StringInfo({x, y}); });
}
SARVELLO_EXPORT int MFPrepareTEXT_FONT(Header* header, const char* name, Buffer* first,
                                       Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.TextFont(Text(name)); });
}
SARVELLO_EXPORT int MFPrepareTEXT_HEIGHT(Header* header, double height, Buffer* first,
                                         Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.TextHeight(height); });
}
SARVELLO_EXPORT int MFPrepareTEXT_SLANT(Header* header, double degrees, Buffer* first,
                                        Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.TextSlant(degrees); });
}
SARVELLO_EXPORT int MFPrepareTEXT_STYLE(Header* header, const char* name, Buffer* first,
                                        Buffer* second) {
  return RunWriter(header, first, second, [&](Writer& w) { return w.TextStyle(Text(name)); });
}
SARVELLO_EXPORT int MFPrepareSTRING(Header* header, const char* text, int length, Buffer* first,
                                    Buffer* second) {
  // A negative length has to be turned away before the cast, which would make it a huge size. Null
  // text is accepted with length 0 and writes an empty string.
  if (length < 0 || (length > 0 && !text)) return 0;
  return RunWriter(header, first, second, [&](Writer& w) {
    // The text is taken by its given length and not up to a zero, so it needs no terminator, and a
    // zero inside it is kept.
    return w.String(std::string_view(text ? text : "", static_cast<std::size_t>(length)));
  });
}

/// Saving a whole drawing is not done by this module: these succeed and write nothing.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the export's name is fixed by its callers.
SARVELLO_EXPORT int _WriteSarvelloDrawing(std::FILE*) { return 1; }
SARVELLO_EXPORT int TWriteSarvelloDrawing(std::FILE*) { return 1; }
