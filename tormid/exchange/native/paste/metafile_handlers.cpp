// The handlers of the metafile records that the conversion plays: each writes what its record
// draws into the temporary section. Every count and length that a record gives is checked
// against the record's own parameter words before a word is read.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <span>

#include "host/export.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/text.h"
#include "host/windowing.h"
#include "tormid/exchange/native/paste/metafile_state.h"

namespace tormid::paste {

namespace {

// These kinds go into the COMPOUND_BEGIN record and tell the section reader what the records up to
// the matching end make up: one path, a set of paths or a text.
constexpr int kPathCompound = 1;
constexpr int kCompoundOfPaths = 3;
constexpr int kTextCompound = 4;
constexpr std::size_t kMaxFaceName = 31;
// The font record gives its angle in tenths of a degree, so an escapement of 900 becomes a slant
// of 90 degrees.
constexpr double kEscapementToDegrees = 0.1;

/// A record's parameter words, read only where the record holds them.
class Parameters {
 public:
  // A null pointer gives an empty span whatever the count says, so the size checks of the handlers
  // then fail before a word is read.
  Parameters(const std::uint16_t* words, std::uint32_t count)
      : words_(words ? std::span<const std::uint16_t>(words, count)
                     : std::span<const std::uint16_t>()) {}
  std::size_t size() const { return words_.size(); }
  // The accessors below do no range check of their own, so a handler asks Has or HasBytes first
  // and reads afterwards.
  bool Has(std::size_t count) const { return count <= words_.size(); }
  // Coordinates, counts and heights are signed 16-bit values: the word 0xFFFF reads as -1, not
  // 65535.
  int Signed(std::size_t at) const { return static_cast<std::int16_t>(words_[at]); }
  // Bytes are numbered with the low half of each word first: in the word 0x4154, byte 0 is 0x54
  // and byte 1 is 0x41. Strings and colour components depend on this order.
  std::uint8_t Byte(std::size_t at) const {
    const std::uint16_t word = words_[at / 2];
    return static_cast<std::uint8_t>(at % 2 == 0 ? word & 0xFF : word >> 8);
  }
  bool HasBytes(std::size_t count) const { return count <= words_.size() * 2; }

 private:
  std::span<const std::uint16_t> words_;
};

// The player hands the state on as an untyped pointer. RunHandler has ruled out null before it
// calls this.
MetafileState& StateOf(void* state) { return *static_cast<MetafileState*>(state); }

/// A colour's entry in the table: the same components reuse an entry, new ones take the next
/// free one and are defined in the section; with the table full it is black.
std::optional<std::size_t> ColourEntry(MetafileState& state, const Parameters& p, std::size_t at) {
  // Three bytes are needed from the start of the colour; a record that ends earlier gives no
  // entry, and the calling handler then returns 0.
  if (!p.HasBytes(at + 3)) return std::nullopt;
  const int red = p.Byte(at), green = p.Byte(at + 1), blue = p.Byte(at + 2);
  // The search stops at colour_count because the entries beyond it are spare and have no
  // definition in the section yet. The presets are searched too, so pure red finds entry 1 and
  // writes nothing.
  for (std::size_t i = 0; i < state.colour_count; ++i) {
    const MetafileColour& c = state.colours[i];
    if (c.red == red && c.green == green && c.blue == blue) return i;
  }
  // With 100 entries and 8 presets, a picture can bring 92 colours of its own. Later new ones fall
  // back to entry 0, which is black.
  if (state.colour_count == kMaxColours) return 0;
  MetafileColour& added = state.colours[state.colour_count];
  added.red = red;
  added.green = green;
  added.blue = blue;
  // The entry already carries its name from the default table, and a Color record refers to it by
  // that name, so the definition has to be written before the entry is used.
  if (!state.writer.DefColor(added.name, red, green, blue, kColourKind)) return std::nullopt;
  // The count moves on only after the definition is written, so an entry below it is one that the
  // section knows. The value returned is the index before the increment.
  return state.colour_count++;
}

/// Points of signed 16-bit word pairs, scaled.
std::vector<host::Point2D> PointsAt(const Parameters& p, std::size_t at, std::size_t count,
                                    double scale) {
  // Each pair holds x first and then y, the reverse of the window and text positions. The caller
  // must have checked that 2 * count words follow the start.
  std::vector<host::Point2D> points;
  points.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    points.push_back({p.Signed(at + 2 * i) * scale, p.Signed(at + 2 * i + 1) * scale});
  }
  return points;
}

int Result(bool written) { return written ? 1 : 0; }

}  // namespace

