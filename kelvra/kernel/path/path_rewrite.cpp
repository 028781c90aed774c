/*
 * Writes the segments to a fresh short-form record, converts that when the path was long, and
 * moves it over the path last, so that a failure leaves the path untouched.
 */
#include "kelvra/kernel/path/path_rewrite.h"

#include <utility>

#include "kelvra/kernel/path/path_form.h"
#include "kelvra/kernel/path/path_segments.h"

namespace kelvra {

Code RewritePath(PathRecord& path, std::span<const Segment> segments) {
  const Result<bool> long_form = PathIsLongForm(path);
  if (!long_form) return long_form.code();
  Result<PathRecord> written = WritePath(segments);
  if (!written) return written.code();
  if (*long_form) {
    if (const Code code = short2long(*written); Failed(code)) return code;
  }
  path = std::move(*written);
  return Code::kDone;
}

}  // namespace kelvra
