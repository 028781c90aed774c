// The host's text builder: the context in which readers gather a text's layout and characters
// before CreateTextEntity makes the object.

#include "host/text.h"

namespace host {

bool BeginTextBuild(TextBuild& build) {
  InitCharAttributes(build);
  build.open = true;
  return true;
}

void EndTextBuild(TextBuild& build) {
  build.characters.clear();
  build.characters.shrink_to_fit();
  build.open = false;
}

void InitCharAttributes(TextBuild& build) {
  build.layout = ArcTextRecord{};
  build.attributes = TextCharRecord{};
  build.characters.clear();
}

void AppendTextChar(TextBuild& build, std::size_t index, const TextCharRecord& character) {
  // Characters skipped over read as code 0 and so end the text there, until they are written.
  if (index >= build.characters.size()) build.characters.resize(index + 1);
  build.characters[index] = character;
}

}  // namespace host
