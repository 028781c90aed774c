/*
 * Turns the document into lines of text, one for each list or record, and finds where two such
 * dumps part. DumpDocument walks a fixed set of lists with one Writer, whose List and Record call
 * each other to follow child lists downwards, indenting one space a level. Numbers are written
 * exactly, so equal dumps mean equal values in the fields written, and DumpDifference reports the
 * first line that differs with its neighbours.
 */
#include "tests/support/document_dump.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "host/entities.h"

namespace sarvello::test {

namespace {

/// The lists that hold the document, in a fixed order.
constexpr host::Handle kDocumentLists[] = {
    host::lists::kColours,       host::lists::kGroups,      host::lists::kGuides,
    host::lists::kDrawingLayers, host::lists::kPanelLayers, host::lists::kRegistrationMarks,
};

/// Lines shown on each side of the first difference.
constexpr std::size_t kContextLines = 3;

/// A double to the last bit.
std::string Exact(double value) {
  // Hexadecimal notation loses no bits, where a rounded decimal could hide a tiny change: 1.5
  // gives 0x1.8p+0. The longest double takes about 25 characters, so 40 is enough.
  char text[40];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

class Writer {
 public:
  explicit Writer(DumpHandles handles) : named_(handles == DumpHandles::kNamed) {}

  void List(host::Handle list, int depth) {
    // The handle may name a list or the object that owns one; the head is looked up so that both
    // print the same.
    const host::Handle head = host::ListHeadOf(list);
    const host::EntityRecord& record = host::GetEntityRecord(head);
    std::ostringstream line;
    line << Indent(depth) << "list";
    // Handles and links are written on request only. Without them, two documents with the same
    // content but different handles give equal dumps.
    if (named_) {
      line << " #" << head << " first " << record.next << " last " << record.last << " owner "
           << record.owner;
    }
    lines_.push_back(line.str());
    for (host::Handle member : host::Members(head)) Record(member, depth + 1);
  }

  // Moves the lines out, so it is called once, after the last list.
  std::vector<std::string> Take() { return std::move(lines_); }

 private:
  void Record(host::Handle handle, int depth) {
    const host::EntityRecord& record = host::GetEntityRecord(handle);
    std::ostringstream line;
    // The stream stays in hexadecimal until told otherwise, so it is set back to decimal before
    // the group and the handles.
    line << Indent(depth) << "kind " << static_cast<int>(record.kind) << " code "
         << static_cast<int>(record.code) << " flags " << std::hex << record.flags << std::dec
         << " group " << record.group;
    if (named_) {
      line << " #" << handle << " next " << record.next << " previous " << record.previous
           << " owner " << record.owner;
    }
    line << " at " << Exact(record.x0) << ' ' << Exact(record.y0) << ' ' << Exact(record.x1) << ' '
         << Exact(record.y1) << " angle " << Exact(record.angle);
    // Written only when set, so a dead record that is still linked into a list stands out.
    if (record.dead) line << " dead";
    Detail(line, record);
    lines_.push_back(line.str());
    // An object's own list follows its line directly, one level deeper, so nodes appear below
    // their path and paths below their compound.
    if (record.child != host::kNoHandle) List(record.child, depth + 1);
  }

  static void Point(std::ostringstream& line, host::Point2D p) {
    line << ' ' << Exact(p.x) << ' ' << Exact(p.y);
  }

  static void Detail(std::ostringstream& line, const host::EntityRecord& record) {
    // As gives null unless the record holds that type of detail, so at most one branch writes. A
    // new kind of detail needs a branch here, or changes to it will not show in a dump.
    if (const auto* curve = record.As<host::CurveControl>()) {
      line << " curve";
      Point(line, curve->control1);
      Point(line, curve->control2);
      Point(line, curve->end);
    } else if (const auto* arc = record.As<host::ArcDetail>()) {
      line << " arc";
      Point(line, arc->centre);
      line << ' ' << Exact(arc->radius) << ' ' << Exact(arc->start) << ' ' << Exact(arc->sweep);
    } else if (const auto* rectangle = record.As<host::RectangleDetail>()) {
      line << " rectangle " << Exact(rectangle->corner_height) << ' '
           << Exact(rectangle->corner_width) << ' ' << Exact(rectangle->shape_value) << ' '
           << rectangle->rounded << ' ' << rectangle->corner_style;
    } else if (const auto* text = record.As<host::TextDetail>()) {
      line << " text " << Exact(text->width_ratio) << ' ' << Exact(text->height) << ' '
           << Exact(text->length) << ' ' << text->on_arc;
      Point(line, text->layout.anchor);
      for (const host::TextCharRecord& character : text->characters) {
        line << ' ' << character.code << '/' << character.font << '/' << character.style << '/'
             << Exact(character.size) << '/' << Exact(character.kerning);
      }
    } else if (const auto* panel = record.As<host::PanelDetail>()) {
      line << " panel " << panel->orientation << ' ' << panel->rotate << ' ' << panel->repeat << ' '
           << Exact(panel->page_gap) << ' ' << Exact(panel->overlap);
      Point(line, panel->origin);
    } else if (const auto* strip = record.As<host::StripDetail>()) {
      line << " strip";
      // Widening a float to double is exact, so the steps keep all their bits.
      for (float step : strip->panel_steps) line << ' ' << Exact(step);
    } else if (const auto* colour = record.As<host::ColourDetail>()) {
      line << " colour \"" << colour->name << "\" " << colour->rgb.red << ' ' << colour->rgb.green
           << ' ' << colour->rgb.blue << " \"" << colour->information << "\" "
           << static_cast<int>(colour->state);
    }
  }

  static std::string Indent(int depth) { return std::string(static_cast<std::size_t>(depth), ' '); }

  bool named_;
  std::vector<std::string> lines_;
};

}  // namespace

std::vector<std::string> DumpDocument(DumpHandles handles) {
  Writer writer(handles);
  for (host::Handle list : kDocumentLists) writer.List(list, 0);
  return writer.Take();
}

std::string DumpDifference(const std::vector<std::string>& expected,
                           const std::vector<std::string>& actual) {
  // Given both ends, mismatch stops at the shorter dump's end, so a dump that merely goes on
  // longer still counts as different.
  const auto [left, right] =
      std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end());
  if (left == expected.end() && right == actual.end()) return {};
  const auto at = static_cast<std::size_t>(left - expected.begin());
  const std::size_t from = at > kContextLines ? at - kContextLines : 0;
  std::ostringstream out;
  out << "the dumps part at line " << at + 1 << " (of " << expected.size() << " expected, "
      << actual.size() << " actual)\n";
  const auto show = [&](const char* name, const std::vector<std::string>& lines) {
    out << name << ":\n";
    // The bound is taken from each dump's own size, since one may end before the difference; it
    // then shows just the lines it has.
    for (std::size_t i = from; i < std::min(lines.size(), at + kContextLines + 1); ++i) {
      out << (i == at ? "> " : "  ") << lines[i] << '\n';
    }
  };
  show("expected", expected);
  show("actual", actual);
  return out.str();
}

}  // namespace sarvello::test
