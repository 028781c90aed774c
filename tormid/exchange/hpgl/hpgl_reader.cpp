/*
 * Scans an HP-GL plot character by character and builds its lines, arcs, circles, rectangles and
 * wedges as paths in a target list. A mnemonic mostly just sets the current command or the pen and
 * coordinate state; the command runs when a number turns up, and runs again if more numbers
 * follow. Pen moves and arcs extend one shared open path, while closed shapes use a writer of
 * their own. Positions are kept in inches relative to a movable origin, which is added when
 * geometry is written. Reading stops at the end of the file or at some failures, and a separate
 * flag tells the two apart.
 */
#include "tormid/exchange/hpgl/hpgl_reader.h"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>

#include "host/export.h"
#include "host/geometry.h"
#include "host/guards.h"
#include "host/messages.h"
#include "host/windowing.h"
#include "tormid/exchange/char_stream.h"
#include "tormid/exchange/hpgl/hpgl_numbers.h"
#include "tormid/exchange/import_frame.h"
#include "tormid/exchange/module.h"
#include "tormid/exchange/path_writer.h"
#include "tormid/exchange/reader_geometry.h"

namespace tormid::hpgl {

namespace {

// In inches, like the pen positions added to it.
constexpr host::Point2D kPlotOrigin{1.0, 1.0};
constexpr char kEndOfText = 3;  // the label terminator after IN and DF
constexpr char kEscape = 27;
constexpr int kImportEndedCommand = 502;

enum class Command {
  kNone,
  kPenDownMove,
  kPenUpMove,
  kArcAbsolute,
  kArcRelative,
  kAdvanceFull,
  kAdvanceHalf,
  kCircle,
  kRectangleAbsolute,
  kRectangleRelative,
  kWedge,
  kSkipParameters,
};

/// Two letters as one number, so that a mnemonic is found without building a string.
constexpr int Mnemonic(char first, char second) {
  // The casts to unsigned char keep a second character above 127 from being sign-extended over the
  // first. "AA" gives 0x41 * 256 + 0x41 = 0x4141.
  return (static_cast<unsigned char>(first) << 8) | static_cast<unsigned char>(second);
}
// The array length of 3 is two letters and the closing null, so a literal of another length does
// not compile.
constexpr int Mnemonic(const char (&letters)[3]) { return Mnemonic(letters[0], letters[1]); }

/// The mnemonics that only choose the command for the numbers that follow.
struct CommandMnemonic {
  int name;
  Command command;
};
constexpr CommandMnemonic kCommandMnemonics[] = {
    {Mnemonic("AA"), Command::kArcAbsolute},
    {Mnemonic("AR"), Command::kArcRelative},
    {Mnemonic("AF"), Command::kAdvanceFull},
    {Mnemonic("AH"), Command::kAdvanceHalf},
    {Mnemonic("CI"), Command::kCircle},
    {Mnemonic("EA"), Command::kRectangleAbsolute},
    {Mnemonic("RA"), Command::kRectangleAbsolute},
    {Mnemonic("ER"), Command::kRectangleRelative},
    {Mnemonic("RR"), Command::kRectangleRelative},
    {Mnemonic("EW"), Command::kWedge},
    {Mnemonic("WG"), Command::kWedge},
    {Mnemonic("FL"), Command::kAdvanceFull},
    {Mnemonic("FR"), Command::kAdvanceFull},
    {Mnemonic("PG"), Command::kAdvanceFull},
};

/// The mnemonics whose parameters are read and passed over at once.
constexpr int kSkippedMnemonics[] = {Mnemonic("AP"), Mnemonic("AS"), Mnemonic("FS"),
                                     Mnemonic("PT"), Mnemonic("TL"), Mnemonic("VS")};

/// The first letters of families in which a mnemonic that is no command of theirs is only read.
constexpr std::string_view kFamiliesWithoutCommands = "BKNOXY";

host::Point2D PlotterUnitsToInches(double x, double y) {
  return {x / kPlotterUnitsPerInch, y / kPlotterUnitsPerInch};
}

bool AllFinite(const Numbers& numbers, std::size_t count) {
  // Only the leading values a command uses are checked; a bad value further on does not spoil it.
  // A list that is too short passes, so callers test the size as well.
  for (std::size_t i = 0; i < count && i < numbers.values.size(); ++i) {
    if (!std::isfinite(numbers.values[i])) return false;
  }
  return true;
}

// Holds the state that lasts between commands. The page position of the pen is origin_ + pen_, and
// an open path_ ends at that point, so code that changes either of them must keep the sum or
// finish the path first.
class Scanner {
 public:
  Scanner(std::FILE* stream, host::Handle list) : stream_(stream), list_(list) {}

