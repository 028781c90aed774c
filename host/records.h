#pragma once
// The host's shared records: its state, settings, view, cursors and a command's status word.
// They belong to the host; the modules read them and write only the fields their commands name.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/entity.h"
#include "host/geometry_types.h"

namespace host {

struct HostSettings {
  int text_import_option = 0;
  int driver_option = 0;
  int passes = 1;
  double border_distance = 0.0;
  bool border = false;
  double pen_width = 0.02;
  double fill_angle = 0.0;
  double panel_margin = 0.0;
  bool feed_after_job = false;
  bool weed_border = false;
  bool ignore_neighbours = false;
  bool fill_when_plotting = false;
  bool pause_per_colour = false;
  bool layer_extra = false;
};

enum class DisplayMode : int { kDrawing = 0, kPanelView = 1, kOther = 2 };

struct RasterImageRecord;

inline constexpr std::size_t kSettingsBlockSize = 1410;

struct HostState {
  HostSettings settings;
  int frame_window = 1;
  int client_window = 2;
  int notify_window = 3;
  bool moved_to_layer = false;
  int fill_word = 0;
  int walk_word = 0;
  bool raster_loaded = false;
  bool section6_seen = false;
  bool guides_locked = false;
  bool guides_hidden = false;
  DisplayMode display_mode = DisplayMode::kDrawing;
  int group_base = 0;
  Handle current_node = kNoHandle;
  Handle edited_layout_list = kNoHandle;
  std::uint32_t selection_count = 0;
  std::string text_buffer;
  Handle current_list = kNoHandle;
  std::vector<float> panel_sizes;
  RasterImageRecord* current_raster = nullptr;
  RasterImageRecord* first_raster = nullptr;
  int font = 0;
  int style = 0;
  double text_size = 1.0;
  std::array<std::uint8_t, kSettingsBlockSize> settings_block{};
  double default_overlap = 0.5;
  double default_page_gap = 1.0;
  int default_repeat = 1;
  int panel_attribute = 0;
  double curve_tolerance = 0.001;  // flattening for plots, inches
  std::string document_name = "Untitled";
  std::uint32_t monitor_id = 0;
};

struct ViewRecord {
  double scale = 128.0;  // pixels per inch, a power of two
  double near_tolerance = 0.05;
  double hit_tolerance = 0.02;
  Box2D page_box{{0.0, 0.0}, {24.0, 100.0}};
};

struct CursorTable {
  int standard = 4;
  int placement = 7;
  int box = 12;
};

/// The command status word: what a command or a point request ended with. A positive value
/// hands a host command number back.
enum class StatusWord : int {
  kNone = 0,
  kPoint = -1,
  kDone = -2,
  kNothingDone = -3,
  kEnded = -4,
  kKey = -5,
  kReadoutEdited = -6,
};

namespace status_flag {
inline constexpr int kToggle = 0x1;  // also: proportional
inline constexpr int kArcTextOption = 0x2;
inline constexpr int kFromCentre = 0x4;  // also: copy, or the command's variant
inline constexpr int kConstrain = 0x8;
}  // namespace status_flag

enum class InputEvent : int { kNone = 0, kClick = 1, kDrag = 2 };

struct FuncStatus {
  StatusWord status = StatusWord::kNone;
  int flags = 0;
  int event = 0;  // InputEvent, or the key code with kKey

  bool Has(int flag) const { return (flags & flag) != 0; }
  bool IsClick() const { return event == static_cast<int>(InputEvent::kClick); }
  bool IsDrag() const { return event == static_cast<int>(InputEvent::kDrag); }
};

struct ReadoutValues {
  double width = 0.0;
  double height = 0.0;
  double overlap = 0.0;
  double gap = 0.0;
  bool feed_after_job = false;
  bool weed_border = false;
  int strip_count = 0;
  Point2D origin;
  double page_width = 0.0;
  double page_length = 0.0;
};

/// Screen coordinates: (x, -y) times the view scale, kept as doubles so nothing is rounded.
struct ClientPoint {
  double x = 0.0;
  double y = 0.0;
};

}  // namespace host
