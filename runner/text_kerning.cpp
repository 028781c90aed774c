#include "runner/text_kerning.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/entities.h"
#include "host/entity.h"
#include "kelvra/exports.h"

namespace runner {

namespace {

using host::Handle;
using host::TextBuild;
using host::TextCharRecord;

using KernOneWordFn = decltype(&KernOneWord);

constexpr std::int16_t kKernDone = 10;
constexpr std::size_t kMostLetters = std::numeric_limits<std::int16_t>::max();
constexpr std::uint16_t kBlank = 0x20;

// Scratch lists: the measured text, and its glyphs as one object a letter. The first scratch
// list is the picture's.
constexpr Handle kMeasuredText = host::lists::kFirstScratch + 1;
constexpr Handle kLetters = host::lists::kFirstScratch + 2;

/// Empties the scratch lists on every way out.
struct ScratchLists {
  ScratchLists() { Clear(); }
  ~ScratchLists() { Clear(); }
  ScratchLists(const ScratchLists&) = delete;
  ScratchLists& operator=(const ScratchLists&) = delete;
  static void Clear() {
    host::ClearEntityList(kLetters);
    host::ClearEntityList(kMeasuredText);
  }
};

/// Lays out the characters as a text and copies its glyphs as paths, one object a glyph, into
/// the letters list, in reading order. Tracking is left out.
bool DrawLetters(const TextBuild& build, const std::vector<TextCharRecord>& characters) {
  ScratchLists::Clear();
  TextBuild measured = build;
  measured.layout.tracking = 0.0;
  measured.characters = characters;
  const Handle text = host::CreateTextEntity(kMeasuredText, measured);
  return text && host::CopyEntityAsPaths(text, kLetters);
}

/// Whether each character gives a glyph with an outline (blanks, line breaks and characters
/// the font lacks give none).
std::vector<bool> GlyphCharacters(const TextBuild& build) {
  std::map<std::uint16_t, bool> known;
  std::vector<bool> gives;
  gives.reserve(build.characters.size());
  for (const TextCharRecord& character : build.characters) {
    if (character.code == host::kEndOfText) break;
    auto [at, fresh] = known.try_emplace(character.code, false);
    if (fresh) at->second = DrawLetters(build, {character});
    gives.push_back(at->second);
  }
  return gives;
}

/// A word: the characters [first, first + count) each give a glyph, and their glyphs are the
/// letters [glyph, glyph + count).
struct Word {
  std::size_t first = 0;
  std::size_t glyph = 0;
  std::size_t count = 0;
};

std::vector<Word> FindWords(const std::vector<bool>& gives) {
  std::vector<Word> words;
  std::size_t glyph = 0;
  for (std::size_t i = 0; i < gives.size(); ++i) {
    if (!gives[i]) continue;
    if (i == 0 || !gives[i - 1]) words.push_back({i, glyph, 0});
    ++words.back().count;
    ++glyph;
  }
  return words;
}

std::string WordFault(const Word& word, std::string_view why) {
  return "the word at letter " + std::to_string(word.first + 1) + " " + std::string(why);
}

}  // namespace

std::string KernWords(void* kern_one_word, TextBuild& build, int mode) {
  const auto kern = reinterpret_cast<KernOneWordFn>(kern_one_word);
  const ScratchLists scratch;
  const std::vector<Word> words = FindWords(GlyphCharacters(build));
  if (!DrawLetters(build, build.characters) && !words.empty()) {
    return "the drawing refused the letters to measure";
  }
  std::vector<Handle> letters;
  for (Handle letter : host::Members(kLetters)) letters.push_back(letter);
  const std::size_t glyphs = words.empty() ? 0 : words.back().glyph + words.back().count;
  if (letters.size() != glyphs) return "the letters to measure do not match the text";

  const double blank_advance =
      host::GetCharAdvance(build.attributes.font, kBlank, build.layout.height);
  std::optional<double> word_spacing;
  for (const Word& word : words) {
    if (word.count < 2) continue;
    if (word.count > kMostLetters) return WordFault(word, "has too many letters to kern");
    std::vector<double> gaps(word.count - 1, 0.0);
    double spacing = blank_advance;
    const Handle before_first = word.glyph == 0 ? kLetters : letters[word.glyph - 1];
    const std::int16_t code =
        kern(before_first, build.layout.height, static_cast<std::int16_t>(word.count), 0,
             static_cast<std::int16_t>(mode), gaps.data(), &spacing);
    if (code != kKernDone) return WordFault(word, "could not be kerned");
    for (std::size_t j = 0; j < gaps.size(); ++j)
      build.characters[word.first + j].kerning += gaps[j];
    word_spacing = spacing;
  }
  if (word_spacing) {
    for (TextCharRecord& character : build.characters) {
      if (character.code == kBlank) character.kerning += *word_spacing - blank_advance;
    }
  }
  return {};
}

}  // namespace runner
