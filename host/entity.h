#pragma once
// The records of the host's document: every object, node, list head, layer and colour is an
// EntityRecord addressed by a 32-bit handle. Handles are never reused and records never move.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "host/geometry_types.h"
#include "host/text_records.h"

namespace host {

using Handle = std::uint32_t;
inline constexpr Handle kNoHandle = 0;

enum class EntityKind : std::uint8_t {
  kNone = 0,
  kLine = 1,
  kEllipse = 2,
  kBox = 4,
  kArc = 5,
  kRectangle = 6,
  kStartNode = 8,
  kLineNode = 9,
  kCurveNode = 10,
  kContainer = 11,
  kTextRun = 13,
  kPanel = 15,
  kStrip = 16,
  kGroup = 17,
  kListHead = 128,
  kLayer = 129,
  kColour = 130,
};

/// What a container (kind 11) holds; stored in the low four bits of its flags.
enum class SubKind : std::uint16_t {
  kNone = 0,
  kPath = 1,
  kCompound = 3,
  kText = 4,
  kPanelLayout = 5,
  kLabel = 7,
  kDimension = 8,
};

/// Handles of the host's list heads. Every other handle is 32 or above.
namespace lists {
inline constexpr Handle kColours = 1;
inline constexpr Handle kGroups = 3;
inline constexpr Handle kGuides = 19;
inline constexpr Handle kDrawingLayers = 20;
inline constexpr Handle kPanelLayers = 21;
inline constexpr Handle kRegistrationMarks = 22;
inline constexpr Handle kFirstScratch = 23;
inline constexpr Handle kLastScratch = 27;
inline constexpr Handle kImportResult = 30;
inline constexpr Handle kFirstObject = 32;
constexpr bool IsScratch(Handle list) { return list >= kFirstScratch && list <= kLastScratch; }
}  // namespace lists

/// Node codes, with the user's mark as an extra bit.
namespace node_code {
inline constexpr std::uint8_t kStart = 0x20;
inline constexpr std::uint8_t kLine = 0x21;
inline constexpr std::uint8_t kCurve = 0x22;
inline constexpr std::uint8_t kMark = 0x40;  // NodeMark
}  // namespace node_code

/// Bits of EntityRecord::flags.
namespace entity_flag {
inline constexpr std::uint16_t kSubKindMask = 0x000F;
inline constexpr std::uint16_t kMirrored = 0x0001;  // on a run of text
inline constexpr std::uint16_t kSmooth = 0x0001;    // on nodes
inline constexpr std::uint16_t kSmoothClosingJoin = 0x0002;
inline constexpr std::uint16_t kClosing = 0x0004;  // ClosingFlag: last node of a closed path
inline constexpr std::uint16_t kScratchMarks = 0x00F0;
inline constexpr std::uint16_t kNotYetPlotted = 0x0010;
inline constexpr std::uint16_t kFilled = 0x0100;
inline constexpr std::uint16_t kSolid = 0x0200;  // counter-clockwise; clear on a hole
}  // namespace entity_flag

/// The control points of a curve node: the segment from the previous node to `end`.
struct CurveControl {
  Point2D control1;
  Point2D control2;
  Point2D end;
};

/// A circular arc; angles in radians, a negative sweep runs clockwise.
struct ArcDetail {
  Point2D centre;
  double radius = 0.0;
  double start = 0.0;
  double sweep = 0.0;
};

struct RectangleDetail {
  double corner_height = 0.0;
  double corner_width = 0.0;
  double shape_value = 0.0;
  int rounded = 0;
  int corner_style = 0;
};

struct TextDetail {
  double width_ratio = 1.0;
  double height = 1.0;
  double length = 0.0;
  bool on_arc = false;
  Point2D arc_centre;
  double arc_radius = 0.0;
  double line_advance = 0.0;
  ArcTextRecord layout;
  std::vector<TextCharRecord> characters;
  friend bool operator==(const TextDetail&, const TextDetail&) = default;
};

struct PanelDetail {
  int orientation = 0;
  int attribute1 = 0;
  int attribute2 = 0;
  int rotate = 0;
  int repeat = 1;
  double attribute3 = 0.0;
  double attribute4 = 0.0;
  double page_gap = 0.0;
  double overlap = 0.0;
  double attribute5 = 0.0;
  double attribute6 = 0.0;
  Point2D origin;
};

/// The panel steps of one strip; a negative step is not plotted.
struct StripDetail {
  std::vector<float> panel_steps;
};

struct Rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

enum class ColorState : int { kCurrent = 1, kNormal = 2, kHidden = 3 };

/// A palette entry (kind 130): its handle is the "colour value".
struct ColourDetail {
  std::string name;
  Rgb rgb;
  std::string information;
  ColorState state = ColorState::kNormal;
};

/// What a record carries beyond the fields that every record has: nothing, or one detail of
/// the kinds above. The value lives on the heap, so that a record stays small: most records are
/// the nodes of paths, and only a curve node among them carries a detail. Copies copy the
/// value. A reference to the value stays valid while the record lives and its detail keeps its
/// kind: assigning a detail (or a whole record) of the same kind writes the value in place.
class EntityDetail {
 public:
  /// The kinds, in the order of index(); index 0 is none.
  using Kinds = std::tuple<CurveControl, ArcDetail, RectangleDetail, TextDetail, PanelDetail,
                           StripDetail, ColourDetail>;
  template <class Detail>
  static constexpr std::size_t kIndexOf = [] {
    return []<std::size_t... I>(std::index_sequence<I...>) {
      std::size_t index = 0;
      ((std::is_same_v<Detail, std::tuple_element_t<I, Kinds>> ? (index = I + 1) : 0), ...);
      return index;
    }
    (std::make_index_sequence<std::tuple_size_v<Kinds>>{});
  }();

