// The binary CAD record stream: an optional 95-byte header, component definitions, then entity
// headers each followed by their data records. Lines that meet end to end are chained into
// polylines; circles, arcs, ellipses, curves, cubics and texts become objects, and components
// are drawn where they are inserted. Every layer and colour pair gets a colour layer.

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/messages.h"
#include "host/selection.h"
#include "host/view.h"
#include "tormid/exchange/cad_records/record_stream.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/path_writer.h"
#include "tormid/exchange/reader_geometry.h"
#include "tormid/exchange/text_maker.h"

namespace tormid::cad {

namespace {

/// The stored unit factor: ten decimals of a third, not an exact third.
constexpr double kUnitFactor = 0.3333333333;
// Applies to one-character texts only; strings get their width from a measurement.
constexpr double kCharacterWidthFactor = 0.94;
constexpr std::size_t kHeaderSize = 95;
// Four floats from here, 16 bytes in all, end at byte 86, inside the header.
constexpr std::size_t kHeaderExtentOffset = 70;
constexpr std::size_t kFloatSize = 4;
// A data record carries two floats: x and y for a point, width and height for a size.
constexpr std::size_t kFirstFloat = 2;
constexpr std::size_t kSecondFloat = 6;
constexpr std::size_t kNameInFirstRecord = 9;
// Nine characters fit behind the length byte of the first record and ten more in the second.
constexpr std::size_t kNameLimit = 19;
constexpr int kLastLayer = 99;
constexpr int kRedrawMode = 0;
/// Bounds on what insertions of components may make: nested insertions multiply.
constexpr std::size_t kMaxInsertDepth = 64;
// Counted over the whole reading, not per insertion, because a few levels of repeated insertions
// can multiply without being deep.
constexpr std::size_t kMaxInsertedEntities = 1'000'000;

namespace type {
constexpr int kLine = 2;
constexpr int kCircle = 10;
constexpr int kArc = 11;
constexpr int kEllipse = 12;
constexpr int kCurveThroughPoints = 13;
constexpr int kCubic = 14;
constexpr int kCharacter = 22;
constexpr int kString = 24;
constexpr int kNamedComponent = 30;
constexpr int kNamedComponentEnd = 31;
constexpr int kInsertNamed = 32;
constexpr int kNumberedComponent = 40;
constexpr int kNumberedComponentEnd = 41;
constexpr int kInsertNumbered = 42;
}  // namespace type

// These kinds may stand among the definitions without ending them. The first header of a kind
// neither listed here nor starting a component belongs to the drawing.
constexpr std::array kSkippedDefinitionTypes{20, 21, 23, 31, 41, 50, 51, 70, 71};

constexpr std::array<host::Rgb, 16> kPalette{{
    {0, 0, 0},
    {0, 0, 255},
    {0, 255, 0},
    {0, 255, 255},
    {255, 0, 0},
    {255, 0, 255},
    {255, 255, 0},
    {200, 200, 200},
    {66, 66, 66},
    {123, 123, 255},
    {123, 255, 123},
    {123, 255, 255},
    {255, 123, 123},
    {255, 123, 255},
    {255, 255, 123},
    {255, 255, 255},
}};

// Numbers outside the table, negative ones included, give black.
host::Rgb PaletteColour(int number) {
  if (number >= 0 && number < static_cast<int>(kPalette.size())) {
    return kPalette[static_cast<std::size_t>(number)];
  }
  return {0, 0, 0};
}

/// Where the points of an entity land: scaled, moved and turned as an insertion says.
struct Transform {
  // The defaults leave only the unit factor at work: at the top level a stored 3 lands at
  // 0.9999999999.
  host::Point2D translation;
  host::Point2D scale{1.0, 1.0};
  double rotation = 0.0;

