#pragma once
// Every entry point of libkelvra.so, declared once: the names of tools/exports/kelvra.txt, in its
// order, with the arguments that the host and Tormid pass. tools/check_exports.sh holds this header
// to that list; tests, benchmarks and fuzz targets call the module through it. The services that
// Tormid calls are declared in the host headers it reads (host/pen_fill.h, host/shape_tests.h).

#include <cstdint>

#include "host/entity.h"
#include "host/export.h"
#include "host/geometry_types.h"
#include "host/module_start.h"
#include "host/params/cast_shadow.h"
#include "host/params/centerline.h"
#include "host/params/distort.h"
#include "host/params/drop_shadow.h"
#include "host/params/merge.h"
#include "host/params/outline.h"
#include "host/params/photocut.h"
#include "host/params/shadows.h"
#include "host/params/smoothing.h"
#include "host/params/stripes.h"
#include "host/params/stroke.h"
#include "host/params/trapping.h"
#include "host/params/vectorize.h"
#include "host/pen_fill.h"
#include "host/records.h"
#include "host/shape_tests.h"
#include "host/windowing.h"
#include "kelvra/distortion/envelope_handles.h"
#include "kelvra/distortion/envelope_records.h"
#include "kelvra/tracing/chains/chain_services.h"

namespace kelvra {
struct ListNode;
struct RegionRecord;
struct ContourRecord;
/// Negative when `fresh` belongs before `existing`.
using ListCompareFn = std::int16_t (*)(ListNode* fresh, ListNode* existing);
/// Builds a copy of `source` into `*copy`; negative on failure.
using ListCopyFn = std::int16_t (*)(ListNode* source, ListNode** copy);
/// Frees a whole list with its payloads and nulls the variable; accepts a null list.
using ListFreeFn = std::int16_t (*)(ListNode** list);
}  // namespace kelvra

// Module frame: LibMain and WEP, in host/module_start.h

// Circular lists
SARVELLO_EXPORT std::int32_t ListSplit(kelvra::ListNode** first, kelvra::ListNode** start);
SARVELLO_EXPORT std::int32_t ListSplitHalf(kelvra::ListNode* head, kelvra::ListNode** second);
SARVELLO_EXPORT std::int32_t ListConnect(kelvra::ListNode* second, kelvra::ListNode** first);
SARVELLO_EXPORT std::int32_t ListInsertHead(kelvra::ListNode* node, kelvra::ListNode** list);
SARVELLO_EXPORT std::int32_t ListInsertAfter(kelvra::ListNode* node, kelvra::ListNode** anchor);
SARVELLO_EXPORT std::int32_t ListInsertSort(kelvra::ListCompareFn compare, kelvra::ListNode* node,
                                            kelvra::ListNode** list);
SARVELLO_EXPORT std::int32_t ListAppend(kelvra::ListNode* node, kelvra::ListNode** list);
SARVELLO_EXPORT std::int32_t ListRemove(kelvra::ListNode* node, kelvra::ListNode** list);
SARVELLO_EXPORT std::int32_t ListRemoveHead(kelvra::ListNode** list, kelvra::ListNode** node);
SARVELLO_EXPORT std::int16_t ListRemoveTail(kelvra::ListNode** list, kelvra::ListNode** node);
SARVELLO_EXPORT std::int32_t FreeEntireList(kelvra::ListNode** list);
SARVELLO_EXPORT std::int32_t ListNumber(kelvra::ListNode* head);
SARVELLO_EXPORT std::int32_t ListReverse(kelvra::ListNode** list);
SARVELLO_EXPORT std::int32_t ListCopy(kelvra::ListCopyFn copy, kelvra::ListFreeFn free,
                                      kelvra::ListNode* source, kelvra::ListNode** result);

// Geometry services that Tormid's tools call
SARVELLO_EXPORT double BZ_Distptpt(double x0, double y0, double x1, double y1);
// BZ_LNboxintersected, BZ_CVboxintersected, BZ_ARCboxintersected, AssigAM2DBox, BO_Link2reg,
// InterTestelelist and BO_FreeREGLISTall: in host/shape_tests.h, which Tormid reads them from
SARVELLO_EXPORT std::int16_t OffsetEntity(host::Handle entity, host::Handle target, double distance,
                                          double tolerance, double factor, std::int16_t type,
                                          std::int16_t count, std::int16_t join_style,
                                          std::int16_t cap_style, std::int16_t use_target,
                                          std::int16_t nested);

