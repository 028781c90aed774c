// DesignCAD 2D drawings stored as text: a header line with the drawing's box, then records,
// each a line of numbers followed by the point lines or the text line its type asks for.
// Stored values are 1/64 of an inch. The user places the drawing before anything is built.

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/entities.h"
#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/layers.h"
#include "host/selection.h"
#include "host/view.h"
#include "tormid/exchange/char_stream.h"
#include "tormid/exchange/designcad/dc2_ellipse.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/path_writer.h"
#include "tormid/exchange/reader_geometry.h"
#include "tormid/exchange/text_maker.h"
#include "tormid/exchange/text_numbers.h"

namespace tormid::designcad {

namespace {

constexpr double kUnitsPerInch = 64.0;
constexpr std::size_t kRecordLineLimit = 512;
constexpr std::size_t kPointLineLimit = 80;
constexpr std::size_t kHeaderFields = 5;
constexpr std::size_t kHeaderMinimum = 4;
constexpr std::size_t kRecordMinimum = 5;
constexpr double kDefaultValue4 = 1.0;
/// Value 3 of a line record at or above this draws one polyline, below it separate segments.
constexpr double kPolylineThreshold = -0.01;
constexpr int kRedrawMode = 0;
constexpr host::Rgb kLayerColour{0, 0, 0};

enum class RecordType : int {
  kLines = 1,
  kEllipse = 2,
  kText = 3,
  kCurve = 4,
  kEllipticalArc = 7,
  kSkipped15 = 15,
  kArc = 16,
  kSkipped18 = 18,
  kSkipped19 = 19,
  kLayer = 21,
  kSkipped23 = 23,
};

struct Record {
  int type = 0;
  int count = 0;
  double value3 = 0.0;
};

/// How many numbers a line gives when read as up to five reals.
std::size_t CountReals(const std::string& line) {
  NumberScanner scanner(line);
  std::size_t count = 0;
  while (count < kHeaderFields && scanner.Real()) ++count;
  return count;
}

std::vector<double> ReadReals(const std::string& line, std::size_t limit) {
  NumberScanner scanner(line);
  std::vector<double> values;
  while (values.size() < limit) {
    const std::optional<double> value = scanner.Real();
    if (!value) break;
    values.push_back(*value);
  }
  return values;
}

std::optional<Record> ParseRecord(const std::string& line) {
  NumberScanner scanner(line);
  const auto type = scanner.Int();
  const auto count = type ? scanner.Int() : std::nullopt;
  if (!count) return std::nullopt;
  std::size_t reals = 0;
  double values[4] = {0.0, 0.0, 0.0, kDefaultValue4};
  while (reals < 4) {
    const auto value = scanner.Real();
    if (!value) break;
    values[reals++] = *value;
  }
  if (2 + reals < kRecordMinimum) return std::nullopt;
  return Record{*type, *count, values[2]};
}

/// Every point equal to its predecessor (also no point or one): nothing to draw.
bool IsDegenerate(const std::vector<host::Point2D>& points) {
  for (std::size_t i = 1; i < points.size(); ++i) {
    if (!(points[i] == points[i - 1])) return false;
  }
  return true;
}

class BodyReader {
 public:
  BodyReader(std::FILE* stream, host::TextBuild& text) : stream_(stream), text_(text) {}

  /// Reads the header and lets the user place the drawing; false when the header is missing
  /// or the user did not place it.
  bool ReadHeaderAndPlace() {
    const auto line = ReadLine(kRecordLineLimit);
    if (!line) return false;
    const std::vector<double> header = ReadReals(*line, kHeaderFields);
    if (header.size() < kHeaderMinimum) return false;
    for (std::size_t i = 0; i < kHeaderMinimum; ++i) {
      if (!std::isfinite(header[i])) return false;
    }
    const host::Point2D corner{header[0] / kUnitsPerInch, header[1] / kUnitsPerInch};
    const host::Point2D size{header[2] / kUnitsPerInch, header[3] / kUnitsPerInch};
    const host::Box2D box{corner, corner + size};
    if (!InReach(box.max)) return false;
    const std::optional<host::Point2D> offset = PutBoxWithTab(box);
    if (!offset) return false;
    offset_ = *offset;
    placed_box_ = {box.min + offset_, box.max + offset_};
    return true;
  }

