// Renders the main window, each of its tabs and the fixer's windows to PNG files offscreen, so the
// look can be reviewed without a display: render_tabs [output-folder].
#include "app/mainpages.h"
#include "csfix/tform1.h"
#include "platform/appdir.h"
#include "platform/scriptedui.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

namespace {

void shoot(QWidget& window, const QDir& out, const QString& name)
{
    // Lets pending layout and paint events from a show or tab switch run before the grab.
    QApplication::processEvents();
    window.grab().save(out.filePath(name + QStringLiteral(".png")));
    std::printf("%s\n", qPrintable(out.filePath(name + QStringLiteral(".png"))));
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QApplication constructor, which picks the platform plugin; a value already
    // set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QDir out(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("shots"));
    QDir().mkpath(out.path());

    // Declared before the form so that it is destroyed after it; the folder is deleted when main
    // returns.
    QTemporaryDir programFolder;
    orv::setProgramFolderForTests(programFolder.path());
    orv::ScriptedUserInterface ui; // answers the welcome box
    orv::TForm1 form{orv::mainWindowPages()};
    form.show();
    shoot(form, out, QStringLiteral("window"));

    auto* top = form.findChild<QTabWidget*>(QStringLiteral("Pagecontrol"));
    for (int i = 0; i < top->count(); ++i) {
        top->setCurrentIndex(i);
        QWidget* page = top->widget(i);
        // Looks at direct children only, so a tab widget nested deeper does not count as this
        // page's inner tabs.
        const auto inner = page->findChildren<QTabWidget*>(QString(), Qt::FindDirectChildrenOnly);
        // A page without inner tabs gets one picture under its own object name; otherwise each
        // inner tab gets one instead. Two pages sharing an object name would overwrite each
        // other's file.
        if (inner.isEmpty()) {
            shoot(form, out, page->objectName());
            continue;
        }
        for (int j = 0; j < inner.first()->count(); ++j) {
            inner.first()->setCurrentIndex(j);
            shoot(form, out, inner.first()->widget(j)->objectName());
        }
    }

    // The checksum fixer's window too.
    orv::fixer::TForm2 about;
    // The fixer receives the address of the other window, which is declared first and therefore
    // outlives it.
    orv::fixer::TForm1 fixer(&about);
    fixer.show();
    shoot(fixer, out, QStringLiteral("fixer"));
    about.show();
    shoot(about, out, QStringLiteral("fixer-about"));
    return 0;
}
