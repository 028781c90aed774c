#pragma once
// Writing the records of a native drawing section, as the metafile paste writes its temporary
// drawing. Each writer empties its buffer, lays its fields out at their byte offsets and writes
// one record; true when the record was written. Names longer than their 32-byte fields keep
// their first 31 characters, and a string keeps what its record can hold.

#include <cstdint>
#include <string_view>

#include "host/geometry_types.h"
#include "host/quenna.h"

namespace tormid::paste {

/// The longest name that a 32-byte name field holds with its closing zero.
inline constexpr std::size_t kMaxRecordName = 31;

/// A file header as this system writes it, dated today; the caller sets the stream.
host::DrawingFileHeader FillDrawingFileHeader();

/// The writers share the header (whose stream is open for writing) and the two buffers.
class RecordWriter {
 public:
  RecordWriter(const host::DrawingFileHeader& header, host::TokenBuffer& first,
               host::TokenBuffer& second)
      : header_(header), first_(first), second_(second) {}

  bool Creator(int version);
  bool DrawBegin(const host::Box2D& box);
  bool DrawEnd();
  bool DefColor(std::string_view name, int red, int green, int blue, int kind);
  bool Color(std::string_view name);
  bool CompoundBegin(int kind);
  bool CompoundEnd();
  bool MoveTo(host::Point2D point);
  bool LineTo(host::Point2D point);
  bool StringInfo(host::Point2D start);
  bool TextFont(std::string_view name);
  bool TextHeight(double height);
  bool TextSlant(double degrees);
  /// An empty style is written as "REGULAR", which the reader takes as the empty style.
  bool TextStyle(std::string_view name);
  bool String(std::string_view text);

 private:
  bool Write(std::uint16_t tag, bool with_fields);
  bool NameRecord(std::uint16_t tag, std::string_view name);
  bool PointRecord(std::uint16_t tag, host::Point2D point);
  bool DoubleRecord(std::uint16_t tag, double value);

  const host::DrawingFileHeader& header_;
  host::TokenBuffer& first_;
  host::TokenBuffer& second_;
};

}  // namespace tormid::paste
