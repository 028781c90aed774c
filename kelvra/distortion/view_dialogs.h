#pragma once
// The two dialogs that set the perspective view and the cylinder envelopes by scroll bars.
// While the user scrolls, a wire picture of the bent envelope box follows every step in XOR on
// the drawing, and the distorted preview copies of the selection follow on a full redraw; OK
// applies the view to the selection. Every run starts from the reset positions.

#include <span>

#include "host/dialogs.h"
#include "host/geometry_types.h"
#include "host/params/distort.h"
#include "kelvra/distortion/distort_command.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/distortion/view_records.h"
#include "kelvra/kernel/code.h"

namespace kelvra {

/// How a view dialog redraws its pictures. XOR drawing: drawing a picture again removes it.
enum class ImageUpdate {
  kDraw = 1,    // read the scroll positions and draw with them
  kErase = 2,   // draw again what was drawn last
  kRedraw = 3,  // as kDraw, after a kErase
};
enum class ImagePart {
  kBoxOnly,     // the wire picture of the envelope box
  kWithCopies,  // and the preview copies of the selection
};

/// Applies the view of the positions: builds the view envelope's record and hands it to
/// ApplyDistortion. A failure to build the record is given back as it is.
Code ApplyPerspectiveView(const host::Box2D& box, const PerspectivePositions& positions,
                          const host::DistortParams& params, Envelope& envelope,
                          ApplyTarget target);
/// The same for the cylinder envelope.
Code ApplyCylinderView(const host::Box2D& box, const CylinderPositions& positions,
                       const host::DistortParams& params, Envelope& envelope, ApplyTarget target);

/// The wire picture of the view: the bent box and the three axes of length 2 from its centre,
/// in XOR. Nothing when a point cannot be projected.
void DrawPerspectivePreview(const host::Box2D& box, const PerspectivePositions& positions);
/// The wire picture of the cylinder: the bent top and bottom edges as splines through five
/// points each, and the two side edges, in XOR.
void DrawCylinderPreview(const host::Box2D& box, const CylinderPositions& positions);
/// Draws the spans of the spline through the controls, ten steps each.
void DrawSplineSpans(std::span<const host::Point2D> controls);

/// Moves the dialog, without repainting, so that its bottom right corner is at the screen's
/// bottom right corner; nothing for no dialog.
void MoveDialogToCorner(host::TKVGenericDialog* dialog);

/// What the two view dialogs share: scroll bars from 800 on, one for each position, a Reset
/// button, and the pictures that follow them. The positions last drawn and last applied to the
/// preview copies are kept only to remove those XOR drawings again.
template <class Positions>
class TKVViewDialog : public host::TKVGenericDialog {
 public:
  TKVViewDialog(host::TWindow* parent, const host::DialogTemplate& dialog_template,
                const host::Box2D& box, const host::DistortParams& params, Envelope& envelope);

  /// Moves to the screen's corner, sets the ranges and the reset positions, and draws.
  void SetupWindow() override;
  void UpdateImage(ImageUpdate mode, ImagePart part);
  virtual Positions ReadPositions() const = 0;

 protected:
  const host::Box2D& box() const { return box_; }
  const host::DistortParams& params() const { return params_; }
  Envelope& envelope() const { return envelope_; }
  host::TKVScrollBar& Bar(int index) const;

 private:
  virtual void SetRanges() = 0;
  virtual void ResetPositions() = 0;
  virtual void DrawPreview(const Positions& positions) const = 0;
  virtual Code Apply(const Positions& positions, ApplyTarget target) = 0;

  void HandleResetButtonMsg(host::DialogMessage& message);
  void Ok(host::DialogMessage& message);
  void WMChildResponse(host::DialogMessage& message);
  void WMSetRedraw(host::DialogMessage& message);
  /// A full redraw for each step of a scroll bar, as the window system reports it.
  void DefChildProc(host::DialogMessage& message);

  const host::Box2D& box_;
  const host::DistortParams& params_;
  Envelope& envelope_;
  Positions drawn_;
  Positions applied_;
};

/// The perspective dialog: scroll bars 800 X, 801 Y, 802 Z (-90 to 90 degrees) and 803 Zoom
/// (0 to 100); Reset 500.
class TKVPerspectiveDialog : public TKVViewDialog<PerspectivePositions> {
 public:
  TKVPerspectiveDialog(host::TWindow* parent, const host::Box2D& box,
                       const host::DistortParams& params, Envelope& envelope);
  std::string ClassName() const override { return "TKVPerspectiveDialog"; }
  PerspectivePositions ReadPositions() const override;
  /// X, Y and Z 0, Zoom 100.
  void ResetPerspective();

 private:
  void SetRanges() override;
  void ResetPositions() override { ResetPerspective(); }
  void DrawPreview(const PerspectivePositions& positions) const override;
  Code Apply(const PerspectivePositions& positions, ApplyTarget target) override;
};

/// The cylinder dialog: scroll bars 800 view point, 801 zoom and 802 angle (each 0 to 100);
/// Reset 500.
class TKVCylinderDialog : public TKVViewDialog<CylinderPositions> {
 public:
  TKVCylinderDialog(host::TWindow* parent, const host::Box2D& box,
                    const host::DistortParams& params, Envelope& envelope);
  std::string ClassName() const override { return "TKVCylinderDialog"; }
  CylinderPositions ReadPositions() const override;
  /// View 50, zoom 10, angle 90.
  void ResetCylinderValue();

 private:
  void SetRanges() override;
  void ResetPositions() override { ResetCylinderValue(); }
  void DrawPreview(const CylinderPositions& positions) const override;
  Code Apply(const CylinderPositions& positions, ApplyTarget target) override;
};

/// Run the dialogs modally over the envelope box, on the command's envelope, whose kind the
/// caller has set (the view or the cylinder); the record they build stays in it. 1 when the
/// dialog closed with OK and the view was applied to the selection, else 0.
int RunPerspectiveDialog(int frame_window, const host::Box2D& box,
                         const host::DistortParams& params, Envelope& envelope);
int RunCylinderDialog(int frame_window, const host::Box2D& box, const host::DistortParams& params,
                      Envelope& envelope);

}  // namespace kelvra
