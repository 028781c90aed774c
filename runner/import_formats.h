#pragma once
// The drawing formats that `open` reads: each names the reader export that Tormid has for it,
// how that reader is called, and the file endings that choose it.

#include <span>
#include <string_view>
#include <vector>

namespace runner {

/// How a reader is called. All take the open stream first and give 1 when the drawing was read.
enum class ReaderCall {
  kStream,       // int Read(std::FILE* stream)
  kMergeStream,  // int Read(std::FILE* stream, int merge)
  kPlacedMerge,  // int Read(std::FILE* stream, double x, double y, int merge)
};

struct ImportFormat {
  std::string_view name;  // the word of format=
  std::string_view export_name;
  ReaderCall call = ReaderCall::kStream;
  std::string_view description;           // "DXF drawings"
  std::vector<std::string_view> endings;  // lower case, with the dot
};

std::span<const ImportFormat> ImportFormats();

/// The format of a file: the one named, or else the one its ending chooses; none when neither.
const ImportFormat* FormatOf(std::string_view file_name, std::string_view format_name);

/// The word of format= that leaves the choice to the file's ending.
inline constexpr std::string_view kFormatByEnding = "auto";

}  // namespace runner
