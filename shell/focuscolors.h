#pragma once
// Edit and combo boxes take FocusColor while they hold the focus and
// UnfocusedColor otherwise; one event filter serves every listed box.

#include <QStringList>

class QWidget;

namespace orv {

// Where a filter reads its two colours, at the moment of each event.
struct FocusColorSource {
    const unsigned int* focus;
    const unsigned int* unfocused;
};

// The listed boxes under root take the window's colours.
void installFocusColors(QWidget* root, const QStringList& names);
// One box takes the colours of `colors` (a page's context).
void installFocusColors(QWidget* box, FocusColorSource colors);
// The colour a box shows now (for tests and the renderer).
unsigned int backgroundOf(const QWidget* box);

} // namespace orv