  bool Read() {
    for (;;) {
      host::BusyScope::Step();
      const int c = stream_.Get();
      if (c == CharStream::kEnd) break;
      if (IsUpperLetter(c)) {
        if (!HandleMnemonic(static_cast<char>(c))) break;
      } else if (c == kEscape) {
        // The two characters after the escape are taken unseen; a letter among them would
        // otherwise end the skipping at once and be read as a mnemonic.
        stream_.Get();
        stream_.Get();
        SkipHPGLParameters(stream_);
      } else if (IsNumberStart(c)) {
        // The first character is part of the number, so it goes back before the command reads its
        // list.
        stream_.Unget(c);
        if (!Run()) break;
      }
    }
    // The loop also breaks at a normal end of file, so the result comes from failed_ and not from
    // how the loop ended.
    FinishPath();
    return !failed_;
  }

 private:
  // ---- mnemonics

  /// Handles a two-letter mnemonic; false when the file ends inside it.
  bool HandleMnemonic(char first) {
    const int second_char = stream_.Get();
    if (second_char == CharStream::kEnd) return false;
    const int name = Mnemonic(first, static_cast<char>(second_char));
    for (const CommandMnemonic& mnemonic : kCommandMnemonics) {
      if (mnemonic.name == name) return Set(mnemonic.command);
    }
    for (const int skipped : kSkippedMnemonics) {
      if (skipped == name) {
        // The current command and the open path are left as they are, so a pen-down line can go on
        // after one of these.
        SkipHPGLParameters(stream_);
        return true;
      }
    }
    if (const std::optional<bool> handled = StateMnemonic(name)) return *handled;
    // Second letters that belong to no command of these families are read and passed over.
    if (kFamiliesWithoutCommands.find(first) != std::string_view::npos) return true;
    // Every other command has parameters that are no coordinates.
    return Set(Command::kSkipParameters);
  }

  /// The mnemonics that change the scanner's state: the label terminator, the pen and the
  /// sense of coordinates. None for any other; false when the file ends inside one.
  std::optional<bool> StateMnemonic(int name) {
    if (name == Mnemonic("DF")) {
      terminator_ = kEndOfText;
      absolute_ = true;
      return true;
    }
    if (name == Mnemonic("DT")) {
      const int c = stream_.Get();
      if (c == CharStream::kEnd) return false;
      terminator_ = static_cast<char>(c);
      return true;
    }
    if (name == Mnemonic("IN")) {
      terminator_ = kEndOfText;
      // The old pen position becomes the new origin. With the origin at (1, 1) and the pen at (2,
      // 3), the origin becomes (3, 4) and the pen (0, 0), which is the same place on the page.
      origin_ += pen_;
      pen_ = {};
      absolute_ = true;
      pen_down_ = false;
      return true;
    }
    if (name == Mnemonic("LB")) {
      // Label text can hold letters and digits that would otherwise be taken for commands and
      // coordinates, so it is passed over as a whole.
      SkipHPGLText(stream_, std::string(1, terminator_));
      return true;
    }
    if (name == Mnemonic("SM")) {
      SkipHPGLText(stream_, ";");
      return true;
    }
    if (name == Mnemonic("PA") || name == Mnemonic("PR")) {
      absolute_ = name == Mnemonic("PA");
      // The pen state outlives the change of coordinate sense: after a PD, numbers behind PA or PR
      // still draw.
      return Set(pen_down_ ? Command::kPenDownMove : Command::kPenUpMove);
    }
    if (name == Mnemonic("PD")) {
      pen_down_ = true;
      return Set(Command::kPenDownMove);
    }
    if (name == Mnemonic("PU")) {
      pen_down_ = false;
      return Set(Command::kPenUpMove);
    }
    return std::nullopt;
  }

