#pragma once
// Edit and combo boxes take FocusColor while they hold the focus and
// UnfocusedColor otherwise; one event filter serves every listed box.

#include <QStringList>

class QWidget;

namespace orv {

void installFocusColors(QWidget* root, const QStringList& names);
// The colour a box shows now (for tests and the renderer).
unsigned int backgroundOf(const QWidget* box);

} // namespace orv
