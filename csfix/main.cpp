/*
 * Starts Qt before any widget exists, centres the main window within the screen area left free by
 * panels and taskbars, and returns the event loop's exit code.
 */
#include "csfix/tform1.h"
#include "platform/appdir.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    orv::setApplicationTitle(QStringLiteral("Brelt CS MD/32X"));
    // The main window creates its About window after itself.
    orv::fixer::TForm1 form;
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(), screen));
    form.show();
    return app.exec();
}
