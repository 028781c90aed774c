/*
 * Holds the native format's record list as a macro that applies a caller's macro X to one row
 * after another, and expands it here into a table searched at compile time. Each use defines its
 * own X, expands the list and drops X again, so a new row reaches the uses of the list without
 * further edits. Handlers are only names in the rows: an expansion that uses them needs their
 * declarations in scope, while the table here discards them. The second list passes X two
 * arguments instead of three, having no tags, so the two lists cannot share one X.
 */
#pragma once
// The native format's records: one list gives each keyword its tag and the handler that reads
// it. The reader's table and callbacks are made from it, and a writer takes its tags from it by
// keyword, so a tag is written in one place only.

#include <cstdint>
#include <string_view>

// keyword, tag, handler; in the order of the table.
#define SARVELLO_DRAWING_RECORDS(X)                                                           \
  X(LINETO, 0x1010, OnLineTo)                                                                 \
  X(CURVETO, 0x1011, OnCurveTo)                                                               \
  X(MOVETO, 0x100F, OnMoveTo)                                                                 \
  X(COMPOUND_BEGIN, 0x100D, OnCompoundBegin)                                                  \
  X(COMPOUND_END, 0x100E, OnCompoundEnd)                                                      \
  X(CIRCLE, 0x1003, OnCircle)                                                                 \
  X(ELLIPSE, 0x1004, OnEllipse)                                                               \
  X(RECTANGLE, 0x1005, OnRectangle)                                                           \
  X(COLOR, 0x2002, OnColor)                                                                   \
  X(PATTERN, 0x2006, OnPattern)                                                               \
  X(ARC, 0x1002, OnArc)                                                                       \
  X(GROUP_BEGIN, 0x100B, OnGroupBegin)                                                        \
  X(GROUP_END, 0x100C, OnGroupEnd)                                                            \
  X(DEF_COLOR, 0x3005, OnDefColor)                                                            \
  X(LINE, 0x1001, OnLine)                                                                     \
  X(STRING_INFO, 0x1012, OnStringInfo)                                                        \
  X(STRING, 0x1013, OnString)                                                                 \
  X(ARC_STRING_INFO, 0x101C, OnArcStringInfo)                                                 \
  X(PANEL, 0x101D, OnPanel)                                                                   \
  X(STRIP, 0x101E, OnStrip)                                                                   \
  X(REGISTRATION_BEGIN, 0x101F, OnRegistrationBegin)                                          \
  X(REGISTRATION_END, 0x1020, OnIgnored)                                                      \
  X(GUIDE_BEGIN, 0x1021, OnGuideBegin)                                                        \
  X(GUIDE_END, 0x1022, OnIgnored)                                                             \
  X(BOX, 0x1023, OnBox)                                                                       \
  X(LAYER, 0x2005, OnLayer)                                                                   \
  X(TEXT_FONT, 0x2007, OnTextFont)                                                            \
  X(TEXT_HEIGHT, 0x2008, OnTextValue<&tormid::native::TextAttributes::height>)                \
  X(TEXT_WIDTH, 0x2009, OnIgnored)                                                            \
  X(TEXT_ANGLE, 0x200A, OnTextAngle<&tormid::native::TextAttributes::angle>)                  \
  X(TEXT_SLANT, 0x200B, OnTextAngle<&tormid::native::TextAttributes::slant>)                  \
  X(TEXT_KERNING, 0x200C, OnTextValue<&tormid::native::TextAttributes::kerning>)              \
  X(TEXT_SPACE, 0x200D, OnTextValue<&tormid::native::TextAttributes::spacing>)                \
  X(TEXT_JUST, 0x200E, OnTextJust)                                                            \
  X(TEXT_MIRROR, 0x200F, OnTextMirror)                                                        \
  X(TEXT_XRATIO, 0x2010, OnTextValue<&tormid::native::TextAttributes::x_ratio>)               \
  X(TEXT_YRATIO, 0x2011, OnTextValue<&tormid::native::TextAttributes::y_ratio>)               \
  X(TEXT_STYLE, 0x2012, OnTextStyle)                                                          \
  X(TEXT_TRACKING, 0x2013, OnTextValue<&tormid::native::TextAttributes::tracking>)            \
  X(TEXT_V_OFFSET, 0x201C, OnTextValue<&tormid::native::TextAttributes::vertical_offset>)     \
  X(TEXT_WORD_SPACING, 0x201D, OnTextValue<&tormid::native::TextAttributes::word_spacing>)    \
  X(TEXT_V_DIRECTION, 0x2018, OnIgnored)                                                      \
  X(TEXT_H_DIRECTION, 0x2019, OnIgnored)                                                      \
  X(TEXT_TYPE, 0x201A, OnTextByte<&tormid::native::TextAttributes::text_kind>)                \
  X(TEXT_INVERT, 0x201B, OnTextByte<&tormid::native::TextAttributes::invert>)                 \
  X(DEF_GROUP, 0x300B, OnDefGroup)                                                            \
  X(BITMAP_INFO, 0x101B, OnBitmapInfo)                                                        \
  X(TEXT_AUTOLINESPACE, 0x201F, OnTextByte<&tormid::native::TextAttributes::auto_line_space>) \
  X(TEXT_ORIENTATION, 0x201E, OnTextByte<&tormid::native::TextAttributes::orientation>)       \
  X(CREATOR, 0x3001, OnCreator)                                                               \
  X(DRAW_BEGIN, 0x3002, OnDrawBegin)                                                          \
  X(DRAW_END, 0x3003, OnDrawEnd)                                                              \
  X(DEF_LAYER, 0x3007, OnIgnored)                                                             \
  X(TYPE, 0x2003, OnIgnored)                                                                  \
  X(STYLE, 0x2004, OnIgnored)                                                                 \
  X(DOT_SHAPE, 0x2014, OnIgnored)                                                             \
  X(SYMBOL_ANGLE, 0x2015, OnIgnored)                                                          \
  X(SYMBOL_X_SCALE, 0x2016, OnIgnored)                                                        \
  X(SYMBOL_Y_SCALE, 0x2017, OnIgnored)                                                        \
  X(SUBDRAW_BEGIN, 0x1014, OnSubDrawBegin)                                                    \
  X(SUBDRAW_END, 0x1015, OnSubDrawEnd)                                                        \
  X(SUBDRAW_ORIGIN, 0x1016, OnIgnored)                                                        \
  X(DEF_OPERATION, 0x300A, OnIgnored)                                                         \
  X(DEF_DRAW_NAME, 0x3004, OnIgnored)                                                         \
  X(DEF_TYPE, 0x3006, OnIgnored)                                                              \
  X(DEF_SYMBOL_BEGIN, 0x3008, OnIgnored)                                                      \
  X(DEF_SYMBOL_END, 0x3009, OnIgnored)                                                        \
  X(DEF_COMMENT, 0x300C, OnIgnored)                                                           \
  X(POLYLINE, 0x1006, OnIgnored)                                                              \
  X(POLYGON, 0x1007, OnIgnored)                                                               \
  X(DOT, 0x1008, OnIgnored)                                                                   \
  X(TEXT, 0x1009, OnIgnored)                                                                  \
  X(ISYMBOL, 0x100A, OnIgnored)                                                               \
  X(REFER_DRAW, 0x1017, OnIgnored)                                                            \
  X(RESULT_PATH, 0x1018, OnIgnored)                                                           \
  X(OPERATION_BEGIN, 0x1019, OnIgnored)                                                       \
  X(OPERATION_END, 0x101A, OnIgnored)                                                         \
  X(WIDTH, 0x2001, OnIgnored)