  bool Set(Command command) {
    command_ = command;
    return true;
  }

  // ---- commands

  /// Runs the current command on the numbers that follow; false to stop scanning.
  bool Run() {
    switch (command_) {
      case Command::kPenDownMove:
        return PenDownMove();
      case Command::kPenUpMove:
        return PenUpMove();
      case Command::kArcAbsolute:
        return Arc(false);
      case Command::kArcRelative:
        return Arc(true);
      case Command::kAdvanceFull:
        return AdvanceFull();
      case Command::kAdvanceHalf:
        return AdvanceHalf();
      case Command::kCircle:
        return Circle();
      case Command::kRectangleAbsolute:
        return Rectangle(false);
      case Command::kRectangleRelative:
        return Rectangle(true);
      case Command::kWedge:
        return Wedge();
      case Command::kNone:
      case Command::kSkipParameters:
        break;
    }
    // Numbers before the first command, or behind one that is not drawn, end the open path and are
    // dropped.
    FinishPath();
    return SkipHPGLParameters(stream_);
  }

  void FinishPath() { path_.Release(); }

  /// Makes sure a path is open, beginning one at the pen.
  bool OpenPath() {
    // An open path already ends at the pen, so it is simply continued. Beginning late means that a
    // pen put down without moving leaves no empty path.
    if (path_.is_open()) return true;
    if (path_.Begin(list_, origin_ + pen_)) return true;
    failed_ = true;
    return false;
  }

  bool Failed() {
    failed_ = true;
    return false;
  }

  host::Point2D Target(double x, double y, bool relative) const {
    host::Point2D point = PlotterUnitsToInches(x, y);
    // Relative positions count from the pen, absolute ones from the origin; the origin itself is
    // not added here.
    if (relative) point += pen_;
    return point;
  }

  void MovePen(host::Point2D to) {
    pen_ = to;
    // The widest x reached since the last advance tells the advance commands how far to shift the
    // origin.
    largest_x_ = std::max(largest_x_, pen_.x);
  }

  bool PenDownMove() {
    for (;;) {
      const Numbers pair = ReadHPGLNumbers(stream_, 2);
      // An incomplete pair is dropped. This is also the usual way out: the letter or semicolon
      // behind the last pair yields an empty list, and scanning goes on.
      if (pair.values.size() < 2) return !pair.at_end;
      if (!AllFinite(pair, 2)) continue;
      const host::Point2D to = Target(pair.values[0], pair.values[1], !absolute_);
      // Both the position relative to the origin and the one on the page must be in reach. A
      // refused point leaves the pen where it was, so a relative pair after it counts from the old
      // place.
      if (!InReach(to) || !InReach(origin_ + to)) {
        NoteFarShape();
        continue;
      }
      if (!host::IsEqualReal(to.x, pen_.x) || !host::IsEqualReal(to.y, pen_.y)) {
        if (!OpenPath()) return false;
        if (!path_.LineTo(origin_ + to)) return Failed();
        MovePen(to);
      }
      if (pair.at_end) return false;
    }
  }

  bool PenUpMove() {
    FinishPath();
    // Takes a single pair; if more numbers follow, the main loop sees them and runs this command
    // again for the next pair.
    const Numbers pair = ReadHPGLNumbers(stream_, 2);
    if (pair.values.size() == 2 && AllFinite(pair, 2)) {
      const host::Point2D to = Target(pair.values[0], pair.values[1], !absolute_);
      if (InReach(to) && InReach(origin_ + to)) {
        MovePen(to);
      } else {
        NoteFarShape();
      }
    }
    return !pair.at_end;
  }

