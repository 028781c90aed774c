/*
 * Declares the functions that the host calls in the library, with no code or state of its own. The
 * HF_ commands take a host::FuncStatus first and, where they need settings, a parameter block
 * after it; HDH_ functions with a block take the same type as their HF_ namesake. Rub functions
 * share one cursor callback shape. The DrawingParse and MFParse groups get their signatures from
 * two callback types of the host, so a change to one of those types reaches a whole group.
 */
#pragma once
// Every entry point of libtormid.so, declared once: the names of tools/exports/tormid.txt, in its
// order, with the arguments that the host passes. tools/check_exports.sh holds this header to that
// list; tests and fuzz targets call the module through it.

#include <cstdint>
#include <cstdio>
#include <type_traits>
#include <vector>

#include "host/dialogs.h"
#include "host/entity.h"
#include "host/export.h"
#include "host/module_start.h"
#include "host/panel_info.h"
#include "host/params/align.h"

#include "host/params/arrange.h"
#include "host/params/colours.h"
#include "host/params/difference.h"

#include "host/params/node_editing.h"

#include "host/params/layers_guides.h"
#include "host/params/panel_commands.h"
#include "host/params/panel_setup.h"
#include "host/params/round_corner.h"
#include "host/quenna.h"
#include "host/records.h"
#include "host/windowing.h"

namespace tormid {
// A forward declaration is enough, because PtInSlantExtent takes the extent by pointer. Code that
// creates one or reads its fields needs the full definition, which must also be in namespace
// tormid to be the same type.
struct SlantExtent;
namespace paste {
// PrepareDefaultColors takes an array of these by pointer. Stepping from one element to the next
// needs their size, so a caller that fills the array has to include the full definition.
struct MetafileColour;
}  // namespace paste
/// What a native drawing record's callback is: the table that Quenna walks holds these.
using DrawingParseFunction = std::remove_pointer_t<host::DrawingParseCallback>;
/// What a metafile record's handler is.
using MetafileFunction = std::remove_pointer_t<host::MetafileHandler>;
}  // namespace tormid

// Module frame: LibMain and WEP, in host/module_start.h

// Drawing input
// NOLINTNEXTLINE(bugprone-reserved-identifier): the export's name is fixed by its callers.
SARVELLO_EXPORT int _ReadSarvelloDrawing(std::FILE* stream, double x, double y, int merge);
// Has the argument list of _ReadSarvelloDrawing. Numbers convert silently between double and int
// in a call, so putting merge before x would still compile and pass a cut-off coordinate as the
// switch.
SARVELLO_EXPORT int TReadSarvelloDrawing(std::FILE* stream, double x, double y, int merge);
// Both arguments are plain ints, so the compiler does not notice when kind and block_type change
// places.
SARVELLO_EXPORT int CheckSignature(int kind, int block_type);
// Takes merge as the two drawing readers above do, but no position: a caller that has an x and y
// to pass needs one of those.
SARVELLO_EXPORT int ReadSarvolan(std::FILE* stream, int merge);
// The window travels as an int here, as it does in ConvertMFPictToSARVOLAN and the colour
// functions with a parent_window. A wider window value would be narrowed on the way.
SARVELLO_EXPORT int whatFormatIsInClipBoard(int window);
// The shape of the HF_ commands: an int result and the command's status as the first argument.
// Those with settings add a pointer to their parameter block after it.
SARVELLO_EXPORT int HF_PasteFromClipboard(host::FuncStatus* status);
SARVELLO_EXPORT int IsMetaFileInCboard();
// The picture is passed as a pointer to const, so it is input only; the clipboard's window comes
// before it as an int.
SARVELLO_EXPORT int ConvertMFPictToSARVOLAN(int window, const host::MetafilePicture* picture);
// The colours are an array whose length is count. The two token buffers are not const and have the
// same type, so exchanging first and second compiles without a word; the record writers further
// down end in the same pair.
SARVELLO_EXPORT int PrepareDefaultColors(const host::DrawingFileHeader* header,
                                         const tormid::paste::MetafileColour* colours, int count,
                                         host::TokenBuffer* first, host::TokenBuffer* second);