  const host::Box2D& placed_box() const { return placed_box_; }

  /// The records after the header; 1 at the end of the file, 0 when the host refused to
  /// build or the stream failed.
  int ReadRecords() {
    if (!SelectLayer(0)) return 0;
    host::BusyScope busy;
    for (;;) {
      std::optional<std::string> line;
      if (pending_) {
        line = std::move(pending_);
        pending_.reset();
      } else {
        line = ReadLine(kRecordLineLimit);
      }
      if (line) {
        if (const std::optional<Record> record = ParseRecord(*line)) {
          host::BusyScope::Step();
          if (!HandleRecord(*record)) return 0;
        }
      }
      if (!pending_ && stream_.AtEnd()) return stream_.failed() ? 0 : 1;
    }
  }

 private:
  std::optional<std::string> ReadLine(std::size_t limit) {
    std::optional<std::string> line = stream_.ReadLimitedLine(limit);
    if (line) line = CutAtLineEnd(std::move(*line));
    return line;
  }

  host::Point2D ToDocument(double x, double y) const {
    return host::Point2D{x / kUnitsPerInch, y / kUnitsPerInch} + offset_;
  }

  /// A point line of a fixed record: two finite numbers, or none.
  std::optional<host::Point2D> ReadPoint() {
    const auto line = ReadLine(kPointLineLimit);
    if (!line) return std::nullopt;
    const std::vector<double> values = ReadReals(*line, 2);
    if (values.size() < 2) return std::nullopt;
    const host::Point2D point = ToDocument(values[0], values[1]);
    if (!InReach(point)) {
      NoteFarShape();
      return std::nullopt;
    }
    return point;
  }

  /// Reads fixed point lines; none when one of them is missing or short.
  std::optional<std::vector<host::Point2D>> ReadPoints(std::size_t count) {
    std::vector<host::Point2D> points;
    for (std::size_t i = 0; i < count; ++i) {
      const auto point = ReadPoint();
      if (!point) return std::nullopt;
      points.push_back(*point);
    }
    return points;
  }

  /// Reads up to n point lines of a line or curve record. A line that looks like a record
  /// ends the list and is kept for the next record (lines only); any other line that is no
  /// point ends the list and is dropped. A point that is not finite spoils the record.
  std::vector<host::Point2D> ReadPointList(int count, bool records_may_follow, bool& spoiled) {
    std::vector<host::Point2D> points;
    for (int i = 0; i < count; ++i) {
      auto line = ReadLine(kPointLineLimit);
      if (!line) break;
      const std::size_t reals = CountReals(*line);
      if (records_may_follow && reals > 3) {
        pending_ = std::move(line);
        break;
      }
      if (records_may_follow ? reals < 2 : reals != 2) break;
      const std::vector<double> values = ReadReals(*line, 2);
      const host::Point2D point = ToDocument(values[0], values[1]);
      if (!InReach(point)) {
        if (!spoiled) NoteFarShape();
        spoiled = true;
      }
      points.push_back(point);
    }
    return points;
  }

  bool HandleRecord(const Record& record) {
    switch (static_cast<RecordType>(record.type)) {
      case RecordType::kLines:
        return Lines(record);
      case RecordType::kCurve:
        return Curve(record);
      case RecordType::kEllipse:
        return Ellipse();
      case RecordType::kArc:
        return Arc();
      case RecordType::kEllipticalArc:
        return EllipticalArc();
      case RecordType::kText:
        return Text();
      case RecordType::kLayer:
        return SelectLayer(record.count);
      case RecordType::kSkipped15:
      case RecordType::kSkipped18:
      case RecordType::kSkipped19:
      case RecordType::kSkipped23:
        SkipLines(record.count);
        return true;
    }
    return true;
  }

