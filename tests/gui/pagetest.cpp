#include "gui/pagetest.h"

#include "pagekit/toolpage.h"
#include "platform/gauge.h"
#include "shell/captions.h"
#include "shell/languagefile.h"
#include "shell/mainstate.h"
#include "shell/tform1.h"

#include <QVBoxLayout>

namespace orv::test {

TestPageContext::TestPageContext()
{
    // What a start with the English language file leaves: the file's texts in
    // the table and in every working copy, and the filters built from them.
    const QString ini = env.file(QString::fromLatin1(kLanguageFileName));
    writeAll(ini, builtInLanguageFile());
    language.resetRuntimeDefaults();
    ReadLanguageFile(ini, language.table);
    language.copyTableToRuntime();

    window.setObjectName(QStringLiteral("TestWindow"));
    // The tabs above, Gauge1 in its own panel below, as in the main window.
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    gauge1 = addGauge1Panel(&window, column);
    router.registerClearer(&window);

    context.ui = &env.ui;
    context.language = &language;
    context.gauge1 = gauge1;
    context.dropRouter = &router;
    context.runLock = &lock;
    context.firstPaint = [this] { ++firstPaints; };
    context.mdRomFilter = mdRomFilterFor(context.rt("MS09"));
    context.smsRomFilter = smsRomFilterFor(context.rt("MS09"));
}

QString TestPageContext::putFile(const QString& name, const QByteArray& data) const
{
    const QString path = env.file(name);
    writeAll(path, data);
    return QDir::toNativeSeparators(path);
}

QWidget* TestPageContext::addTab(const char* name)
{
    auto* tab = new QWidget(&window);
    tab->setObjectName(QString::fromLatin1(name));
    // Above Panel2, which stays last.
    auto* column = static_cast<QVBoxLayout*>(window.layout());
    column->insertWidget(column->count() - 1, tab);
    return tab;
}

void TestPageContext::languageStep(ToolPage& page)
{
    applyLayoutCaptions(&window);
    applyLanguageCaptions(&window, language.table);
    page.languageLoaded();
}

} // namespace orv::test
