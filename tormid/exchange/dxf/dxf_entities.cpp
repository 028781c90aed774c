/*
 * Builds entities one step late: their values gather in one shared record, and the group 0 pair
 * that names the next entity first builds the one before it. Read drives this, sending other pairs
 * to TakeValue and calling BuildEntity and StartEntity in that order at a group 0. Lines, arcs and
 * polylines share one open path, whose ends, layer and one-piece flags decide whether the next
 * piece is added or starts afresh; circles, texts and solids end it. False from a build or layer
 * step means that the host refused and stops the reading, while unusable geometry is dropped with
 * true.
 */
#include "tormid/exchange/dxf/dxf_entities.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/layers.h"
#include "tormid/exchange/dxf/bulge.h"
#include "tormid/exchange/dxf/dxf_colors.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/path_writer.h"
#include "tormid/exchange/reader_geometry.h"
#include "tormid/exchange/text_maker.h"

namespace tormid::dxf {

namespace {

// Tested on x and y apart, when the piece being joined is an arc: its ends are computed from
// centre, radius and angle and seldom equal written coordinates exactly.
constexpr double kArcJoinTolerance = 0.001;
constexpr double kFullTurnDegrees = 360.0;
constexpr double kDefaultTextHeight = 1.0;
constexpr double kDefaultWidthFactor = 0.8;
// Groups 10 to 18 fill x[0] to x[8] and groups 20 to 28 fill y[0] to y[8], so groups 11 and 21
// together are Point(1).
constexpr std::size_t kPointSlots = 9;

namespace polyline_flag {
constexpr std::int32_t kClosed = 1;
constexpr std::int32_t kNoClosingLine = 4;
constexpr std::int32_t kSplineFitVertex = 8;
}  // namespace polyline_flag

namespace group {
constexpr std::int32_t kEntityName = 0;
constexpr std::int32_t kText = 1;
constexpr std::int32_t kLayer = 8;
constexpr std::int32_t kFirstX = 10;
constexpr std::int32_t kFirstY = 20;
constexpr std::int32_t kRadius = 40;
constexpr std::int32_t kWidthFactor = 41;
constexpr std::int32_t kBulge = 42;
constexpr std::int32_t kAngle = 50;
constexpr std::int32_t kEndAngle = 51;
constexpr std::int32_t kColor = 62;
constexpr std::int32_t kFlags = 70;
constexpr std::int32_t kJustification = 72;
}  // namespace group

/// Justifications that turn the text's point back about its alignment point.
constexpr std::int32_t kFirstAlignedJustification = 1;
constexpr std::int32_t kLastAlignedJustification = 4;

enum class Kind {
  kNone,
  kLine,
  kArc,
  kCircle,
  kPoint,
  kPolyline,
  kInsert,
  kText,
  kSolid,
  kDimension
};

/// The values of the entity being read; each stays until the file sets it again, except where
/// an entity start resets it.
struct Values {
  std::string text;
  std::array<double, kPointSlots> x{};
  std::array<double, kPointSlots> y{};
  double radius = 0.0;  // also the text height
  double width_factor = 0.0;
  double bulge = 0.0;
  double angle = 0.0;  // start angle or text rotation, degrees
  double end_angle = 0.0;
  std::int32_t justification = 0;

  host::Point2D Point(std::size_t slot) const { return {x[slot], y[slot]}; }
};

/// A line, or an arc from its start to its end.
struct Piece {
  host::Point2D a;
  host::Point2D b;
  std::optional<host::CircleArc> arc;

  // The piece's own kind picks the test: a new arc may miss the chain's end by the arc tolerance,
  // but a new line that follows an arc is held to the host's point test.
  bool Meets(host::Point2D p, host::Point2D q) const {
    if (!arc) return host::IsSamePoint(p, q);
    return host::IsNearlyEqual(p.x, q.x, kArcJoinTolerance) &&
           host::IsNearlyEqual(p.y, q.y, kArcJoinTolerance);
  }
  // Keeps the curve and reverses its direction: an arc with start 0 and sweep 90 degrees becomes
  // start 90 and sweep -90.
  void TurnRound() {
    std::swap(a, b);
    if (arc) {
      arc->start += arc->sweep;
      arc->sweep = -arc->sweep;
    }
  }
};

bool IsUsableArc(const host::CircleArc& arc) {
  return InReach(arc.centre) && InReach(arc.radius) && std::isfinite(arc.start) &&
         std::isfinite(arc.sweep);
}

class EntityReader {
 public:
  EntityReader(PairReader& reader, host::Handle target, host::TextBuild& text)
      : reader_(reader), target_(target), text_(text) {}