bool PrepareOnePolygonLines(RecordWriter& writer, std::span<const host::Point2D> points,
                            bool closed) {
  // This comes before the compound begins, so a lone point leaves no empty path behind, and
  // front() is never called on an empty span.
  if (points.size() < 2) return true;
  if (!writer.CompoundBegin(kPathCompound) || !writer.MoveTo(points.front())) return false;
  for (host::Point2D point : points.subspan(1)) {
    if (!writer.LineTo(point)) return false;
  }
  // Closing repeats the first point as a last line: a closed triangle gives one move and three
  // lines, an open one a move and two lines.
  if (closed && !writer.LineTo(points.front())) return false;
  return writer.CompoundEnd();
}

bool PrepareDefaultColors(RecordWriter& writer, std::span<const MetafileColour> colours) {
  for (const MetafileColour& c : colours) {
    if (!writer.DefColor(c.name, c.red, c.green, c.blue, kColourKind)) return false;
  }
  return true;
}

// Once the drawing has begun its box is already in the section, so a later window record succeeds
// without changing the origin.
int SetWindowOrg(MetafileState& state, const Parameters& p) {
  if (state.drawing_begun) return 1;
  if (!p.Has(2)) return 0;
  // The record holds y before x. The words 200 and 100 give the origin (0.1, 0.2) at the scale of
  // 0.001.
  state.origin = {p.Signed(1) * state.scale, p.Signed(0) * state.scale};
  state.origin_known = true;
  return 1;
}

// This is where the drawing begins: the extent turns the known origin into a box, and the records
// that draw are accepted from then on.
int SetWindowExt(MetafileState& state, const Parameters& p) {
  if (state.drawing_begun) return 1;
  if (!p.Has(2)) return 0;
  state.size = {p.Signed(1) * state.scale, p.Signed(0) * state.scale};
  state.extent_known = true;
  if (!state.origin_known) return 1;
  // The box runs from the origin to the origin plus the extent. With the origin (0.1, 0.2) and the
  // words 3000 and 4000, the size is (4, 3) and the far corner (4.1, 3.2).
  const host::Point2D far = state.origin + state.size;
  if (!state.writer.DrawBegin({state.origin, far})) return 0;
  state.drawing_begun = true;
  // ColourEntry hands out preset entries without defining them, so their definitions must stand in
  // the section before the first record that uses one.
  return Result(PrepareDefaultColors(
      state.writer, std::span<const MetafileColour>(state.colours).first(kPresetColours)));
}

// One body serves pen, brush and text: Index picks the state member to set and kColourByte is
// where the colour starts in the record, byte 6 for a pen, 2 for a brush and 0 for a text colour.
template <std::size_t MetafileState::*Index, std::size_t kColourByte>
int SetColour(MetafileState& state, const Parameters& p) {
  const std::optional<std::size_t> entry = ColourEntry(state, p, kColourByte);
  if (!entry) return 0;
  // The index is stored only when the colour has an entry, so a failed record leaves the former
  // colour in place.
  state.*Index = *entry;
  return 1;
}

