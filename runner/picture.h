#pragma once
// The picture: what the screen would show, as plain SVG at the drawing's true size on a white
// ground. One <g> for each colour layer in palette order, in its colour; in it one
// <path data-kind="..."> for each object in list order, closed shapes filled by the even-odd
// rule and open ones stroked. `d` holds document inches exactly (absolute M, L, C and Z); the
// flip of y is a transform on an outer <g>. Guides and panel frames carry no data-kind.

#include <filesystem>
#include <string>

namespace runner {

/// Writes the picture into a file as it is made, so that the text of a large drawing is never
/// held whole. Empty on success; otherwise what went wrong, and the file is as it was.
std::string WritePicture(const std::filesystem::path& target);
/// The picture as one text.
std::string DrawPicture();

}  // namespace runner