  host::Point2D Apply(host::Point2D stored) const {
    const host::Point2D moved{(stored.x * kUnitFactor + translation.x) * scale.x,
                              (stored.y * kUnitFactor + translation.y) * scale.y};
    return rotation == 0.0 ? moved : RotatePoint(moved, translation, rotation);
  }
};

// A component is not kept as objects but as a place in the stream, and it is read again from there
// at each insertion. Either the name or the number identifies it, as the flag says.
struct Component {
  bool numbered = false;
  std::string name;
  float number = 0.0f;
  std::size_t start = 0;
};

// A skipped entity is dropped and the reading goes on; a failed one ends the whole import.
enum class Built { kFailed = -1, kSkipped = 0, kBuilt = 1 };

// Reads the stream in two passes over one shared position: the definitions are noted, then the
// drawing is built. Insertions move the position into a component and back, so each entity must
// consume exactly its own records. Lines wait in the chain until something that cannot continue
// them arrives.
class CadReader {
 public:
  CadReader(std::FILE* stream, host::TextBuild& text) : stream_(stream), text_(text) {}

  /// Both passes; false when the file could not be read or the host refused to build.
  bool Read() {
    const std::optional<CadRecord> first = stream_.Next();
    if (!first) {
      host::TraceText("woohps, cannot read 1st rec!");
      return false;
    }
    stream_.Seek(0);
    // The first record is read only to look at its marker, and the stream is rewound after it. A
    // marker other than zero means that the 95-byte header comes first.
    if (first->marker() != 0 && !ReadHeader()) return false;
    std::optional<CadRecord> handed_over = ReadDefinitions();
    if (!ReadDrawing(handed_over)) return false;
    // The last polyline has no later record to push it out, so it is written here; a failure shows
    // in the flag returned below.
    EmitChain();
    return !failed_;
  }

  // The header's extent if it was usable, otherwise the box gathered from the points that were
  // read.
  host::Box2D box() const { return has_header_ ? header_box_ : points_box_; }

 private:
  // ---- the header and the definitions

  bool ReadHeader() {
    if (stream_.size() < kHeaderSize) return false;
    const std::uint8_t* extent = stream_.data() + kHeaderExtentOffset;
    const double min_x = ReadFloat32(extent);
    const double max_x = ReadFloat32(extent + kFloatSize);
    const double min_y = ReadFloat32(extent + 2 * kFloatSize);
    const double max_y = ReadFloat32(extent + 3 * kFloatSize);
    header_box_ = {{min_x, min_y}, {max_x, max_y}};
    // Corners out of reach do not fail the file; the box then comes from the points.
    has_header_ = InReach(header_box_.min) && InReach(header_box_.max);
    stream_.Seek(kHeaderSize);
    return true;
  }

  /// Component definitions at the start; the first drawable record is handed to the drawing.
  std::optional<CadRecord> ReadDefinitions() {
    while (!stream_.AtEnd()) {
      const std::optional<CadRecord> record = stream_.Next();
      if (!record) break;
      host::BusyScope::Step();
      if (record->IsData()) continue;
      // An end record here closes only the definitions; the drawing is read on from behind it.
      if (record->IsEnd()) break;
      const int kind = record->type();
      if (kind == type::kNamedComponent) {
        DefineNamedComponent();
      } else if (kind == type::kNumberedComponent) {
        DefineNumberedComponent();
      } else if (std::find(kSkippedDefinitionTypes.begin(), kSkippedDefinitionTypes.end(), kind) ==
                 kSkippedDefinitionTypes.end()) {
        // The record has already been taken from the stream, so it must be handed over or the
        // first entity would be lost.
        return record;
      }
    }
    return std::nullopt;
  }

  /// A name of up to nine characters in a name record, continued in the next when longer.
  std::optional<std::string> ReadName(const CadRecord& name_record) {
    // The stored length is capped before it is used, so the second record is never read past its
    // tenth byte. A length of 12 takes nine characters here and three from the next record.
    const std::size_t length = std::min<std::size_t>(name_record.bytes[0], kNameLimit);
    std::string name;
    for (std::size_t i = 0; i < std::min(length, kNameInFirstRecord); ++i) {
      name.push_back(static_cast<char>(name_record.bytes[1 + i]));
    }
    if (length > kNameInFirstRecord) {
      const std::optional<CadRecord> more = stream_.Next();
      if (!more) return std::nullopt;
      for (std::size_t i = 0; i < length - kNameInFirstRecord; ++i) {
        name.push_back(static_cast<char>(more->bytes[i]));
      }
    }
    return name;
  }

