#pragma once
// The main window's own state, set at start-up: the ROM filters it gives its
// dialogs, its saved position, and the focus colours of its boxes.

#include <QString>

#include <array>

namespace orv {

struct MainState {
    QString mdRomFilter;
    QString smsRomFilter;
    int savedTop = 10;
    int savedLeft = 10;
    bool firstPaintDone = false;
    unsigned int focusColor = 0xF3DEC5; // 0xBBGGRR
    unsigned int unfocusedColor = 0xFFFFFF;
};

MainState& state();
void resetState();

// "MD ROMs ( *.BIN, *.MD )|*.bin;*.md|" + allFiles + " ( *.* )|*.*"
QString mdRomFilterFor(const QString& allFiles);
QString smsRomFilterFor(const QString& allFiles);

} // namespace orv
