#include "standin/text/glyph_contours.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "standin/text/contour_nesting.h"
#include "standin/text/outline_geometry.h"

namespace standin::text {

namespace {

using host::Point2D;

/// Design coordinates exactly as the font stores them.
constexpr FT_Int32 kUnscaledOutline = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

Point2D ToPoint(const FT_Vector* v) {
  return {static_cast<double>(v->x), static_cast<double>(v->y)};
}

/// Gathers the contours that FreeType walks.
struct ContourSink {
  std::vector<OutlineContour> contours;

  Point2D current() const {
    const OutlineContour& open = contours.back();
    return open.segments.empty() ? open.start : open.segments.back().end;
  }
  void MoveTo(Point2D to) {
    Close();
    contours.push_back({to, {}});
  }
  void LineTo(Point2D to) {
    if (contours.empty() || to == current()) return;
    contours.back().segments.push_back({true, {}, {}, to});
  }
  /// A quadratic with control q is the cubic with controls two thirds of the way to q.
  void ConicTo(Point2D q, Point2D to) {
    if (contours.empty()) return;
    const Point2D from = current();
    constexpr double kTwoThirds = 2.0 / 3.0;
    CubicTo(from + (q - from) * kTwoThirds, to + (q - to) * kTwoThirds, to);
  }
  void CubicTo(Point2D c1, Point2D c2, Point2D to) {
    if (contours.empty()) return;
    contours.back().segments.push_back({false, c1, c2, to});
  }
  /// FreeType closes each contour itself; this only makes sure of it and drops empty ones.
  void Close() {
    if (contours.empty()) return;
    OutlineContour& last = contours.back();
    if (last.segments.empty()) {
      contours.pop_back();
      return;
    }
    if (current() != last.start) last.segments.push_back({true, {}, {}, last.start});
  }
};

ContourSink& Sink(void* user) { return *static_cast<ContourSink*>(user); }

int OnMove(const FT_Vector* to, void* user) {
  Sink(user).MoveTo(ToPoint(to));
  return 0;
}
int OnLine(const FT_Vector* to, void* user) {
  Sink(user).LineTo(ToPoint(to));
  return 0;
}
int OnConic(const FT_Vector* control, const FT_Vector* to, void* user) {
  Sink(user).ConicTo(ToPoint(control), ToPoint(to));
  return 0;
}
int OnCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  Sink(user).CubicTo(ToPoint(c1), ToPoint(c2), ToPoint(to));
  return 0;
}

}  // namespace

std::vector<OutlineContour> ReadGlyphContours(FT_FaceRec_* face, unsigned glyph) {
  if (face == nullptr || FT_Load_Glyph(face, glyph, kUnscaledOutline) != 0) return {};
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
  static constexpr FT_Outline_Funcs kWalk{OnMove, OnLine, OnConic, OnCubic, 0, 0};
  ContourSink sink;
  if (FT_Outline_Decompose(&face->glyph->outline, &kWalk, &sink) != 0) return {};
  sink.Close();
  // A contour that encloses nothing would only be a stray cut.
  std::erase_if(sink.contours, [](const OutlineContour& c) { return SignedArea(c) == 0.0; });
  OrientByNesting(sink.contours);
  return std::move(sink.contours);
}

}  // namespace standin::text