  void DefineNamedComponent() {
    if (!stream_.Next()) return;
    const std::optional<CadRecord> name_record = stream_.Next();
    if (!name_record) return;
    const std::optional<std::string> name = ReadName(*name_record);
    if (!name) return;
    host::TraceText("comp name:%s", name->c_str());
    // The position is taken after the name, whether it filled one record or two, so it points at
    // the component's first entity.
    components_.push_back({false, *name, 0.0f, stream_.position()});
    // Nothing is drawn while defining. Without this skip the component's entities would be taken
    // for the start of the drawing.
    SkipToHeader(type::kNamedComponentEnd);
  }

  void DefineNumberedComponent() {
    const std::optional<CadRecord> number_record = stream_.Next();
    if (!number_record || !stream_.Next()) return;
    // The number is the second float of the first data record; one more record is passed over
    // before the contents begin.
    components_.push_back({true, {}, number_record->FloatAt(kSecondFloat), stream_.position()});
    SkipToHeader(type::kNumberedComponentEnd);
  }

  void SkipToHeader(int end_type) {
    // Without an end header the search runs to the end of the stream, and no drawing is left to
    // read.
    while (std::optional<CadRecord> record = stream_.Next()) {
      if (record->IsHeader() && record->type() == end_type) return;
    }
  }

  // ---- the drawing

  bool ReadDrawing(std::optional<CadRecord> handed_over) {
    while (handed_over || !stream_.AtEnd()) {
      std::optional<CadRecord> record = handed_over ? handed_over : stream_.Next();
      handed_over.reset();
      if (!record) break;
      host::BusyScope::Step();
      // Data records met here are the remains of entities that were skipped or not known, so
      // passing over them finds the next header.
      if (record->IsData()) continue;
      if (record->IsEnd()) break;
      if (record->layer() > kLastLayer) continue;
      if (!SelectLayer(record->layer(), record->colour())) return false;
      // Only directly following lines can join, so every other kind of entity closes the polyline.
      // The result may be ignored because a failure is remembered in the failed flag.
      if (record->type() != type::kLine) EmitChain();
      const Transform top_level;
      if (ReadEntity(*record, top_level, 0) == Built::kFailed) return false;
    }
    return true;
  }

  /// The colour layer of a layer and colour pair, made when the pair is new.
  bool SelectLayer(int layer, int colour) {
    const std::pair pair{layer, colour};
    if (layer_ && pair == pair_) return true;
    // The chain is closed before the layer changes; otherwise a line of the new layer that starts
    // at its end would be added to a polyline of the old one.
    EmitChain();
    pair_ = pair;
    // A reference into the map, so the handle made below is stored at once and later uses of the
    // pair find it.
    host::Handle& known = layers_[pair];
    if (!known) {
      char name[32];
      std::snprintf(name, sizeof name, "Layer%03d Color%03d", layer, colour);
      known = EnsureColorLayer(name, PaletteColour(colour));
      if (!known) return false;
    }
    layer_ = known;
    return true;
  }

  std::optional<host::Point2D> ReadPoint(const Transform& transform) {
    const std::optional<CadRecord> record = stream_.Next();
    if (!record || !record->IsData()) return std::nullopt;
    return TransformedPoint(*record, transform);
  }

  std::optional<host::Point2D> TransformedPoint(const CadRecord& record,
                                                const Transform& transform) {
    const host::Point2D stored{record.FloatAt(kFirstFloat), record.FloatAt(kSecondFloat)};
    const host::Point2D point = transform.Apply(stored);
    // A point out of reach is noted and left out of the box, so one bad coordinate cannot blow up
    // the area to redraw.
    if (!InReach(point)) {
      NoteFarShape();
      return std::nullopt;
    }
    ExtendBBox(point, points_box_);
    return point;
  }

  std::optional<std::vector<host::Point2D>> ReadPoints(std::size_t count,
                                                       const Transform& transform) {
    std::vector<host::Point2D> points;
    bool all_finite = true;
    for (std::size_t i = 0; i < count; ++i) {
      const std::optional<CadRecord> record = stream_.Next();
      // The count may come from the file; if it is larger than the records present, the loop stops
      // at the first one missing or not data.
      if (!record || !record->IsData()) return std::nullopt;
      const auto point = TransformedPoint(*record, transform);
      // The loop goes on after a bad point, with a placeholder, so that all of the entity's
      // records are consumed. The placeholder is not used, since the list is then discarded.
      if (!point) all_finite = false;
      points.push_back(point.value_or(host::Point2D{}));
    }
    if (!all_finite) return std::nullopt;
    return points;
  }