  bool Arc(bool relative) {
    // The whole list is taken so that values after the third are consumed too and not mistaken for
    // a new arc.
    const Numbers numbers = ReadHPGLNumbers(stream_, kUnlimited);
    if (numbers.values.size() >= 3 && AllFinite(numbers, 3)) {
      DrawArc(Target(numbers.values[0], numbers.values[1], relative),
              LimitSweep(host::DegreesToRadians(numbers.values[2])));
    }
    if (numbers.at_end) return false;
    return SkipHPGLParameters(stream_);
  }

  void DrawArc(host::Point2D centre, double sweep) {
    const double radius = host::PointDistance(centre, pen_);
    // The pen lies on the arc and fixes both its radius and its start angle. There is no angle
    // when the pen is at the centre, and then nothing is drawn or moved.
    const std::optional<double> start = host::GetLineAngle(centre, pen_);
    if (!InReach(centre) || !InReach(radius)) {
      NoteFarShape();
      return;
    }
    if (!start) return;
    // With the centre at (0, 0), the pen at (1, 0) and a sweep of half a turn, the radius is 1 and
    // the end is (-1, 0).
    const host::Point2D end = host::PolarOffset(centre, radius, *start + sweep);
    if (!InReach(origin_ + centre) || !InReach(origin_ + end)) {
      NoteFarShape();
      return;
    }
    if (!pen_down_) {
      // A pen that is up only travels to the arc's end.
      FinishPath();
    } else if (!host::IsEqualReal(radius, 0.0) && !host::IsEqualReal(sweep, 0.0)) {
      // A failure here is only recorded; the scan goes on and reports it at the end.
      if (OpenPath() && !path_.ArcTo({origin_ + centre, radius, *start, sweep})) failed_ = true;
    }
    MovePen(end);
  }

  bool AdvanceFull() {
    FinishPath();
    // The next frame starts where the widest x of this one ended: an origin x of 1 and a widest x
    // of 8 give 9. The path has to be finished before this, because the pen jumps to x 0. Its y
    // stays.
    origin_.x += largest_x_;
    pen_.x = 0.0;
    largest_x_ = 0.0;
    return SkipHPGLParameters(stream_);
  }

  bool AdvanceHalf() {
    FinishPath();
    // Halved first, since both the shift and the pen correction use the half. A widest x of 8
    // moves the origin by 4; a pen at x 6 becomes 2 and keeps its place on the page, while one at
    // 3 is set to 0.
    largest_x_ /= 2.0;
    origin_.x += largest_x_;
    pen_.x = pen_.x > largest_x_ ? pen_.x - largest_x_ : 0.0;
    return SkipHPGLParameters(stream_);
  }

  bool Circle() {
    FinishPath();
    const Numbers numbers = ReadHPGLNumbers(stream_, kUnlimited);
    if (!numbers.values.empty() && AllFinite(numbers, 1)) {
      // A negative radius gives the same circle, so its sign is dropped.
      const double radius = std::fabs(PlotterUnitsToInches(numbers.values[0], 0.0).x);
      const host::Point2D centre = origin_ + pen_;
      const bool in_reach = InReach(centre + host::Point2D{radius, 0.0});
      if (!in_reach) NoteFarShape();
      if (!host::IsEqualReal(radius, 0.0) && in_reach) {
        PathWriter circle;
        if (!circle.Begin(list_, centre + host::Point2D{radius, 0.0}) ||
            !circle.ArcTo({centre, radius, 0.0, host::kFullTurn})) {
          failed_ = true;
        }
        // The pen stays at the centre, so the circle's right edge has to be counted here: a pen at
        // x 2 and a radius of 3 reach 5.
        largest_x_ = std::max(largest_x_, pen_.x + radius);
      }
    }
    if (numbers.at_end) return false;
    return SkipHPGLParameters(stream_);
  }

