#pragma once
// What the three PostScript-family readers share of their header scans: the binary preamble,
// the search for "%!", the bounding box, and the placement that the box gives.

#include <cstddef>
#include <optional>
#include <string_view>

#include "host/geometry_types.h"
#include "tormid/exchange/postscript/import_units.h"
#include "tormid/exchange/postscript/line_source.h"

namespace tormid::postscript {

inline constexpr std::string_view kBoundingBoxComment = "%%BoundingBox:";
inline constexpr std::string_view kCreatorComment = "%%Creator:";
inline constexpr std::string_view kEndSetupComment = "%%EndSetup";
/// More characters than this before "%!" in a file without the binary preamble: not PostScript.
inline constexpr std::size_t kMaxCharactersBeforeStart = 100;

/// True when the stream begins with the four bytes C5 D0 D3 C6 of a binary EPS file. The
/// stream is left at its start.
bool HasBinaryPreamble(LineSource& source);

/// True when the stream begins as a PDF file does. The stream is left at its start.
bool IsPdf(LineSource& source);

enum class StartSearch { kFound, kNotPostScript, kEnd };
/// Reads up to and through the first "%" directly followed by "!". Every character read while
/// looking for a "%" counts, the "%" and the one after it do not; with a limit, passing it gives
/// kNotPostScript. The busy state steps for every character counted.
StartSearch FindPostScriptStart(LineSource& source, std::optional<std::size_t> limit);
/// Finds the start as a placed file must have it: right after a binary preamble, or within
/// kMaxCharactersBeforeStart characters. False when it is not there; a file that is no
/// PostScript is reported to the user, a PDF file noted as one the reader does not read.
bool FindPlacedStart(LineSource& source);

/// Whether the text after "%%Creator:", past its blanks, begins with `expected` (lower case)
/// in any case.
bool CreatorBeginsWith(std::string_view rest, std::string_view expected);

/// The position after the next line that begins with the prefix, from the stream's position;
/// none when the stream ends first. The busy state steps for every line.
std::optional<long> PositionAfter(LineSource& source, std::string_view prefix);

enum class MissingValues { kRefuse, kAsZero };
/// The box (left, bottom, right, top, in points) of the text after "%%BoundingBox:". None when
/// a value is not finite, or, unless missing values count as 0, when fewer than four are given.
std::optional<host::Box2D> ParseBoundingBox(std::string_view rest, MissingValues missing);

/// The units of an import whose drawing has this box (points), placed by the user; none when
/// the user cancelled the placement.
std::optional<ImportUnits> PlaceDrawing(const host::Box2D& points_box);

}  // namespace tormid::postscript
