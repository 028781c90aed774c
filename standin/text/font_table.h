#pragma once
// The fonts in use, numbered in the order of their first use; 0 is the default font. FreeType and
// Fontconfig are started the first time a font is asked for.

#include <cstddef>
#include <string>

#include "standin/text/font.h"

namespace standin::text {

/// The number of the font that a name stands for (see MatchFontName), handing out the next
/// number at a font's first use. A name that finds no font gives 0, the default font. Two names
/// of one face give one number.
int FindFont(const std::string& name);
/// The font with a number; the default font for a number never handed out.
const Font& FontAt(int index);
/// How many numbers have been handed out: a number's font changes only when it is first handed.
std::size_t FontsInUse();

}  // namespace standin::text
