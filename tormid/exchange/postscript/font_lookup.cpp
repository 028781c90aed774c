/*
 * Resolves a PostScript font name by reading ATM.INI line by line and opening the outline files
 * that its entries point to. A cheap comparison of the first letters decides which outlines are
 * worth opening, and the name declared inside the outline then settles the match. LookUpFont falls
 * back to the host's own search by name, while the exported PS2FontStyleIDs reports 0 instead.
 * Lines are views into a LineSource's buffer, so what must outlive the next read is copied into a
 * string.
 */
#include "tormid/exchange/postscript/font_lookup.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "host/export.h"
#include "host/guards.h"
#include "host/text.h"
#include "host/windowing.h"
#include "tormid/exchange/postscript/line_source.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::postscript {

namespace {

constexpr std::string_view kIniNames[] = {"atm.ini", "ATM.INI"};
constexpr std::string_view kFontsSection = "Fonts";
constexpr std::string_view kFontNameKey = "FontName";
/// Entries shorter than this are passed over.
constexpr std::size_t kShortestEntry = 3;
/// The letters of the entry and the name that must agree before an outline file is opened.
constexpr std::size_t kQuickFilterLength = 3;
constexpr double kUselessScale = 1e-8;

struct FileCloser {
  // unique_ptr does not call its deleter on a null pointer, so a failed fopen never reaches
  // fclose.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenForReading(const std::filesystem::path& path) {
  // Binary mode keeps carriage returns and line feeds as they are in the file; LineSource sorts
  // out the line endings itself.
  return File(std::fopen(path.c_str(), "rb"));
}

File OpenAtmIni() {
  const std::filesystem::path folder = host::GetWindowsDirectory();
  if (folder.empty()) return nullptr;
  // On a file system that tells letter case apart these are two different files; the first that
  // opens is used.
  for (std::string_view name : kIniNames) {
    if (File file = OpenForReading(folder / name)) return file;
  }
  return nullptr;
}

std::string_view SkipBlanks(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
    text.remove_prefix(1);
  return text;
}

// LineSource::Next keeps the line ending, which would otherwise become part of a file name cut
// from the end of a line.
std::string_view TrimLineEnd(std::string_view text) {
  while (!text.empty() && IsLineEnd(text.back())) text.remove_suffix(1);
  return text;
}

bool StartsAlike(std::string_view entry, std::string_view name) {
  // A name or entry of fewer than three characters never matches, which also keeps the indexing
  // below in range.
  if (entry.size() < kQuickFilterLength || name.size() < kQuickFilterLength) return false;
  for (std::size_t i = 0; i < kQuickFilterLength; ++i) {
    if (std::tolower(static_cast<unsigned char>(entry[i])) !=
        std::tolower(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  return true;
}

/// The word after the "/" that follows the first "/FontName" of an outline file; only that
/// first line decides.
std::optional<std::string> DeclaredFontName(std::FILE* outline) {
  LineSource lines(outline);
  while (std::optional<std::string_view> line = lines.Next()) {
    const std::size_t slash = line->find('/');
    // Only the first slash of a line is tested, so a line with another name ahead of the key is
    // passed over.
    if (slash == std::string_view::npos) continue;
    std::string_view after = line->substr(slash + 1);
    if (!HasPrefix(after, kFontNameKey)) continue;
    after.remove_prefix(kFontNameKey.size());
    // For "/FontName /Helvetica-Bold def" the text left here is " /Helvetica-Bold def": next is 1,
    // the word starts at "H" and end stops at 14, which gives "Helvetica-Bold".
    const std::size_t next = after.find('/');
    if (next == std::string_view::npos) return std::nullopt;
    std::string_view word = after.substr(next + 1);
    std::size_t end = 0;
    while (end < word.size() && !std::isspace(static_cast<unsigned char>(word[end]))) ++end;
    return std::string(word.substr(0, end));
  }
  return std::nullopt;
}

/// The entry's key (face, comma, style) when its outline file declares the name.
std::optional<std::string> MatchEntry(std::string_view entry, std::string_view name) {
  // The letters are compared without case only as a filter; the full comparison with the declared
  // name below is exact.
  if (!StartsAlike(entry, name)) return std::nullopt;
  const std::size_t equals = entry.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  // The search starts at the equals sign because the key may hold a comma of its own. In
  // "Helvetica,BOLD=hvb.pfm,hvb.pfb" the comma after "hvb.pfm" is found, the outline is "hvb.pfb"
  // and the key is "Helvetica,BOLD".
  const std::size_t comma = entry.find(',', equals);
  if (comma == std::string_view::npos) return std::nullopt;
  const std::string outline_name(TrimLineEnd(entry.substr(comma + 1)));
  File outline = OpenForReading(outline_name);
  // An outline that cannot be opened rules out this entry only; the caller goes on with the next
  // one.
  if (!outline) return std::nullopt;
  const std::optional<std::string> declared = DeclaredFontName(outline.get());
  if (!declared || *declared != name) return std::nullopt;
  return std::string(entry.substr(0, equals));
}

bool IsFontsSectionHeader(std::string_view line) {
  line = SkipBlanks(line);
  return HasPrefix(line, "[") && HasPrefix(line.substr(1), kFontsSection);
}

}  // namespace

std::optional<FontChoice> FontFromAtmIni(std::string_view postscript_name) {
  File ini = OpenAtmIni();
  if (!ini) return std::nullopt;
  LineSource lines(ini.get());
  std::optional<std::string_view> line;
  do {
    line = lines.Next();
    if (!line) return std::nullopt;
  } while (!IsFontsSectionHeader(*line));
  while ((line = lines.Next())) {
    // The size includes the line ending: "a" with a line feed counts 2 and is skipped, "ab" with a
    // line feed counts 3 and goes on.
    if (line->size() < kShortestEntry) continue;
    const std::string_view entry = SkipBlanks(*line);
    // The next section header ends the search, so entries of other sections are never tried.
    if (HasPrefix(entry, "[")) return std::nullopt;
    // The entry stays valid while the outline is read, since that file has a LineSource and buffer
    // of its own. The first entry that matches wins.
    if (std::optional<std::string> key = MatchEntry(entry, postscript_name)) {
      return FontChoice{host::FindFontByName(*key), 0};
    }
  }
  return std::nullopt;
}

FontChoice LookUpFont(std::string_view postscript_name) {
  if (std::optional<FontChoice> mapped = FontFromAtmIni(postscript_name)) return *mapped;
  return {host::FindFontByName(std::string(postscript_name)), 0};
}

double FontScaleOf(const FontChoice& font) {
  const double scale = host::GetFontScale(font.font);
  // A NaN, infinite or near-zero scale becomes 1; a negative one of usable size passes unchanged.
  if (!std::isfinite(scale) || std::abs(scale) <= kUselessScale) return 1.0;
  return scale;
}

}  // namespace tormid::postscript

/// Maps a PostScript font name to a host font and style through ATM.INI; 1 when it did, and
/// then the font id and style are written; 0 (nothing written) when the name is not mapped.
SARVELLO_EXPORT int PS2FontStyleIDs(const char* postscript_name, short* font_id, short* style) {
  return host::RunRoutine([&] {
    // This test must come before the call below, because building a string_view from a null
    // pointer is undefined.
    if (postscript_name == nullptr) return 0;
    const std::optional<tormid::postscript::FontChoice> choice =
        tormid::postscript::FontFromAtmIni(postscript_name);
    if (!choice) return 0;
    // Either output pointer may be null when the caller does not want that value.
    if (font_id) *font_id = static_cast<short>(choice->font);
    if (style) *style = static_cast<short>(choice->style);
    return 1;
  });
}