// Region commands
SARVELLO_EXPORT int HF_MergeObjects(host::FuncStatus* status, host::MergeObjectsParams* params);
SARVELLO_EXPORT int HF_AutomaticPaths(host::FuncStatus* status);
SARVELLO_EXPORT int HF_DrawOutline(host::FuncStatus* status, host::OutlineParams* params);
SARVELLO_EXPORT int HF_DrawInline(host::FuncStatus* status, host::OutlineParams* params);
SARVELLO_EXPORT int HDH_Trapping(host::TrappingParams* params);
SARVELLO_EXPORT int HF_Trapping(host::FuncStatus* status, host::TrappingParams* params);
SARVELLO_EXPORT int HF_Stroke(host::FuncStatus* status, host::StrokeParams* params);

// Shape effects
SARVELLO_EXPORT int HF_BlockShadow(host::FuncStatus* status, host::BlockShadowParams* params);
SARVELLO_EXPORT int HF_CastShadow(host::FuncStatus* status, host::CastShadowParams* params);
SARVELLO_EXPORT int HF_DropShadow(host::FuncStatus* status, host::DropShadowParams* params);
SARVELLO_EXPORT int HF_Stripe(host::FuncStatus* status, host::StripeParams* params);
SARVELLO_EXPORT int STP_GradientStripe(host::FuncStatus* status,
                                       host::GradientStripeParams* params);
SARVELLO_EXPORT int STP_RadientStripe(host::FuncStatus* status, host::RadialStripeParams* params);
SARVELLO_EXPORT int STP_CircularStripe(host::FuncStatus* status,
                                       host::CircularStripeParams* params);
SARVELLO_EXPORT int HF_SolidPaths(host::FuncStatus* status);
SARVELLO_EXPORT int HF_HolePaths(host::FuncStatus* status);
SARVELLO_EXPORT std::int16_t CSH_CastXformPt(double ox, double oy, double ax, double ay, double sx,
                                             double sy, double ex, double ey, double px, double py,
                                             double* out);
SARVELLO_EXPORT std::int16_t GSGetCuttingBox(host::Point2D* boxMin, host::Point2D* boxMax,
                                             std::int16_t nStripes, double firstOffset,
                                             double lastOffset, std::int16_t gradientMode,
                                             std::int16_t gradientDirection,
                                             std::int16_t hStripeFlag, double gapSize,
                                             double gapPercent, host::Point2D* lower,
                                             host::Point2D* upper, std::int16_t* count);
SARVELLO_EXPORT std::int16_t stp_gethorizontalgapboxes(std::int16_t mode, double ratio,
                                                       std::int16_t direction, double gap,
                                                       std::int16_t n, double x0, double y0,
                                                       double x1, double y1, host::Point2D* lower,
                                                       host::Point2D* upper, std::int16_t* count);
SARVELLO_EXPORT std::int16_t Getlinkrotatedextend(double* centreX, double* centreY, double angle,
                                                  host::Point2D* extentMin,
                                                  host::Point2D* extentMax);
SARVELLO_EXPORT void CcStripeGetMaxR(double cx, double cy, double x0, double y0, double x1,
                                     double y1, double* maxR);
SARVELLO_EXPORT double CcStripeGetGapSize(double band, double ignored, std::int16_t n,
                                          double gapFraction);
// GenerateFillPath: in host/pen_fill.h, which the cut output reads it from
SARVELLO_EXPORT int HF_GinsuCut(host::FuncStatus* status);
SARVELLO_EXPORT std::int16_t KernOneWord(host::Handle before_first, double reference_size,
                                         std::int16_t count, std::int16_t unused, std::int16_t mode,
                                         double* gaps, double* spacing);

// Envelope point mappers. Points as two doubles, results through out-pointers, a 16-bit code (10
// done, negative failure); an output is written only on success unless said otherwise. A record
// argument points to the record of its kind (kelvra/distortion/envelope_records.h); a null record
// is refused with -4. Boxes are the envelope box, minimum corner first.
/// On a box without width or height: -3, and the outputs are x and y unchanged.
SARVELLO_EXPORT std::int16_t WorldToLocal(double* u, double* v, double x, double y,
                                          const host::Box2D* box);
SARVELLO_EXPORT std::int16_t LocalToWorld(double* x, double* y, double u, double v,
                                          const host::Box2D* box);
/// When s0 equals s1: the midpoint of t0 and t1, and -3.
SARVELLO_EXPORT std::int16_t LineMap(double s0, double s, double s1, double t0, double* out,
                                     double t1);
SARVELLO_EXPORT std::int16_t FctSubDivideLine(double a, double b, double t, double* out);
SARVELLO_EXPORT std::int16_t evaluateFuncBez(double p0, double p1, double p2, double p3, double t,
                                             double* out);