// The spelling of the name is part of the export and has to match the list, so correcting it here
// alone would break callers. Points are 16-bit, from -32768 to 32767, while scale is a double.
SARVELLO_EXPORT int PrepareOnePloygonLines(const host::DrawingFileHeader* header,
                                           const std::int16_t* points, int count, int closed,
                                           double scale, host::TokenBuffer* first,
                                           host::TokenBuffer* second);
// Takes its header without const, whereas the Prepare and MFPrepare functions take a pointer to
// const. The header therefore has to be filled before it is handed to them, as they are not given
// the means to complete it.
SARVELLO_EXPORT int FillDrawingFileHeader(host::DrawingFileHeader* header);
// The foreign format readers down to ReadText need only an open stream. None is told the format,
// so the caller has to pick the right reader beforehand. A std::FILE belongs to the C runtime that
// opened it, which host and library must therefore share.
SARVELLO_EXPORT int ReadIllustrator(std::FILE* stream);
SARVELLO_EXPORT int ReadCorelDraw(std::FILE* stream);
SARVELLO_EXPORT int ReadFreehand(std::FILE* stream);
// Stands among the readers but takes a name instead of a stream. Both ids go out through pointers
// to short, so a caller needs short variables: the address of an int does not compile.
SARVELLO_EXPORT int PS2FontStyleIDs(const char* postscript_name, short* font_id, short* style);
SARVELLO_EXPORT int ReadDXF(std::FILE* stream);
SARVELLO_EXPORT int ReadDWG(std::FILE* stream);
SARVELLO_EXPORT int ReadDesignCADdc2(std::FILE* stream);
SARVELLO_EXPORT int LF_ImportHPGL(std::FILE* stream);
SARVELLO_EXPORT int ReadText(std::FILE* stream);
// The box corners come by value in the order x0, y0, x1, y1. The anchor, both offsets and the
// status are pointers to non-const, so their contents may differ after the call.
SARVELLO_EXPORT int PutBoxWithTab(int* anchor, double x0, double y0, double x1, double y1,
                                  double* offset_x, double* offset_y, host::FuncStatus* status);

// Writers that write nothing
// NOLINTNEXTLINE(bugprone-reserved-identifier): the export's name is fixed by its callers.
SARVELLO_EXPORT int _WriteSarvelloDrawing(std::FILE* stream);
SARVELLO_EXPORT int TWriteSarvelloDrawing(std::FILE* stream);
// From here on the writers take no stream, unlike the two native ones above, so they cannot be
// called through the same function pointer type.
SARVELLO_EXPORT int WriteIllustrator();
SARVELLO_EXPORT int WriteDXF();
// Returns nothing, where its neighbours return an int: a caller has no result to test.
SARVELLO_EXPORT void WriteDWG();
SARVELLO_EXPORT int WriteDC2();

// Colours
SARVELLO_EXPORT int ModifyColorInfos(int parent_window, std::int16_t current,
                                     host::CustomColours* custom_colours);
// The index is an unsigned 16-bit number, from 0 to 65535. A larger int wraps when it is passed,
// so 65536 would arrive as colour 0.
SARVELLO_EXPORT int SetNewForeground(std::uint16_t colour_index, std::int16_t apply);
// Nodes, count and capacity are passed by pointer, so a caller should read all three again after
// the call rather than rely on earlier copies. The palette count comes by value and stays as it
// was.
SARVELLO_EXPORT int DoLoadColor(int parent_window, host::ColorNodes* nodes, std::int16_t* count,
                                std::int16_t* capacity, std::int16_t palette_count);
// Only the capacity can come back changed, since count is passed by value. Both are signed 16-bit
// numbers, which limits what they can express to 32767 nodes.
SARVELLO_EXPORT void GrowColorNodeRecord(host::ColorNodes* nodes, std::int16_t count,
                                         std::int16_t* capacity);