  // ENDSEC and ENDBLK also build the entity before them, since it is complete only at the next
  // group 0. Values still gathering when the stream runs out are not built.
  int Read() {
    while (std::optional<GroupPair> pair = reader_.Next()) {
      if (pair->code == group::kEntityName) {
        if (!BuildEntity()) return Stop(0);
        // The name is a view into pair->value, so it has to be used before the next pair is read.
        const std::string_view name = FirstWord(pair->value);
        if (name == "ENDSEC" || name == "ENDBLK") return Stop(1);
        if (!StartEntity(name)) return Stop(0);
      } else if (!TakeValue(*pair)) {
        return Stop(0);
      }
    }
    return Stop(0);
  }

 private:
  int Stop(int result) {
    EndChain();
    return result;
  }

  host::Handle Layer() const { return layer_ ? layer_ : target_; }

  // ---- values

  bool TakeValue(const GroupPair& pair) {
    const std::int32_t code = pair.code;
    if (code >= group::kFirstX && code < group::kFirstX + static_cast<int>(kPointSlots)) {
      values_.x[static_cast<std::size_t>(code - group::kFirstX)] = ReadDXFReal(pair.value);
    } else if (code >= group::kFirstY && code < group::kFirstY + static_cast<int>(kPointSlots)) {
      values_.y[static_cast<std::size_t>(code - group::kFirstY)] = ReadDXFReal(pair.value);
    } else {
      switch (code) {
        case group::kText:
          values_.text = pair.value;
          break;
        case group::kLayer:
          return TakeLayer(CopyDXFName(pair.value));
        case group::kRadius:
          values_.radius = ReadDXFReal(pair.value);
          break;
        case group::kWidthFactor:
          values_.width_factor = ReadDXFReal(pair.value);
          break;
        case group::kBulge:
          // VERTEX leaves kind_ at kPolyline, so this takes the bulges of vertices; group 42 of
          // other entities is passed over.
          if (kind_ == Kind::kPolyline) values_.bulge = ReadDXFReal(pair.value);
          break;
        case group::kAngle:
          values_.angle = ReadDXFReal(pair.value);
          break;
        case group::kEndAngle:
          values_.end_angle = ReadDXFReal(pair.value);
          break;
        case group::kColor:
          // The number only adds its colour to the palette; the entity's layer is chosen by group
          // 8 alone.
          if (auto number = ReadDXFInt(pair.value)) EnsureDXFColorLayer(*number);
          break;
        case group::kFlags:
          // Group 70 belongs to the polyline until a VERTEX starts, then to that vertex. A value
          // without an integer leaves the flags as they were.
          if (auto flags = ReadDXFInt(pair.value))
            (in_vertex_ ? vertex_flags_ : polyline_flags_) = *flags;
          break;
        case group::kJustification:
          if (auto justification = ReadDXFInt(pair.value)) values_.justification = *justification;
          break;
        default:
          break;
      }
    }
    return true;
  }

  /// The layer of that name, made with the next new-layer colour when there is none.
  bool TakeLayer(const std::string& name) {
    // An empty name leads back to the target, as if the entity had no group 8.
    if (name.empty()) {
      layer_ = host::kNoHandle;
      return true;
    }
    if (host::Handle found = host::GetColorLayerByName(name)) {
      layer_ = found;
      return true;
    }
    // The counter moves on with each layer made here: the first takes NewLayerColor(0), the next
    // NewLayerColor(1).
    layer_ = EnsureColorLayer(name, NewLayerColor(layers_created_++));
    return layer_ != host::kNoHandle;
  }

