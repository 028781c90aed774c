#include "kelvra/effects/kerning/kern_one_word.h"

#include <algorithm>

#include "host/entities.h"
#include "host/guards.h"
#include "kelvra/effects/kerning/ink_spacing.h"
#include "kelvra/kernel/module.h"
#include "kelvra/kernel/report_status.h"
#include "kelvra/regions/conversion.h"
#include "kelvra/regions/region_measure.h"
#include "kelvra/regions/region_orient.h"

namespace kelvra {

namespace {

/// In the overlapping mode the letters reach into each other by this share of the narrower
/// letter's width, or of the reference size when that is less.
constexpr double kOverlapShare = 0.1;

/// What closing one gap takes, before any spacing: the movement that makes the letters touch
/// and where they touch.
struct ClosedGap {
  double correction = 0.0;
  GapPoints at;
};

/// Closes every gap: minus the measured gap, or, for letters that share no height, the gap
/// between their boxes.
Result<std::vector<ClosedGap>> CloseGaps(const std::vector<Letter>& letters,
                                         std::span<double> gaps) {
  std::vector<ClosedGap> closed;
  closed.reserve(gaps.size());
  for (std::size_t j = 0; j < gaps.size(); ++j) {
    const Letter& left = letters[j];
    const Letter& right = letters[j + 1];
    Result<std::optional<LetterGap>> gap = LetterDistance(left, right, kKerningTolerance);
    if (!gap) return gap.code();
    if (*gap) {
      closed.push_back({-(*gap)->gap, {(*gap)->on_left, (*gap)->on_right}});
    } else {
      closed.push_back({left.box.max.x - right.box.min.x, {left.box.max, right.box.min}});
    }
    gaps[j] = closed.back().correction;
  }
  return closed;
}

/// A narrow letter between two wide ones may let the outer two collide once every gap is
/// closed; the second gap then closes only until the third letter touches the first.
Code KeepClearOfSecondNeighbours(const std::vector<Letter>& letters,
                                 const std::vector<ClosedGap>& closed, std::span<double> gaps) {
  for (std::size_t k = 2; k < letters.size(); ++k) {
    // How far letter k comes towards letter k - 2 once both gaps between them are closed;
    // negative when it moves away, and then it cannot collide.
    const double travel = -(closed[k - 1].correction + closed[k - 2].correction);
    const double space = letters[k].box.min.x - letters[k - 2].box.max.x;
    if (space >= travel) continue;
    Result<std::optional<LetterGap>> apart =
        LetterDistance(letters[k - 2], letters[k], kKerningTolerance);
    if (!apart) return apart.code();
    if (*apart && (*apart)->gap < travel) gaps[k - 1] = -(*apart)->gap - closed[k - 2].correction;
  }
  return Code::kDone;
}

void AddModeSpacing(std::vector<Letter>& letters, const std::vector<ClosedGap>& closed,
                    double reference_size, KerningMode mode, std::span<double> gaps) {
  for (std::size_t j = 0; j < gaps.size(); ++j) {
    Letter& left = letters[j];
    Letter& right = letters[j + 1];
    if (mode == KerningMode::kOverlapping) {
      const double narrower = std::min(left.box.Width(), right.box.Width());
      gaps[j] -= std::min(kOverlapShare * narrower, kOverlapShare * reference_size);
    } else {
      gaps[j] += InkSpacing(left, right, closed[j].at, reference_size, mode, HostProgress());
    }
  }
}

}  // namespace

Result<std::vector<Letter>> LetterRegionLists(host::Handle before_first, std::size_t count) {
  std::vector<Letter> letters;
  letters.reserve(count);
  host::Handle at = before_first;
  for (std::size_t i = 0; i < count; ++i) {
    at = host::GetEntityRecord(at).next;
    if (at == host::kNoHandle) return Code::kBadArgument;
    Letter& letter = letters.emplace_back();
    Result<RegionList> regions = ReadEntityRegions(at, ConversionMode::kCompoundsBySize);
    if (!regions) return regions.code();
    letter.regions = std::move(*regions);
    Result<Box2D> box = RegionListBBox(letter.regions);
    if (!box) return box.code();
    letter.box = *box;
    if (const Code code = OrientRegionTree(letter.regions, Winding::kOutlinesCounterClockwise);
        Failed(code)) {
      return code;
    }
  }
  return letters;
}

Code KernWord(host::Handle before_first, double reference_size, KerningMode mode,
              std::span<double> gaps, double& spacing) {
  if (gaps.empty()) return Code::kBadArgument;
  host::BusyScope::Step();
  if (mode == KerningMode::kOff) {
    std::fill(gaps.begin(), gaps.end(), 0.0);
    return Code::kDone;
  }
  Result<std::vector<Letter>> letters = LetterRegionLists(before_first, gaps.size() + 1);
  if (!letters) return letters.code();
  host::BusyScope::Step();
  Result<std::vector<ClosedGap>> closed = CloseGaps(*letters, gaps);
  if (!closed) return closed.code();
  host::BusyScope::Step();
  if (const Code code = KeepClearOfSecondNeighbours(*letters, *closed, gaps); Failed(code)) {
    return code;
  }
  host::BusyScope::Step();
  if (mode != KerningMode::kTouching) {
    AddModeSpacing(*letters, *closed, reference_size, mode, gaps);
    host::BusyScope::Step();
  }
  spacing *= SpacingValueFactor(mode);
  return Code::kDone;
}

}  // namespace kelvra

SARVELLO_EXPORT std::int16_t KernOneWord(host::Handle before_first, double reference_size,
                                         std::int16_t count, std::int16_t /*unused*/,
                                         std::int16_t mode, double* gaps, double* spacing) {
  using kelvra::Code;
  const Code code = host::GuardExport(Code::kOutOfMemory, Code::kGeometryError, [&] {
    if (count < 2 || gaps == nullptr || spacing == nullptr) return Code::kBadArgument;
    const std::span<double> entries(gaps, static_cast<std::size_t>(count) - 1);
    return kelvra::KernWord(before_first, reference_size, kelvra::ModeOf(mode), entries, *spacing);
  });
  kelvra::ReportStatus(code);
  return static_cast<std::int16_t>(code);
}
