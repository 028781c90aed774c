/*
 * Opens font faces on demand and hands them out by number from one table for the process. A name
 * goes to the cache, then to MatchFontName, then to the fonts already open, and only after that is
 * a face opened. Numbers are indexes into a vector that only grows until the table is destroyed,
 * so they stay valid.
 */
#include "standin/text/font_table.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <unordered_map>
#include <vector>

#include "standin/text/font_catalogue.h"

namespace standin::text {

namespace {

constexpr const char* kNoFontFamily = "DejaVu Sans";

class FontTable {
 public:
  FontTable() {
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    std::unique_ptr<Font> font;
    if (const std::optional<FaceFile> face = DefaultFace()) font = Font::Open(library_, *face);
    // At and Resolve fall back on entry 0, so it must exist even when no default face opens.
    if (!font) font = Font::Blank(kNoFontFamily);
    Add(std::move(font));
  }
  ~FontTable() {
    // The fonts go first, because FT_Done_FreeType also destroys faces still open in the library.
    fonts_.clear();
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  FontTable(const FontTable&) = delete;
  FontTable& operator=(const FontTable&) = delete;

  // Failures are remembered too: a name that resolved to 0 is not looked up again.
  int Find(const std::string& name) {
    const auto known = by_name_.find(name);
    if (known != by_name_.end()) return known->second;
    const int index = Resolve(name);
    by_name_.emplace(name, index);
    return index;
  }

  std::size_t size() const { return fonts_.size(); }
  const Font& At(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= fonts_.size()) return *fonts_.front();
    return *fonts_[static_cast<std::size_t>(index)];
  }

 private:
  int Resolve(const std::string& name) {
    const std::optional<FaceFile> face = MatchFontName(name);
    if (!face) return 0;
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      const FaceFile& open = fonts_[i]->file();
      if (open.path == face->path && open.index == face->index) return static_cast<int>(i);
    }
    std::unique_ptr<Font> font = Font::Open(library_, *face);
    return font ? Add(std::move(font)) : 0;
  }
  int Add(std::unique_ptr<Font> font) {
    fonts_.push_back(std::move(font));
    return static_cast<int>(fonts_.size() - 1);
  }

  FT_Library library_ = nullptr;
  // Held by pointer, so a reference from At survives the vector's growth.
  std::vector<std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::string, int> by_name_;
};

FontTable& Table() {
  static FontTable table;
  return table;
}

}  // namespace

int FindFont(const std::string& name) { return Table().Find(name); }

const Font& FontAt(int index) { return Table().At(index); }

std::size_t FontsInUse() { return Table().size(); }

}  // namespace standin::text
