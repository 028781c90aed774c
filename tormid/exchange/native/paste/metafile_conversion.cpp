// The metafile conversion: the picture's records written into a private temporary section,
// placed by the user and read back into the document as a merge.

#include "tormid/exchange/native/paste/metafile_conversion.h"

#include "host/export.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/quenna.h"
#include "host/view.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/native/drawing_reader.h"
#include "tormid/exchange/native/open_file.h"
#include "tormid/exchange/native/paste/metafile_state.h"

namespace tormid::paste {

namespace {

constexpr host::Point2D kPresetPictureSize{11.0, 8.5};
constexpr char kTemporaryPrefix[] = "kv";
constexpr int kCreatorVersion = 1;

/// The section's header: a file header of this system that names a drawing section of the
/// version this library reads.
host::DrawingFileHeader SectionHeader(std::FILE* stream) {
  host::DrawingFileHeader header = FillDrawingFileHeader();
  header.stream = stream;
  header.block_type = static_cast<std::uint16_t>(host::SectionType::kDrawing);
  const host::DrawingFormatVersion version = host::GetDrawingFormatVersion();
  header.version_major = version.major;
  header.version_minor = version.minor;
  return header;
}

/// The picture's box, corners in order whichever way its extent runs.
host::Box2D PictureBox(const MetafileState& state) {
  const host::Point2D a{state.origin.x, state.origin.y + state.size.y};
  const host::Point2D b{state.origin.x + state.size.x, state.origin.y};
  return host::MinMaxOfPoints(a, b);
}

/// Plays the picture into the section; the state keeps what the box needs.
bool WriteSection(const host::MetafilePicture& picture, const host::DrawingFileHeader& header,
                  MetafileState& state) {
  if (!host::BeginDrawingSection(header) || !state.writer.Creator(kCreatorVersion)) return false;
  const std::vector<host::MetafileHandlerEntry> handlers = MetafileHandlerTable();
  if (!host::EnumMetafileRecords(picture, handlers, &state)) return false;
  return state.writer.DrawEnd();
}

std::optional<long> FileLength(std::FILE* stream) {
  if (!host::SeekDrawingStream(stream, 0, host::SeekOrigin::kEnd)) return std::nullopt;
  const long length = host::TellDrawingStream(stream);
  if (length < 0 || !host::SeekDrawingStream(stream, 0, host::SeekOrigin::kStart)) {
    return std::nullopt;
  }
  return length;
}

}  // namespace

int ConvertMetafilePicture(const host::MetafilePicture& picture) {
  host::TraceText("ConvertMFPictToSARVOLAN");
  if (!host::IsMetafileValid(picture)) return 0;
  const host::Point2D size = host::GetMetafilePictSize(picture, kPresetPictureSize);
  const host::TemporaryFile temporary(kTemporaryPrefix);
  if (!temporary.ok()) return 0;
  host::TraceText("szTempFile=%s", temporary.path().c_str());

  host::TokenBuffer first;
  host::TokenBuffer second;
  host::Box2D box;
  {
    native::OpenFile written(temporary.path(), "wb+");
    if (!written.ok()) return 0;
    const host::DrawingFileHeader header = SectionHeader(written.get());
    RecordWriter writer(header, first, second);
    MetafileState state(writer, size);
    if (!WriteSection(picture, header, state) || !written.Close()) return 0;
    box = PictureBox(state);
  }
  const std::optional<host::Point2D> offset = PutBoxWithTab(box);
  if (!offset) return 0;
  native::OpenFile section(temporary.path(), "rb");
  if (!section.ok()) return 0;
  const std::optional<long> length = FileLength(section.get());
  if (!length) return 0;
  const host::DrawingFileHeader header = SectionHeader(section.get());
  const bool read = native::ReadDrawingSection(header, 0, *length, *offset, /*merge=*/true);
  if (read) host::RedrawAll();
  return read ? 1 : 0;
}

}  // namespace tormid::paste

/// Converts a metafile picture into document objects, placed by the user. Non-zero when
/// objects were added.
SARVELLO_EXPORT int ConvertMFPictToSARVOLAN(int window, const host::MetafilePicture* picture) {
  static_cast<void>(window);
  if (!picture) return 0;
  return tormid::RunImport([&] { return tormid::paste::ConvertMetafilePicture(*picture); });
}
