/*
 * Creates, centres and destroys the two secondary windows. They have no parent, so their lifetime
 * is tied by signal to the main window, or to the application's quit when no main window is found.
 */
#include "shell/appwindows.h"

#include "shell/tform2.h"
#include "shell/tform3.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace orv {
namespace {

// Guarded pointers turn null when a window is deleted, so form2() and form3() never return a
// dangling one and destroyWindows can run repeatedly.
QPointer<TForm2> g_form2;
QPointer<TForm3> g_form3;

// Finds the main window by its object name, so that name must be set before createSecondaryWindows
// runs.
QWidget* mainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Form1"))
            return w;
    return nullptr;
}

void centreOnScreen(QWidget* window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), screen->availableGeometry()));
}

void destroyWindows()
{
    delete g_form2.data();
    delete g_form3.data();
}

} // namespace

void createSecondaryWindows()
{
    destroyWindows();
    // Top-level windows of their own, not children of the main window: the
    // main window's searches by control name must not reach into them.
    g_form2 = new TForm2;
    g_form3 = new TForm3;
    centreOnScreen(g_form2);
    centreOnScreen(g_form3);

    QWidget* main = mainWindow();
    if (main) {
        // The target edit is looked up by name once, at creation.
        g_form2->setTarget(main->findChild<QLineEdit*>(QStringLiteral("EDTsaidajoin")));
        QObject::connect(main, &QObject::destroyed, main, [] { destroyWindows(); });
    } else {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { destroyWindows(); });
    }
}

TForm2* form2()
{
    return g_form2;
}
TForm3* form3()
{
    return g_form3;
}

} // namespace orv