  /// Resets what the new entity starts without; false when closing a polyline failed.
  bool StartEntity(std::string_view name) {
    // VERTEX clears the layer too, so a polyline starts its path in the layer of the first vertex
    // that is placed, or in the target if that vertex names none.
    if (name != "POLYLINE" && name != "SEQEND") layer_ = host::kNoHandle;
    if (name == "LINE" || name == "3DLINE") {
      kind_ = Kind::kLine;
    } else if (name == "ARC") {
      kind_ = Kind::kArc;
    } else if (name == "CIRCLE") {
      kind_ = Kind::kCircle;
    } else if (name == "POINT") {
      kind_ = Kind::kPoint;
      NotePassedOverKind(name);
    } else if (name == "POLYLINE") {
      kind_ = Kind::kPolyline;
      polyline_flags_ = 0;
      values_.bulge = 0.0;
      bulge_pending_ = false;
      vertex_placed_ = false;
      vertex_flags_ = 0;
      in_vertex_ = false;
    } else if (name == "VERTEX") {
      in_vertex_ = true;
      // A vertex without group 42 must begin a straight segment, not repeat the bulge of the
      // vertex before it.
      values_.bulge = 0.0;
      vertex_flags_ = 0;
    } else if (name == "SEQEND") {
      // The last vertex has been built by now. The closing segment still needs the polyline's
      // flags, so they are cleared afterwards.
      if (kind_ == Kind::kPolyline && !ClosePolyline()) return false;
      polyline_flags_ = 0;
      kind_ = Kind::kNone;
      in_vertex_ = false;
    } else if (name == "INSERT") {
      kind_ = Kind::kInsert;
      NotePassedOverKind(name);
      values_.angle = 0.0;
    } else if (name == "TEXT" || name == "ATTRIB") {
      kind_ = Kind::kText;
      // These fields are shared with circles and arcs: without the reset, a text that gives no
      // group 40 would be as high as the last circle's radius.
      values_.radius = kDefaultTextHeight;
      values_.width_factor = kDefaultWidthFactor;
      values_.angle = 0.0;
      values_.end_angle = 0.0;
      values_.text.clear();
      values_.justification = 0;
    } else if (name == "SOLID" || name == "TRACE") {
      kind_ = Kind::kSolid;
    } else if (name == "DIMENSION") {
      kind_ = Kind::kDimension;
      NotePassedOverKind(name);
      values_.x[2] = values_.y[2] = 0.0;
    } else {
      kind_ = Kind::kNone;
      NotePassedOverKind(name);
    }
    return true;
  }

  // ---- entities

  bool BuildEntity() {
    switch (kind_) {
      case Kind::kLine:
        return BuildLine();
      case Kind::kArc:
        return BuildArc();
      case Kind::kCircle:
        return BuildCircle();
      case Kind::kText:
        return BuildText();
      case Kind::kSolid:
        return BuildSolid();
      case Kind::kPolyline:
        // The group 0 after the POLYLINE header finds no vertex yet, and the header's own point
        // must not become one.
        return in_vertex_ ? BuildVertex() : true;
      case Kind::kPoint:
      case Kind::kInsert:
      case Kind::kDimension:
        // These build nothing but break the chain, so lines before and after them are not joined.
        EndChain();
        return true;
      // Unknown entities and the end of a polyline leave the chain open: two touching lines with
      // such an entity between them still join.
      case Kind::kNone:
        return true;
    }
    return true;
  }

  bool BuildLine() {
    const Piece line{values_.Point(0), values_.Point(1), std::nullopt};
    if (!InReach(line.a) || !InReach(line.b)) {
      NoteFarShape();
      return true;
    }
    // A line without length is dropped and leaves the chain as it was.
    if (host::IsEqualReal(line.a.x, line.b.x) && host::IsEqualReal(line.a.y, line.b.y)) return true;
    return Chain(line);
  }

  bool BuildArc() {
    const double radius = values_.radius;
    const double start_degrees = values_.angle;
    const double end_degrees = values_.end_angle;
    double sweep_degrees = end_degrees - start_degrees;
    // An arc that passes through 0 degrees ends at a smaller angle than it starts: from 350 to 10
    // the sweep is 360 - 350 + 10 = 20 degrees. Equal angles give 0, and the arc is dropped below.
    if (start_degrees > end_degrees) sweep_degrees = kFullTurnDegrees - start_degrees + end_degrees;
    const host::CircleArc arc{values_.Point(0), radius, host::DegreesToRadians(start_degrees),
                              LimitSweep(host::DegreesToRadians(sweep_degrees))};
    if (!IsUsableArc(arc) || !(radius > 0.0) || std::fabs(arc.sweep) < kReaderTolerance)
      return true;
    const Piece piece{host::PolarOffset(arc.centre, radius, arc.start), arc.End(), arc};
    // The centre may be in reach while an end is not, so the ends are tested on their own.
    if (!InReach(piece.a) || !InReach(piece.b)) {
      NoteFarShape();
      return true;
    }
    return Chain(piece);
  }

  bool BuildCircle() {
    EndChain();
    const host::Point2D centre = values_.Point(0);
    const double radius = values_.radius;
    if (!InReach(centre) || !InReach(radius)) {
      NoteFarShape();
      return true;
    }
    if (!(radius > 0.0)) return true;
    return host::CreateEllipseEntity(Layer(), centre, {radius, radius}, 0.0) != host::kNoHandle;
  }

