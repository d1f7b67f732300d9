#pragma once
// The fixer's pictures, drawn in code so the program carries no image files.

#include "platform/rompicture.h"

#include <QPixmap>

namespace orv::fixer {

using orv::RomPicture;
using orv::romPicture;

QPixmap brazilFlag(QSize size);
QPixmap usFlag(QSize size);
QPixmap questionMark(int side);
QPixmap openIcon(int side);
QPixmap fixIcon(int side);
QPixmap aboutPicture(QSize size);

} // namespace orv::fixer