  bool Lines(const Record& record) {
    bool spoiled = false;
    const std::vector<host::Point2D> points = ReadPointList(record.count, true, spoiled);
    if (spoiled || IsDegenerate(points)) return true;
    if (record.value3 >= kPolylineThreshold) {
      PathWriter path;
      if (!path.Begin(layer_, points.front())) return false;
      for (std::size_t i = 1; i < points.size(); ++i) {
        if (!(points[i] == points[i - 1]) && !path.LineTo(points[i])) return false;
      }
      return path.Finish();
    }
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      if (points[i] == points[i + 1]) continue;
      PathWriter segment;
      if (!segment.Begin(layer_, points[i]) || !segment.LineTo(points[i + 1])) return false;
    }
    return true;
  }

  bool Curve(const Record& record) {
    bool spoiled = false;
    const std::vector<host::Point2D> points = ReadPointList(record.count, false, spoiled);
    if (spoiled || IsDegenerate(points)) return true;
    return BuildCurveThrough(points);
  }

  bool BuildCurveThrough(const std::vector<host::Point2D>& points) {
    PathWriter path;
    if (!path.Begin(layer_, points.front())) return false;
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i < last; ++i) {
      if (points[i] == points[i + 1]) continue;
      const host::Point2D before = points[i == 0 ? 0 : i - 1];
      const host::Point2D after = points[std::min(i + 2, last)];
      const auto cubic = host::PointsToNodeArray(before, points[i], points[i + 1], after);
      if (!path.CurveTo(cubic[0], cubic[1], cubic[2])) return false;
    }
    return path.Finish();
  }

  bool Ellipse() {
    const auto points = ReadPoints(3);
    if (!points) return true;
    const auto axes = EllipseFromThreePoints((*points)[0], (*points)[1], (*points)[2]);
    if (!axes) return true;
    return host::CreateEllipseEntity(layer_, (*points)[0],
                                     {axes->first_radius, axes->second_radius},
                                     axes->axis_angle) != host::kNoHandle;
  }

  bool Arc() {
    const auto points = ReadPoints(3);
    if (!points) return true;
    const auto [centre, start, end] = std::array{(*points)[0], (*points)[1], (*points)[2]};
    const double radius = host::PointDistance(end, centre);
    if (host::IsEqualReal(radius, 0.0)) return true;
    if (start == end) {
      return host::CreateEllipseEntity(layer_, centre, {radius, radius}, 0.0) != host::kNoHandle;
    }
    const auto alpha = host::GetLineAngle(centre, start);
    auto beta = host::GetLineAngle(centre, end);
    if (!alpha || !beta) return true;
    if (*beta < *alpha) *beta += host::kFullTurn;
    PathWriter path;
    return path.Begin(layer_, start) && path.ArcTo({centre, radius, *alpha, *beta - *alpha}) &&
           path.Finish();
  }

  bool EllipticalArc() {
    const auto points = ReadPoints(3);
    if (!points) return true;
    const auto [centre, axis_point, end] = std::array{(*points)[0], (*points)[1], (*points)[2]};
    const auto axes = EllipseFromThreePoints(centre, axis_point, end);
    if (!axes || host::IsEqualReal(axes->first_radius, 0.0) ||
        host::IsEqualReal(axes->second_radius, 0.0)) {
      return true;
    }
    auto end_angle = host::GetLineAngle(centre, end);
    if (!end_angle) return true;
    while (*end_angle < axes->axis_angle) *end_angle += host::kFullTurn;
    const std::vector<host::Point2D> arc = EllipseArcToBezierPoints(
        *axes, end, centre, axes->axis_angle, *end_angle - axes->axis_angle);
    for (const host::Point2D& p : arc) {
      if (!InReach(p)) {
        NoteFarShape();
        return true;
      }
    }
    PathWriter path;
    if (!path.Begin(layer_, axis_point)) return false;
    // Each cubic runs from a piece's point by its outgoing control and the next one's
    // incoming control to the next point.
    for (std::size_t k = 2; k + 3 < arc.size(); k += 3) {
      if (!path.CurveTo(arc[k], arc[k + 1], arc[k + 2])) return false;
    }
    return path.Finish();
  }

