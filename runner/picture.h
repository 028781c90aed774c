#pragma once
// The picture: what the screen would show, as plain SVG at the drawing's true size on a white
// ground. One <g> for each colour layer in palette order, in its colour; in it one
// <path data-kind="..."> for each object in list order, closed shapes filled by the even-odd
// rule and open ones stroked. `d` holds document inches exactly (absolute M, L, C and Z); the
// flip of y is a transform on an outer <g>. Guides and panel frames carry no data-kind.

#include <string>
#include <vector>

namespace runner {

/// The picture as the pieces of text it is made of, in order, so that the text of a large
/// drawing is written out without ever being joined.
std::vector<std::string> DrawPicturePieces();
/// The picture as one text.
std::string DrawPicture();

}  // namespace runner