  bool Rectangle(bool relative) {
    FinishPath();
    const Numbers numbers = ReadHPGLNumbers(stream_, kUnlimited);
    if (numbers.values.size() >= 2 && AllFinite(numbers, 2)) {
      host::Point2D size = PlotterUnitsToInches(numbers.values[0], numbers.values[1]);
      // The absolute form names the opposite corner, so taking off the pen leaves the size. A pen
      // at (2, 1) and a corner at (5, 3) give (3, 2).
      if (!relative) size -= pen_;
      const host::Point2D corner = origin_ + pen_;
      // The starting corner comes last, which closes the outline.
      const host::Point2D corners[] = {corner + host::Point2D{size.x, 0.0}, corner + size,
                                       corner + host::Point2D{0.0, size.y}, corner};
      const bool in_reach = InReach(corner) && InReach(corner + size);
      if (!in_reach) NoteFarShape();
      if (in_reach) {
        PathWriter rectangle;
        bool ok = rectangle.Begin(list_, corner);
        for (const host::Point2D& p : corners) ok = ok && rectangle.LineTo(p);
        if (!ok) return Failed();
        largest_x_ = std::max(largest_x_, pen_.x + size.x);
      }
    }
    if (numbers.at_end) return false;
    return SkipHPGLParameters(stream_);
  }

  bool Wedge() {
    FinishPath();
    const Numbers numbers = ReadHPGLNumbers(stream_, kUnlimited);
    if (numbers.values.size() >= 3 && AllFinite(numbers, 3)) {
      double radius = PlotterUnitsToInches(numbers.values[0], 0.0).x;
      double start = host::DegreesToRadians(numbers.values[1]);
      const double sweep = LimitSweep(host::DegreesToRadians(numbers.values[2]));
      // A negative radius points the other way, so it is made positive and the start turned by
      // half a turn: -2 at 0 degrees becomes 2 at 180.
      if (radius < 0.0) {
        radius = -radius;
        start += std::numbers::pi;
      }
      const host::Point2D centre = origin_ + pen_;
      const host::Point2D rim = host::PolarOffset(centre, radius, start);
      const bool in_reach = InReach(rim);
      if (!in_reach) NoteFarShape();
      if (!host::IsEqualReal(radius, 0.0) && !host::IsEqualReal(sweep, 0.0) && in_reach) {
        PathWriter wedge;
        // Centre, rim, arc and back to the centre make one closed outline; the first failing step
        // skips the rest.
        if (!wedge.Begin(list_, centre) || !wedge.LineTo(rim) ||
            !wedge.ArcTo({centre, radius, start, sweep}) || !wedge.LineTo(centre)) {
          failed_ = true;
        }
        largest_x_ = std::max(largest_x_, pen_.x + radius * std::cos(start));
      }
    }
    if (numbers.at_end) return false;
    return SkipHPGLParameters(stream_);
  }

  CharStream stream_;
  host::Handle list_;
  PathWriter path_;
  Command command_ = Command::kNone;
  host::Point2D origin_ = kPlotOrigin;
  host::Point2D pen_;
  double largest_x_ = 0.0;
  // Used by pen moves only; arcs and rectangles have separate absolute and relative commands.
  bool absolute_ = true;
  bool pen_down_ = false;
  char terminator_ = kEndOfText;
  bool failed_ = false;
};

}  // namespace

bool ReadHPGLCommands(std::FILE* stream, host::Handle list) { return Scanner(stream, list).Read(); }

}  // namespace tormid::hpgl

/// Reads an HP-GL plot file into the document; 1 when everything read was built.
SARVELLO_EXPORT int LF_ImportHPGL(std::FILE* stream) {
  if (!stream) return 0;
  return tormid::RunImport([&] {
    bool read = false;
    {
      // The inner block ends the busy scope before the notify window is told and the import is
      // closed.
      host::BusyScope busy;
      read = tormid::hpgl::ReadHPGLCommands(stream, tormid::TargetList());
    }
    host::SendMessage(tormid::Bound().state->notify_window, host::kWmCommand,
                      tormid::hpgl::kImportEndedCommand, 0);
    tormid::EndImport(0);
    host::TraceText("Finish importing hpgl file");
    return read ? 1 : 0;
  });
}
