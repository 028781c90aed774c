// The clipboard step: a file's bytes become what the clipboard holds, as a metafile picture or
// as a script in the registered script format, for a paste to take.

#include <strings.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "host/windowing.h"
#include "runner/phrase.h"
#include "runner/step_runs.h"

namespace runner {

namespace {

constexpr std::string_view kClipboardFormat = "format";
constexpr std::string_view kScriptFormatName = "Sarvolan Script";
// kByEnding plays two parts: as a setting it lets the file's ending decide, and as the result of
// KindOfStep it says that the ending decided nothing.
enum class ClipboardKind : int { kByEnding = -1, kMetafile = 0, kScript = 1 };

// The size test comes first, or the pointer would start before a short name's text. strcasecmp
// ignores case and reads up to the terminator, so the ending must be a whole literal and not a
// slice.
bool EndsWith(const std::string& file, std::string_view ending) {
  return file.size() >= ending.size() &&
         strcasecmp(file.c_str() + file.size() - ending.size(), ending.data()) == 0;
}

ClipboardKind KindOfStep(const StepArguments& arguments) {
  const auto chosen = static_cast<ClipboardKind>(arguments.NamedNumber(kClipboardFormat));
  if (chosen != ClipboardKind::kByEnding) return chosen;
  const std::string& file = arguments.Text(0);
  if (EndsWith(file, ".wmf")) return ClipboardKind::kMetafile;
  if (EndsWith(file, ".spt")) return ClipboardKind::kScript;
  return ClipboardKind::kByEnding;
}

}  // namespace

// KindOfStep casts the chosen number straight back to ClipboardKind, so these numbers must stay
// the enum's own.
std::vector<Choice> ClipboardFormatChoices() {
  return {{"auto", static_cast<int>(ClipboardKind::kByEnding)},
          {"metafile", static_cast<int>(ClipboardKind::kMetafile)},
          {"script", static_cast<int>(ClipboardKind::kScript)}};
}

std::string CheckClipboard(const StepArguments& arguments) {
  if (KindOfStep(arguments) != ClipboardKind::kByEnding) return {};
  return "the ending of " + Quoted(arguments.Text(0)) +
         " does not tell what it holds; name it with format=metafile or format=script";
}

StepOutcome RunClipboard(StepContext&, const StepArguments& arguments) {
  const std::string& file = arguments.Text(0);
  std::ifstream in(file, std::ios::binary);
  if (!in) return StepOutcome::Failed("cannot open " + Quoted(file) + ": " + std::strerror(errno));
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
  if (in.bad()) return StepOutcome::Failed("cannot read " + Quoted(file));
  // Everything but kMetafile takes the script format, so CheckClipboard has to refuse a kByEnding
  // result beforehand.
  const host::ClipboardFormat format =
      KindOfStep(arguments) == ClipboardKind::kMetafile
          ? host::clipboard_format::kMetafilePicture
          : host::RegisterClipboardFormat(std::string(kScriptFormatName));
  // Emptied after the file is read, so a failed open or read leaves the clipboard as it was.
  host::EmptyClipboard();
  host::SetClipboardData(format, std::move(bytes));
  return StepOutcome::Done();
}

}  // namespace runner
