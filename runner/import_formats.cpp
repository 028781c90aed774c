#include "runner/import_formats.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

namespace runner {

std::span<const ImportFormat> ImportFormats() {
  // An .eps file may come from three programs, so its format is always named.
  static const std::vector<ImportFormat> formats = {
      {"native", "_ReadSarvelloDrawing", ReaderCall::kPlacedMerge, "drawings", {".sar"}},
      {"script", "ReadSarvolan", ReaderCall::kMergeStream, "script drawings", {".spt"}},
      {"illustrator", "ReadIllustrator", ReaderCall::kStream, "Illustrator files", {".ai"}},
      {"coreldraw", "ReadCorelDraw", ReaderCall::kStream, "CorelDraw EPS files", {}},
      {"freehand", "ReadFreehand", ReaderCall::kStream, "FreeHand EPS files", {}},
      {"dxf", "ReadDXF", ReaderCall::kStream, "DXF drawings", {".dxf"}},
      {"designcad", "ReadDesignCADdc2", ReaderCall::kStream, "DesignCAD drawings", {".dc2"}},
      {"hpgl", "LF_ImportHPGL", ReaderCall::kStream, "HP-GL plot files", {".plt", ".hpgl"}},
      {"dwg", "ReadDWG", ReaderCall::kStream, "binary CAD record files", {".dwg"}},
      {"text", "ReadText", ReaderCall::kStream, "text files", {".txt"}},
  };
  return formats;
}

const ImportFormat* FormatOf(std::string_view file_name, std::string_view format_name) {
  if (format_name != kFormatByEnding) {
    for (const ImportFormat& format : ImportFormats()) {
      if (format.name == format_name) return &format;
    }
    return nullptr;
  }
  std::string ending = std::filesystem::path(file_name).extension().string();
  std::transform(ending.begin(), ending.end(), ending.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const ImportFormat& format : ImportFormats()) {
    if (std::find(format.endings.begin(), format.endings.end(), ending) != format.endings.end()) {
      return &format;
    }
  }
  return nullptr;
}

}  // namespace runner
