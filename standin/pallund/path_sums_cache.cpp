#include "standin/pallund/path_sums_cache.h"

namespace standin::pallund {

PathSums* PathSumsCache::Find(host::Handle path) {
  if (Entry* entry = EntryOf(path)) return &entry->sums;
  return nullptr;
}

PathSums& PathSumsCache::Keep(host::Handle path) {
  if (Entry* entry = EntryOf(path)) return entry->sums;
  if (!entries_) entries_ = std::make_unique<Entries>();
  const std::size_t set = SetOf(path);
  Entry* oldest = &(*entries_)[set];
  for (std::size_t way = set; way < set + kWays; ++way) {
    Entry& entry = (*entries_)[way];
    if (entry.path == host::kNoHandle) {
      oldest = &entry;
      break;
    }
    // Ages count back from the clock, so that they stay in order when it wraps.
    if (clock_ - entry.used > clock_ - oldest->used) oldest = &entry;
  }
  *oldest = Entry{path, ++clock_, PathSums{}};
  last_ = oldest;
  return oldest->sums;
}

PathSumsCache::Entry* PathSumsCache::EntryOf(host::Handle path) {
  // Most calls ask for the path asked for last, the one being built.
  if (last_ != nullptr && last_->path == path && path != host::kNoHandle) return last_;
  if (!entries_ || path == host::kNoHandle) return nullptr;
  const std::size_t set = SetOf(path);
  for (std::size_t way = set; way < set + kWays; ++way) {
    Entry& entry = (*entries_)[way];
    if (entry.path == path) {
      entry.used = ++clock_;
      last_ = &entry;
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace standin::pallund
