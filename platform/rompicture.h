#pragma once
// The state picture of a checked ROM image, drawn in code: a page marked ROM
// (neutral), green with a tick (correct), red with a cross (wrong). Both
// programs show it, so it lives below both.

#include <QPixmap>

namespace orv {

enum class RomPicture { Neutral, Correct, Wrong };

QPixmap romPicture(RomPicture kind, int side = 32);

} // namespace orv
