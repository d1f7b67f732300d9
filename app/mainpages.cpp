/*
 * Fills the main window's tabs with their tool pages and hands them one shared context. The
 * builder from mainWindowPages creates one object per window, which sets up the context first,
 * then builds the pages on tabs looked up by name, and last registers for language changes. On
 * such a change the ROM filters are copied into the context before the registered pages are told.
 * pageContextOf later finds the same object among the window's children.
 */
#include "app/mainpages.h"

#include "pagekit/pagecontext.h"
#include "pagekit/toolpage.h"
#include "pagekit/toolrun.h"
#include "pins/pages/addresspinspage16.h"
#include "pins/pages/addresspinspage8.h"
#include "pins/pages/datapinspage.h"
#include "platform/userinterface.h"
#include "romtools/pages/byteswappage.h"
#include "romtools/pages/comparepage.h"
#include "romtools/pages/csbatchpage.h"
#include "romtools/pages/extractpage.h"
#include "romtools/pages/fillpage.h"
#include "romtools/pages/headerpage.h"
#include "romtools/pages/hilojoinpage.h"
#include "romtools/pages/hilosplitpage.h"
#include "romtools/pages/joinpage.h"
#include "romtools/pages/simplesplitpage.h"
#include "romtools/pages/smartsplitpage.h"
#include "romtools/pages/smschecksumpage.h"
#include "shell/languagetexts.h"
#include "shell/launcher.h"
#include "shell/mainstate.h"

#include <vector>

namespace orv {
namespace {

// Lives as a child of the window, so the context outlasts no window and every
// page outlives no context (the tabs and their pages go first).
class MainPages : public QObject {
    Q_OBJECT
public:
    explicit MainPages(TForm1& window) : QObject(&window)
    {
        // pageContextOf searches for this exact name, so the two strings must stay equal.
        setObjectName(QStringLiteral("MainPages"));
        context.ui = &ui();
        context.language = &language();
        context.gauge1 = window.gauge1();
        context.dropRouter = window.router();
        // Every page built with this context gets the same lock. Both are members of this object,
        // so the pointer needs no clean-up of its own.
        context.runLock = &lock;
        // The data-pin timer calls the window's paint handler, which acts only on the first paint.
        context.firstPaint = [&window] { window.FormPaint(); };

        add(new CsBatchPage(window.tabPage(QStringLiteral("TSCSMD")), context));
        add(new AddressPins8Page(window.tabPage(QStringLiteral("TBAD8BITS")), context));
        add(new AddressPins16Page(window.tabPage(QStringLiteral("TBAD16BITS")), context));
        add(new HeaderPage(window.tabPage(QStringLiteral("TSINFO")), context));
        add(new ByteSwapPage(window.tabPage(QStringLiteral("TSByteSwap")), context));
        add(new FillPage(window.tabPage(QStringLiteral("TSFillRom")), context));
        add(new JoinPage(window.tabPage(QStringLiteral("TSJOINVARIOS")), context));
        add(new ExtractPage(window.tabPage(QStringLiteral("TSDIVSEG")), context));
        add(new HiLoJoinPage(window.tabPage(QStringLiteral("TSJOINHILO")), context));
        add(new SimpleSplitPage(window.tabPage(QStringLiteral("TSSIMPLEDIV")), context));
        add(new HiLoSplitPage(window.tabPage(QStringLiteral("TSDIVHILO")), context));
        add(new ComparePage(window.tabPage(QStringLiteral("TSCOMPARE")), context));
        // This tab and the help tab are filled by functions that receive only the tab. Nothing of
        // theirs enters pages_, so languageLoaded does not reach them.
        buildFixerTab(window.tabPage(QStringLiteral("TabextractCS")));
        add(new SmsChecksumPage(window.tabPage(QStringLiteral("TSCSSMS")), context));
        add(new SmartSplitPage(window.tabPage(QStringLiteral("TSDIVSMART")), context));
        buildHelpTab(window.tabPage(QStringLiteral("TSHELP")));
        add(new DataPinsPage(window.tabPage(QStringLiteral("TSdata")), context));

        // Registered after the last add, so a later language change finds pages_ complete.
        window.addLanguageListener([this] { languageLoaded(); });
    }

    PageContext context;
    RunLock lock;

private:
    void add(ToolPage* page) { pages_.push_back(page); }

    void languageLoaded()
    {
        // Copied before the loop, so a page that reads the filters from the context while it
        // reloads its texts gets the new ones.
        context.mdRomFilter = state().mdRomFilter;
        context.smsRomFilter = state().smsRomFilter;
        for (ToolPage* page : pages_)
            page->languageLoaded();
    }

    // Plain pointers used only to pass on language changes; this class never deletes them.
    std::vector<ToolPage*> pages_;
};

} // namespace

TForm1::PageBuilder mainWindowPages()
{
    // The new object passes the window to QObject as its parent, so the window deletes it and no
    // pointer has to be kept here.
    return [](TForm1& window) { new MainPages(window); };
}

PageContext* pageContextOf(const TForm1& window)
{
    auto* pages = window.findChild<MainPages*>(QStringLiteral("MainPages"), Qt::FindDirectChildrenOnly);
    return pages ? &pages->context : nullptr;
}

} // namespace orv

#include "mainpages.moc"
