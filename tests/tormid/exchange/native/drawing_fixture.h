#pragma once
// Native drawing files for the tests, written through the container's own writer: records are
// gathered into a section, sections into a file.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "host/quenna.h"
#include "tests/tormid/exchange/import_test.h"

namespace tormid::test {

/// The fields of one record, little-endian.
class Fields {
 public:
  Fields& Word(int value);
  Fields& Byte(int value);
  Fields& Double(double value);
  Fields& Point(double x, double y) { return Double(x).Double(y); }
  /// A name: its length word, then its characters zero-padded to the field's size.
  Fields& Name(const std::string& name, std::size_t field_size);
  Fields& Bytes(const std::string& bytes);
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<std::uint8_t> bytes_;
};

/// One drawing section as it is written: a header and its records.
class SectionWriter {
 public:
  explicit SectionWriter(host::SectionType type = host::SectionType::kDrawing);
  ~SectionWriter();
  SectionWriter(const SectionWriter&) = delete;
  SectionWriter& operator=(const SectionWriter&) = delete;

  host::DrawingFileHeader& header() { return header_; }
  SectionWriter& Add(std::uint16_t tag, const Fields& first = {}, const Fields& second = {});
  /// Raw bytes after the header, for settings sections.
  SectionWriter& Raw(const std::vector<std::uint8_t>& bytes);
  /// The section's bytes, from its header on.
  host::DrawingSection Take();

 private:
  host::SectionType type_;
  host::DrawingFileHeader header_;
  std::FILE* records_;
  bool header_written_ = false;
};

/// A file header as this system writes it.
host::DrawingFileHeader FileHeader();
/// The bytes of a whole file of these sections.
std::string DrawingFile(const std::vector<host::DrawingSection>& sections,
                        const host::DrawingFileHeader& header = FileHeader());

/// Tags of the records the tests write.
namespace tag {
inline constexpr std::uint16_t kLine = 0x1001, kArc = 0x1002, kCircle = 0x1003, kEllipse = 0x1004,
                               kRectangle = 0x1005, kGroupBegin = 0x100B, kGroupEnd = 0x100C,
                               kCompoundBegin = 0x100D, kCompoundEnd = 0x100E, kMoveTo = 0x100F,
                               kLineTo = 0x1010, kCurveTo = 0x1011, kStringInfo = 0x1012,
                               kString = 0x1013, kSubDrawBegin = 0x1014, kSubDrawEnd = 0x1015,
                               kBitmapInfo = 0x101B, kArcStringInfo = 0x101C, kGuideBegin = 0x1021,
                               kGuideEnd = 0x1022, kBox = 0x1023, kColor = 0x2002, kLayer = 0x2005,
                               kPattern = 0x2006, kTextFont = 0x2007, kTextHeight = 0x2008,
                               kTextAngle = 0x200A, kTextJust = 0x200E, kTextStyle = 0x2012,
                               kTextType = 0x201A, kCreator = 0x3001, kDrawBegin = 0x3002,
                               kDrawEnd = 0x3003, kDefColor = 0x3005, kDefGroup = 0x300B,
                               kRegistrationBegin = 0x101F, kPanel = 0x101D, kStrip = 0x101E;
}  // namespace tag

/// A drawing section framed by CREATOR 1, DRAW_BEGIN and, when asked, DRAW_END.
class Drawing {
 public:
  Drawing();
  SectionWriter& section() { return section_; }
  Drawing& Add(std::uint16_t tag, const Fields& first = {}, const Fields& second = {}) {
    section_.Add(tag, first, second);
    return *this;
  }
  Drawing& Color(const std::string& name);
  Drawing& DefColor(const std::string& name, int red, int green, int blue);
  Drawing& Compound(int kind) { return Add(tag::kCompoundBegin, Fields().Word(kind)); }
  Drawing& End() { return Add(tag::kCompoundEnd); }
  Drawing& MoveTo(double x, double y) { return Add(tag::kMoveTo, Fields().Point(x, y)); }
  Drawing& LineTo(double x, double y) { return Add(tag::kLineTo, Fields().Point(x, y)); }
  Drawing& String(const std::string& text);
  /// The whole file: this section, closed with DRAW_END unless `close` is false.
  std::string File(bool close = true);

 private:
  SectionWriter section_;
};

class NativeTest : public ImportTest {
 protected:
  /// Reads the bytes as a native drawing, placed at the offset.
  int ReadNative(const std::string& bytes, double x = 0.0, double y = 0.0, int merge = 0);
};

}  // namespace tormid::test