/// A side of `count` points; flag 0x10 reads it by curve parameter; direction 1 along x, 2 along y.
SARVELLO_EXPORT std::int16_t CurvePt(const host::Point2D* points, std::int16_t count,
                                     std::uint16_t flags, std::int16_t direction, double s,
                                     double* x, double* y);
/// The cubic in the power basis (cubic term first), the line lx x + ly y + lc = 0. The four
/// doubles before the tolerance are not read.
SARVELLO_EXPORT std::int16_t FastCubicLineRoot(double p3x, double p3y, double p2x, double p2y,
                                               double p1x, double p1y, double p0x, double p0y,
                                               double lx, double ly, double lc, double* x,
                                               double* y, double, double, double, double,
                                               double tolerance);
/// Writes the 16 doubles of the matrix, row by row.
SARVELLO_EXPORT std::int16_t SetMatrix(double* matrix, double a, double b, double c, double tx,
                                       double ty, double tz);
SARVELLO_EXPORT std::int16_t TransformPoint3D(double x, double y, double z, const double* matrix,
                                              double* out_x, double* out_y, double* out_z);
/// Sets the record's flags, start sides and ramps in place; on a failure the record is left.
SARVELLO_EXPORT std::int16_t InitPerspective(kelvra::PerspPlaneEnvelope* record);
/// `eye`: the eye's world x and y and its distance.
SARVELLO_EXPORT std::int16_t Project_Cylind(double x, double y, double z, double* out_x,
                                            double* out_y, const double* eye);

