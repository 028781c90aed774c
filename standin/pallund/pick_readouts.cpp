// The host's bands and readouts of the object pick tool.

#include <optional>

#include "host/entities.h"
#include "host/geometry.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/point_input.h"
#include "host/selection.h"
#include "host/state.h"
#include "host/text.h"

namespace host {

namespace {

// The field numbers that the process calls act on; TypedSize turns down any other number, so
// nothing changes for it.
constexpr int kWidthField = 1;
constexpr int kHeightField = 2;

// The readout calls pass their object as an untyped pointer to a Handle. The cast can't check
// that, and a null pointer stays null, so each caller tests the result.
Handle* HandleIn(void* object) { return static_cast<Handle*>(object); }

/// Width and height of a centred shape: twice its half sizes (or radii).
void ShowCentredSize(void* object, ReadoutValues* values) {
  const Handle* handle = HandleIn(object);
  if (handle == nullptr || values == nullptr) return;
  const EntityRecord& record = GetEntityRecord(*handle);
  values->width = 2.0 * record.x1;
  values->height = 2.0 * record.y1;
}

/// The typed size of the field, when it is one that the shape takes.
std::optional<double> TypedSize(int field, const ReadoutValues* values) {
  if (values == nullptr) return std::nullopt;
  const double size = field == kWidthField ? values->width : values->height;
  // Written as a negated comparison so that a size that is not a number is turned down along with
  // zero and negative ones.
  if ((field != kWidthField && field != kHeightField) || !(size > 0.0)) return std::nullopt;
  return size;
}

// Changes one half size and leaves the other: a typed width of 30 sets x1 to 15. The handle and
// the size are checked before the change is opened, so rejected input leaves no mark on the
// document.
void ResizeCentred(int field, void* object, ReadoutValues* values) {
  const Handle* handle = HandleIn(object);
  const std::optional<double> size = TypedSize(field, values);
  if (handle == nullptr || !size) return;
  MarkDocumentChange(ChangeMark::kOpen);
  if (EntityRecord* record = EditEntityRecord(*handle)) {
    (field == kWidthField ? record->x1 : record->y1) = *size / 2.0;
  }
  // Comes after the edit, so the entity is finished with its new size, and before the closing
  // mark, so that it belongs to the same change.
  FinishEntity(*handle);
  MarkDocumentChange(ChangeMark::kClose);
}

}  // namespace

int RubCurveSketchPick(ClientPoint cursor, void* /*anchor*/, int mode, int phase) {
  TraceText("RubCurveSketchPick(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return 0;
}

int RubCurveSketch(ClientPoint cursor, void* /*node_point*/, int mode, int phase) {
  TraceText("RubCurveSketch(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return 0;
}

// Unlike the two sketch calls above, which return 0, this one and the reshape calls below hand the
// phase back unchanged.
int RubSketchDrag(ClientPoint cursor, void* /*anchor*/, int mode, int phase) {
  TraceText("RubSketchDrag(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}
int RubReshape(ClientPoint cursor, void* /*side_drag*/, int mode, int phase) {
  TraceText("RubReshape(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}
int RubReshape1(ClientPoint cursor, void* /*corner_drag*/, int mode, int phase) {
  TraceText("RubReshape1(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}
int ReadoutReshape(ClientPoint cursor, void* /*corner_drag*/, int mode, int phase) {
  TraceText("ReadoutReshape(%g, %g, %d, %d)", cursor.x, cursor.y, mode, phase);
  return phase;
}

void ReadoutInitEllipse(void* object, ReadoutValues* values) { ShowCentredSize(object, values); }
void ReadoutProcessEllipse(int field, void* object, ReadoutValues* values) {
  ResizeCentred(field, object, values);
}
void ReadoutInitShape(void* object, ReadoutValues* values) { ShowCentredSize(object, values); }
void ReadoutProcessShape(int field, void* object, ReadoutValues* values) {
  ResizeCentred(field, object, values);
}

void ReadoutInitPathText(void* object, ReadoutValues* values) {
  const Handle* handle = HandleIn(object);
  if (handle == nullptr || values == nullptr) return;
  // Text without a frame leaves the values as they were.
  if (const auto frame = GetTextGeometry(*handle)) {
    values->width = 2.0 * frame->half_sizes.x;
    values->height = 2.0 * frame->half_sizes.y;
  }
}

void ReadoutProcessPathText(int field, void* object, ReadoutValues* values) {
  Handle* handle = HandleIn(object);
  const std::optional<double> size = TypedSize(field, values);
  if (handle == nullptr || !size) return;
  const auto frame = GetTextGeometry(*handle);
  if (!frame) return;
  const double old_size = 2.0 * (field == kWidthField ? frame->half_sizes.x : frame->half_sizes.y);
  // The old size is the divisor of the factor, so a frame with no extent in this direction can't
  // be scaled.
  if (!(old_size > 0.0)) return;
  const double factor = *size / old_size;
  // About the frame's centre, along its own baseline direction.
  const Point2D axis = frame->centre + AngleToUnitVector(frame->angle);
  // Only the typed direction is scaled. For a width of 20 with 30 typed, the factor is 1.5, so
  // `along` is 1.5 and `across` 1, and the call below receives the new width 30 with the height
  // unchanged.
  const double along = field == kWidthField ? factor : 1.0;
  const double across = field == kWidthField ? 1.0 : factor;
  MarkDocumentChange(ChangeMark::kOpen);
  const Handle scaled =
      ScalePathText(*handle, frame->centre, axis, along, across, 2.0 * frame->half_sizes.x * along,
                    2.0 * frame->half_sizes.y * across, false);
  // Scaling yields another entity. It takes the old one's place in the selection before the old
  // one is deleted, and the caller's handle is then updated so that it doesn't name the deleted
  // entity. If scaling gives no entity, the old text and the handle stay.
  if (scaled != kNoHandle) {
    ReplaceInSelection(*handle, scaled);
    DeleteEntity(*handle);
    *handle = scaled;
  }
  MarkDocumentChange(ChangeMark::kClose);
}

}  // namespace host
