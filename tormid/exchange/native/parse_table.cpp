// The native format's records, from the one list in record_tags.h: it makes both the exported
// callbacks, DrawingParse<KEYWORD>, and the table that the parser is handed, so a record cannot
// have a callback without a tag or the other way round.

#include "tormid/exchange/native/parse_table.h"

#include "host/export.h"
#include "host/guards.h"
#include "tormid/exchange/native/record_handlers.h"
#include "tormid/exchange/native/record_tags.h"

namespace tormid::native {

namespace {

/// Runs a handler for the parser: no exception leaves the module, and a callback without its
/// records is a failure.
int RunHandler(RecordHandler handler, const host::DrawingVersionRecord* version,
               host::TokenBuffer* first, host::TokenBuffer* second, void* context) {
  constexpr int kFailed = static_cast<int>(ParseResult::kBuildFailed);
  if (!version || !context) return kFailed;
  return host::GuardExport(kFailed, kFailed, [&] {
    const Record record{*version, RecordFields(first), RecordFields(second)};
    return static_cast<int>(handler(record, *static_cast<DrawingParseContext*>(context)));
  });
}

}  // namespace

}  // namespace tormid::native

#define SARVELLO_DRAWING_CALLBACK(keyword, handler)                                               \
  SARVELLO_EXPORT int DrawingParse##keyword(const host::DrawingVersionRecord* version,            \
                                            host::TokenBuffer* first, host::TokenBuffer* second,  \
                                            void* context) {                                      \
    return tormid::native::RunHandler(&tormid::native::handler, version, first, second, context); \
  }
#define SARVELLO_TAGGED_CALLBACK(keyword, tag, handler) SARVELLO_DRAWING_CALLBACK(keyword, handler)

SARVELLO_DRAWING_RECORDS(SARVELLO_TAGGED_CALLBACK)
SARVELLO_UNTAGGED_DRAWING_RECORDS(SARVELLO_DRAWING_CALLBACK)

namespace tormid::native {

host::DrawingParseTable BuildDrawingParseTable() {
#define SARVELLO_TABLE_ENTRY(keyword, tag, handler) {tag, &DrawingParse##keyword},
  return {SARVELLO_DRAWING_RECORDS(SARVELLO_TABLE_ENTRY)};
#undef SARVELLO_TABLE_ENTRY
}

}  // namespace tormid::native
