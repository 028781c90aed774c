#include "runner/picture.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string_view>
#include <utility>

#include "host/entities.h"
#include "host/layers.h"
#include "host/rovix.h"
#include "host/state.h"
#include "runner/drawing_order.h"
#include "runner/output_file.h"
#include "runner/phrase.h"
#include "runner/svg_path_text.h"
#include "runner/values.h"
#include "standin/rovix/image_files.h"

namespace runner {

namespace {

using host::EntityKind;
using host::EntityRecord;
using host::Handle;
using host::SubKind;

constexpr double kMargin = 0.125;      // inches of white round the drawing
constexpr double kStrokeWidth = 0.01;  // inches, for open paths, guides and frames
constexpr host::Box2D kEmptyDrawing{{0.0, 0.0}, {1.0, 1.0}};
constexpr Handle kScratchList = host::lists::kFirstScratch;
constexpr const char* kGuideColour = "#3c82dc";
constexpr const char* kFrameColour = "#a0a0a0";

/// The outline of one object as path data, into a text it is given (or none, when only the box
/// and the loops are wanted), and whether every loop of it is closed; when measuring, its box
/// too. With `spill` set, the text goes there whenever it has grown long, so that a path of
/// millions of nodes is never held as text.
struct Outline {
  Outline(SvgPathText* into, bool measuring) : text(into), measure(measuring) {}
  SvgPathText* text;
  bool measure = true;
  host::Box2D box;
  int loops = 0;
  bool all_closed = true;
  std::function<void(std::string_view)> spill;

  void Point(host::Point2D point) {
    if (measure) ExtendBBox(point, box);
  }
  bool closed() const { return loops > 0 && all_closed; }
  void SpillWhenLong() {
    constexpr std::size_t kLong = std::size_t{64} << 10;
    if (spill && text->text().size() >= kLong) {
      spill(text->text());
      text->Drop();
    }
  }
};

/// The nodes are read in list order through each record's successor, one look-up a node; the
/// walk changes nothing in the document.
void WritePathNodes(Handle path, Outline& outline) {
  const EntityRecord* last = nullptr;
  for (Handle node = *host::Members(path).begin(); node; node = last->next) {
    const EntityRecord& record = host::GetEntityRecord(node);
    last = &record;
    if (record.kind == EntityKind::kStartNode) {
      if (outline.text) outline.text->MoveTo(record.first());
      outline.Point(record.first());
    } else if (const host::CurveControl* curve = record.As<host::CurveControl>()) {
      if (outline.text) outline.text->CurveTo(curve->control1, curve->control2, curve->end);
      outline.Point(curve->control1);
      outline.Point(curve->control2);
      outline.Point(curve->end);
    } else {
      if (outline.text) outline.text->LineTo(record.first());
      outline.Point(record.first());
    }
    outline.SpillWhenLong();
  }
  if (!last) return;
  ++outline.loops;
  if (last->Has(host::entity_flag::kClosing)) {
    if (outline.text) outline.text->Close();
  } else {
    outline.all_closed = false;
  }
}

/// Paths and compounds are read as drawn, so their direction shows; every other kind becomes
/// the host's path copy of it (its outline, or one compound for each glyph of a text), which is
/// read from a scratch list before the next copy needs it.
void WriteOutline(Handle object, Outline& outline) {
  const EntityRecord& record = host::GetEntityRecord(object);
  if (record.IsContainer(SubKind::kPath)) return WritePathNodes(object, outline);
  if (record.IsContainer(SubKind::kCompound)) {
    for (Handle member : host::Members(object)) WriteOutline(member, outline);
    return;
  }
  host::ClearEntityList(kScratchList);
  if (host::CopyEntityAsPaths(object, kScratchList)) {
    for (Handle copy : host::Members(kScratchList)) {
      if (host::GetEntityRecord(copy).IsContainer(SubKind::kPath)) {
        WritePathNodes(copy, outline);
      } else {
        for (Handle path : host::Members(copy)) WritePathNodes(path, outline);
      }
    }
  }
  host::ClearEntityList(kScratchList);
}

const char* KindWord(const EntityRecord& record) {
  switch (record.kind) {
    case EntityKind::kLine:
      return "line";
    case EntityKind::kEllipse:
      return "ellipse";
    case EntityKind::kBox:
      return "box";
    case EntityKind::kArc:
      return "arc";
    case EntityKind::kRectangle:
      return "rectangle";
    case EntityKind::kContainer:
      switch (record.sub_kind()) {
        case SubKind::kPath:
          return "path";
        case SubKind::kCompound:
          return "compound";
        case SubKind::kText:
          return "text";
        case SubKind::kLabel:
          return "label";
        case SubKind::kDimension:
          return "dimension";
        default:
          return nullptr;
      }
    default:
      return "object";
  }
}

/// A UTF-8 lead byte: its top bits, shifted down, and the bytes of its sequence.
struct Utf8Lead {
  unsigned shift;
  unsigned tag;
  std::size_t length;
};
constexpr std::array<Utf8Lead, 4> kUtf8Leads = {
    {{7, 0x0, 1}, {5, 0x6, 2}, {4, 0xE, 3}, {3, 0x1E, 4}}};
constexpr unsigned kContinuationShift = 6;
constexpr unsigned kContinuationTag = 0x2;  // 10xxxxxx

/// True when the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    for (const Utf8Lead& pattern : kUtf8Leads) {
      if (length == 0 && (unsigned{lead} >> pattern.shift) == pattern.tag) length = pattern.length;
    }
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) >> kContinuationShift) != kContinuationTag) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

