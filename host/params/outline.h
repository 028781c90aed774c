#pragma once
// The parameter record of the outline and inline commands, one kept by the host for each of
// them and filled by the outline dialog. The command writes the distances back as their
// absolute values.

#include <cstdint>

namespace host {

/// Which way the outline goes. Any other value acts as outward.
enum class OutlineSide : std::int16_t {
  kOutward = 0,
  kInward = 1,
  kOutwardWithoutHoles = 2,  // outward, the shapes' holes ignored
};

struct OutlineParams {
  std::int32_t reserved = 0;       // not read by the commands
  std::int16_t colour = 0;         // palette entry whose layer receives the new paths
  double second_distance = 0.0;    // inches: band width of a two-distance pass; 0 for none
  double distance = 0.0;           // inches: the offset of every pass
  std::int32_t spare = 0;          // not read
  std::uint16_t repeat_count = 1;  // passes
  std::int16_t corner = 1;         // 0 bevel, 1 round, 2 mitre
  std::int16_t spare_word = 0;     // not read
  bool weld = false;               // the closed results of each offset are united
  bool percent = false;            // distances are percentages of the selection's size
  bool orient = true;              // shapes nested and oriented before the offset
  bool contour_only = false;       // each pass writes the offset contour alone
  bool keep_objects = false;       // the selected objects stay in the drawing
  std::int16_t spare_flag = 0;     // not read
  OutlineSide side = OutlineSide::kOutward;
};

}  // namespace host