  Built ReadEntity(const CadRecord& header, const Transform& transform, std::size_t depth) {
    switch (header.type()) {
      case type::kLine:
        return Line(transform);
      case type::kCircle:
        return Circle(transform);
      case type::kArc:
        return Arc(transform);
      case type::kEllipse:
        return Ellipse(transform);
      case type::kCurveThroughPoints:
        return CurveThroughPoints(header.count(), transform);
      case type::kCubic:
        return CubicCurve(transform);
      case type::kCharacter:
        return Character(transform);
      case type::kString:
        return String(transform);
      case type::kInsertNamed:
        return Insert(false, transform, depth);
      case type::kInsertNumbered:
        return Insert(true, transform, depth);
      default:
        // The data records of an unknown kind stay unread; the calling loops pass over them.
        return Built::kSkipped;
    }
  }

  static Built Made(bool ok) { return ok ? Built::kBuilt : Built::kFailed; }

  // ---- lines chained into polylines

  Built Line(const Transform& transform) {
    const auto points = ReadPoints(2, transform);
    if (!points) return Built::kSkipped;
    const host::Point2D a = (*points)[0];
    const host::Point2D b = (*points)[1];
    // A line without length would add a repeated point to the chain, so it is dropped.
    if (host::IsEqualReal(a.x, b.x) && host::IsEqualReal(a.y, b.y)) return Built::kSkipped;
    // Either end of the new line may meet the end of the chain, but its start is not tried. After
    // (0,0) to (1,0), a line stored as (2,0) to (1,0) extends the chain to (2,0).
    if (!chain_.empty() && chain_.back() == a) {
      chain_.push_back(b);
    } else if (!chain_.empty() && chain_.back() == b) {
      chain_.push_back(a);
    } else {
      if (!EmitChain()) return Built::kFailed;
      chain_ = {a, b};
      // The layer is kept with the chain because it may be written only after the current layer
      // has changed.
      chain_layer_ = layer_;
    }
    return Built::kBuilt;
  }

  bool EmitChain() {
    if (chain_.empty()) return true;
    // The chain is emptied before it is built, so a failure is not tried again by the next call.
    std::vector<host::Point2D> points = std::exchange(chain_, {});
    PathWriter path;
    bool ok = path.Begin(chain_layer_, points.front());
    for (std::size_t i = 1; ok && i < points.size(); ++i) ok = path.LineTo(points[i]);
    if (!ok) failed_ = true;
    return ok;
  }

  // ---- curves

  Built Circle(const Transform& transform) {
    const auto points = ReadPoints(2, transform);
    if (!points) return Built::kSkipped;
    // The first point is the centre and the second lies on the circle.
    const double radius = host::PointDistance((*points)[0], (*points)[1]);
    if (host::IsEqualReal(radius, 0.0)) return Built::kSkipped;
    return Made(host::CreateEllipseEntity(layer_, (*points)[0], {radius, radius}, 0.0));
  }

  Built Arc(const Transform& transform) {
    const auto points = ReadPoints(3, transform);
    if (!points) return Built::kSkipped;
    const auto [p0, p1, p2] = std::array{(*points)[0], (*points)[1], (*points)[2]};
    const std::optional<host::CircleArc> arc = host::CircleThroughThreePoints(p0, p1, p2);
    if (!arc || host::IsEqualReal(arc->radius, 0.0)) return Built::kSkipped;
    // Equal end points stand for a full circle, made as an ellipse with two equal half sizes.
    if (p0 == p2) {
      return Made(host::CreateEllipseEntity(layer_, arc->centre, {arc->radius, arc->radius}, 0.0));
    }
    // The sweep has a direction, and the path must begin where the arc does. If turning the first
    // point by the sweep gives the third, the arc starts at the first point, otherwise at the
    // third.
    const host::Point2D turned = RotatePoint(p0, arc->centre, arc->sweep);
    const bool from_first = host::IsSamePoint(turned, p2);
    PathWriter path;
    return Made(path.Begin(layer_, from_first ? p0 : p2) && path.ArcTo(*arc) && path.Finish());
  }

