#pragma once
// The help tab and the checksum-fixer tab: the program carries the three help
// pages and the built fixer, writes each beside itself when it is missing
// (never over a user's copy), then opens the pages or starts the fixer.

#include <QString>

class QWidget;

namespace orv {

// The names written into the program's folder.
inline constexpr const char* kHelpPages[] = {"AJUDA-ENG.html", "AJUDA-ESP.html", "AJUDA-PTBR.html"};
// The order the pages are opened in.
inline constexpr const char* kHelpOpenOrder[] = {"AJUDA-PTBR.html", "AJUDA-ENG.html", "AJUDA-ESP.html"};
QString fixerProgramPath();

// The carried bytes: a help page by name, the fixer program as built.
QByteArray embeddedHelpPage(const char* name);
QByteArray embeddedFixer();

// Build the button of each tab and wire it through the error box.
void buildHelpTab(QWidget* page);
void buildFixerTab(QWidget* page);

// Button handlers; file failures throw PlatformError ("Cannot create file ...").
void BTNACTIONHELPClick();
void BTNactionExtractCSClick();

} // namespace orv
