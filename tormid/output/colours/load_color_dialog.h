#pragma once
// The load-colour dialog: the colour specs dialog's colours ("Current Colors") beside a vinyl
// library ("Library Colors", chosen by vendor and type). The user copies library colours into
// the list or takes colours out of it. It works on a copy, which only OK writes back.

#include <cstdint>

#include "host/dialogs.h"
#include "tormid/output/colours/color_info.h"
#include "tormid/output/colours/vinyl_library.h"

namespace tormid::colours {

class TKVLoadColorDialog : public host::TKVGenericDialog {
 public:
  /// `items` are the vendor and type combo boxes. The caller's list, count and capacity get
  /// the working copy back on OK.
  TKVLoadColorDialog(host::TWindow* parent, ColorNodes& nodes, std::int16_t& count,
                     std::int16_t& capacity, std::int16_t palette_count,
                     const VinylLibrary& library, std::span<host::ItemDataInfo> items);

  void SetupWindow() override;
  void CheckEnability() override;

 private:
  void Ok(host::DialogMessage& message);
  void AddButtonMsg(host::DialogMessage& message);
  void RemoveButtonMsg(host::DialogMessage& message);
  void SelectVendor(host::DialogMessage& message);
  void SelectType(host::DialogMessage& message);
  void WMPaint(host::DialogMessage& message);
  void WMChildResponse(host::DialogMessage& message);

  void PrepareType(host::TKVComboBox& types);
  void PrepareColor();
  /// A name for a library colour that no working node has: the name, else the name followed
  /// by the first unused number, cut so that it keeps to the field.
  std::string UniqueName(const std::string& name) const;
  void DrawCurrColorList(host::DeviceContext& context) const;
  void DrawLibColorList(host::DeviceContext& context) const;
  int VendorIndex() const;
  int TypeIndex() const;

  host::TListBox& current_list_;
  host::TListBox& library_list_;
  ColorNodes& callers_nodes_;
  std::int16_t& callers_count_;
  std::int16_t& callers_capacity_;
  std::int16_t palette_count_;
  const VinylLibrary& library_;
  ColorNodes working_;
  std::int16_t working_count_ = 0;
  std::int16_t working_capacity_ = 0;
};

}  // namespace tormid::colours