SARVELLO_EXPORT std::int16_t DS_Quadril(double x, double y, double* out_x, double* out_y,
                                        const kelvra::QuadEnvelope* record, const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_Arc(double x, double y, double* out_x, double* out_y,
                                    const kelvra::ArcEnvelope* record, const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_Side(double x, double y, double* out_x, double* out_y,
                                     const kelvra::SideEnvelope* record, const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_SideCurve(double x, double y, double* out_x, double* out_y,
                                          const kelvra::SideCurveEnvelope* record,
                                          const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_PerspPlane(double x, double y, double* out_x, double* out_y,
                                           const kelvra::PerspPlaneEnvelope* record,
                                           const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_Sphere(double x, double y, double* out_x, double* out_y,
                                       const kelvra::SphereEnvelope* record,
                                       const host::Box2D* box);
/// `eye`: the eye's local x and y and its distance factor; `matrix`: 16 doubles, row by row.
SARVELLO_EXPORT std::int16_t DS_3DViewing(double x, double y, double z, double* out_x,
                                          double* out_y, const double* eye, const double* matrix,
                                          const host::Box2D* box);
SARVELLO_EXPORT std::int16_t DS_Corner(double x, double y, double* out_x, double* out_y,
                                       const kelvra::CornerEnvelope* record,
                                       const host::Box2D* box);
/// `eye`: the eye's local x and y and its distance factor.
SARVELLO_EXPORT std::int16_t DS_Cylinder(double x, double y, double* out_x, double* out_y,
                                         double wrap_angle, const double* eye,
                                         const host::Box2D* box);
/// By the envelope kind 1 to 9, `record` pointing to that kind's record. A side-curve point
/// outside the box's x range shows warning 29 and gives -4.
SARVELLO_EXPORT std::int16_t MapDistortPoint(double x, double y, double* out_x, double* out_y,
                                             std::int16_t kind, const void* record,
                                             const host::Box2D* box);

// View envelopes. A builder fills the record of the kind the envelope holds: 10, -4 for another
// kind.
/// `values`: the x, y and z angles (radians), the eye's local x and y and its distance factor.
SARVELLO_EXPORT std::int16_t DS_SetViewPerspRec(const host::Box2D* box, const double* values,
                                                kelvra::Envelope* envelope);
/// `values`: the eye's local x and y, its distance factor and the wrap angle (radians).
SARVELLO_EXPORT std::int16_t DS_SetCylinderRec(const host::Box2D* box, const double* values,
                                               kelvra::Envelope* envelope);

// Envelope handles. A builder fills the record of the kind the envelope holds from the handles
// (world points round the envelope box): 10, -3 for a degenerate box or a record that would not
// be finite, -4 for a kind it does not build. The bands have the host's band signature, the data
// pointing to the editor's handle record; the drawers draw the handle frame in XOR and give 10.
/// 0 when the options were cancelled, -4 when nothing is selected, else the envelope editor's or
/// view dialog's result; the status word says whether anything was done.
SARVELLO_EXPORT int HF_Distort(host::FuncStatus* status, host::DistortParams* params);
/// `handles`: the eight quad handles; the type is the parameters'.
SARVELLO_EXPORT std::int16_t DS_SetQuadRec(const host::Box2D* box, const host::Point2D* handles,
                                           const host::DistortParams* params,
                                           kelvra::Envelope* envelope);
SARVELLO_EXPORT std::int16_t DS_SetCircularRec(const host::Box2D* box,
                                               const kelvra::ArcHandleRecord* record,
                                               kelvra::Envelope* envelope);
/// `handles`: the 24 curve handles; `sides`: the pieces of the bottom, right, top and left side.
SARVELLO_EXPORT std::int16_t DS_SetSideCurveRec(
    const host::Box2D* box, const host::Point2D* handles, const host::DistortParams* params,
    std::uint16_t curved_sides, const std::int16_t* sides, kelvra::Envelope* envelope);
SARVELLO_EXPORT std::int16_t DS_SetSphericalRec(const host::Box2D* box,
                                                const kelvra::SphereHandleRecord* record,
                                                kelvra::Envelope* envelope);
SARVELLO_EXPORT int RubQuadHandle1(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubArcHandle(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubCurveHandle(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubSphereBond1(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubQuadHandle(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubDistortArc(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubDistortCurve(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubSphereBond(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT std::int16_t DrawQuadHandle(const host::Point2D* handles, std::int16_t type,
                                            std::int16_t mode);
SARVELLO_EXPORT std::int16_t DrawRubArcHandle(const kelvra::ArcHandleRecord* record,
                                              std::int16_t mode);
SARVELLO_EXPORT std::int16_t DrawCurveHandle(const kelvra::CurveHandleRecord* record,
                                             std::int16_t mode);
SARVELLO_EXPORT std::int16_t DrawSphereBond(const kelvra::SphereHandleRecord* record,
                                            std::int16_t mode);

// Raster tracing
SARVELLO_EXPORT int HF_Vectorize(host::FuncStatus* status, host::VectorizeParams* params);
SARVELLO_EXPORT int HDH_Vectorize(host::VectorizeParams* params);
SARVELLO_EXPORT int RubPolyline(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubBoxHair(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int HF_NoiseCleaning(host::FuncStatus* status);
SARVELLO_EXPORT int HF_HoleFilling(host::FuncStatus* status);
SARVELLO_EXPORT int HF_PhotoCut(host::FuncStatus* status, host::PhotoCutParams* params);
SARVELLO_EXPORT int HDH_PhotoCut(host::PhotoCutParams* params);

SARVELLO_EXPORT int HF_Centerlining(host::FuncStatus* status, host::CenterlineParams* params);
SARVELLO_EXPORT int HDH_Centerlining(host::CenterlineParams* params);
/// Pixel (px, py) from the image's top left at (x0, y0), n pixels to the inch.
SARVELLO_EXPORT void BitMapToDrawing(std::uint16_t n, double x0, double y0, std::int32_t px,
                                     std::int32_t py, double* x, double* y);
/// The pixel of a drawing point, each count held within the 32-bit range.
SARVELLO_EXPORT void DrawingToBitMap(std::uint16_t n, double x0, double y0, double x, double y,
                                     std::int32_t* px, std::int32_t* py);
SARVELLO_EXPORT void ScreenToBitMap(std::uint16_t n, std::int32_t sx, std::int32_t sy,
                                    std::int32_t* px, std::int32_t* py);
/// The chain services see only the tracing under way (kelvra/tracing/chains/chain_services.h);
/// with none they draw, select and find nothing.
SARVELLO_EXPORT std::int16_t RetrieveChain2(double x0, double y0, std::uint16_t n);
SARVELLO_EXPORT int RubChainCode(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT std::int16_t SetOneChain(std::int32_t chain, std::int16_t* result);
SARVELLO_EXPORT std::int16_t GetRunBoundary(std::int32_t first_row, std::int32_t end_row,
                                            const kelvra::BitmapPoint* click, std::int32_t* chain,
                                            std::int32_t x_tolerance, std::int32_t reach);

// Path smoothing
SARVELLO_EXPORT int HF_SmoothPath(host::FuncStatus* status, host::SmoothPathParams* params);
/// Flat cubics of the caller's short-form arrays become lines, after the elements shorter than
/// the tolerance are removed; `count` in and out. -14 for codes that do not walk as elements.
SARVELLO_EXPORT std::int16_t BZ_RmRedundentPtsFromPath(host::Point2D* points, std::int16_t* codes,
                                                       std::int32_t* count, double tolerance);