SARVELLO_EXPORT void AllocateColorInfos(host::ColorNodes* nodes, std::int16_t* capacity,
                                        std::int16_t n);
// The indexes come as a bare pointer with their count, while GetIndexes below takes a std::vector.
// A caller that goes from one to the other passes the vector's data and size here, the size within
// 16 bits.
SARVELLO_EXPORT void SetIndexes(host::TListBox* list, std::int16_t* indexes, std::int16_t count,
                                std::int16_t select, std::int16_t reversed);
// A std::vector crosses the library's boundary here, so host and library must be built with the
// same layout of the standard library. The 16-bit result cannot express more than 32767.
SARVELLO_EXPORT std::int16_t GetIndexes(host::TListBox* list, std::vector<std::int16_t>* indexes,
                                        std::int16_t maximum, std::int16_t reversed);
// No sizes go with the four output pointers, so enough room behind each is a precondition that the
// caller has to meet. They have the same type, and exchanging two of them compiles.
SARVELLO_EXPORT void DecodeVinylInfo(const char* text, char* vendor, char* type, char* part_number,
                                     char* notes);

// Panels, marks and output
SARVELLO_EXPORT int SetPanelDefaultInfo(host::PanelInfo* info, double cx, double cy, double w,
                                        double h, double angle);
// The layout is named by its handle and the description goes into the caller's PanelInfo, the same
// record that SetPanelDefaultInfo and DoCutPlot take.
SARVELLO_EXPORT int ConvertToPanelInfoFormat(host::Handle layout, host::PanelInfo* info);
SARVELLO_EXPORT int HF_HorzPanel(host::FuncStatus* status, host::HorzPanelParams* params);
// The shape of the Rub functions: the cursor by value, an untyped block and two ints. Since data
// is a void pointer, the compiler cannot tell whether the block belongs to the function; whoever
// installs the callback has to pair them correctly.
SARVELLO_EXPORT int RubPanel(host::ClientPoint cursor, void* data, int mode, int phase);
// Works on the same RegMarkParams as HF_RegMark but without a status. A field changed in that
// block concerns both functions.
SARVELLO_EXPORT int HDH_RegMark(host::RegMarkParams* params);
SARVELLO_EXPORT int HF_RegMark(host::FuncStatus* status, host::RegMarkParams* params);
SARVELLO_EXPORT int HF_DrawMode(host::FuncStatus* status);
SARVELLO_EXPORT int HF_PanelMode(host::FuncStatus* status);
SARVELLO_EXPORT int HF_PanelSetup(host::FuncStatus* status, host::PanelSetupParams* block);
SARVELLO_EXPORT int HF_PlotMacro(host::FuncStatus* status);
SARVELLO_EXPORT int HF_RasterPlot(host::FuncStatus* status);
// Takes no block, as HF_RasterPlot above takes none either.
SARVELLO_EXPORT int HDH_RasterPlot();
// The colours are host handles with their number in count, not the 16-bit index that
// SetNewForeground takes. The destination and all_layers are both ints, so their order needs care.
SARVELLO_EXPORT int DoCutPlot(host::PanelInfo* info, const host::Handle* colours, int count,
                              int destination, int all_layers);
SARVELLO_EXPORT int OpenandPlotfile();

// Pick tool and hit tests
SARVELLO_EXPORT std::uint32_t select_entity(double* x, double* y, double near_tolerance,
                                            double hit_tolerance, std::int16_t group,
                                            std::int16_t inside);
// The point is passed by address and may be moved, so a caller that still needs the picked
// position keeps a copy. The path is an input by value; only the node is reported through a
// pointer.
SARVELLO_EXPORT std::int16_t ClosestPointOnThePath(double* x, double* y, std::uint32_t path,
                                                   std::uint32_t* node);
