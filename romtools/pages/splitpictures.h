#pragma once
// The example pictures of the split and HI/LO tabs, drawn in code.

class QLabel;
class QWidget;

namespace orv {

enum class SplitPicture { EqualParts, HiLoSplit, HiLoJoin };

// A label showing the picture; it has no behaviour.
QLabel* examplePicture(QWidget* parent, SplitPicture kind);

} // namespace orv
