// Pasting from the clipboard: a script in the registered script format, or a metafile picture.
// The script is read through a private temporary file as a merge.

#include <cstring>

#include "host/command_frame.h"
#include "host/export.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/records.h"
#include "host/state.h"
#include "host/windowing.h"
#include "tormid/exchange/command_frame.h"
#include "tormid/exchange/module.h"
#include "tormid/exchange/native/open_file.h"
#include "tormid/exchange/native/paste/metafile_conversion.h"
#include "tormid/exchange/native/script/script_reader.h"

namespace tormid::paste {

namespace {

constexpr std::string_view kScriptFormatName = "Sarvolan";
constexpr std::size_t kMaxFormatName = 64;
constexpr char kTemporaryPrefix[] = "kv";

enum class ClipboardKind : int { kNothing = 0, kScript = 1, kMetafile = 3 };

/// The script format's number once it was found; kept for the module's lifetime.
host::ClipboardFormat cached_script_format = 0;

bool ScriptFormatAvailable() {
  return cached_script_format != 0 && host::IsClipboardFormatAvailable(cached_script_format);
}

/// The clipboard, open while this lives.
class OpenClipboard {
 public:
  explicit OpenClipboard(int window) : open_(host::OpenClipboard(window)) {}
  ~OpenClipboard() { Close(); }
  OpenClipboard(const OpenClipboard&) = delete;
  OpenClipboard& operator=(const OpenClipboard&) = delete;
  bool ok() const { return open_; }
  void Close() {
    if (open_) host::CloseClipboard();
    open_ = false;
  }

 private:
  bool open_;
};

ClipboardKind FindFormat(int window) {
  if (ScriptFormatAvailable()) return ClipboardKind::kScript;
  OpenClipboard clipboard(window);
  if (!clipboard.ok()) return ClipboardKind::kNothing;
  for (host::ClipboardFormat format = host::EnumClipboardFormats(0); format != 0;
       format = host::EnumClipboardFormats(format)) {
    if (format <= host::clipboard_format::kLastPredefined) continue;
    const std::string name = host::GetClipboardFormatName(format, kMaxFormatName);
    if (name.compare(0, kScriptFormatName.size(), kScriptFormatName) == 0) {
      host::TraceText("it is Sarvolan???");
      cached_script_format = format;
      return ClipboardKind::kScript;
    }
  }
  return host::IsClipboardFormatAvailable(host::clipboard_format::kMetafilePicture)
             ? ClipboardKind::kMetafile
             : ClipboardKind::kNothing;
}

int PasteMetafile(OpenClipboard& clipboard) {
  const std::optional<host::MetafilePicture> picture = host::GetClipboardMetafilePicture();
  clipboard.Close();
  const int result = picture ? ConvertMetafilePicture(*picture) : 0;
  host::TraceText("rets= %d", result);
  return result;
}

/// The script's text, up to its first zero byte, read as a merge from a private copy.
int PasteScript(OpenClipboard& clipboard) {
  const std::optional<std::vector<std::uint8_t>> data =
      host::GetClipboardData(cached_script_format);
  clipboard.Close();
  if (!data) return 0;
  const host::TemporaryFile temporary(kTemporaryPrefix);
  if (!temporary.ok()) return 0;
  native::OpenFile file(temporary.path(), "wb+");
  if (!file.ok()) return 0;
  {
    host::BusyScope busy;
    for (std::uint8_t byte : *data) {
      if (byte == 0) break;
      if (std::fputc(byte, file.get()) == EOF) return 0;
      host::BusyScope::Step();
    }
  }
  if (std::fflush(file.get()) != 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) return 0;
  return script::ReadScript(file.get(), /*merge=*/true);
}

int Paste(host::FuncStatus& status) {
  const int window = host::GetHostState().client_window;
  const ClipboardKind kind = FindFormat(window);
  host::TraceText("currentFormat: %d", static_cast<int>(kind));
  if (kind == ClipboardKind::kNothing) return host::NothingDone(status);
  OpenClipboard clipboard(window);
  if (!clipboard.ok()) {
    host::TraceText("Can not OpenClipboard in paste");
    return host::NothingDone(status);
  }
  const int result =
      kind == ClipboardKind::kMetafile ? PasteMetafile(clipboard) : PasteScript(clipboard);
  if (result == host::kNotDoneResult) return host::NothingDone(status);
  return host::Done(status, result);
}

}  // namespace

}  // namespace tormid::paste

/// 1 when the clipboard holds a script, 3 when it holds a metafile picture, else 0.
SARVELLO_EXPORT int whatFormatIsInClipBoard(int window) {
  return host::GuardExport(static_cast<int>(tormid::paste::ClipboardKind::kNothing),
                           static_cast<int>(tormid::paste::ClipboardKind::kNothing),
                           [&] { return static_cast<int>(tormid::paste::FindFormat(window)); });
}

SARVELLO_EXPORT int IsMetaFileInCboard() {
  return host::RunRoutine([&] {
    return host::IsClipboardFormatAvailable(host::clipboard_format::kMetafilePicture)
               ? host::kDoneResult
               : host::kNotDoneResult;
  });
}

/// Pastes the clipboard's drawing into the document; status -2 after a paste, -3 when nothing
/// was pasted.
SARVELLO_EXPORT int HF_PasteFromClipboard(host::FuncStatus* status) {
  if (!status) return host::kNotDoneResult;
  return tormid::RunCommand(status, [&] { return tormid::paste::Paste(*status); });
}
