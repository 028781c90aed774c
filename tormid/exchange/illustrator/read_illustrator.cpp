// The Illustrator file import: header scan, placement and body, in the import frame.

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "host/export.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/state.h"
#include "tormid/exchange/illustrator/illustrator_body.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/header_scan.h"
#include "tormid/exchange/postscript/placed_file.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::illustrator {

namespace {

using postscript::HasPrefix;
using postscript::LineSource;

constexpr std::string_view kEndProlog = "%%EndProlog";
/// The creator's first letters that mark a file of our own format.
constexpr std::string_view kExpectedCreator = "adobe";
constexpr int kImportNotice = 0;

using Header = postscript::PlacedHeader;

/// The box and where the body begins; none, with the message shown, when the file is refused.
std::optional<Header> ScanHeader(LineSource& lines) {
  if (!postscript::FindPlacedStart(lines)) return std::nullopt;
  std::optional<host::Box2D> box;
  while (true) {
    host::BusyScope::Step();
    const std::optional<std::string_view> line = lines.Next();
    if (!line) return std::nullopt;
    if (HasPrefix(*line, kEndProlog)) break;
    if (HasPrefix(*line, postscript::kCreatorComment) &&
        !postscript::CreatorBeginsWith(line->substr(postscript::kCreatorComment.size()),
                                       kExpectedCreator) &&
        host::AskYesNo(host::Question::kNotIllustrator) == host::Answer::kNo) {
      return std::nullopt;
    }
    if (HasPrefix(*line, postscript::kBoundingBoxComment)) {
      const std::optional<host::Box2D> found = postscript::ParseBoundingBox(
          line->substr(postscript::kBoundingBoxComment.size()), postscript::MissingValues::kAsZero);
      if (found) box = found;
    }
  }
  // Without a setup section the body begins right after the prolog.
  const long after_prolog = lines.Tell();
  Header header;
  header.body =
      postscript::PositionAfter(lines, postscript::kEndSetupComment).value_or(after_prolog);
  if (!box) {
    host::ShowMessageNumber(host::Message::kNoBoundingBox);
    return std::nullopt;
  }
  header.box = *box;
  return header;
}

int Finish(int result) {
  EndImport(result);
  host::TraceText("Finish importing illustrator file");
  return result;
}

int ReadIllustratorFile(std::FILE* stream) {
  return postscript::ReadPlacedFile(stream, ScanHeader, ReadIllustratorBody, [](int result) {
    host::PostImportNotify(kImportNotice);
    host::PostImportRefresh();
    return Finish(result);
  });
}

}  // namespace

}  // namespace tormid::illustrator

/// Reads an Illustrator file into the drawing, placed by the user; 1 when the body was read to
/// its end marker, 0 when nothing or only part of it came in.
SARVELLO_EXPORT int ReadIllustrator(std::FILE* stream) {
  return tormid::RunImport([&] { return tormid::illustrator::ReadIllustratorFile(stream); });
}

/// Illustrator files are not written: nothing happens, and the result is 1.
SARVELLO_EXPORT int WriteIllustrator() { return 1; }
