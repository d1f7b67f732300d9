#pragma once
// The window's pictures, drawn in code so the program carries no image files.

#include <QIcon>
#include <QPixmap>

namespace orv {

// A cartridge with its label, for the checksum and header tabs.
QPixmap cartridgePicture(QSize size);
// The About picture.
QPixmap aboutPicture(QSize size);
// A small coloured glyph for a top-level tab.
QIcon tabIcon(const QString& key);

} // namespace orv
