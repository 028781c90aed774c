// Compounds: the path-family objects that records open and close, nested up to the depth that
// the context holds, and the texts that they frame.

#include "host/layers.h"
#include "host/messages.h"
#include "host/path_builder.h"
#include "host/state.h"
#include "host/text.h"
#include "tormid/exchange/native/build_rules.h"
#include "tormid/exchange/native/drawing_build.h"
#include "tormid/exchange/native/text_build.h"

namespace tormid::native {

namespace {

/// The sub-kind of the object that a compound kind makes; none for a text or an unknown kind.
std::optional<host::SubKind> SubKindOf(CompoundKind kind) {
  switch (kind) {
    case CompoundKind::kPath:
      return host::SubKind::kPath;
    case CompoundKind::kCompound:
      return host::SubKind::kCompound;
    case CompoundKind::kPanelLayout:
      return host::SubKind::kPanelLayout;
    case CompoundKind::kLabel:
      return host::SubKind::kLabel;
    case CompoundKind::kDimension:
      return host::SubKind::kDimension;
    default:
      return std::nullopt;
  }
}

bool IsKnownKind(int kind) {
  return kind == static_cast<int>(CompoundKind::kText) ||
         SubKindOf(static_cast<CompoundKind>(kind)).has_value();
}

/// Finishes the object of a depth; a path that never got a segment is dropped.
void FinishObject(CompoundKind kind, host::Handle object) {
  if (object == host::kNoHandle) return;
  host::FinishEntity(object);
  if (kind == CompoundKind::kPath && host::CountChain(object) < 2) host::DeleteEntity(object);
}

void CloseDepth(DrawingParseContext& context) {
  const auto depth = static_cast<std::size_t>(context.depth);
  context.open_objects[depth] = host::kNoHandle;
  context.kinds[depth] = CompoundKind::kNone;
  --context.depth;
  const auto outer = static_cast<std::size_t>(context.depth);
  context.current_compound = context.open_objects[outer];
  context.current_compound_kind = context.kinds[outer];
}

}  // namespace

void InitParseContext(DrawingParseContext& context, host::Point2D offset, bool merge) {
  context = DrawingParseContext{};
  context.offset = offset;
  context.merge = merge;
  context.group_base = host::GetHostState().group_base;
  const host::Handle layer = host::GetDrawingEntityList();
  context.targets[0] = layer;
  context.panel_targets[0] = layer;
  InitTextDefaults(context);
}

ParseResult BeginCompound(DrawingParseContext& context, int kind_number) {
  if (!IsKnownKind(kind_number)) return ParseResult::kUnknownCompound;
  if (context.depth + 1 >= kDepthLevels) {
    // The reader refuses the file; the user learns why rather than only that it failed.
    host::ShowMessageNumber(host::Message::kCompoundsTooDeep);
    return ParseResult::kOutOfPlace;
  }
  if (!HoldsObjects(context)) return ParseResult::kOutOfPlace;
  const auto kind = static_cast<CompoundKind>(kind_number);
  const auto here = static_cast<std::size_t>(context.depth);
  const host::Handle parent =
      kind == CompoundKind::kPanelLayout ? context.panel_targets[here] : context.targets[here];
  if (parent == host::kNoHandle) return ParseResult::kOutOfPlace;
  context.compound_seen = true;

  const auto deeper = here + 1;
  if (kind == CompoundKind::kText) {
    // A text only gathers its strings here; its object is made when it ends.
    context.depth = static_cast<int>(deeper);
    context.kinds[deeper] = kind;
    context.targets[deeper] = parent;
    context.panel_targets[deeper] = host::kNoHandle;
    context.open_objects[deeper] = host::kNoHandle;
    context.string_count = 1;
    return ParseResult::kTaken;
  }
  const auto built = host::BeginPathEntity(parent, *SubKindOf(kind), context.pattern);
  if (!built) return ParseResult::kBuildFailed;
  context.depth = static_cast<int>(deeper);
  context.kinds[deeper] = kind;
  context.open_objects[deeper] = built->object;
  context.targets[deeper] = built->object;
  // Only an open layout takes panel layouts' records; elsewhere none may be nested.
  context.panel_targets[deeper] =
      kind == CompoundKind::kPanelLayout ? built->object : host::kNoHandle;
  context.current_compound = built->object;
  context.current_compound_kind = kind;
  return Tagged(context, built->object);
}

ParseResult EndCompound(DrawingParseContext& context) {
  if (!context.compound_seen || context.depth == 0) return ParseResult::kOutOfPlace;
  const CompoundKind kind = KindAtDepth(context);
  ParseResult result = ParseResult::kTaken;
  if (kind == CompoundKind::kText) {
    result = EndText(context);
  } else {
    FinishObject(kind, context.open_objects[static_cast<std::size_t>(context.depth)]);
  }
  CloseDepth(context);
  return result;
}

void FinishOpenObjects(DrawingParseContext& context) {
  while (context.depth > 0) {
    const CompoundKind kind = KindAtDepth(context);
    if (kind != CompoundKind::kText) {
      FinishObject(kind, context.open_objects[static_cast<std::size_t>(context.depth)]);
    }
    CloseDepth(context);
  }
  CloseText(context);
}

}  // namespace tormid::native
