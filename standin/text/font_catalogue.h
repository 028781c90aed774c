#pragma once
// The installed fonts, as Fontconfig lists them, and the face that a font name stands for.

#include <optional>
#include <string>

namespace standin::text {

/// One face of a font file.
struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;  // the face's first family name
  friend bool operator==(const FaceFile&, const FaceFile&) = default;
};

/// The installed face that a name stands for, none when no face answers to it. A name may be a
/// full name ("DejaVu Sans Bold"), a PostScript name ("DejaVuSans-Bold"), a family with style
/// words ("DejaVu Serif Italic", "Helvetica,Bold", "Times-Roman") or a family alone, which
/// chooses its upright, regular weight. Case, blanks, hyphens and commas do not count. A family
/// that is not installed is replaced by one that Fontconfig configures as its strong alias
/// (Helvetica by a metric twin); weak substitutes do not count, so an unknown name finds none.
/// Fontconfig is started at the first call.
std::optional<FaceFile> MatchFontName(const std::string& name);

/// The face that stands in when a name finds none: the default family, else what Fontconfig
/// gives for a sans-serif font.
std::optional<FaceFile> DefaultFace();

}  // namespace standin::text
