#pragma once
// The parameters of HP-GL commands: numbers separated by commas or blanks, ended by a
// semicolon or the next command's letter.

#include <string>
#include <vector>

#include "tormid/exchange/char_stream.h"

namespace tormid::hpgl {

struct Numbers {
  std::vector<double> values;  // infinite or not a number when the file says so
  bool at_end = false;         // the file ended while they were read
};

inline constexpr int kUnlimited = -1;

/// Reads up to `count` numbers (kUnlimited for all that follow). Digits, signs and points make
/// a number; a run of blanks holding at most one comma separates two; two separators in a row
/// hold a 0. A letter or a semicolon ends the reading and is given back; the end of the file
/// ends the number being read. Line ends and other characters are passed over, even inside a
/// number.
Numbers ReadHPGLNumbers(CharStream& stream, int count);

/// Reads up to a semicolon (taken) or a letter (given back); false at the end of the file.
bool SkipHPGLParameters(CharStream& stream);

/// Reads up to and including the first of the given characters; the character, or kEnd.
int SkipHPGLText(CharStream& stream, const std::string& characters);

bool IsUpperLetter(int c);
bool IsNumberStart(int c);

}  // namespace tormid::hpgl
