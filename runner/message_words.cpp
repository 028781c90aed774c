/*
 * Turns a message number into text by scanning a constant table of numbers and words. Two switches
 * go by the table: one picks the rows, the other the name used when no row matches, and a single
 * lookup joins the two. The public functions differ only in the table they pass and in whether the
 * number is put after the words. Nothing changes at run time, so calls need no order, and a number
 * without a row still gives text rather than a failure.
 */
#include "runner/message_words.h"

#include <span>
#include <string_view>

namespace runner {

namespace {

// One row, filled in the order number, then words. The words view a string literal, which lasts as
// long as the program, so rows can be passed about without copying text.
struct Entry {
  int number = 0;
  std::string_view words;
};

// Rows may leave gaps and repeat words, as 10 and 13 do here; 2 has no row and reads as unknown.
// Row order would matter only if a number were entered twice: the first would win.
constexpr Entry kStatusWords[] = {
    {1, "there is no closed shape to work on"},
    {3, "there is not enough memory"},
    {5, "the shapes are empty or too small to work on"},
    {6, "a value or a shape cannot be used"},
    {7, "the geometry could not be worked out"},
    {8, "the shapes hold damaged data"},
    {10, "the shapes could not be processed"},
    {12, "the offset outline would be larger than the shape it comes from"},
    {13, "the shapes could not be processed"},
    {14, "the operation failed"},
};

constexpr Entry kMessageWords[] = {
    {3, "there is not enough memory"},
    {16, "the PostScript file has no bounding box"},
    {17, "compound paths are nested too deeply"},
    {21, "this version of the file is not supported"},
    {24, "the outline distance is zero"},
    {29, "the file is not a PostScript file"},
    {30, "there is no bitmap image"},
    {31, "select exactly two objects"},
    {41, "a size is zero or negative"},
    {45, "the plotter could not be positioned or fed"},
    {48, "the envelope is too extreme"},
    {50, "the cutter takes no plot files"},
    {51, "the cutter takes no saved or spooled jobs"},
    {67, "the last colour cannot be deleted"},
};

// A row belongs to its table as much as to its number: 12 is the cutter's port here but an offset
// outline among the status words, so moving a row changes what both tables answer.
constexpr Entry kErrorWords[] = {
    {3, "there is not enough memory"},
    {12, "the cutter's port cannot be opened"},
    {13, "there is not enough memory for the page index"},
    {14, "sending to the cutter failed"},
    {15, "the temporary plot file cannot be opened"},
    {20, "the objects are in different colour layers"},
    {22, "the drawing uses white, which will not show on white vinyl"},
    {24, "nothing is selected to distort"},
    {25, "the cut monitor cannot be started"},
    {27, "there are too many curves"},
    {28, "a segment has too many crossings"},
    {29, "a point lies outside the envelope"},
    {36, "nothing is selected"},
    {37, "the radius is too large"},
    {38, "the tangents meet on the wrong side"},
    {39, "the tangents are parallel or meet too far away"},
    {40, "the path is not closed"},
    {41, "each path needs exactly one marked node"},
    {42, "no nodes are marked"},
    {43, "there is no path at that point"},
    {44, "the second point is not on the same path"},
    {45, "the knife must cross the shape exactly twice"},
    {46, "the crossings could not be worked out"},
    {47, "the sample corner cannot be used"},
    {230, "the PostScript file has too many operands"},
};

constexpr Entry kNoticeWords[] = {
    {3, "the vinyl colour library cannot be opened"},
    {18, "that colour name is already in use"},
};

constexpr Entry kLineErrorWords[] = {
    {4, "a colour is malformed"},
    {5, "a vinyl type comes before any vendor"},
    {6, "a colour comes before any vinyl type"},
    {9, "a vendor follows an empty vendor or type"},
    {10, "a vinyl type follows an empty type"},
};

// QuestionWords adds nothing to these words, so each row must stand as a whole question, with its
// question mark.
constexpr Entry kQuestionWords[] = {
    {6009, "the layout does not fit the page; divide it anew?"},
    {6020, "the file was not written by Illustrator; go on?"},
    {6028, "the file was not written by FreeHand; go on?"},
};

constexpr Entry kStringWords[] = {
    {6002, "open plot file"}, {6003, "sending plot file"}, {6006, "save plot file"},
    {6010, "label"},          {6011, "dimension"},         {6021, "open vinyl library"},
    {6034, "tracing"},        {8003, "envelope names"},    {8004, "envelope names"},
};

// These are phrases that name what is awaited, not sentences. Several numbers share one: 3, 16,
// 18, 31 and 63 all give "the first corner", so the number cannot be told from the text.
constexpr Entry kPromptWords[] = {
    {3, "the first corner"},
    {4, "the opposite corner"},
    {6, "the opposite corner"},
    {7, "a pick or a drag"},
    {11, "a marquee"},
    {14, "the first point of the path"},
    {15, "a pull on the handle"},
    {16, "the first corner"},
    {17, "the opposite corner"},
    {18, "the first corner"},
    {19, "the opposite corner"},
    {20, "where to place the mark"},
    {21, "the centre or the first point"},
    {22, "the direction"},
    {31, "the first corner"},
    {32, "where to place the box"},
    {33, "an envelope handle"},
    {43, "the first point on a path"},
    {44, "the second point on the path"},
    {45, "a pick, or the end"},
    {46, "a drag"},
    {47, "where to add a node"},
    {48, "the node to delete"},
    {49, "the corner to round"},
    {50, "the radius"},
    {51, "a pick, or the end"},
    {52, "a drag"},
    {53, "the break point or the start of the knife"},
    {54, "a drag"},
    {55, "a control point"},
    {56, "a pick, or the end"},
    {57, "a drag"},
    {59, "a marquee"},
    {60, "a drag"},
    {62, "the end of the knife"},
    {63, "the first corner"},
    {64, "the first point of the path"},
    {75, "the tip of the label"},
    {76, "the tip of the label"},
    {77, "the first point of the dimension"},
    {78, "the second point of the dimension"},
};

// Each array becomes a span with its own length, so a new row needs no count elsewhere. The arrays
// are static, so the span stays valid after the return. A new table needs a case both here and in
// TableName.
std::span<const Entry> TableOf(host::MessageTable table) {
  switch (table) {
    case host::MessageTable::kStatus:
      return kStatusWords;
    case host::MessageTable::kMessage:
      return kMessageWords;
    case host::MessageTable::kError:
      return kErrorWords;
    case host::MessageTable::kNotice:
      return kNoticeWords;
    case host::MessageTable::kLineError:
      return kLineErrorWords;
    case host::MessageTable::kQuestion:
      return kQuestionWords;
    case host::MessageTable::kString:
      return kStringWords;
    case host::MessageTable::kPrompt:
      return kPromptWords;
  }
  // Reached by a value that matches no case; the empty span makes Lookup's loop run zero times, so
  // the number reads as unknown.
  return {};
}

// The name lands in the middle of Lookup's fallback sentence, so it is in lower case and may hold
// a space: line error 7, which has no row, reads "an unknown line error (7)".
std::string_view TableName(host::MessageTable table) {
  switch (table) {
    case host::MessageTable::kStatus:
      return "status";
    case host::MessageTable::kMessage:
      return "message";
    case host::MessageTable::kError:
      return "error";
    case host::MessageTable::kNotice:
      return "notice";
    case host::MessageTable::kLineError:
      return "line error";
    case host::MessageTable::kQuestion:
      return "question";
    case host::MessageTable::kString:
      return "string";
    case host::MessageTable::kPrompt:
      return "prompt";
  }
  return "unknown";
}

std::string Lookup(host::MessageTable table, int number) {
  for (const Entry& entry : TableOf(table)) {
    if (entry.number == number) return std::string(entry.words);
  }
  return "an unknown " + std::string(TableName(table)) + " (" + std::to_string(number) + ")";
}

}  // namespace

// Error 12 gives "the cutter's port cannot be opened (message 12)". A number without a row shows
// twice: status 2 gives "an unknown status (2) (message 2)".
std::string MessageWords(host::MessageTable table, int number) {
  return Lookup(table, number) + " (message " + std::to_string(number) + ")";
}

std::string QuestionWords(int number) { return Lookup(host::MessageTable::kQuestion, number); }

std::string PromptWords(int number) { return Lookup(host::MessageTable::kPrompt, number); }

}  // namespace runner
