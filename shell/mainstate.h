#pragma once
// Window-wide state of the main program, set at start-up and read by every tool.

#include <QString>

#include <array>

namespace orv {

class Gauge;

struct MainState {
    QString mdRomFilter;
    QString smsRomFilter;
    int savedTop = 10;
    int savedLeft = 10;
    bool firstPaintDone = false;
    unsigned int logErrorColor = 255;       // 0xBBGGRR
    unsigned int logOkColor = 0x8000;
    unsigned int focusColor = 0xF3DEC5;
    unsigned int unfocusedColor = 0xFFFFFF;
    bool compareStopFlag = false;
    // The file-list tools' run flags, shared by all of them.
    bool batchWroteOutput = false;
    bool batchHadErrors = false;
    // Set while a file-list tool runs, so no second one starts during its pumps.
    bool listRunActive = false;
    Gauge* gauge1 = nullptr;
};

MainState& state();
void resetState();

// "MD ROMs ( *.BIN, *.MD )|*.bin;*.md|" + allFiles + " ( *.* )|*.*"
QString mdRomFilterFor(const QString& allFiles);
QString smsRomFilterFor(const QString& allFiles);

} // namespace orv
