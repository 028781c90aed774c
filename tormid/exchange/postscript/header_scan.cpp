/*
 * Recognises the kind of file at the start of a stream, finds the header comments that the readers
 * need and turns the bounding box into import units. The kind tests put the stream back where it
 * was, so that they can run one after another, whereas the searches leave it just past what they
 * found. FindPlacedStart joins the tests and the search for "%!" and tells the user about a file
 * that is not PostScript.
 */
#include "tormid/exchange/postscript/header_scan.h"

#include <array>
#include <cctype>
#include <cmath>

#include "host/guards.h"
#include "host/messages.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/postscript/token_scan.h"

namespace tormid::postscript {

namespace {
// Held as int to compare directly with Get, which gives bytes as 0 to 255; a signed char would
// make these values negative.
constexpr std::array<int, 4> kBinaryPreamble = {0xC5, 0xD0, 0xD3, 0xC6};
/// How a PDF file begins; the newer Illustrator files are PDF.
constexpr std::string_view kPdfMark = "%PDF-";
constexpr std::size_t kBoxValues = 4;
}  // namespace

bool HasBinaryPreamble(LineSource& source) {
  const long start = source.Tell();
  bool binary = true;
  for (int expected : kBinaryPreamble) {
    // A stream that is too short gives kEnd here, which equals none of the bytes and so ends the
    // test as false.
    if (source.Get() != expected) {
      binary = false;
      break;
    }
  }
  // Tell gives -1 when the position is unknown, and the stream then goes back to its beginning.
  source.Seek(start < 0 ? 0 : start);
  return binary;
}

StartSearch FindPostScriptStart(LineSource& source, std::optional<std::size_t> limit) {
  std::size_t counted = 0;
  int c = source.Get();
  while (c != LineSource::kEnd) {
    if (c == '%') {
      c = source.Get();
      if (c == '!') return StartSearch::kFound;
      // The character after a "%" is not counted; another "%" may begin the mark itself.
      if (c != '%') c = source.Get();
      // Looping without another read lets a second "%" open the mark: in "%%!" the first pair
      // fails, then the second "%" and the "!" match.
      continue;
    }
    host::BusyScope::Step();
    // The count is raised before the test, so with a limit of 100 the 101st counted character ends
    // the search.
    if (limit && ++counted > *limit) return StartSearch::kNotPostScript;
    c = source.Get();
  }
  return StartSearch::kEnd;
}

bool IsPdf(LineSource& source) {
  const long start = source.Tell();
  bool pdf = true;
  for (char expected : kPdfMark) {
    if (source.Get() != static_cast<unsigned char>(expected)) {
      pdf = false;
      break;
    }
  }
  source.Seek(start < 0 ? 0 : start);
  return pdf;
}

bool FindPlacedStart(LineSource& source) {
  // The PDF test comes first, since such a file would otherwise go through the "%!" search and
  // could be reported as not PostScript.
  if (IsPdf(source)) {
    NoteUnreadDialect("PDF files");
    return false;
  }
  const bool binary = HasBinaryPreamble(source);
  const std::optional<std::size_t> limit =
      binary ? std::nullopt : std::optional(kMaxCharactersBeforeStart);
  switch (FindPostScriptStart(source, limit)) {
    case StartSearch::kFound:
      return true;
    case StartSearch::kNotPostScript:
      host::ShowMessageNumber(host::Message::kNotPostScript);
      return false;
    case StartSearch::kEnd:
      return false;
  }
  return false;
}

bool CreatorBeginsWith(std::string_view rest, std::string_view expected) {
  while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
  if (rest.size() < expected.size()) return false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(rest[i])) != expected[i]) return false;
  }
  return true;
}

std::optional<long> PositionAfter(LineSource& source, std::string_view prefix) {
  while (const std::optional<std::string_view> line = source.Next()) {
    host::BusyScope::Step();
    // Next has consumed the whole line with its ending, so this is the start of the following
    // line.
    if (HasPrefix(*line, prefix)) return source.Tell();
  }
  return std::nullopt;
}

std::optional<host::Box2D> ParseBoundingBox(std::string_view rest, MissingValues missing) {
  std::vector<double> values = ScanReals(rest, kBoxValues);
  if (values.size() < kBoxValues) {
    if (missing == MissingValues::kRefuse) return std::nullopt;
    // With kAsZero the values "10 20 300" give a box from (10, 20) to (300, 0); with kRefuse they
    // give none.
    values.resize(kBoxValues, 0.0);
  }
  for (double v : values) {
    if (!std::isfinite(v)) return std::nullopt;
  }
  return host::Box2D{{values[0], values[1]}, {values[2], values[3]}};
}

std::optional<ImportUnits> PlaceDrawing(const host::Box2D& points_box) {
  ImportUnits units;
  const std::optional<host::Point2D> offset = PutBoxWithTab(units.ScaledBox(points_box));
  if (!offset) return std::nullopt;
  // The box was scaled without an offset; from here on conversions add it. With the scale of 72
  // and an x offset of 2, a file x of 72 becomes 3.
  units.offset = *offset;
  return units;
}

}  // namespace tormid::postscript
