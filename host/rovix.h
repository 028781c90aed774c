#pragma once
// Rovix, the raster library: raster images, which are no entities but a chain from
// HostState::first_raster. The loaders read PNG and uncompressed BMP files, recognised by their
// content, into one bit a pixel.
//
// Pixel (px, py), counted from the top left, lies at origin + (px, -py) times scale / resolution.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/geometry_types.h"

namespace host {

struct RasterImageRecord {
  int width = 0;   // pixels; the bounds run from 0 to here, exclusive
  int height = 0;  // rows
  int row_bytes = 0;
  double resolution = 72.0;  // pixels per inch
  double scale = 1.0;
  int kind = 0;
  Point2D origin;  // top left, inches
  std::int32_t reserved200 = 0;
  std::uint8_t reserved136 = 0;
  std::string file_name;
  std::vector<std::uint8_t> bits;  // rows from the top, leftmost pixel highest, set for black
  std::vector<std::uint8_t> grey;  // one byte a pixel from the top, 0 black to 255 white
  RasterImageRecord* next = nullptr;
};

/// A new, empty raster record that is in no chain yet; null when there is no memory.
RasterImageRecord* NewRasterImage();
/// Takes the record out of the chain, if it is in it, and releases it.
void FreeRasterImage(RasterImageRecord* raster);
/// Read the file into the record, chain it last and make it current; false when the file
/// cannot be read as an image (the record is then neither chained nor changed).
bool LoadRasterImageKind0(const std::string& file_name, RasterImageRecord* raster);
bool LoadRasterImageKind1(const std::string& file_name, RasterImageRecord* raster);
bool LoadRasterImageKind2(const std::string& file_name, RasterImageRecord* raster);
/// True when some raster image is chained.
bool HasRasterImage();
/// True when the image holds pixels.
bool ImageHasData(const RasterImageRecord& raster);
/// Nothing to prepare before rows are written: the journal saves each row at its first write.
void PrepareRasterChange(RasterImageRecord& raster);
/// One row of `row_bytes`, rows counted from the bottom; none past the rows.
std::optional<std::vector<std::uint8_t>> GetRasterRow(const RasterImageRecord& raster, int row);
/// Writes one row (counted from the bottom) and its grey bytes, for undo as a document change;
/// false past the rows or for fewer than `row_bytes` bytes.
bool SetRasterRow(RasterImageRecord& raster, int row, const std::vector<std::uint8_t>& bytes);
/// An empty record, in no chain, for an extraction.
RasterImageRecord InitRasterRecord();
/// A record, in no chain, of the pixels of the rectangle (pixels from the top left, right and
/// bottom exclusive) with a white margin of `margin` pixels on every side: bounds from 0, and
/// `origin` placed so that every pixel stays where it was in the drawing. The rectangle is
/// clamped to the image; none when nothing of it is left.
std::optional<RasterImageRecord> ExtractRasterRegion(const RasterImageRecord& source, int left,
                                                     int top, int right, int bottom, int margin);
/// Empties a record that an extraction filled.
void ReleaseRasterRecord(RasterImageRecord& raster);

/// The grey values (0 black to 255 white) of row `row`, counted from the top, over the columns
/// left to right (exclusive); none when the range leaves the image.
std::optional<std::vector<std::uint8_t>> ReadImageRowBytes(const RasterImageRecord& raster, int row,
                                                           int left, int right);
/// The grey values of column `column` over the rows top to bottom (exclusive), counted from the
/// top; none when the range leaves the image.
std::optional<std::vector<std::uint8_t>> ReadImageColumn(const RasterImageRecord& raster,
                                                         int column, int top, int bottom);

/// A blank white image of `width` by `height` pixels, in no chain, whose origin is the box's top
/// left, with the source's resolution and scale; null for a size below one pixel or when there
/// is no memory. FreeExtractedImage releases it.
RasterImageRecord* ExtractBandImage(const RasterImageRecord& source, int width, int height,
                                    const Box2D& box);
void FreeExtractedImage(RasterImageRecord* band);

}  // namespace host
