#pragma once
// What every tool page is handed instead of the main window: the services a
// tool needs, so a page can be built and tested on its own.

#include <QString>

#include <functional>

namespace orv {

class DropRouter;
class Gauge;
class RunLock;
class UserInterface;
struct Language;

struct LogColors {
    unsigned int error = 255; // 0xBBGGRR
    unsigned int ok = 0x8000;
};

struct PageContext {
    UserInterface* ui = nullptr;  // message boxes, dialogs, pumps, the error box
    Language* language = nullptr; // the LanguageTable and the RuntimeTexts
    Gauge* gauge1 = nullptr;      // the window's bottom gauge
    DropRouter* dropRouter = nullptr;
    RunLock* runLock = nullptr; // one tool run at a time, list tool or not
    // Set by the language step before the pages hear of it.
    QString mdRomFilter;
    QString smsRomFilter;
    LogColors logColors;
    unsigned int focusColor = 0xF3DEC5;
    unsigned int unfocusedColor = 0xFFFFFF;
    // The window's paint handler, which acts only before the window's first
    // paint; a page whose timer must run it calls it (empty: no window).
    std::function<void()> firstPaint;

    // A working copy (RuntimeTexts) and a LanguageTable text, by key.
    QString rt(const char* key) const;
    QString lt(const char* key) const;
    // A page's message by key: the built-in text (pagekit/builtintexts.h)
    // when the key is one, else the working copy; no key, no text.
    QString text(const char* key) const;
    // `ui`, or the installed one when the context names none.
    UserInterface& userInterface() const;
    // A message box with the working copy of `key`.
    void message(const char* key) const;
};

} // namespace orv
