#pragma once
// Text: fonts, their metrics, and the text builder through which readers and the program make
// text objects. Outlines and advances come from installed font files; a look-up always yields a
// font, the default one if need be. Heights are the height of capitals, in inches.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/entity.h"
#include "host/geometry.h"
#include "host/text_records.h"

namespace host {

/// The index of the installed font whose family (or full name) matches, else the default font.
int FindFontByName(const std::string& name);
/// The family name of a font index.
std::string GetFontName(int font);
/// The em size divided by the height of capitals.
double GetFontScale(int font);

struct FontLineMetrics {
  double ascent = 0.0;    // above the baseline, inches
  double descent = 0.0;   // below the baseline, positive
  double line_gap = 0.0;  // the extra space between lines
};
FontLineMetrics GetFontLineMetrics(int font, double height);
/// The advance of one character at a capital height, inches.
double GetCharAdvance(int font, std::uint16_t code, double height);

/// A text under construction: its layout and characters, as the readers fill them.
struct TextBuild {
  ArcTextRecord layout;
  TextCharRecord attributes;  // the character record that new characters copy
  std::vector<TextCharRecord> characters;
  bool open = false;
};

bool BeginTextBuild(TextBuild& build);
void EndTextBuild(TextBuild& build);
/// Resets the layout and the character attributes to the layout's defaults and empties the
/// characters.
void InitCharAttributes(TextBuild& build);
/// Stores a character at an index, growing the text as needed.
void AppendTextChar(TextBuild& build, std::size_t index, const TextCharRecord& character);
/// Makes a text object (a container with one run of text) last in a list, from the characters
/// up to the first code 0; 0 on failure. Empty text is legal.
Handle CreateTextEntity(Handle list, const TextBuild& build);
/// The number of characters before the first code 0.
std::size_t GetTextLength(const TextBuild& build);
/// CreateTextEntity, for the previews of the arc-text drags in a scratch list.
Handle CreateArcTextEntity(Handle list, const TextBuild& build);
/// Fills a build with a text's layout and characters (a text container or its run); false for
/// anything else. The layout takes the object's own anchor, angle, slant, mirror flag, height,
/// width ratio, arc centre and radius.
bool LoadTextEntity(Handle object, TextBuild& build);

/// The box of a text as laid, and the start and end x of its first line as it would lie straight
/// and unturned at its anchor (width ratio and alignment applied). A caller that clears
/// `on_arc` first measures it straight. The two calls give the same.
struct TextMeasure {
  Box2D box;
  double line_start = 0.0;
  double line_end = 0.0;
};
TextMeasure MeasureTextLine(const TextBuild& build);
TextMeasure MeasureTextRun(const TextBuild& build);

/// Text on an arc is laid on the circle of `radius` about `centre`: each character stands
/// upright to the tangent with its baseline on the circle, and its advance plus tracking is arc
/// length from `start_angle`, which is the text's start, middle or end as the alignment is
/// left, centre or right. With equal orientation flags the text reads clockwise; the second
/// flag (`invert`) puts the letters inside the circle. Spans are a counter-clockwise start
/// angle and a sweep that is never negative; positions along a span run counter-clockwise
/// whichever way the text reads.
bool IsArcText(Handle object);
/// True for any text (a text container, or its run); texts always lie on their baseline or arc.
bool IsTextOnPath(Handle object);

/// The band of a text on an arc from the letters' descent to their cap height.
struct ArcTextBand {
  Point2D centre;
  double inner_radius = 0.0;
  double outer_radius = 0.0;
  double baseline_radius = 0.0;
  double start = 0.0;
  double sweep = 0.0;
};
/// None for anything but a text on an arc.
std::optional<ArcTextBand> GetArcTextBand(Handle object);

/// The frame of a text on an arc: point 3i + j at position i (start, middle, end of the span)
/// on line j (top, middle, baseline), with the baseline radius and the span.
struct ArcTextFrame {
  std::array<Point2D, 9> points{};
  double baseline_radius = 0.0;
  double start = 0.0;
  double sweep = 0.0;
};
/// None for an empty text or a layout that is not on an arc.
std::optional<ArcTextFrame> ArcTextGeometry(const ArcTextRecord& layout,
                                            const std::vector<TextCharRecord>& characters);

/// The frame of a text (a text container or its run): its box in its own turned frame about
/// the anchor, and its angle; for a text on an arc its box and angle 0. None for anything else.
std::optional<Frame> GetTextGeometry(Handle text);
/// The frame and the first line's baseline, from its start to its end.
struct PathTextFrame {
  Frame frame;
  Point2D baseline_start;
  Point2D baseline_end;
};
std::optional<PathTextFrame> GetPathTextFrame(Handle text);

/// New texts scaled as RotatePointInPlace(anchor, axis point, f1, f2) maps points: the anchor
/// (or an arc's centre) moves so, the height is multiplied by |f2| (an arc's radius too) and the
/// width ratio by |f1| / |f2|; a negative factor mirrors the letters. Each makes the new text
/// last in the old one's layer and gives it; the caller deletes the old one. A factor of 0 or
/// one that is not finite makes none. `third`, `width`, `height` and `proportional` are the
/// caller's view of the same frame and change nothing here.
Handle TransformEntity(Handle text, Point2D anchor, Point2D axis, Point2D third, double f1,
                       double f2);
Handle ScalePathText(Handle text, Point2D anchor, Point2D axis, double f1, double f2, double width,
                     double height, bool proportional);

/// A text's matrix: it stretches x by the width ratio, slants, negates y when mirrored, then
/// turns by the angle; a point (along the baseline, up) times it gives the offset from the anchor.
Matrix3 BuildTransformMatrix(double angle, double slant, double width_ratio, bool mirrored);
/// The working copy of a text's matrix.
Matrix3 DeriveTextMatrix(const Matrix3& matrix);

/// The name of the style that a font's weight (100 to 900, 400 normal) and slant ask for:
/// "Bold", "Italic" or "Bold Italic"; none for the normal style.
std::optional<std::string> StyleNameFromWeight(const std::string& font_name, int weight,
                                               bool italic);

}  // namespace host
