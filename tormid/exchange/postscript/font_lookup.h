#pragma once
// The host font for a PostScript font name: through the [Fonts] section of the type manager's
// ATM.INI, whose entries name each face's outline file, or else by the name itself.

#include <optional>
#include <string_view>

namespace tormid::postscript {

struct FontChoice {
  int font = 0;
  int style = 0;
};

/// The face and style that ATM.INI gives the outline file whose first "/FontName" is exactly
/// this name (letter case counts); none when the file, the section or such an entry is missing.
std::optional<FontChoice> FontFromAtmIni(std::string_view postscript_name);
/// The ATM.INI mapping, or else the host font looked up by the name itself: always a font.
FontChoice LookUpFont(std::string_view postscript_name);
/// The em size divided by the height of capitals; 1 when the font gives a useless scale.
double FontScaleOf(const FontChoice& font);

}  // namespace tormid::postscript