// Callbacks that are exported for other versions' tables but have no tag in this one.
#define SARVELLO_UNTAGGED_DRAWING_RECORDS(X)                               \
  X(OVAL, OnEllipse)                                                       \
  X(TEXT_SIZERATIO, OnTextValue<&tormid::native::TextAttributes::y_ratio>) \
  X(LABEL, OnIgnored)

namespace tormid::native {

// One row of the list without its handler. It stays a plain aggregate, so the list can fill it
// with braces in a constant expression. Leaving the handler out lets a writer look up tags from
// this header alone, without the reader's handler declarations or its parse context.
struct KeywordTag {
  // Views the string literal that the macro makes from the keyword. A literal lives as long as the
  // program, so the view cannot dangle and nothing is copied. The spelling is exactly the list's,
  // upper case with underscores, as in "TEXT_FONT".
  std::string_view keyword;
  // Sixteen bits, the same type that TagOf returns. The braces of the table refuse a narrowing
  // constant, so a tag above 0xFFFF in the list is a compile error instead of a silently shortened
  // number.
  std::uint16_t tag = 0;
};

// Turns a row into a braced entry: X(LINETO, 0x1010, OnLineTo) becomes KeywordTag{"LINETO",
// 0x1010}, with a comma after it. The # operator takes the keyword as written, so a macro that
// happens to be called TEXT or ARC does not change the text. The preprocessor splits arguments at
// commas even inside angle brackets, so a handler written as a template with two arguments would
// need an alias or parentheses.
#define SARVELLO_KEYWORD_TAG(keyword, tag, handler) KeywordTag{#keyword, tag},
// The array takes its length from the rows, and the comma after the last entry is allowed in an
// initializer. Being inline, it is one object for the whole program although many sources may
// include this header. Its order is the list's, not that of the tags: LINETO with 0x1010 stands
// before CIRCLE with 0x1003, so a search by halves would not work on it.
inline constexpr KeywordTag kRecordTags[] = {SARVELLO_DRAWING_RECORDS(SARVELLO_KEYWORD_TAG)};
#undef SARVELLO_KEYWORD_TAG

/// The tag of a record by its keyword; a keyword that is not in the list does not compile.
consteval std::uint16_t TagOf(std::string_view keyword) {
  // A plain walk from the first row, costing nothing at run time because the function is evaluated
  // by the compiler. TagOf("MOVETO") passes LINETO and CURVETO and returns 0x100F from the third
  // row. The first match wins, so a keyword must stand in the list once.
  for (const KeywordTag& record : kRecordTags) {
    // The comparison is exact, case included: "LINETO" is found, but "lineto", the spelling of the
    // script's own keyword table, is not.
    if (record.keyword == keyword) return record.tag;
  }
  // Reaching a throw stops constant evaluation, and a consteval call has to be a constant, so the
  // compiler rejects the call. The exception is therefore not thrown in a running program, and
  // callers need no handling for it.
  throw "not a record of the native format";
}

}  // namespace tormid::native