  Built Ellipse(const Transform& transform) {
    const auto points = ReadPoints(4, transform);
    if (!points) return Built::kSkipped;
    const auto [p0, p1, p2, p3] =
        std::array{(*points)[0], (*points)[1], (*points)[2], (*points)[3]};
    // The first two points are the ends of one axis, the last two of the other. Points (0,0),
    // (8,0), (4,-3) and (4,3) give the centre (4,0), half sizes 4 and 3 and the angle 0.
    const host::Point2D centre = (p0 + p1) * 0.5;
    const double first = host::PointDistance(p0, centre);
    const double second = host::PointDistance(p2, p3) / 2.0;
    const std::optional<double> angle = host::GetLineAngle(p0, p1);
    // Only an ellipse without any size is dropped; one with a single zero half size is still made.
    if (!angle || (host::IsEqualReal(first, 0.0) && host::IsEqualReal(second, 0.0))) {
      return Built::kSkipped;
    }
    return Made(host::CreateEllipseEntity(layer_, centre, {first, second}, *angle));
  }

  Built CurveThroughPoints(std::size_t count, const Transform& transform) {
    const auto points = ReadPoints(count, transform);
    if (!points || points->empty()) return Built::kSkipped;
    bool all_equal = true;
    for (std::size_t i = 1; i < points->size(); ++i)
      all_equal = all_equal && (*points)[i] == (*points)[i - 1];
    // If all points were equal, the loop below would skip every span and leave a path with a start
    // and no curve.
    if (all_equal) return Built::kSkipped;
    const std::vector<host::Point2D>& p = *points;
    const std::size_t last = p.size() - 1;
    PathWriter path;
    if (!path.Begin(layer_, p.front())) return Built::kFailed;
    for (std::size_t i = 0; i < last; ++i) {
      if (p[i] == p[i + 1]) continue;
      // Each span is shaped by its neighbours, and the ends stand in for missing ones. With four
      // points the first span uses points 0, 0, 1, 2 and the last 1, 2, 3, 3.
      const auto cubic =
          host::PointsToNodeArray(p[i == 0 ? 0 : i - 1], p[i], p[i + 1], p[std::min(i + 2, last)]);
      if (!path.CurveTo(cubic[0], cubic[1], cubic[2])) return Built::kFailed;
    }
    return Made(path.Finish());
  }

  Built CubicCurve(const Transform& transform) {
    const auto points = ReadPoints(4, transform);
    if (!points) return Built::kSkipped;
    const std::vector<host::Point2D>& p = *points;
    PathWriter path;
    return Made(path.Begin(layer_, p[0]) && path.CurveTo(p[1], p[2], p[3]) && path.Finish());
  }

  // ---- texts

  /// A one-character text: its size, angles and the character's byte.
  Built Character(const Transform& transform) {
    const auto origin = ReadPoint(transform);
    const auto size = stream_.Next();
    const auto angles = stream_.Next();
    const auto character = stream_.Next();
    const auto more = stream_.Next();
    // All five records are read before any of them is judged, so a character that is dropped still
    // leaves the stream at the next entity.
    if (!origin || !size || !angles || !character || !more) return Built::kSkipped;
    // The first byte says where in this same record the character stands, so it is checked against
    // the record's size before use.
    const std::size_t index = character->bytes[0];
    if (index >= kRecordSize) return Built::kSkipped;
    const double width = size->FloatAt(kFirstFloat) * kUnitFactor;
    const double height = size->FloatAt(kSecondFloat) * kUnitFactor;
    if (host::IsEqualReal(width, 0.0) || host::IsEqualReal(height, 0.0)) return Built::kSkipped;
    TextSpec spec =
        TextAt(*origin, height, angles->FloatAt(kFirstFloat), angles->FloatAt(kSecondFloat));
    // A width of 2 and a height of 4 give 0.5 times 0.94, which is 0.47.
    spec.width_ratio = width / height * kCharacterWidthFactor;
    const char text[] = {static_cast<char>(character->bytes[index])};
    if (!CanBuild(spec)) return Built::kSkipped;
    return Made(MakeText(text_, layer_, spec, std::string_view(text, 1)));
  }

