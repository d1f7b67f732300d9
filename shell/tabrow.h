#pragma once
// A row of tabs that shows every caption whole within a given width: the
// captions were sized for a narrow 8-point face, and the wider faces of
// today's desktops would push the last tabs behind scroll arrows.

class QTabWidget;

namespace orv {

// Tightens the row's padding, then takes the largest font, at most the
// current one, whose row fits `width` pixels. Captions are never elided;
// should even the smallest font not fit, the scroll arrows remain.
void fitTabRow(QTabWidget* tabs, int width);

} // namespace orv
