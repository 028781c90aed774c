#pragma once
// A metafile picture becomes document objects: its records are played into a temporary native
// drawing section, which the user places and the section reader reads back as a merge. Only
// lines, polygons, filled polygon sets, text and colours come through.

#include "host/windowing.h"

namespace tormid::paste {

/// 1 when objects were added; 0 when the picture is unsound, a record could not be written,
/// the placement was cancelled or the section could not be read.
int ConvertMetafilePicture(const host::MetafilePicture& picture);

}  // namespace tormid::paste