// The font is not written here: its values are kept in the state, and each later TextOut writes
// them with its text.
int CreateFont(MetafileState& state, const Parameters& p) {
  constexpr std::size_t kHeight = 0, kWidth = 1, kEscapement = 2, kWeight = 4;
  constexpr std::size_t kItalicByte = 10, kFaceByte = 18;
  // The fixed fields fill the first 18 bytes, so this one check covers the reads of height, width,
  // escapement, weight and the italic byte below.
  if (!p.HasBytes(kFaceByte)) return 0;
  std::string face;
  // The name ends at a zero byte, at the end of the record or after 31 characters, whichever comes
  // first, so a name without a closing zero is still read within the record.
  for (std::size_t at = kFaceByte; p.HasBytes(at + 1) && face.size() < kMaxFaceName; ++at) {
    if (p.Byte(at) == 0) break;
    face.push_back(static_cast<char>(p.Byte(at)));
  }
  // Without a face name the record succeeds and the former font stays as a whole, including its
  // height and slant.
  if (face.empty()) return 1;
  state.font_name = face;
  const int height = p.Signed(kHeight);
  const host::TextMetrics metrics = host::GetTextMetrics(face, height);
  // The ratio turns the height of the font into the height of its ascent; a metrics height of zero
  // would divide by zero, so it counts as 1.
  const double ratio =
      metrics.height == 0 ? 1.0 : static_cast<double>(metrics.ascent) / metrics.height;
  host::TraceText("a=%d,h=%d,r=%f", metrics.ascent, metrics.height, ratio);
  // The height may be negative, so its size is taken. A height of -200 with an ascent of 180 in a
  // metrics height of 200 gives 200 * 0.001 * 0.9 = 0.18.
  state.text_height = std::abs(height) * state.scale * ratio;
  state.text_width = std::abs(p.Signed(kWidth)) * state.scale;
  state.text_slant = p.Signed(kEscapement) * kEscapementToDegrees;
  // When no style name is found the style stays empty, and TextOut then leaves out the style
  // record.
  state.style_name =
      host::StyleNameFromWeight(face, p.Signed(kWeight), p.Byte(kItalicByte) != 0).value_or("");
  return 1;
}

int SetTextAlign(MetafileState& state, const Parameters& p) {
  if (!p.Has(1)) return 0;
  state.text_alignment = p.Signed(0);
  return 1;
}

int TextOut(MetafileState& state, const Parameters& p) {
  if (!p.Has(1)) return 0;
  const int length = p.Signed(0);
  if (length <= 0) return 1;
  // The string lies between the length word and the two words of the position.
  constexpr std::size_t kPositionWords = 2;
  const auto bytes = static_cast<std::size_t>(length);
  // The string may end in the middle of a word. A length of 5 needs 2 + 5 + 4 = 11 bytes, which
  // only a record of 6 words or more can hold.
  if (p.size() < 1 + kPositionWords || !p.HasBytes(2 + bytes + 2 * kPositionWords)) return 0;
  std::string text;
  text.reserve(bytes);
  for (std::size_t i = 0; i < bytes; ++i) text.push_back(static_cast<char>(p.Byte(2 + i)));
  // The position is read from the end of the record, so the padding of an odd length does not
  // matter: y is the word before the last and x is the last.
  const host::Point2D start{p.Signed(p.size() - 1) * state.scale,
                            p.Signed(p.size() - 2) * state.scale};
  RecordWriter& w = state.writer;
  // The chain stops at the first record that cannot be written. The colour comes before the
  // compound, and the font, height, slant and style come before the string they apply to.
  const bool written = w.Color(state.colours[state.text_colour].name) &&
                       w.CompoundBegin(kTextCompound) && w.StringInfo(start) &&
                       w.TextFont(state.font_name) && w.TextHeight(state.text_height) &&
                       w.TextSlant(state.text_slant) &&
                       (state.style_name.empty() || w.TextStyle(state.style_name)) &&
                       w.String(text) && w.CompoundEnd();
  return Result(written);
}

template <bool kClosed>
int Poly(MetafileState& state, const Parameters& p) {
  if (!p.Has(1)) return 0;
  const int count = p.Signed(0);
  // A count below two, negative ones included, draws nothing and is no failure. It also keeps the
  // conversion to an unsigned size below from wrapping.
  if (count < 2) return 1;
  const auto points = static_cast<std::size_t>(count);
  // One count word and two words a point: three points need 7 words.
  if (!p.Has(1 + 2 * points)) return 0;
  // A polygon is drawn in the brush's colour and an open polyline in the pen's.
  const std::size_t colour = kClosed ? state.brush_colour : state.pen_colour;
  return Result(state.writer.Color(state.colours[colour].name) &&
                PrepareOnePolygonLines(state.writer, PointsAt(p, 1, points, state.scale), kClosed));
}