  bool BuildText() {
    EndChain();
    const double rotation = host::DegreesToRadians(values_.angle);
    host::Point2D origin = values_.Point(0);
    if (!host::IsEqualReal(rotation, 0.0) && values_.justification >= kFirstAlignedJustification &&
        values_.justification <= kLastAlignedJustification) {
      // The file gives the point as already turned, while the text is laid out from an unturned
      // origin plus an angle. At 90 degrees, with the alignment point at (10, 0), the point (10,
      // -4) goes back to (6, 0).
      origin = RotatePoint(origin, values_.Point(1), -rotation);
    }
    TextSpec spec;
    spec.origin = origin;
    spec.angle = rotation;
    spec.width_ratio = values_.width_factor;
    spec.height = values_.radius;
    if (!CanBuild(spec)) return true;
    return MakeText(text_, Layer(), spec, values_.text) != host::kNoHandle;
  }

  bool BuildSolid() {
    EndChain();
    // A solid lists its last two corners crosswise. (0,0), (4,0), (0,3), (4,3) would draw a bow
    // tie; after the swap the path runs (0,0), (4,0), (4,3), (0,3).
    std::swap(values_.x[2], values_.x[3]);
    std::swap(values_.y[2], values_.y[3]);
    const std::array corners{values_.Point(0), values_.Point(1), values_.Point(2),
                             values_.Point(3)};
    for (const host::Point2D& corner : corners) {
      if (!InReach(corner)) {
        NoteFarShape();
        return true;
      }
    }
    PathWriter solid;
    if (!solid.Begin(Layer(), corners[0])) return false;
    for (std::size_t i = 1; i < corners.size(); ++i) {
      if (!solid.LineTo(corners[i])) return false;
    }
    return solid.Finish();
  }

  // ---- chaining

  void EndChain() {
    path_.Release();
    one_line_ = one_arc_ = false;
  }

  // A piece on another layer does not join even when the ends meet, because the chain is one path
  // in one layer.
  bool ChainContinues() const { return path_.is_open() && path_layer_ == Layer(); }

  /// Turns the open path round, so that its start becomes its end.
  bool ReverseChain() {
    if (!path_.Reverse()) return false;
    std::swap(start_, end_);
    return true;
  }

  // Adds a piece to the chain or starts a new one. After a line from (0,0) to (5,0), a line from
  // (0,0) to (0,3) meets the start: the path is reversed to end at (0,0) and then runs on to
  // (0,3).
  bool Chain(Piece piece) {
    bool joined = false;
    if (ChainContinues() && (one_line_ || one_arc_)) {
      // A path of one piece may be turned round to meet the new one at its start.
      if (piece.Meets(piece.a, start_) || piece.Meets(piece.b, start_)) {
        // If the piece's far end is the one that meets, it is turned first, so that it leaves from
        // the point where the reversed path ends.
        if (!piece.Meets(piece.a, start_)) piece.TurnRound();
        if (!ReverseChain()) return false;
        joined = true;
      }
    }
    // From the second piece on the path is no longer turned round, and only its end is tried.
    one_line_ = one_arc_ = false;
    if (!joined && ChainContinues()) {
      if (piece.Meets(piece.a, end_)) {
        joined = true;
      } else if (piece.Meets(piece.b, end_)) {
        piece.TurnRound();
        joined = true;
      }
    }
    if (!joined) {
      if (!BeginChain(piece.a)) return false;
      // Set after BeginChain, which clears both flags through EndChain.
      one_line_ = !piece.arc;
      one_arc_ = piece.arc.has_value();
    }
    const bool appended = piece.arc ? path_.ArcTo(*piece.arc) : path_.LineTo(piece.b);
    // Finishing after each piece leaves the path complete when no further piece joins; it still
    // stays open for one that does.
    if (!appended || !path_.Finish()) return false;
    end_ = piece.b;
    return true;
  }

  // path_ holds one path at a time, so the old chain is let go first. Both ends coincide until a
  // segment is added.
  bool BeginChain(host::Point2D start) {
    EndChain();
    if (!path_.Begin(Layer(), start)) return false;
    path_layer_ = Layer();
    start_ = end_ = start;
    return true;
  }

  // ---- polylines