  /// A text string stretched to its stored width.
  Built String(const Transform& transform) {
    // Read raw and not through ReadPoint, because its marker also carries the length of the text.
    const std::optional<CadRecord> position = stream_.Next();
    const auto size = stream_.Next();
    const auto angles = stream_.Next();
    const auto values = stream_.Next();
    const auto unused = stream_.Next();
    const auto last_value = stream_.Next();
    if (!position || !position->IsData() || !size || !angles || !values || !unused || !last_value) {
      return Built::kSkipped;
    }
    const auto origin = TransformedPoint(*position, transform);
    const std::size_t length = static_cast<std::size_t>(position->marker());
    // The marker of the angles record tells how many records of characters follow.
    const std::size_t character_records = static_cast<std::uint16_t>(angles->marker());
    std::string text;
    for (std::size_t i = 0; i < character_records; ++i) {
      const std::optional<CadRecord> characters = stream_.Next();
      if (!characters) return Built::kSkipped;
      text.append(characters->bytes.begin(), characters->bytes.end());
    }
    // The last record may hold padding beyond the text. The smaller of the two lengths is taken,
    // so a stored length that is too large does not fill the text with zero characters.
    text.resize(std::min(length, text.size()));
    const char justification = static_cast<char>(size->bytes[0]);
    // Kept in the reader, so the one-character texts that follow use it too. It is set before the
    // checks below, hence even by a string that is then dropped.
    justification_ = justification == 'C'   ? host::TextAlignment::kCentre
                     : justification == 'R' ? host::TextAlignment::kRight
                                            : host::TextAlignment::kLeft;
    const double width = size->FloatAt(kFirstFloat) * kUnitFactor;
    const double height = size->FloatAt(kSecondFloat) * kUnitFactor;
    // The origin is judged only here, after the characters were consumed; an earlier return would
    // leave them in the stream.
    if (!origin || host::IsEqualReal(width, 0.0) || host::IsEqualReal(height, 0.0)) {
      return Built::kSkipped;
    }
    TextSpec spec =
        TextAt(*origin, height, angles->FloatAt(kFirstFloat), angles->FloatAt(kSecondFloat));
    const std::optional<host::Box2D> measured = MeasureTextLine(text_, height, text);
    // An empty text or one without width is dropped here, before its measured width is used as a
    // divisor.
    if (!measured || host::IsEqualReal(measured->Width(), 0.0) ||
        host::IsEqualReal(measured->Height(), 0.0)) {
      return Built::kSkipped;
    }
    spec.width_ratio = values->FloatAt(kSecondFloat) / measured->Width();
    if (!CanBuild(spec)) return Built::kSkipped;
    return Made(MakeText(text_, layer_, spec, text));
  }

  TextSpec TextAt(host::Point2D origin, double height, double rotation, double slant) const {
    TextSpec spec;
    spec.origin = origin;
    spec.height = height;
    spec.angle = rotation;
    spec.slant = slant;
    spec.alignment = justification_;
    return spec;
  }

  // ---- components

  Built Insert(bool numbered, const Transform& transform, std::size_t depth) {
    // The insertion point goes through the transform of the surrounding component, so a nested
    // component moves with its parent.
    const auto at = ReadPoint(transform);
    const auto scale = stream_.Next();
    const auto rotation = stream_.Next();
    if (!at || !scale || !rotation) return Built::kSkipped;
    std::optional<std::string> name;
    if (numbered) {
      if (!stream_.Next()) return Built::kSkipped;
    } else {
      // A named insertion ends with a name of one or two records; a numbered one has its number in
      // the rotation record and a single record to pass over.
      const auto name_record = stream_.Next();
      if (!name_record || !(name = ReadName(*name_record))) return Built::kSkipped;
    }
    const Transform inserted{*at,
                             {scale->FloatAt(kFirstFloat), scale->FloatAt(kSecondFloat)},
                             rotation->FloatAt(kFirstFloat)};
    // The drawing goes on from here, behind the insertion's own records, after the component has
    // been read elsewhere in the stream.
    const std::size_t resume = stream_.position();
    const std::optional<std::size_t> found =
        numbered ? FindComponent(rotation->FloatAt(kSecondFloat)) : FindComponent(*name);
    // An unknown component draws nothing and is no failure. The same holds for one that is being
    // drawn already, which stops a component that inserts itself, directly or through others.
    if (!found || active_.count(*found)) return Built::kBuilt;
    if (depth >= kMaxInsertDepth) return LimitReached();
    active_.insert(*found);
    stream_.Seek(components_[*found].start);
    const Built built = DrawComponent(inserted, depth + 1);
    // Taken off again once drawn, so that the same component can be inserted any number of times
    // one after another.
    active_.erase(*found);
    stream_.Seek(resume);
    return built == Built::kFailed ? Built::kFailed : Built::kBuilt;
  }