// Here the path is a pointer as well, so this function can report which path it found, where
// ClosestPointOnThePath has to be told.
SARVELLO_EXPORT std::int16_t IsThisPointOnAPath(double* x, double* y, std::uint32_t* path,
                                                std::uint32_t* node, std::int16_t unused);
// Extent and point are input only: the extent is const and the coordinates come by value, so the
// test cannot move the point as the two functions above can.
SARVELLO_EXPORT std::int16_t PtInSlantExtent(const tormid::SlantExtent* extent, double x, double y,
                                             double tolerance);
// Of the coordinates only x is a pointer, so it carries the answer, while the 16-bit result is
// left for a status. The height and the two end points come by value.
SARVELLO_EXPORT std::int16_t GetXVal(double* x, double y, double x0, double y0, double x1,
                                     double y1);
SARVELLO_EXPORT int RubSlantPoly(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int HF_Sketch(host::FuncStatus* status);

// Difference and intersect
SARVELLO_EXPORT int HDH_Difference(host::DifferenceParams* params);
// Shares DifferenceParams with HDH_Difference above; HF_Intersect, which follows, runs from the
// status alone.
SARVELLO_EXPORT int HF_Difference(host::FuncStatus* status, host::DifferenceParams* params);
SARVELLO_EXPORT int HF_Intersect(host::FuncStatus* status);

// Node commands
SARVELLO_EXPORT int HF_AddPoint(host::FuncStatus* status);
SARVELLO_EXPORT int HF_DeletePoint(host::FuncStatus* status);
SARVELLO_EXPORT int HF_BreakPath(host::FuncStatus* status);
SARVELLO_EXPORT int HF_CloseOpenPath(host::FuncStatus* status);
SARVELLO_EXPORT int HF_SplitPath(host::FuncStatus* status);
// This and RubLinearHandle1 have the same type, so installing the wrong one of the two is not
// caught at compile time.
SARVELLO_EXPORT int RubLinearHandle(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubLinearHandle1(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int HF_Linearize(host::FuncStatus* status);
SARVELLO_EXPORT int HF_CurveSketch(host::FuncStatus* status);
SARVELLO_EXPORT int HF_Compound(host::FuncStatus* status);
SARVELLO_EXPORT int HF_UnCompound(host::FuncStatus* status);
SARVELLO_EXPORT int HF_ReversePaths(host::FuncStatus* status);
// The commands from HF_AddPoint down to here get by with a status; this one also needs its
// CurveToLineParams, so it cannot be called through their function pointer type.
SARVELLO_EXPORT int HF_CurveToLine(host::FuncStatus* status, host::CurveToLineParams* params);

SARVELLO_EXPORT int HDH_RoundCorner(host::RoundCornerParams* params);
SARVELLO_EXPORT int HF_RoundCorner(host::FuncStatus* status, host::RoundCornerParams* params);
// NodeAlignParams serves the four functions for paths and points, so a field added for one of them
// reaches the other three. HF_Align, among the arrangement commands, takes a block of another
// name, AlignParams.
SARVELLO_EXPORT int HDH_AlignPaths(host::NodeAlignParams* params);
SARVELLO_EXPORT int HF_AlignPaths(host::FuncStatus* status, host::NodeAlignParams* params);
SARVELLO_EXPORT int HDH_AlignPoints(host::NodeAlignParams* params);
SARVELLO_EXPORT int HF_AlignPoints(host::FuncStatus* status, host::NodeAlignParams* params);

SARVELLO_EXPORT int HF_Corner(host::FuncStatus* status);
// Four functions with this stem share one type, and the endings 1, 11 and 12 are all that tells
// them apart. Check the name itself when changing where one is installed.
SARVELLO_EXPORT int RubLineCurve(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubLineCurve1(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int HF_Smoothen(host::FuncStatus* status);
SARVELLO_EXPORT int RubLineCurve11(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubLineCurve12(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int HF_SharpCorner(host::FuncStatus* status);
SARVELLO_EXPORT int RubRect(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubRect1(host::ClientPoint cursor, void* data, int mode, int phase);

// Arrangement
SARVELLO_EXPORT int HF_Move(host::FuncStatus* status, host::MoveParams* params);
SARVELLO_EXPORT int HF_Rotate(host::FuncStatus* status, host::RotateParams* params);
SARVELLO_EXPORT int HF_Duplicate(host::FuncStatus* status, host::DuplicateParams* params);
// Shares DuplicateParams with HF_Duplicate, so both have to agree on the meaning of each field.
SARVELLO_EXPORT int HDH_Duplicate(host::DuplicateParams* params);
SARVELLO_EXPORT int HF_StepRepeat(host::FuncStatus* status, host::StepRepeatParams* params);
// Both mirror commands take the same MirrorParams, so the direction follows from which function is
// called, not from the type of the block.
SARVELLO_EXPORT int HF_MirrorHoriz(host::FuncStatus* status, host::MirrorParams* params);
SARVELLO_EXPORT int HF_MirrorVert(host::FuncStatus* status, host::MirrorParams* params);
// Changes the point in place through x and y and returns nothing. Its data is a pointer to double,
// not to void as in the Rub functions, and no length comes with it: the caller has to supply as
// many values as the function reads.
SARVELLO_EXPORT void TransformMirror(double* x, double* y, double* data);
SARVELLO_EXPORT int HF_Fit(host::FuncStatus* status, host::FitParams* params);
SARVELLO_EXPORT int HF_Align(host::FuncStatus* status, host::AlignParams* params);
SARVELLO_EXPORT int HF_Spacing(host::FuncStatus* status, host::SpacingParams* params);

// Stacking, layers and guides
SARVELLO_EXPORT int HF_BringToFront(host::FuncStatus* status);
SARVELLO_EXPORT int HF_SendToBack(host::FuncStatus* status);
SARVELLO_EXPORT int HF_ChangeLayerStatus(host::FuncStatus* status, host::LayerStatusParams* params);
SARVELLO_EXPORT int HF_SelectAll(host::FuncStatus* status);
SARVELLO_EXPORT int HF_Clear(host::FuncStatus* status);
SARVELLO_EXPORT int HF_ConvertToPath(host::FuncStatus* status);
SARVELLO_EXPORT int HF_MakeGuide(host::FuncStatus* status);
// GuideParams is shared with the lock and hide commands below, so a change to it concerns all
// three. HF_MakeGuide and HF_ReleaseAllGuide take no block.
SARVELLO_EXPORT int HF_CreateGuide(host::FuncStatus* status, host::GuideParams* params);
SARVELLO_EXPORT int HF_ReleaseAllGuide(host::FuncStatus* status);
SARVELLO_EXPORT int HF_LockGuides(host::FuncStatus* status, host::GuideParams* params);
SARVELLO_EXPORT int HF_HideGuides(host::FuncStatus* status, host::GuideParams* params);

// Native drawing record callbacks
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseARC;
// These lines declare functions, not variables: the alias is the callback type with its pointer
// removed, and with the pointer left in, each name would become a pointer variable. A function can
// be declared through such an alias but not defined through it, so its definition spells out the
// parameters, which must follow host::DrawingParseCallback when that changes.
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseARC_STRING_INFO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseBITMAP_INFO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseBOX;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseCIRCLE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseCOLOR;
// Each BEGIN name in this group has an END beside it: compound, symbol definition, drawing, group,
// guide, operation, registration and subdrawing. A change to what one half sets up has to be
// checked against the other.
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseCOMPOUND_BEGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseCOMPOUND_END;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseCREATOR;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseCURVETO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_COLOR;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_COMMENT;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_DRAW_NAME;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_GROUP;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_LAYER;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_OPERATION;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_SYMBOL_BEGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_SYMBOL_END;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDEF_TYPE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDOT;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDOT_SHAPE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDRAW_BEGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseDRAW_END;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseELLIPSE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseGROUP_BEGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseGROUP_END;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseGUIDE_BEGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseGUIDE_END;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseISYMBOL;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseLABEL;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseLAYER;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseLINE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseLINETO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseMOVETO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseOPERATION_BEGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseOPERATION_END;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseOVAL;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParsePANEL;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParsePATTERN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParsePOLYGON;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParsePOLYLINE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseRECTANGLE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseREFER_DRAW;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseREGISTRATION_BEGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseREGISTRATION_END;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseRESULT_PATH;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSTRING;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSTRING_INFO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSTRIP;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSTYLE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSUBDRAW_BEGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSUBDRAW_END;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSUBDRAW_ORIGIN;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSYMBOL_ANGLE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSYMBOL_X_SCALE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseSYMBOL_Y_SCALE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT;
// The callbacks have one type, so a table row that pairs a record with the wrong function still
// compiles. With names as close as TEXT_SPACE and TEXT_WORD_SPACING, a new row is best checked by
// name.
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_ANGLE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_AUTOLINESPACE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_FONT;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_HEIGHT;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_H_DIRECTION;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_INVERT;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_JUST;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_KERNING;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_MIRROR;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_ORIENTATION;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_SIZERATIO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_SLANT;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_SPACE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_STYLE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_TRACKING;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_TYPE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_V_DIRECTION;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_V_OFFSET;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_WIDTH;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_WORD_SPACING;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_XRATIO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTEXT_YRATIO;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseTYPE;
SARVELLO_EXPORT tormid::DrawingParseFunction DrawingParseWIDTH;

// Metafile record handlers
SARVELLO_EXPORT tormid::MetafileFunction MFParse_Arc;
// Declared through MetafileFunction, again a function type without its pointer. A change to
// host::MetafileHandler alters all 23 handlers at once.
SARVELLO_EXPORT tormid::MetafileFunction MFParse_Chord;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_CreateBrushIndirect;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_CreateFontIndirect;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_CreatePenIndirect;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_DrawText;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_Ellipse;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_ExtTextOut;
// In a Windows metafile a line runs from the current position, which a move or an earlier line has
// set, so this and MFParse_MoveTo depend on the order of the records.
SARVELLO_EXPORT tormid::MetafileFunction MFParse_LineTo;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_MoveTo;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_Pie;
// In Windows GDI a PolyPolygon holds several outlines with a point count for each, a Polygon only
// one, so the two cannot share a reading of the record.
SARVELLO_EXPORT tormid::MetafileFunction MFParse_PolyPolygon;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_Polygon;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_Polyline;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_Rectangle;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_RoundRect;
// Text alignment, spacing, colour and justification are settings in Windows GDI: they draw nothing
// themselves and act on the text that follows.
SARVELLO_EXPORT tormid::MetafileFunction MFParse_SetTextAlign;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_SetTextCharExtra;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_SetTextColor;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_SetTextJustification;
// The window's extent and origin decide how a metafile's logical coordinates are mapped, so shapes
// that follow these two records depend on them.
SARVELLO_EXPORT tormid::MetafileFunction MFParse_SetWindowExt;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_SetWindowOrg;
SARVELLO_EXPORT tormid::MetafileFunction MFParse_TextOut;

// Drawing record writers of the metafile paste
SARVELLO_EXPORT int MFPrepareCOLOR(const host::DrawingFileHeader* header, const char* name,
                                   host::TokenBuffer* first, host::TokenBuffer* second);
// Like the other writers here it takes the header first and the two token buffers last; what the
// record itself needs stands between them.
SARVELLO_EXPORT int MFPrepareCOMPOUND_BEGIN(const host::DrawingFileHeader* header, int kind,
                                            host::TokenBuffer* first, host::TokenBuffer* second);
// Takes no kind, unlike its BEGIN, so the caller cannot say here which sort of compound it closes.
SARVELLO_EXPORT int MFPrepareCOMPOUND_END(const host::DrawingFileHeader* header,
                                          host::TokenBuffer* first, host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareCREATOR(const host::DrawingFileHeader* header, int version,
                                     host::TokenBuffer* first, host::TokenBuffer* second);
// Red, green, blue and kind are four ints in a row; a call with two of them exchanged compiles and
// gives another colour.
SARVELLO_EXPORT int MFPrepareDEF_COLOR(const host::DrawingFileHeader* header, const char* name,
                                       int red, int green, int blue, int kind,
                                       host::TokenBuffer* first, host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareDRAW_BEGIN(const host::DrawingFileHeader* header, double x0, double y0,
                                        double x1, double y1, host::TokenBuffer* first,
                                        host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareDRAW_END(const host::DrawingFileHeader* header,
                                      host::TokenBuffer* first, host::TokenBuffer* second);
// Only the end of the line is passed. Its start has to come from the record before it, so a path
// begins with MFPrepareMoveTo.
SARVELLO_EXPORT int MFPrepareLineTo(const host::DrawingFileHeader* header, double x, double y,
                                    host::TokenBuffer* first, host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareMoveTo(const host::DrawingFileHeader* header, double x, double y,
                                    host::TokenBuffer* first, host::TokenBuffer* second);
// The length is passed beside the text, unlike the names that the font and style writers take,
// whose end has to be marked in the text itself.
SARVELLO_EXPORT int MFPrepareSTRING(const host::DrawingFileHeader* header, const char* text,
                                    int length, host::TokenBuffer* first,
                                    host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareSTRING_INFO(const host::DrawingFileHeader* header, double x, double y,
                                         host::TokenBuffer* first, host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareTEXT_FONT(const host::DrawingFileHeader* header, const char* name,
                                       host::TokenBuffer* first, host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareTEXT_HEIGHT(const host::DrawingFileHeader* header, double height,
                                         host::TokenBuffer* first, host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareTEXT_SLANT(const host::DrawingFileHeader* header, double degrees,
                                        host::TokenBuffer* first, host::TokenBuffer* second);
SARVELLO_EXPORT int MFPrepareTEXT_STYLE(const host::DrawingFileHeader* header, const char* name,
                                        host::TokenBuffer* first, host::TokenBuffer* second);

// Text on an arc and panel layout editing
SARVELLO_EXPORT int OptionArcTextKerning(double x, double y, void* data, int on);
// The two option callbacks take the position as doubles, not as a host::ClientPoint, and end in
// one int, so they do not fit where a Rub function is expected.
SARVELLO_EXPORT int OptionArcTextScale(double x, double y, void* data, int on);
// The name of a parameter is no part of a function's type, so this one fits the same callback
// pointer as the other Rub functions.
SARVELLO_EXPORT int RubArcText(host::ClientPoint cursor, void* data, int a, int phase);
SARVELLO_EXPORT int RubArcTextRadius(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubKernArcText(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubMovePanel(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubPendulumArcText(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubRedrawPanel(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubReshapePage(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubReshapePanel1(host::ClientPoint cursor, void* data, int mode, int phase);
// The horizontal and vertical variants have the same type, so the direction lies in the choice of
// function and not in an argument.
SARVELLO_EXPORT int RubReshapePanel2Horiz(host::ClientPoint cursor, void* data, int mode,
                                          int phase);
SARVELLO_EXPORT int RubReshapePanel2Vert(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubReshapeStrip(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT int RubScaleArcText(host::ClientPoint cursor, void* data, int mode, int phase);
SARVELLO_EXPORT void SketchPanelReadoutInit(void* data, host::ReadoutValues* values);
// Puts a field number in front of the data and values that SketchPanelReadoutInit takes, so the
// two need different pointer types. Neither returns a result that a caller could test.
SARVELLO_EXPORT void SketchReadoutProcessPanel(int field, void* data, host::ReadoutValues* values);
