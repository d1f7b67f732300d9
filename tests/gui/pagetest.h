#pragma once
// A tool page on its own, without the main window: the services a page is
// handed (a scripted user interface, the English texts as after a start with
// the English IDIOM.INI, Gauge1, the drop router, the run lock, the ROM
// filters) and a window that stands in for the main one.
//
//   TestPage<CsBatchPage> f("TSCSMD");
//   f.list->addItem(...); f.control<QPushButton>("BTNACTIONCS")->click();
//   QCOMPARE(f.ui().messages, QStringList{f.rt("MS51")});

#include "gui/guitest.h"

#include "pagekit/pagecontext.h"
#include "pagekit/toolrun.h"
#include "shell/droprouter.h"
#include "shell/languagetexts.h"

#include <QWidget>

namespace orv {
class Gauge;
class ToolPage;
} // namespace orv

namespace orv::test {

struct TestPageContext {
    GuiEnv env;        // scratch program folder and the installed scripted UI
    Language language; // table and working copies, English
    QWidget window;    // holds the tabs and Gauge1, as the main window does
    Gauge* gauge1 = nullptr;
    DropRouter router;
    RunLock lock;
    PageContext context;
    int firstPaints = 0; // calls of the context's first-paint handler

    TestPageContext();

    ScriptedUserInterface& ui() { return env.ui; }
    QString rt(const char* key) const { return context.rt(key); }

    // A file of `data` in the scratch folder; its path in the form the user sees.
    QString putFile(const QString& name, const QByteArray& data) const;
    // A new tab under the window, named as in the main window.
    QWidget* addTab(const char* name);
    // The language step as the window runs it: the layout captions, then the
    // table's captions, then the page's languageLoaded().
    void languageStep(ToolPage& page);

    template <typename T> T* control(const char* name) const { return window.findChild<T*>(QString::fromLatin1(name)); }
};

// One page on its tab, its language step done and the messages cleared.
template <typename Page> struct TestPage : TestPageContext {
    Page* page;
    explicit TestPage(const char* tabName) : page(new Page(addTab(tabName), context))
    {
        languageStep(*page);
        ui().messages.clear();
    }
};

} // namespace orv::test