/// Text for an attribute value. Names that come from other programs' files need not be UTF-8:
/// their bytes are then read as Latin-1. Control characters, which XML cannot hold, become the
/// replacement character.
std::string Escaped(std::string_view text) {
  constexpr std::string_view kReplacement = "&#xFFFD;";
  constexpr unsigned char kFirstPrintable = 0x20;
  constexpr unsigned char kFirstNonAscii = 0x80;
  constexpr unsigned kNibbleBits = 4;
  constexpr unsigned kNibbleMask = 0xF;
  const bool utf8 = IsUtf8(text);
  std::string escaped;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        if (byte < kFirstPrintable && c != '\t') {
          escaped += kReplacement;
        } else if (byte >= kFirstNonAscii && !utf8) {
          escaped += "&#x";
          static constexpr char kHex[] = "0123456789ABCDEF";
          escaped += kHex[byte >> kNibbleBits];
          escaped += kHex[byte & kNibbleMask];
          escaped += ';';
        } else {
          escaped += c;
        }
    }
  }
  return escaped;
}

std::string ColourText(host::Rgb rgb) {
  constexpr int kByteMask = 0xFF;
  char text[sizeof "#rrggbb"];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb.red & kByteMask, rgb.green & kByteMask,
                rgb.blue & kByteMask);
  return text;
}

std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  constexpr unsigned kSextet = 0x3F;
  std::string text((bytes.size() + 2) / 3 * 4, '=');
  char* out = text.data();
  const std::size_t whole = bytes.size() / 3 * 3;
  const auto put = [&](unsigned group, std::size_t digits) {
    for (std::size_t k = 0; k < digits; ++k) *out++ = kDigits[group >> (18 - 6 * k) & kSextet];
  };
  for (std::size_t i = 0; i < whole; i += 3) {
    put(static_cast<unsigned>(bytes[i]) << 16 | static_cast<unsigned>(bytes[i + 1]) << 8 |
            bytes[i + 2],
        4);
  }
  // The last one or two bytes, padded with '='.
  if (const std::size_t left = bytes.size() - whole; left > 0) {
    put(static_cast<unsigned>(bytes[whole]) << 16 |
            (left > 1 ? static_cast<unsigned>(bytes[whole + 1]) << 8 : 0u),
        left + 1);
  }
  return text;
}

/// Where the picture's text goes, in order: into memory, or out in pieces of bounded size.
class PictureSink {
 public:
  explicit PictureSink(std::function<void(std::string_view)> out) : out_(std::move(out)) {}
  PictureSink(const PictureSink&) = delete;
  PictureSink& operator=(const PictureSink&) = delete;
  ~PictureSink() = default;

