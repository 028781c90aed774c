// Reading a script: its header of six keyword lines, its body turned back into plain text in a
// private temporary file, and the body parsed from there.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "host/export.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/quenna.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/view.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/native/open_file.h"
#include "tormid/exchange/native/script/script_arguments.h"
#include "tormid/exchange/native/script/script_body.h"
#include "tormid/exchange/native/script/script_bytes.h"
#include "tormid/exchange/native/script/script_reader.h"

namespace tormid::script {

namespace {

constexpr std::size_t kMaxHeaderLine = 1024;
constexpr int kRedrawMode = 5;
constexpr char kTemporaryPrefix[] = "kv";

/// What the header says; none of it changes what is read.
struct ScriptHeader {
  double version = 0.0;
  std::string format;
  double media_width = 0.0;
  double media_height = 0.0;
  std::string creator;
};

/// A header line: it starts with `keyword` (over `compared` characters), and its first word is
/// followed by its values.
struct HeaderLine {
  std::string text;
  std::string word;
  std::size_t after_word = 0;
};

std::optional<HeaderLine> ReadHeaderLine(std::FILE* stream, std::string_view keyword,
                                         std::size_t compared) {
  std::optional<std::string> text = host::ReadFileLine(stream, kMaxHeaderLine);
  if (!text || text->compare(0, compared, keyword, 0, compared) != 0) return std::nullopt;
  HeaderLine line;
  line.text = std::move(*text);
  const std::size_t end = std::min(line.text.find_first_of(" \t\r\n"), line.text.size());
  line.word = line.text.substr(0, end);
  line.after_word = end;
  return line;
}

bool ReadScriptHeader(std::FILE* stream, ScriptHeader& header) {
  const auto version = ReadHeaderLine(stream, "VERSION", 7);
  if (!version) return false;
  std::optional<double> number = Arguments(version->text, version->after_word).Number();
  host::TraceText("rets=%d, keyword=%s, vreNum=%f", number ? 2 : 1, version->word.c_str(),
                  number.value_or(0.0));
  if (!number) return false;
  header.version = *number;

  const auto format = ReadHeaderLine(stream, "FORMAT", 6);
  if (!format) return false;
  std::optional<std::string> text = Arguments(format->text, format->after_word).Quoted();
  host::TraceText("rets=%d, keyword=%s, format=%s", text ? 2 : 1, format->word.c_str(),
                  text.value_or("").c_str());
  if (!text) return false;
  header.format = *text;

  const auto media = ReadHeaderLine(stream, "MEDIA", 5);
  if (!media) return false;
  Arguments sizes(media->text, media->after_word);
  const std::optional<double> width = sizes.Number();
  const std::optional<double> height = width ? sizes.Number() : std::nullopt;
  host::TraceText("rets=%d, keyword=%s, width=%f, height=%f", 1 + !!width + !!height,
                  media->word.c_str(), width.value_or(0.0), height.value_or(0.0));
  if (!height) return false;
  header.media_width = *width;
  header.media_height = *height;

  const auto creator = ReadHeaderLine(stream, "CREATOR", 7);
  if (!creator) return false;
  text = Arguments(creator->text, creator->after_word).Quoted();
  host::TraceText("rets=%d, keyword=%s, creator=%s", text ? 2 : 1, creator->word.c_str(),
                  text.value_or("").c_str());
  if (!text) return false;
  header.creator = *text;

  // Of the last two only the first seven characters are compared.
  return ReadHeaderLine(stream, "CREATION-DATE", 7) && ReadHeaderLine(stream, "BEGIN-DOCUMENT", 7);
}

/// The bytes of the body from the stream's position; none when it cannot be measured.
std::optional<long> BodyLength(std::FILE* stream, const host::ScriptExtent& extent) {
  const long position = std::ftell(stream);
  if (position < 0) return std::nullopt;
  if (extent.end_valid) {
    if (position >= extent.end) return std::nullopt;
    return extent.end - position;
  }
  if (std::fseek(stream, 0, SEEK_END) != 0) return std::nullopt;
  const long end = std::ftell(stream);
  if (end < position || std::fseek(stream, position, SEEK_SET) != 0) return std::nullopt;
  return end - position;
}

/// Copies the body, less its trailer, plain into the file; true when all of it was there.
bool UnscrambleScriptBody(std::FILE* stream, const std::filesystem::path& path,
                          const host::ScriptExtent& extent) {
  native::OpenFile plain(path, "wb");
  if (!plain.ok()) return false;
  const std::optional<long> count = BodyLength(stream, extent);
  if (!count || *count <= static_cast<long>(kTrailerBytes)) return false;
  const long text_bytes = *count - static_cast<long>(kTrailerBytes);
  for (long i = 0; i < text_bytes; ++i) {
    const int byte = std::fgetc(stream);
    if (byte == EOF) return false;
    if (std::fputc(UnscrambleScriptByte(static_cast<std::uint8_t>(byte)), plain.get()) == EOF) {
      return false;
    }
  }
  return plain.Close();
}

/// The body parsed as one import step, inside one document change when merging.
ScriptBodyResult ParseBody(std::FILE* body, bool merge) {
  std::optional<host::DocumentChangeScope> change;
  if (merge) change.emplace(host::FailurePolicy::kCloseChange);
  host::ToggleImportState();
  const ScriptBodyResult result = ParseScriptBody(body, merge);
  host::ToggleImportState();
  change.reset();
  host::CommitImportState();
  return result;
}

}  // namespace

int ReadScript(std::FILE* stream, bool merge) {
  host::BusyScope busy;
  if (!stream) return 0;
  const std::optional<host::ScriptExtent> extent = host::GetScriptExtent(stream);
  if (!extent) return 0;
  host::BusyScope::Step();
  ScriptHeader header;
  if (!ReadScriptHeader(stream, header)) return 0;
  host::BusyScope::Step();
  const host::TemporaryFile temporary(kTemporaryPrefix);
  if (!temporary.ok() || !UnscrambleScriptBody(stream, temporary.path(), *extent)) return 0;
  host::BusyScope::Step();
  native::OpenFile body(temporary.path(), "rb");
  if (!body.ok()) return 0;
  host::BusyScope::Step();
  const ScriptBodyResult result = ParseBody(body.get(), merge);
  if (result.parsed) host::RedrawWorldBox(result.box, kRedrawMode);
  body.Close();
  host::ClearSelection();
  if (result.parsed && !merge) EndImport(1);
  return result.parsed ? 1 : 0;
}

}  // namespace tormid::script

/// Reads a script; a merge adds it to the open document as one undoable change. 1 when the
/// whole body was read.
SARVELLO_EXPORT int ReadSarvolan(std::FILE* stream, int merge) {
  return tormid::RunImport([&] { return tormid::script::ReadScript(stream, merge != 0); });
}