int PolyPolygon(MetafileState& state, const Parameters& p) {
  if (!p.Has(1)) return 0;
  const int polygons = p.Signed(0);
  if (polygons <= 0) return 1;
  const auto count = static_cast<std::size_t>(polygons);
  if (!p.Has(1 + count)) return 0;
  std::size_t total = 0;
  // The count of each polygon is read as unsigned, here and in the loop below; both must read it
  // alike, or the total checked would not cover the words read.
  for (std::size_t i = 0; i < count; ++i) total += static_cast<std::uint16_t>(p.Signed(1 + i));
  // Two polygons of 3 and 4 points need 1 + 2 + 14 = 17 words. Their points start at words 3 and
  // 9.
  if (!p.Has(1 + count + 2 * total)) return 0;
  RecordWriter& w = state.writer;
  // The outer compound holds the path of each polygon, so that they form one set; the end written
  // last closes it.
  if (!w.Color(state.colours[state.brush_colour].name) || !w.CompoundBegin(kCompoundOfPaths)) {
    return 0;
  }
  std::size_t at = 1 + count;
  for (std::size_t i = 0; i < count; ++i) {
    const auto points = static_cast<std::uint16_t>(p.Signed(1 + i));
    if (!PrepareOnePolygonLines(w, PointsAt(p, at, points, state.scale), true)) return 0;
    // The position moves on even when a polygon had too few points to write a path, since the next
    // one's points still lie behind them.
    at += 2 * std::size_t{points};
  }
  return Result(w.CompoundEnd());
}

int NoEffect(MetafileState&, const Parameters&) { return 1; }

using Handler = int (*)(MetafileState& state, const Parameters& parameters);

/// Runs a handler for the player. Only the window records may come before the drawing began:
/// any other record there stops the conversion.
int RunHandler(Handler handler, bool before_drawing, host::MetafileRecordWords words,
               const std::uint16_t* parameters, void* state) {
  if (!state) return 0;
  return host::RunRoutine([&] {
    MetafileState& s = StateOf(state);
    // A polygon that comes before the window's origin and extent have begun the drawing therefore
    // returns 0 and never reaches its handler.
    if (!before_drawing && !s.drawing_begun) return 0;
    return handler(s, Parameters(parameters, words.parameter_count));
  });
}

}  // namespace tormid::paste

// name, function, handler, whether it may come before the drawing began; in table order.
#define SARVELLO_METAFILE_HANDLERS(X)                                                            \
  X(CreatePenIndirect, 0x02FA, (SetColour<&tormid::paste::MetafileState::pen_colour, 6>), false) \
  X(CreateBrushIndirect, 0x02FC, (SetColour<&tormid::paste::MetafileState::brush_colour, 2>),    \
    false)                                                                                       \
  X(CreateFontIndirect, 0x02FB, CreateFont, false)                                               \
  X(SetTextColor, 0x0209, (SetColour<&tormid::paste::MetafileState::text_colour, 0>), false)     \
  X(SetTextJustification, 0x020A, NoEffect, false)                                               \
  X(SetTextAlign, 0x012E, SetTextAlign, false)                                                   \
  X(TextOut, 0x0521, TextOut, false)                                                             \
  X(Polygon, 0x0324, Poly<true>, false)                                                          \
  X(Polyline, 0x0325, Poly<false>, false)                                                        \
  X(PolyPolygon, 0x0538, PolyPolygon, false)                                                     \
  X(SetWindowOrg, 0x020B, SetWindowOrg, true)                                                    \
  X(SetWindowExt, 0x020C, SetWindowExt, true)

// Handlers exported for records that the conversion leaves: they are in no table.
#define SARVELLO_UNPLAYED_METAFILE_HANDLERS(X) \
  X(ExtTextOut)                                \
  X(LineTo)                                    \
  X(MoveTo)                                    \
  X(Pie)                                       \
  X(Rectangle)                                 \
  X(RoundRect)                                 \
  X(DrawText)                                  \
  X(Chord)                                     \
  X(Arc)                                       \
  X(Ellipse)                                   \
  X(SetTextCharExtra)

