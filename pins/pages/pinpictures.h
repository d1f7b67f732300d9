#pragma once
// The pictures of the pin tabs, drawn in code: the arrow under each pin label
// and the two EPROM packages of the pin-out picture.

#include <QPixmap>

namespace orv {

// The 16 x 16 downward arrow between a pin's label and its box, the same on
// every pin tab.
const QPixmap& pinArrowPicture();

// Packages on a 126 x 432 transparent canvas whose pin rows sit at
// `rowCentre(r)`: the 42-pin 27C322 fills all 21 rows, the 28-pin 27C512 the
// upper 14.
inline constexpr int kChipWidth = 126;
inline constexpr int kChipHeight = 432;
QPixmap eprom27C322Picture();
QPixmap eprom27C512Picture();

} // namespace orv