  bool BuildVertex() {
    const std::int32_t flags = vertex_flags_;
    in_vertex_ = false;
    if (flags & polyline_flag::kSplineFitVertex) return true;
    const host::Point2D p = values_.Point(0);
    const double bulge = values_.bulge;
    if (!InReach(p)) NoteFarShape();
    // A dropped vertex leaves the previous vertex and its bulge in place, so the next usable
    // vertex connects straight to the last one that was kept.
    if (!InReach(p) || !std::isfinite(bulge)) return true;
    if (!vertex_placed_ || !path_.is_open()) {
      if (!PlaceFirstVertex(p)) return false;
    } else if (!AppendVertexSegment(p)) {
      return false;
    }
    // A bulge belongs to the segment that leaves its vertex, so it waits here until the next
    // vertex supplies the other end.
    bulge_pending_ = !host::IsEqualReal(bulge, 0.0);
    pending_bulge_ = bulge;
    return true;
  }

  bool PlaceFirstVertex(host::Point2D p) {
    bool joined = false;
    if (ChainContinues()) {
      if ((one_line_ || one_arc_) && host::IsSamePoint(p, start_)) {
        if (!ReverseChain()) return false;
        joined = true;
      } else if (host::IsSamePoint(p, end_)) {
        joined = true;
      }
    }
    if (!joined && !BeginChain(p)) return false;
    // A chain that holds a polyline no longer counts as one piece, so a later line is not joined
    // at its start.
    one_line_ = one_arc_ = false;
    first_vertex_ = previous_vertex_ = end_ = p;
    vertex_placed_ = true;
    return true;
  }

  /// The segment from the previous vertex to p: the pending bulge's arc, or a line.
  bool AppendVertexSegment(host::Point2D p) {
    bool appended = false;
    if (bulge_pending_) {
      // The bulge is the tangent of a quarter of the arc's angle: a bulge of 1 from (0,0) to (2,0)
      // is a half circle of radius 1 about (1,0).
      if (std::optional<host::CircleArc> arc = BulgeToArc(previous_vertex_, pending_bulge_, p)) {
        if (IsUsableArc(*arc) && arc->radius > 0.0 && std::fabs(arc->sweep) >= kReaderTolerance) {
          // The path must run from the previous vertex to p, so for a negative bulge the arc is
          // turned round: start 0 and sweep 90 degrees become start 90 and sweep -90.
          if (pending_bulge_ < 0.0) {
            arc->start += arc->sweep;
            arc->sweep = -arc->sweep;
          }
          if (!path_.ArcTo(*arc)) return false;
          appended = true;
        }
      }
    }
    // A bulge that yields no usable arc becomes a straight segment, so the outline has no gap.
    if (!appended && !path_.LineTo(p)) return false;
    previous_vertex_ = end_ = p;
    return true;
  }

  /// The closing segment of a closed polyline; the path stays open for chaining.
  bool ClosePolyline() {
    if (!vertex_placed_ || !path_.is_open()) return true;
    const bool closed = (polyline_flags_ & polyline_flag::kClosed) != 0;
    // Flag 4 holds back only a straight closing line. Flags 1 close with a line or an arc; flags 5
    // close only if the last vertex left a bulge.
    if (closed && (bulge_pending_ || !(polyline_flags_ & polyline_flag::kNoClosingLine))) {
      if (!AppendVertexSegment(first_vertex_)) return false;
    }
    vertex_placed_ = false;
    bulge_pending_ = false;
    return path_.Finish();
  }

  // The caller's reader is advanced in place, so the caller carries on with the pair behind ENDSEC
  // or ENDBLK.
  PairReader& reader_;
  host::Handle target_;
  host::TextBuild& text_;

  Values values_;
  Kind kind_ = Kind::kNone;
  host::Handle layer_ = host::kNoHandle;  // 0: the target
  std::int32_t layers_created_ = 0;

  PathWriter path_;
  host::Handle path_layer_ = host::kNoHandle;
  // The ends of path_, kept in step with each segment and reversal; they mean something only while
  // the path is open.
  host::Point2D start_;
  host::Point2D end_;
  bool one_line_ = false;
  bool one_arc_ = false;

  std::int32_t polyline_flags_ = 0;
  std::int32_t vertex_flags_ = 0;
  bool in_vertex_ = false;
  bool vertex_placed_ = false;
  bool bulge_pending_ = false;
  double pending_bulge_ = 0.0;
  host::Point2D first_vertex_;
  host::Point2D previous_vertex_;
};

}  // namespace

int ReadDXFEntities(PairReader& reader, host::Handle target, host::TextBuild& text) {
  // A new reader for each call: no value, layer or chain carries over from an earlier section.
  return EntityReader(reader, target, text).Read();
}

}  // namespace tormid::dxf
