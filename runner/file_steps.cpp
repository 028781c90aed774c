// The steps that read and write files: open a drawing through the module's reader and write
// the picture.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <strings.h>

#include "runner/drawing_order.h"
#include "runner/import_formats.h"
#include "runner/output_file.h"
#include "runner/phrase.h"
#include "runner/picture.h"
#include "runner/step_runs.h"
#include "standin/session.h"

namespace runner {

namespace {

constexpr std::string_view kFormat = "format";

const ImportFormat* FormatOfStep(const StepArguments& arguments) {
  const double chosen = arguments.NamedNumber(kFormat);
  if (chosen < 0) return FormatOf(arguments.Text(0), kFormatByEnding);
  return &ImportFormats()[static_cast<std::size_t>(chosen)];
}

/// Without a click, the drawing is placed at its own coordinates.
class DefaultPlacement {
 public:
  DefaultPlacement() { standin::SetDefaultPlacement(true); }
  ~DefaultPlacement() { standin::SetDefaultPlacement(false); }
  DefaultPlacement(const DefaultPlacement&) = delete;
  DefaultPlacement& operator=(const DefaultPlacement&) = delete;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

/// `merge` when the drawing already holds objects: what comes in is added to them.
int CallReader(const ImportFormat& format, void* reader, std::FILE* stream, bool merge) {
  switch (format.call) {
    case ReaderCall::kStream:
      return reinterpret_cast<int (*)(std::FILE*)>(reader)(stream);
    case ReaderCall::kMergeStream:
      return reinterpret_cast<int (*)(std::FILE*, int)>(reader)(stream, merge ? 1 : 0);
    case ReaderCall::kPlacedMerge:
      return reinterpret_cast<int (*)(std::FILE*, double, double, int)>(reader)(stream, 0.0, 0.0,
                                                                                merge ? 1 : 0);
  }
  return 0;
}

/// "3 objects came in from "sign.dxf"": what an open added, counted in the drawing itself.
std::string ObjectsCameIn(std::size_t count, const std::string& file) {
  const std::string objects = count == 0   ? std::string("no objects")
                              : count == 1 ? std::string("1 object")
                                           : std::to_string(count) + " objects";
  return objects + " came in from " + Quoted(file);
}

std::string Counted(int count, const std::string& one, const std::string& many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

/// "the reader of DXF drawings passed over 2 entities it does not draw (1 LWPOLYLINE, 1 SPLINE)
/// and skipped 1 coordinate beyond the range that jobs take": what the reader told the host it
/// left out; empty when it left out nothing.
std::string PassedOverWords(const std::vector<standin::PassedOverCount>& passed,
                            const ImportFormat& format) {
  int entities = 0;
  int far = 0;
  std::string kinds;
  std::string dialect;
  for (const standin::PassedOverCount& item : passed) {
    if (item.reason == host::PassedOverReason::kDialect) {
      dialect = item.kind;
    } else if (item.reason == host::PassedOverReason::kEntityKind) {
      entities += item.count;
      kinds.append(kinds.empty() ? "" : ", ")
          .append(std::to_string(item.count))
          .append(" ")
          .append(item.kind);
    } else {
      far += item.count;
    }
  }
  std::vector<std::string> parts;
  if (!dialect.empty()) parts.push_back("does not read " + dialect);
  if (entities > 0) {
    parts.push_back("passed over " + Counted(entities, "entity", "entities") +
                    " it does not draw (" + kinds + ")");
  }
  if (far > 0) {
    parts.push_back("skipped " + Counted(far, "coordinate", "coordinates") +
                    " beyond the range that jobs take");
  }
  if (parts.empty()) return {};
  std::string words = "the reader of " + std::string(format.description) + " " + parts[0];
  for (std::size_t i = 1; i < parts.size(); ++i) words.append(" and ").append(parts[i]);
  return words;
}

}  // namespace

std::vector<Choice> FormatChoices() {
  std::vector<Choice> choices = {{kFormatByEnding, -1}};
  for (std::size_t i = 0; i < ImportFormats().size(); ++i) {
    choices.push_back({ImportFormats()[i].name, static_cast<int>(i)});
  }
  return choices;
}

std::string CheckOpen(const StepArguments& arguments) {
  if (FormatOfStep(arguments)) return {};
  const std::string& file = arguments.Text(0);
  if (file.size() >= 4 && strcasecmp(file.c_str() + file.size() - 4, ".eps") == 0) {
    return "an .eps file may come from CorelDraw, FreeHand or Illustrator; say which with "
           "format=coreldraw, format=freehand or format=illustrator";
  }
  std::string names;
  for (const ImportFormat& format : ImportFormats()) names.append(" ").append(format.name);
  return "the ending of " + Quoted(file) + " does not tell its format; name it with format= (" +
         names.substr(1) + ")";
}

std::optional<NeededExport> OpenNeeds(const StepArguments& arguments) {
  const ImportFormat& format = *FormatOfStep(arguments);
  return NeededExport{format.export_name, "read " + std::string(format.description)};
}

StepOutcome RunOpen(StepContext& context, const StepArguments& arguments) {
  const std::string& file = arguments.Text(0);
  const ImportFormat& format = *FormatOfStep(arguments);
  std::unique_ptr<std::FILE, FileCloser> stream(std::fopen(file.c_str(), "rb"));
  if (!stream) {
    return StepOutcome::Failed("cannot open " + Quoted(file) + ": " + std::strerror(errno));
  }
  void* reader = context.resolve(format.export_name);
  const std::size_t objects_before = CountDrawingObjects();
  int read = 0;
  {
    DefaultPlacement placement;
    read = CallReader(format, reader, stream.get(), objects_before > 0);
  }
  const std::string passed_over = PassedOverWords(standin::TakePassedOver(), format);
  if (!read) {
    return StepOutcome::Failed("could not read " + Quoted(file) + " as one of the " +
                               std::string(format.description) +
                               (passed_over.empty() ? "" : ": " + passed_over));
  }
  const std::size_t objects_after = CountDrawingObjects();
  // A file that brings nothing in did nothing: the job cannot go on as its writer meant.
  if (objects_after <= objects_before) {
    if (!passed_over.empty())
      return StepOutcome::Failed(ObjectsCameIn(0, file) + ": " + passed_over);
    return StepOutcome::Failed(ObjectsCameIn(0, file) + ": it holds nothing that the reader of " +
                               std::string(format.description) + " can draw");
  }
  const std::string came_in = ObjectsCameIn(objects_after - objects_before, file);
  if (!passed_over.empty()) return StepOutcome::Noted(came_in + "; " + passed_over);
  return StepOutcome::Noted(came_in);
}

StepOutcome RunPicture(StepContext&, const StepArguments& arguments) {
  if (std::string fault = WritePicture(arguments.Text(0)); !fault.empty()) {
    return StepOutcome::Failed(fault);
  }
  return StepOutcome::Done();
}

std::optional<NeededExport> CutNeeds(const StepArguments&) {
  return NeededExport{"DoCutPlot", "cut"};
}

}  // namespace runner
