// The FreeHand EPS import: header scan, placement and body, in the import frame.

#include <cstdio>
#include <optional>
#include <string_view>

#include "host/export.h"
#include "host/guards.h"
#include "host/messages.h"
#include "tormid/exchange/freehand/freehand_body.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/header_scan.h"
#include "tormid/exchange/postscript/placed_file.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::freehand {

namespace {

using postscript::HasPrefix;
using postscript::LineSource;

/// The creator's first letters that mark a file of our own format.
constexpr std::string_view kExpectedCreator = "freehand";

/// The drawing's box; none, with the message shown, when the file is refused. The stream is
/// left where the body's search begins, right after "%!".
std::optional<host::Box2D> ScanHeader(LineSource& lines) {
  if (!postscript::FindPlacedStart(lines)) return std::nullopt;
  const long after_start = lines.Tell();
  std::optional<host::Box2D> box;
  while (!box) {
    host::BusyScope::Step();
    const std::optional<std::string_view> line = lines.Next();
    if (!line) return std::nullopt;
    if (HasPrefix(*line, postscript::kCreatorComment) &&
        !postscript::CreatorBeginsWith(line->substr(postscript::kCreatorComment.size()),
                                       kExpectedCreator) &&
        host::AskYesNo(host::Question::kNotFreeHand) == host::Answer::kNo) {
      return std::nullopt;
    }
    if (HasPrefix(*line, postscript::kEndSetupComment)) break;
    if (HasPrefix(*line, postscript::kBoundingBoxComment)) {
      box = postscript::ParseBoundingBox(line->substr(postscript::kBoundingBoxComment.size()),
                                         postscript::MissingValues::kRefuse);
    }
  }
  if (!box) {
    host::ShowMessageNumber(host::Message::kNoBoundingBox);
    return std::nullopt;
  }
  if (!lines.Seek(after_start)) return std::nullopt;
  return box;
}

int ReadFreehandFile(std::FILE* stream) {
  // The body's search begins where the header scan stopped.
  auto scan = [](LineSource& lines) -> std::optional<postscript::PlacedHeader> {
    const std::optional<host::Box2D> box = ScanHeader(lines);
    if (!box) return std::nullopt;
    return postscript::PlacedHeader{*box, lines.Tell()};
  };
  return postscript::ReadPlacedFile(stream, scan, ReadFreehandBody,
                                    [](int result) { return EndImport(result); });
}

}  // namespace

}  // namespace tormid::freehand

/// Reads a FreeHand EPS file into the drawing, placed by the user; 1 when the body was read to
/// its end marker, 0 when nothing or only part of it came in.
SARVELLO_EXPORT int ReadFreehand(std::FILE* stream) {
  return tormid::RunImport([&] { return tormid::freehand::ReadFreehandFile(stream); });
}