  EntityDetail() = default;
  EntityDetail(std::monostate /*none*/) {}  // NOLINT(google-explicit-constructor)
  template <class Value, class Detail = std::remove_cvref_t<Value>,
            class = std::enable_if_t<(kIndexOf < Detail >> 0)>>
  EntityDetail(
      Value&& value)  // NOLINT(google-explicit-constructor,bugprone-forwarding-reference-overload)
      : held_(new Held<Detail>{{kIndexOf<Detail>}, std::forward<Value>(value)}) {}
  EntityDetail(const EntityDetail& other) {
    if (other.held_ == nullptr) return;
    other.Dispatch([&]<class Detail>() {
      held_ = new Held<Detail>{{kIndexOf<Detail>}, *other.As<Detail>()};
    });
  }
  EntityDetail(EntityDetail&& other) noexcept : held_(std::exchange(other.held_, nullptr)) {}
  EntityDetail& operator=(const EntityDetail& other) {
    if (this == &other) return *this;
    if (held_ != nullptr && other.index() == index()) {
      Dispatch([&]<class Detail>() { *As<Detail>() = *other.As<Detail>(); });
      return *this;
    }
    return *this = EntityDetail(other);
  }
  EntityDetail& operator=(EntityDetail&& other) noexcept {
    if (this != &other) {
      Reset();
      held_ = std::exchange(other.held_, nullptr);
    }
    return *this;
  }
  EntityDetail& operator=(std::monostate /*none*/) {
    Reset();
    return *this;
  }
  template <class Value, class Detail = std::remove_cvref_t<Value>,
            class = std::enable_if_t<(kIndexOf < Detail >> 0)>>
  EntityDetail& operator=(Value&& value) {
    if (Detail* mine = As<Detail>()) {
      *mine = std::forward<Value>(value);
    } else {
      *this = EntityDetail(std::forward<Value>(value));
    }
    return *this;
  }
  ~EntityDetail() { Reset(); }

  /// Which kind it holds: 0 for none, else one more than its place in Kinds.
  std::size_t index() const { return held_ == nullptr ? 0 : held_->kind; }
  template <class Detail>
  const Detail* As() const {
    if (held_ == nullptr || held_->kind != kIndexOf<Detail>) return nullptr;
    return &static_cast<const Held<Detail>*>(held_)->value;
  }
  template <class Detail>
  Detail* As() {
    return const_cast<Detail*>(std::as_const(*this).As<Detail>());
  }
  /// Calls `visit` with the value it holds, or with std::monostate when it holds none.
  template <class Visitor>
  auto Visit(Visitor&& visit) const {
    using Result = decltype(visit(std::monostate{}));
    if (held_ == nullptr) return visit(std::monostate{});
    std::optional<Result> answer;
    Dispatch([&]<class Detail>() { answer.emplace(visit(*As<Detail>())); });
    return *std::move(answer);
  }

 private:
  struct Base {
    std::uint8_t kind;
  };
  template <class Detail>
  struct Held : Base {
    Detail value;
  };

  /// Calls `call.template operator()<Detail>()` for the kind held; holds one.
  template <class Call>
  void Dispatch(Call&& call) const {
    const std::size_t kind = held_->kind;
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      (void)((kind == I + 1 &&
              (call.template operator()<std::tuple_element_t<I, Kinds>>(), true)) ||
             ...);
    }
    (std::make_index_sequence<std::tuple_size_v<Kinds>>{});
  }
  void Reset() {
    if (held_ == nullptr) return;
    Dispatch([&]<class Detail>() { delete static_cast<Held<Detail>*>(held_); });
    held_ = nullptr;
  }

  Base* held_ = nullptr;
};

/// One record of the document. What x0..y1 mean depends on the kind:
///   line: start, end;  ellipse, box, rectangle, panel: centre, half sizes (or radii);
///   arc, container, group, curve node: box minimum, box maximum;
///   start and line node: point, outgoing pen handle;  run of text: anchor, (angle, slant).
/// A list head keeps its first member in `next` and its last in `last`.
struct EntityRecord {
  Handle next = kNoHandle;
  Handle previous = kNoHandle;
  EntityKind kind = EntityKind::kNone;
  std::uint8_t code = 0;
  std::uint16_t flags = 0;
  std::int32_t group = 0;
  Handle owner = kNoHandle;
  bool dead = false;  // here rather than last, where it would cost a record eight more bytes
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
  Handle last = kNoHandle;
  Handle child = kNoHandle;
  double angle = 0.0;
  EntityDetail detail;

  SubKind sub_kind() const { return static_cast<SubKind>(flags & entity_flag::kSubKindMask); }
  bool Has(std::uint16_t flag) const { return (flags & flag) != 0; }
  bool IsContainer(SubKind sub) const {
    return kind == EntityKind::kContainer && sub_kind() == sub;
  }
  bool IsNode() const {
    return kind == EntityKind::kStartNode || kind == EntityKind::kLineNode ||
           kind == EntityKind::kCurveNode;
  }
  Point2D first() const { return {x0, y0}; }
  Point2D second() const { return {x1, y1}; }
  Box2D box() const { return {{x0, y0}, {x1, y1}}; }
  template <class Detail>
  const Detail* As() const {
    return detail.As<Detail>();
  }
  template <class Detail>
  Detail* As() {
    return detail.As<Detail>();
  }
};

}  // namespace host