  void Put(std::string_view text) {
    if (buffer_.size() + text.size() > kBufferBytes) Flush();
    if (text.size() >= kBufferBytes) {
      out_(text);
    } else {
      buffer_.append(text);
    }
  }
  void Flush() {
    if (!buffer_.empty()) out_(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBufferBytes = std::size_t{64} << 10;
  std::function<void(std::string_view)> out_;
  std::string buffer_;
};

/// The drawing's extent comes first in the picture, so the picture is made in two passes. The
/// first gathers the extent and, for each object, whether its outline is closed; the text of an
/// object that has to be copied as paths is kept from it, so that no object is copied twice.
/// The second writes the text, reading paths and compounds again.
class Picture {
 public:
  Picture() : layers_(DrawingLayers()) {
    for (const host::RasterImageRecord* raster = host::GetHostState().first_raster; raster;
         raster = raster->next) {
      if (host::ImageHasData(*raster)) Raster(*raster);
    }
    for (const LayerObjects& layer : layers_) {
      for (Handle object : layer.objects) Measure(object);
    }
    ForEachGuide([&](Handle guide) { Measure(guide); });
    ForEachFrame([&](const host::Box2D& frame) { ExtendBBox(frame, box_); });
  }

  void Write(PictureSink& sink) {
    const host::Box2D box = box_.IsEmpty() ? kEmptyDrawing : box_.Grown(kMargin);
    const std::string width = FormatNumber(box.Width());
    const std::string height = FormatNumber(box.Height());
    const std::string left = FormatNumber(box.min.x);
    const std::string top = FormatNumber(-box.max.y);
    sink.Put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    sink.Put("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + width + "in\" height=\"" +
             height + "in\" viewBox=\"" + left + " " + top + " " + width + " " + height + "\">\n");
    sink.Put("<rect x=\"" + left + "\" y=\"" + top + "\" width=\"" + width + "\" height=\"" +
             height + "\" fill=\"white\"/>\n");
    sink.Put(images_);
    sink.Put("<g transform=\"scale(1,-1)\" stroke-width=\"" + FormatNumber(kStrokeWidth) + "\">\n");
    next_ = 0;
    next_kept_ = 0;
    for (const LayerObjects& layer : layers_) {
      const host::ColourDetail* colour = host::GetColorEntry(layer.colour);
      const std::string rgb = ColourText(colour ? colour->rgb : host::Rgb{});
      const std::string name = colour ? Escaped(colour->name) : std::string();
      BeginGroup(sink, Join({"data-layer=\"", name, "\" fill=\"", rgb, "\" stroke=\"", rgb, "\""}));
      for (Handle object : layer.objects)
        Object(sink, object, KindWord(host::GetEntityRecord(object)));
      sink.Put("</g>\n");
    }
    BeginGroup(sink, std::string("data-guides=\"\" fill=\"none\" stroke=\"") + kGuideColour + "\"");
    ForEachGuide([&](Handle guide) { Object(sink, guide, nullptr); });
    sink.Put("</g>\n");
    BeginGroup(sink, std::string("data-panels=\"\" fill=\"none\" stroke=\"") + kFrameColour + "\"");
    ForEachFrame([&](const host::Box2D& frame) { Frame(sink, frame); });
    sink.Put("</g>\n");
    sink.Put("</g>\n</svg>\n");
    sink.Flush();
  }

 private:
  /// A raster image, as its pixels show: black on transparent, its top-left corner at its
  /// origin. Images come before the layers and are not flipped.
  void Raster(const host::RasterImageRecord& raster) {
    const std::vector<std::uint8_t> png = standin::rovix::EncodeBlackOnTransparentPng(
        raster.width, raster.height, raster.row_bytes, raster.bits);
    if (png.empty()) return;
    const double inches_per_pixel = raster.scale / raster.resolution;
    const double width = raster.width * inches_per_pixel;
    const double height = raster.height * inches_per_pixel;
    const host::Point2D corner = raster.origin;
    ExtendBBox(host::Box2D{{corner.x, corner.y - height}, {corner.x + width, corner.y}}, box_);
    images_ += Join({"<image data-kind=\"raster\" data-x=\"", FormatNumber(corner.x),
                     "\" data-y=\"", FormatNumber(corner.y), "\" data-dpi=\"",
                     FormatNumber(raster.resolution / raster.scale), "\" x=\"",
                     FormatNumber(corner.x), "\" y=\"", FormatNumber(-corner.y), "\" width=\"",
                     FormatNumber(width), "\" height=\"", FormatNumber(height),
                     "\" href=\"data:image/png;base64,", Base64(png), "\"/>\n"});
  }

  /// Guides and registration marks, which are drawn without a kind.
  template <class Visit>
  static void ForEachGuide(Visit&& visit) {
    for (Handle guide : host::Members(host::lists::kGuides)) visit(guide);
    for (Handle mark : host::Members(host::lists::kRegistrationMarks)) visit(mark);
  }
  /// The boxes of the panel layouts, which are stroked.
  template <class Visit>
  static void ForEachFrame(Visit&& visit) {
    for (Handle record : host::Members(host::lists::kPanelLayers)) {
      for (Handle object : host::Members(record)) {
        if (host::GetEntityRecord(object).IsContainer(SubKind::kPanelLayout)) {
          const host::Box2D frame = host::GetEntityBox(object);
          if (!frame.IsEmpty()) visit(frame);
        }
      }
    }
  }

  /// Whether the outline is read from the object's own nodes, which can be read again at no
  /// cost: a path, or a compound of such.
  static bool ReadAsDrawn(Handle object) {
    const EntityRecord& record = host::GetEntityRecord(object);
    if (record.IsContainer(SubKind::kPath)) return true;
    if (!record.IsContainer(SubKind::kCompound)) return false;
    for (Handle member : host::Members(object)) {
      if (!ReadAsDrawn(member)) return false;
    }
    return true;
  }

  void Measure(Handle object) {
    const bool as_drawn = ReadAsDrawn(object);
    path_text_.Restart();
    Outline outline(as_drawn ? nullptr : &path_text_, /*measuring=*/true);
    WriteOutline(object, outline);
    ExtendBBox(outline.box, box_);
    closed_.push_back(outline.closed());
    if (!as_drawn) kept_.push_back(path_text_.Take());
  }

  void BeginGroup(PictureSink& sink, const std::string& attributes) {
    sink.Put("<g ");
    sink.Put(attributes);
    sink.Put(">\n");
  }

  /// An object of the drawing, with its kind; a guide or frame has none.
  void Object(PictureSink& sink, Handle object, const char* kind) {
    sink.Put("<path");
    if (kind) {
      sink.Put(" data-kind=\"");
      sink.Put(kind);
      sink.Put("\"");
    }
    sink.Put(closed_[next_++] ? " fill-rule=\"evenodd\" stroke=\"none\"" : " fill=\"none\"");
    sink.Put(" d=\"");
    if (ReadAsDrawn(object)) {
      path_text_.Restart();
      Outline outline(&path_text_, /*measuring=*/false);
      outline.spill = [&sink](std::string_view text) { sink.Put(text); };
      WriteOutline(object, outline);
      sink.Put(path_text_.text());
    } else {
      sink.Put(kept_[next_kept_]);
      std::string().swap(kept_[next_kept_++]);
    }
    sink.Put("\"/>\n");
  }

  void Frame(PictureSink& sink, const host::Box2D& frame) {
    SvgPathText& text = path_text_;
    text.Restart();
    text.MoveTo(frame.min);
    text.LineTo({frame.max.x, frame.min.y});
    text.LineTo(frame.max);
    text.LineTo({frame.min.x, frame.max.y});
    text.Close();
    sink.Put("<path fill=\"none\" d=\"");
    sink.Put(text.text());
    sink.Put("\"/>\n");
  }

  std::vector<LayerObjects> layers_;
  std::string images_;
  host::Box2D box_;
  std::vector<bool> closed_;       // of each object, guide and mark, in the order drawn
  std::vector<std::string> kept_;  // the text of each object that is copied as paths
  // The room in which the text of each object and frame is written, with the numbers it keeps.
  SvgPathText path_text_;
  std::size_t next_ = 0;
  std::size_t next_kept_ = 0;
};

}  // namespace

std::string WritePicture(const std::filesystem::path& target) {
  Picture picture;
  FileWriter file;
  if (std::string fault = file.Open(target); !fault.empty()) return fault;
  PictureSink sink([&file](std::string_view text) { file.Write(text); });
  picture.Write(sink);
  return file.Finish();
}

std::string DrawPicture() {
  Picture picture;
  std::string svg;
  PictureSink sink([&svg](std::string_view text) { svg += text; });
  picture.Write(sink);
  return svg;
}

}  // namespace runner
