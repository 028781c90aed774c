#pragma once
// The colour specs dialog: the user renames, recolours, deletes and adds colour layers and
// edits their vinyl data. It works on a node list read from the palette and applies it on OK.

#include <array>
#include <cstdint>

#include "host/dialogs.h"
#include "host/export.h"
#include "host/windowing.h"
#include "tormid/output/colours/color_info.h"

namespace tormid::colours {

inline constexpr int kColourSpecItems = 5;

class TKVColorInfoDialog : public host::TKVGenericDialog {
 public:
  /// `current` is the palette index of the colour to make current on OK; `items` the five
  /// text edits.
  TKVColorInfoDialog(host::TWindow* parent, std::int16_t current,
                     host::CustomColours* custom_colours, std::span<host::ItemDataInfo> items);

  void SetupWindow() override;
  void CheckEnability() override;

 private:
  void Ok(host::DialogMessage& message);
  void DeleteButtonMsg(host::DialogMessage& message);
  void NewButtonMsg(host::DialogMessage& message);
  void LoadButtonMsg(host::DialogMessage& message);
  void ChangeButtonMsg(host::DialogMessage& message);
  void WMPaint(host::DialogMessage& message);
  void WMChildResponse(host::DialogMessage& message);

  void ReadPalette();
  void SetColorInfoMsg();
  void DrawColorBox(host::DeviceContext& context) const;
  void Repaint();
  void EditChanged(int item);
  void SelectionChanged(bool selection_changed);
  void SelectCurrentRow();
  bool HasCurrent() const { return current_ >= 0 && current_ < count_; }
  /// Applies the nodes to the palette; gives the palette index that the current colour has now.
  int ApplyToPalette();

  host::TListBox& list_;
  ColorNodes nodes_;
  std::int16_t count_ = 0;
  std::int16_t capacity_ = 0;
  int current_ = -1;
  std::int16_t palette_count_ = 0;
  int colour_to_make_current_ = -1;
  host::CustomColours* custom_colours_;
};

}  // namespace tormid::colours

/// Runs the colour specs dialog over the palette; 1 when it ended with OK and the changes were
/// applied, else 0 and nothing changed.
SARVELLO_EXPORT int ModifyColorInfos(int parent_window, std::int16_t current,
                                     host::CustomColours* custom_colours);
