#pragma once
// The fixer's pictures, drawn in code so the program carries no image files.

#include <QPixmap>

namespace orv::fixer {

enum class RomPicture { Neutral, Correct, Wrong };

// A page marked ROM: white (neutral), green with a tick, red with a cross.
QPixmap romPicture(RomPicture kind, int side = 32);
QPixmap brazilFlag(QSize size);
QPixmap usFlag(QSize size);
QPixmap questionMark(int side);
QPixmap openIcon(int side);
QPixmap fixIcon(int side);
QPixmap aboutPicture(QSize size);

} // namespace orv::fixer
