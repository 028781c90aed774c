#pragma once
// Automatic kerning of a line of text before it is made: the host's part of the module's
// KernOneWord, which measures the letters of one word and says how far each should move.

#include <string>

#include "host/text.h"

namespace runner {

/// The kerning modes of the text step, as the module numbers them. Off leaves the text as the
/// font lays it out.
inline constexpr int kKerningOff = 0;
inline constexpr int kKerningModes = 5;

/// Kerns every word of the text in `build` (a run of characters that each give a glyph): the
/// word's letters, laid out without tracking, are measured by `kern_one_word` (the module's
/// export) at the capital height, and each letter's extra advance grows by the movement the
/// module gives the letter after it, so tracking still adds to the kerned spacing. The blanks
/// get the word spacing that the mode scales: a blank's advance, times the mode's factor. The
/// fault in words, or empty; the module shows its own message too.
std::string KernWords(void* kern_one_word, host::TextBuild& build, int mode);

}  // namespace runner