// The handler names are unqualified, so the body needs the using directive. A template handler
// with two arguments stands in parentheses in the list, or its comma would split the macro
// argument.
#define SARVELLO_METAFILE_EXPORT(name, function, handler, before_drawing)            \
  SARVELLO_EXPORT int MFParse_##name(host::MetafileRecordWords words,                \
                                     const std::uint16_t* parameters, void* state) { \
    using namespace tormid::paste;                                                   \
    return RunHandler(handler, before_drawing, words, parameters, state);            \
  }
// These take no notice of their state or parameters, so a null state, which a played handler
// answers with 0, gives 1 here.
#define SARVELLO_UNPLAYED_EXPORT(name)                                                         \
  SARVELLO_EXPORT int MFParse_##name(host::MetafileRecordWords, const std::uint16_t*, void*) { \
    return 1;                                                                                  \
  }

SARVELLO_METAFILE_HANDLERS(SARVELLO_METAFILE_EXPORT)
SARVELLO_UNPLAYED_METAFILE_HANDLERS(SARVELLO_UNPLAYED_EXPORT)

namespace tormid::paste {

std::vector<host::MetafileHandlerEntry> MetafileHandlerTable() {
// The entry uses the same list as the exported functions, so adding a record to the list gives it
// both its function and its place in the table.
#define SARVELLO_METAFILE_ENTRY(name, function, handler, before_drawing) \
  {function, &MFParse_##name, "MFParse_" #name},
  return {SARVELLO_METAFILE_HANDLERS(SARVELLO_METAFILE_ENTRY)};
#undef SARVELLO_METAFILE_ENTRY
}

ColourTable DefaultColourTable() {
  ColourTable table;
  const MetafileColour presets[kPresetColours] = {
      {0, 0, 0, "Black"},       {255, 0, 0, "Red"},      {255, 255, 0, "Yellow"},
      {0, 255, 0, "Green"},     {0, 255, 255, "Cyan"},   {0, 0, 255, "Blue"},
      {255, 0, 255, "Magenta"}, {255, 255, 255, "White"}};
  // Each spare entry has a name of its own because the section tells colours apart by name. The
  // first colour that a picture adds takes entry 8, "MFColor8".
  for (std::size_t i = 0; i < kMaxColours; ++i) {
    table[i] =
        i < kPresetColours ? presets[i] : MetafileColour{0, 0, 0, "MFColor" + std::to_string(i)};
  }
  return table;
}

}  // namespace tormid::paste

SARVELLO_EXPORT int PrepareOnePloygonLines(const host::DrawingFileHeader* header,
                                           const std::int16_t* points, int count, int closed,
                                           double scale, host::TokenBuffer* first,
                                           host::TokenBuffer* second) {
  // A null point list is accepted with a count of zero, which writes nothing and returns 1.
  if (!header || !first || !second || count < 0 || (count > 0 && !points)) return 0;
  return host::RunRoutine([&] {
    const auto corners = static_cast<std::size_t>(count);
    std::vector<host::Point2D> scaled;
    scaled.reserve(corners);
    for (std::size_t i = 0; i < corners; ++i) {
      // The array holds x and y in turn, so it must have 2 * count values.
      scaled.push_back({points[2 * i] * scale, points[2 * i + 1] * scale});
    }
    tormid::paste::RecordWriter writer(*header, *first, *second);
    return tormid::paste::PrepareOnePolygonLines(writer, scaled, closed != 0) ? 1 : 0;
  });
}

SARVELLO_EXPORT int PrepareDefaultColors(const host::DrawingFileHeader* header,
                                         const tormid::paste::MetafileColour* colours, int count,
                                         host::TokenBuffer* first, host::TokenBuffer* second) {
  if (!header || !first || !second || count < 0 || (count > 0 && !colours)) return 0;
  return host::RunRoutine([&] {
    tormid::paste::RecordWriter writer(*header, *first, *second);
    const std::span<const tormid::paste::MetafileColour> table(colours,
                                                               static_cast<std::size_t>(count));
    return tormid::paste::PrepareDefaultColors(writer, table) ? 1 : 0;
  });
}
