/*
 * Turns a font name as a user or document writes it into a font file and face index, using the
 * fonts that Fontconfig lists. The first look-up builds a catalogue of the installed outline
 * faces, which later ones share. A name is reduced to a bare key and tried as a full or PostScript
 * name, then as a family followed by style words, and last through Fontconfig's strong aliases.
 * Where several faces fit, one ranking picks among them. The default face goes through the same
 * steps before Fontconfig is left to choose a generic family.
 */
#include "standin/text/font_catalogue.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace standin::text {

namespace {

constexpr const char* kDefaultFamily = "DejaVu Sans";
constexpr const char* kFallbackGeneric = "sans-serif";

// Fontconfig's weights, slants and widths.
constexpr int kRegularWeight = FC_WEIGHT_REGULAR;
constexpr int kNormalWidth = FC_WIDTH_NORMAL;

/// What the style words of a name ask for.
struct StyleRequest {
  // These defaults, regular and upright, are also what a name without style words asks for.
  int weight = kRegularWeight;
  bool slanted = false;
};

struct StyleWord {
  std::string_view word;
  int weight;  // -1 leaves the weight
  bool slanted;
};

/// Longer words first, so that "extrabold" is not read as "extra" and "bold".
constexpr std::array kStyleWords{
    StyleWord{"extralight", FC_WEIGHT_EXTRALIGHT, false},
    StyleWord{"ultralight", FC_WEIGHT_EXTRALIGHT, false},
    StyleWord{"extrabold", FC_WEIGHT_EXTRABOLD, false},
    StyleWord{"ultrabold", FC_WEIGHT_EXTRABOLD, false},
    StyleWord{"semibold", FC_WEIGHT_DEMIBOLD, false},
    StyleWord{"demibold", FC_WEIGHT_DEMIBOLD, false},
    StyleWord{"regular", FC_WEIGHT_REGULAR, false},
    StyleWord{"oblique", -1, true},
    StyleWord{"italic", -1, true},
    StyleWord{"medium", FC_WEIGHT_MEDIUM, false},
    StyleWord{"normal", FC_WEIGHT_REGULAR, false},
    StyleWord{"black", FC_WEIGHT_BLACK, false},
    StyleWord{"heavy", FC_WEIGHT_BLACK, false},
    StyleWord{"light", FC_WEIGHT_LIGHT, false},
    StyleWord{"roman", FC_WEIGHT_REGULAR, false},
    StyleWord{"plain", FC_WEIGHT_REGULAR, false},
    StyleWord{"bold", FC_WEIGHT_BOLD, false},
    StyleWord{"book", FC_WEIGHT_REGULAR, false},
    StyleWord{"demi", FC_WEIGHT_DEMIBOLD, false},
    StyleWord{"thin", FC_WEIGHT_THIN, false},
};

/// A name as it is compared: lower case, without blanks, hyphens, underscores, commas or dots.
std::string Key(std::string_view name) {
  // "DejaVu Sans-Bold" and "dejavu_sans bold" both become "dejavusansbold". Names from Fontconfig
  // and names asked for must both pass through here, or they would not meet in the maps.
  std::string key;
  for (const char c : name) {
    if (std::strchr(" \t-_,.", c) != nullptr) continue;
    // tolower is undefined for a negative char, which bytes of UTF-8 names can be, hence the cast
    // to unsigned char.
    key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  }
  return key;
}

/// The style that a run of style words (as a key) asks for; none when something else is there.
std::optional<StyleRequest> ParseStyle(std::string_view key) {
  StyleRequest request;
  while (!key.empty()) {
    // Takes the first entry that fits, so "demibold" has to stand before "demi": otherwise "bold"
    // would be left over and overwrite the weight with bold.
    const auto word = std::find_if(kStyleWords.begin(), kStyleWords.end(),
                                   [&](const StyleWord& w) { return key.starts_with(w.word); });
    if (word == kStyleWords.end()) return std::nullopt;
    // "bolditalic" sets bold, then "italic" adds the slant and leaves the weight. Of two weight
    // words the later one wins, while a slant once set stays.
    if (word->weight >= 0) request.weight = word->weight;
    request.slanted = request.slanted || word->slanted;
    key.remove_prefix(word->word.size());
  }
  return request;
}

struct InstalledFace {
  FaceFile file;
  // A face can carry several family names, for instance in different languages, and is found under
  // each.
  std::vector<std::string> family_keys;
  std::vector<std::string> name_keys;  // full names and the PostScript name
  int weight = kRegularWeight;
  bool slanted = false;
  int width = kNormalWidth;
  int format_rank = 0;  // TrueType, then CFF, then the rest
};

std::vector<std::string> Strings(FcPattern* pattern, const char* object) {
  std::vector<std::string> values;
  FcChar8* value = nullptr;
  // Fontconfig numbers the values of a property from 0, and the first failed read ends the list.
  // The strings belong to the pattern, so they are copied to outlive it.
  for (int n = 0; FcPatternGetString(pattern, object, n, &value) == FcResultMatch; ++n) {
    values.emplace_back(reinterpret_cast<const char*>(value));
  }
  return values;
}

int Integer(FcPattern* pattern, const char* object, int otherwise) {
  int value = otherwise;
  return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : otherwise;
}

int FormatRank(const std::vector<std::string>& formats) {
  // A face that reports no format ranks with the rest, after TrueType and CFF.
  if (formats.empty()) return 2;
  if (formats.front() == "TrueType") return 0;
  if (formats.front() == "CFF") return 1;
  return 2;
}

std::optional<InstalledFace> ReadFace(FcPattern* pattern) {
  FcBool outline = FcFalse;
  // Bitmap faces are left out here, since Font::Open would refuse them anyway.
  if (FcPatternGetBool(pattern, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline) {
    return std::nullopt;
  }
  const std::vector<std::string> files = Strings(pattern, FC_FILE);
  const std::vector<std::string> families = Strings(pattern, FC_FAMILY);
  if (files.empty() || families.empty()) return std::nullopt;
  InstalledFace face;
  face.file = {files.front(), Integer(pattern, FC_INDEX, 0), families.front()};
  for (const std::string& family : families) face.family_keys.push_back(Key(family));
  for (const std::string& name : Strings(pattern, FC_FULLNAME)) face.name_keys.push_back(Key(name));
  for (const std::string& name : Strings(pattern, FC_POSTSCRIPT_NAME)) {
    face.name_keys.push_back(Key(name));
  }
  face.weight = Integer(pattern, FC_WEIGHT, kRegularWeight);
  // Italic and oblique both count as slanted, so a request for either can be met by the other.
  face.slanted = Integer(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
  face.width = Integer(pattern, FC_WIDTH, kNormalWidth);
  face.format_rank = FormatRank(Strings(pattern, FC_FONTFORMAT));
  return face;
}

/// Fontconfig from the first look-up to the end of the process, when its memory is returned.
class FontconfigSession {
 public:
  FontconfigSession() : started_(FcInit() == FcTrue) {}
  ~FontconfigSession() {
    if (started_) FcFini();
  }
  FontconfigSession(const FontconfigSession&) = delete;
  FontconfigSession& operator=(const FontconfigSession&) = delete;

 private:
  bool started_;
};

/// Every installed outline face, indexed by family and by full and PostScript name.
class Catalogue {
 public:
  Catalogue() {
    // An empty pattern matches every font. The faces returned carry just the properties named in
    // the object set, so whatever ReadFace reads must be listed there; without FC_OUTLINE, for
    // one, it would drop every face.
    FcPattern* all = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_POSTSCRIPT_NAME, FC_FILE, FC_INDEX, FC_WEIGHT,
                         FC_SLANT, FC_WIDTH, FC_FONTFORMAT, FC_OUTLINE, nullptr);
    FcFontSet* set = FcFontList(nullptr, all, objects);
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
      if (std::optional<InstalledFace> face = ReadFace(set->fonts[i])) Add(std::move(*face));
    }
    // Destroying the set frees its patterns too; by now the faces hold copies of their strings.
    if (set != nullptr) FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
  }

  std::optional<FaceFile> ByName(const std::string& key) const {
    const auto found = by_name_.find(key);
    if (found == by_name_.end()) return std::nullopt;
    // A full or PostScript name already says which style it means, so several hits are told apart
    // by format, path and index alone.
    return Best(found->second, StyleRequest{}, /*style_counts=*/false);
  }

  /// The longest installed family that the key begins with, followed only by style words.
  std::optional<FaceFile> ByFamilyAndStyle(const std::string& key) const {
    const std::vector<std::size_t>* faces = nullptr;
    std::size_t longest = 0;
    StyleRequest style;
    // The map's order does not matter: two different families of equal length cannot both begin
    // the same key, so the longest fit is unique.
    for (const auto& [family, members] : by_family_) {
      if (family.size() <= longest || !key.starts_with(family)) continue;
      // With families "sans" and "sansblack", the key "sansblackitalic" fits both, and the longer
      // one wins, leaving "italic" as the style. A rest such as "mono" is no style word and rules
      // the family out.
      const std::optional<StyleRequest> request =
          ParseStyle(std::string_view(key).substr(family.size()));
      if (!request) continue;
      faces = &members;
      longest = family.size();
      style = *request;
    }
    if (faces == nullptr) return std::nullopt;
    return Best(*faces, style, /*style_counts=*/true);
  }

  std::optional<FaceFile> ByFamily(const std::string& family_key, StyleRequest style) const {
    const auto found = by_family_.find(family_key);
    if (found == by_family_.end()) return std::nullopt;
    return Best(found->second, style, /*style_counts=*/true);
  }

 private:
  void Add(InstalledFace face) {
    // The index is taken before the push, so it is the place the face is about to get. The maps
    // hold places, not pointers, because faces_ moves its elements as it grows.
    const std::size_t index = faces_.size();
    for (const std::string& key : face.family_keys) AddOnce(by_family_[key], index);
    for (const std::string& key : face.name_keys) AddOnce(by_name_[key], index);
    faces_.push_back(std::move(face));
  }
  static void AddOnce(std::vector<std::size_t>& list, std::size_t index) {
    // Two names of one face can reduce to the same key, which would otherwise list the face twice.
    if (std::find(list.begin(), list.end(), index) == list.end()) list.push_back(index);
  }

  /// The face nearest the style: slant first, then weight, then normal width; then TrueType
  /// before CFF before the rest, and the file's path, so that the choice never depends on the
  /// order in which Fontconfig lists the faces.
  FaceFile Best(const std::vector<std::size_t>& candidates, StyleRequest style,
                bool style_counts) const {
    // Tuples compare from the left, so an earlier field outweighs all later ones. For bold italic,
    // a regular italic (slant 0, weight off by 120) beats an upright bold (slant 1, weight off by
    // 0).
    auto rank = [&](std::size_t i) {
      const InstalledFace& face = faces_[i];
      const int slant = style_counts && face.slanted != style.slanted ? 1 : 0;
      const int weight = style_counts ? std::abs(face.weight - style.weight) : 0;
      const int width = style_counts ? std::abs(face.width - kNormalWidth) : 0;
      return std::tuple<int, int, int, int, const std::string&, int>(
          slant, weight, width, face.format_rank, face.file.path, face.file.index);
    };
    const auto best =
        std::min_element(candidates.begin(), candidates.end(),
                         [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    // The list must not be empty, or there would be no element to read. The maps keep to this, as
    // Add puts a face into each list it creates.
    return faces_[*best].file;
  }

  // Declared first, so Fontconfig is started before the constructor's body lists the fonts, and is
  // shut down after the other members are gone.
  FontconfigSession session_;
  std::vector<InstalledFace> faces_;
  std::unordered_map<std::string, std::vector<std::size_t>> by_family_;
  std::unordered_map<std::string, std::vector<std::size_t>> by_name_;
};

const Catalogue& Installed() {
  // Built on the first call, once even if several threads arrive together. Fonts installed later
  // are not seen until the process restarts.
  static const Catalogue catalogue;
  return catalogue;
}

/// The families that Fontconfig binds strongly to a family: its true aliases, in order.
std::vector<std::string> StrongAliases(const std::string& family) {
  std::vector<std::string> aliases;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  // Runs the configuration's rules on the pattern, which insert further families around the one
  // asked for.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcPatternIter iter;
  FcPatternIterStart(pattern, &iter);
  if (FcPatternIterIsValid(pattern, &iter)) {
    do {
      // In a do-while loop, continue jumps to the condition, so the iterator still moves on to the
      // next property.
      if (std::strcmp(FcPatternIterGetObject(pattern, &iter), FC_FAMILY) != 0) continue;
      const int count = FcPatternIterValueCount(pattern, &iter);
      for (int n = 0; n < count; ++n) {
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        if (FcPatternIterGetValue(pattern, &iter, n, &value, &binding) != FcResultMatch) break;
        // Weakly bound families are loose fallbacks, such as a generic sans-serif. Accepting them
        // would let almost any unknown name match, so the list ends at the first one.
        if (binding == FcValueBindingWeak) break;
        if (value.type == FcTypeString) {
          aliases.emplace_back(reinterpret_cast<const char*>(value.u.s));
        }
      }
    } while (FcPatternIterNext(pattern, &iter));
  }
  FcPatternDestroy(pattern);
  return aliases;
}

struct Split {
  std::string family;
  std::string style;
};

/// The ways a name may be read as a family and style words: "Family,Style", "Family-Style",
/// "Family Style Words", and the whole name as a family.
std::vector<Split> Splits(const std::string& name) {
  // The whole name comes first, with an empty style that ParseStyle reads as regular and upright.
  std::vector<Split> splits{{name, ""}};
  if (const std::size_t comma = name.find(','); comma != std::string::npos) {
    splits.push_back({name.substr(0, comma), name.substr(comma + 1)});
  }
  if (const std::size_t hyphen = name.rfind('-'); hyphen != std::string::npos) {
    splits.push_back({name.substr(0, hyphen), name.substr(hyphen + 1)});
  }
  // Works from the last blank backwards, so the longest family comes first: "A B Bold Italic"
  // gives "A B Bold", then "A B", then "A". Stopping at position 0 avoids an empty family and
  // keeps blank - 1 from wrapping round to search the whole name again.
  for (std::size_t blank = name.rfind(' '); blank != std::string::npos && blank > 0;
       blank = name.rfind(' ', blank - 1)) {
    splits.push_back({name.substr(0, blank), name.substr(blank + 1)});
  }
  return splits;
}

std::optional<FaceFile> ByStrongAlias(const Catalogue& catalogue, const std::string& name) {
  for (const Split& split : Splits(name)) {
    const std::optional<StyleRequest> style = ParseStyle(Key(split.style));
    // Drops splits whose second part is not purely style words, such as "B Bold Italic" after "A".
    if (!style || Key(split.family).empty()) continue;
    for (const std::string& alias : StrongAliases(split.family)) {
      // Aliases are tried in Fontconfig's order, and the first that is installed ends the search,
      // even if a later split would fit too.
      if (std::optional<FaceFile> face = catalogue.ByFamily(Key(alias), *style)) return face;
    }
  }
  return std::nullopt;
}

/// What Fontconfig itself would choose for a generic family.
std::optional<FaceFile> FontconfigChoice(const char* family) {
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  // FcFontMatch expects both substitutions to have been made on the pattern, the configuration's
  // first and then the defaults.
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;
  std::optional<FaceFile> face;
  const std::vector<std::string> files = Strings(match, FC_FILE);
  const std::vector<std::string> families = Strings(match, FC_FAMILY);
  if (!files.empty()) {
    // The strings were copied out by Strings, so the match can be destroyed below. If it names no
    // family, the generic name asked for stands in.
    face = FaceFile{files.front(), Integer(match, FC_INDEX, 0),
                    families.empty() ? std::string(family) : families.front()};
  }
  FcPatternDestroy(match);
  return face;
}

}  // namespace

std::optional<FaceFile> MatchFontName(const std::string& name) {
  const std::string key = Key(name);
  // A name made up of blanks and separators has nothing to look up.
  if (key.empty()) return std::nullopt;
  const Catalogue& catalogue = Installed();
  if (std::optional<FaceFile> face = catalogue.ByName(key)) return face;
  if (std::optional<FaceFile> face = catalogue.ByFamilyAndStyle(key)) return face;
  // Takes the name as written, not the key, because Splits needs the commas, hyphens and blanks
  // that Key removes.
  return ByStrongAlias(catalogue, name);
}

std::optional<FaceFile> DefaultFace() {
  // Runs through all the steps of a normal look-up, so an installed strong alias of the default
  // family will do as well. The result is empty when Fontconfig's own choice fails too.
  if (std::optional<FaceFile> face = MatchFontName(kDefaultFamily)) return face;
  return FontconfigChoice(kFallbackGeneric);
}

}  // namespace standin::text
