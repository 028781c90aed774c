// The CorelDraw EPS import: header scan, placement and body, in the import frame.

#include <cstdio>
#include <optional>
#include <string_view>

#include "host/export.h"
#include "host/guards.h"
#include "host/messages.h"
#include "tormid/exchange/coreldraw/coreldraw_body.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/header_scan.h"
#include "tormid/exchange/postscript/placed_file.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::coreldraw {

namespace {

using postscript::HasPrefix;
using postscript::LineSource;
using postscript::PositionAfter;

/// The first letters of the page start comment, as the format has always compared them.
constexpr std::string_view kStartPage = "%StartPag";

using Header = postscript::PlacedHeader;

std::optional<Header> ScanHeader(LineSource& lines) {
  postscript::HasBinaryPreamble(lines);
  if (postscript::FindPostScriptStart(lines, std::nullopt) != postscript::StartSearch::kFound) {
    return std::nullopt;
  }
  const long after_start = lines.Tell();
  std::optional<host::Box2D> box;
  while (!box) {
    host::BusyScope::Step();
    const std::optional<std::string_view> line = lines.Next();
    if (!line) {
      host::ShowMessageNumber(host::Message::kNoBoundingBox);
      return std::nullopt;
    }
    if (HasPrefix(*line, postscript::kBoundingBoxComment)) {
      box = postscript::ParseBoundingBox(line->substr(postscript::kBoundingBoxComment.size()),
                                         postscript::MissingValues::kRefuse);
    }
  }
  if (!lines.Seek(after_start)) return std::nullopt;
  std::optional<long> body = PositionAfter(lines, postscript::kEndSetupComment);
  if (!body) return std::nullopt;
  // A second setup section, and then a page start, move the body's beginning further on.
  if (const std::optional<long> second = PositionAfter(lines, postscript::kEndSetupComment))
    body = second;
  if (!lines.Seek(*body)) return std::nullopt;
  if (const std::optional<long> page = PositionAfter(lines, kStartPage)) body = page;
  return Header{*box, *body};
}

int ReadCorelDrawFile(std::FILE* stream) {
  return postscript::ReadPlacedFile(stream, ScanHeader, ReadCorelDrawBody, [](int result) {
    EndImport(result);
    host::TraceText("Finish importing coreldraw file");
    return result;
  });
}

}  // namespace

}  // namespace tormid::coreldraw

/// Reads a CorelDraw EPS file into the drawing, placed by the user; 1 when the body was read to
/// its end, 0 when nothing or only part of it came in.
SARVELLO_EXPORT int ReadCorelDraw(std::FILE* stream) {
  return tormid::RunImport([&] { return tormid::coreldraw::ReadCorelDrawFile(stream); });
}
