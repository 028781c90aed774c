#pragma once
// The frame that every import shares: the text-building context and the busy state as scope
// guards, placement of an incoming drawing by one of nine anchors of its box, the colour layers
// that imported objects go into, and the end of an import.
//
//   SARVELLO_EXPORT int ReadSomething(std::FILE* stream) {
//     return RunImport([&] {
//       TextBuildScope text;
//       if (!text.ok()) return EndImport(0);
//       std::optional<host::Point2D> offset = PutBoxWithTab(box);
//       if (!offset) return 0;
//       int result;
//       {
//         host::BusyScope busy;
//         result = ReadSomethingBody(stream, text.build(), *offset);
//       }
//       text.Close();
//       return EndImport(result);
//     });
//   }

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "host/entity.h"
#include "host/geometry_types.h"
#include "host/guards.h"
#include "host/point_input.h"
#include "host/records.h"
#include "host/text.h"

namespace tormid {

using host::Anchor;
using host::AnchorPoint;
using host::kFirstAnchor;
using host::kLastAnchor;

/// The anchor that Tab moves to: the next one, the last wrapping to the first.
int NextAnchor(int anchor);

/// What the placement of a box ended with.
struct BoxPlacement {
  bool placed = false;        // the user clicked
  host::Point2D offset;       // click minus anchor point; when not placed, the point request's
  int anchor = kFirstAnchor;  // the anchor in use when the request ended
  host::FuncStatus status;    // as the last point request left it
};

/// Lets the user place a drawing's box with one click while it hangs at an anchor; Tab moves
/// to the next anchor. Each call starts again at the first anchor. No prompt is shown.
BoxPlacement PlaceBoxWithTab(const host::Box2D& box);
/// The offset to add to every coordinate read, or none when the user did not place the box.
std::optional<host::Point2D> PutBoxWithTab(const host::Box2D& box);

/// The text-building context of a reader that makes text, open from construction to Close()
/// or the end of the scope, whichever comes first.
class TextBuildScope {
 public:
  TextBuildScope() : open_(host::BeginTextBuild(build_)) {}
  ~TextBuildScope() { Close(); }
  TextBuildScope(const TextBuildScope&) = delete;
  TextBuildScope& operator=(const TextBuildScope&) = delete;

  /// False when the context could not be opened; nothing may then be read.
  bool ok() const { return open_; }
  host::TextBuild& build() { return build_; }
  void Close() {
    if (open_) host::EndTextBuild(build_);
    open_ = false;
  }

 private:
  host::TextBuild build_;
  bool open_ = false;
};

/// The drawing layer of the colour with this name, created with the colour when there is none
/// yet; 0 when it could not be created.
host::Handle EnsureColorLayer(const std::string& name, host::Rgb rgb);

/// The list that receives new objects.
host::Handle TargetList();

/// What the import under way passed over, told to the host when it ends.
/// A shape with a coordinate or length beyond reach (see InReach) was skipped.
void NoteFarShape();
/// An entity of a kind the reader does not draw, by its name in the file.
void NotePassedOverKind(std::string_view kind);
/// The file is written in a form of its format that the reader cannot read, named in the plural
/// ("binary DXF files").
void NoteUnreadDialect(std::string_view dialect);
/// Forgets what was noted; every import starts so.
void ForgetPassedOver();

/// Tells the host what the import under way passed over, and forgets it.
void TellPassedOver();
/// Ends an import that was refused before anything came in: tells the host what was noted, and
/// nothing else. Returns the result it is given.
int RefuseImport(int result);
/// Ends an import: tells the host what it passed over, clears the selection and tells the host
/// to refresh its import list.
/// Returns the result it is given, so that a reader can end with `return EndImport(result);`.
int EndImport(int result);

/// Runs an import entry point's body so that no exception leaves the module: running out of
/// memory, or any other failure, gives result 0 with the busy state ended. Objects built
/// before stay in the document.
template <class Body>
int RunImport(Body&& body) noexcept {
  ForgetPassedOver();
  return host::RunRoutine(std::forward<Body>(body));
}

}  // namespace tormid