  Built LimitReached() {
    host::TraceText("component insertions nest too deeply or make too much");
    return Built::kFailed;
  }

  Built DrawComponent(const Transform& transform, std::size_t depth) {
    const host::Handle layer = layer_;
    while (std::optional<CadRecord> record = stream_.Next()) {
      if (record->IsData()) continue;
      if (record->IsEnd()) break;
      if (record->type() == type::kNamedComponentEnd ||
          record->type() == type::kNumberedComponentEnd) {
        break;
      }
      // Every entity header counts, including kinds that draw nothing. Going over the limit ends
      // the import instead of cutting the component short.
      if (++inserted_entities_ > kMaxInsertedEntities) return LimitReached();
      if (record->type() != type::kLine && !EmitChain()) return Built::kFailed;
      // A component is drawn in the layer of its insertion; the layers and colours stored with its
      // own entities are not looked at.
      layer_ = layer;
      if (ReadEntity(*record, transform, depth) == Built::kFailed) return Built::kFailed;
    }
    layer_ = layer;
    return Built::kBuilt;
  }

  std::optional<std::size_t> FindComponent(const std::string& name) const {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      // With duplicate names the first definition wins.
      if (!components_[i].numbered && components_[i].name == name) return i;
    }
    return std::nullopt;
  }

  std::optional<std::size_t> FindComponent(float number) const {
    for (std::size_t i = 0; i < components_.size(); ++i) {
      // Exact comparison is meant here: both numbers are read from stored floats and have not been
      // calculated with.
      if (components_[i].numbered && components_[i].number == number) return i;
    }
    return std::nullopt;
  }

  RecordStream stream_;
  host::TextBuild& text_;
  bool has_header_ = false;
  host::Box2D header_box_;
  host::Box2D points_box_;
  std::vector<Component> components_;
  // Indexes of the components being drawn at this moment, from the outermost insertion to the
  // innermost.
  std::set<std::size_t> active_;
  std::size_t inserted_entities_ = 0;
  std::map<std::pair<int, int>, host::Handle> layers_;
  // No real pair yet; the empty layer handle beside it makes the first entity select its layer in
  // any case.
  std::pair<int, int> pair_{-1, -1};
  host::Handle layer_ = host::kNoHandle;
  std::vector<host::Point2D> chain_;
  host::Handle chain_layer_ = host::kNoHandle;
  host::TextAlignment justification_ = host::TextAlignment::kLeft;
  // Set when a polyline could not be built, for the callers that do not look at the result of
  // EmitChain.
  bool failed_ = false;
};

}  // namespace

}  // namespace tormid::cad

/// Reads a binary CAD record stream into the document; 1 when it was read to its end.
SARVELLO_EXPORT int ReadDWG(std::FILE* stream) {
  return tormid::RunImport([&] {
    bool read = false;
    {
      // Declared before the reader, which keeps a reference to its build; the inner block ends
      // both before the import is closed.
      tormid::TextBuildScope text;
      if (!text.ok() || !stream) {
        host::ClearSelection();
        return 0;
      }
      host::BusyScope busy;
      tormid::cad::CadReader reader(stream, text.build());
      read = reader.Read();
      // Only a complete reading is redrawn; after a failure the import also answers 0 and
      // EndImport is not called.
      if (read) host::RedrawWorldBox(reader.box(), tormid::cad::kRedrawMode);
    }
    host::ClearSelection();
    return read ? tormid::EndImport(1) : 0;
  });
}

/// The binary CAD stream is read, never written.
SARVELLO_EXPORT void WriteDWG() {}
