#pragma once
// Colours and their layers. A colour is an entry of the colour list; its handle is the
// "colour value". Each colour has one layer in the drawing list and one in the panel view, and a
// layer handle is the head of that layer's objects.

#include <cstddef>
#include <string>

#include "host/entity.h"

namespace host {

/// The first layer record of the drawing list, or of the panel view's list in that mode.
Handle GetFirstLayer();
/// The current colour's layer in the list of the display mode: where new objects go.
Handle GetDrawingEntityList();
/// The layer of a top-level object; of a group, that of its first member.
Handle GetEntityLayer(Handle object);
/// The layer of a colour in list 20 (drawing) or 21 (panel view).
Handle GetLayerForColor(Handle list, Handle colour);
/// The colour of a layer.
Handle GetOwnerList(Handle layer);
/// The state of a layer's colour (3: hidden or locked); kHidden for what is no layer.
ColorState GetLayerState(Handle layer);
std::size_t GetColorCount();
/// Palette index to colour handle; 0 when out of range.
Handle GetColorValue(std::size_t index);
const ColourDetail* GetColorEntry(Handle colour);
std::string GetColorName(Handle colour);
bool SetColorState(Handle colour, ColorState state);
/// Makes current_list follow the current colour.
void RefreshColorStates();
/// Adds a colour with its two layers, last in the palette; gives the colour. Components are
/// taken modulo 256.
Handle CreateColorLayer(const std::string& name, Rgb rgb, const std::string& information = {});
bool ChangeColorEntry(Handle colour, const ColourDetail& detail);
bool DeleteColorEntry(Handle colour);
/// True when the colour's layers are empty.
bool IsColorUnlocked(Handle colour);
/// Whether the colour specs may be edited; always here.
bool ColorSpecsAvailable();
/// The drawing layer (list 20) of the first colour with this whole name; 0 when none.
Handle GetColorLayerByName(const std::string& name);
/// The same in the panel view's list 21.
Handle FindColorLayerByName(const std::string& name);
bool ColorLayerExists(const std::string& name);
/// The first colour with these components (modulo 256); 0 when none.
Handle FindColorByRGB(Rgb rgb);

}  // namespace host