  bool Text() {
    const auto points = ReadPoints(4);
    if (!points) return true;
    const auto line = ReadLine(kPointLineLimit);
    if (!line) return true;
    const host::Point2D p1 = (*points)[0];
    const host::Point2D p2 = (*points)[1];
    const host::Point2D p3 = (*points)[2];
    const double width = host::PointDistance(p2, p1);
    if (host::IsEqualReal(width, 0.0)) return true;
    const auto baseline = host::GetLineAngle(p1, p2);
    const auto rise = host::GetLineAngle(p1, p3);
    if (!baseline || !rise) return true;
    const double lean = host::kQuarterTurn - *rise + *baseline;
    const double height = std::fabs(std::cos(lean)) * host::PointDistance(p3, p1);
    if (host::IsEqualReal(height, 0.0)) return true;
    TextSpec spec;
    spec.origin = p1;
    spec.height = height;
    if (const auto box = MeasureTextLine(text_, height, *line)) {
      if (!host::IsEqualReal(box->Width(), 0.0) && !host::IsEqualReal(box->Height(), 0.0)) {
        spec.width_ratio = width / std::fabs(box->Width());
      }
    }
    spec.angle = *baseline;
    spec.slant = host::IsEqualReal(spec.width_ratio, 0.0)
                     ? lean
                     : std::atan(std::tan(lean) / spec.width_ratio);
    if (!CanBuild(spec)) return true;
    return MakeText(text_, layer_, spec, *line) != host::kNoHandle;
  }

  /// Layer n becomes current, made as "DC Layer" and the number in three places when new.
  bool SelectLayer(int number) {
    host::Handle& layer = layers_[number];
    if (!layer) {
      char name[32];
      std::snprintf(name, sizeof name, "DC Layer%3d", number);
      layer = EnsureColorLayer(number == 0 ? "DC Layer 0" : name, kLayerColour);
      if (!layer) return false;
    }
    layer_ = layer;
    return true;
  }

  void SkipLines(int count) {
    for (int i = 0; i < count; ++i) {
      auto line = ReadLine(kPointLineLimit);
      if (!line) return;
      if (CountReals(*line) > 2) {
        pending_ = std::move(line);
        return;
      }
    }
  }

  CharStream stream_;
  host::TextBuild& text_;
  host::Point2D offset_;
  host::Box2D placed_box_;
  std::map<int, host::Handle> layers_;
  host::Handle layer_ = host::kNoHandle;
  std::optional<std::string> pending_;
};

}  // namespace

}  // namespace tormid::designcad

/// Reads a DesignCAD 2D drawing, placed by the user; 1 when the file was read to its end.
SARVELLO_EXPORT int ReadDesignCADdc2(std::FILE* stream) {
  return tormid::RunImport([&] {
    int result = 0;
    host::Box2D placed;
    if (stream) {
      tormid::TextBuildScope text;
      if (text.ok()) {
        tormid::designcad::BodyReader body(stream, text.build());
        if (body.ReadHeaderAndPlace()) {
          result = body.ReadRecords();
          placed = body.placed_box();
        }
      }
    }
    if (result) {
      host::RedrawWorldBox(placed, tormid::designcad::kRedrawMode);
      return tormid::EndImport(result);
    }
    host::ClearSelection();
    return result;
  });
}

/// DesignCAD drawings are read, never written.
SARVELLO_EXPORT int WriteDC2() { return 1; }
