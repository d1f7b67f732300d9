/*
 * Builds the main window with its tool pages, centres it on the primary screen and runs the event
 * loop, whose result becomes the exit code.
 */
#include "app/mainpages.h"
#include "platform/appdir.h"
#include "shell/appwindows.h"
#include "shell/tform1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

int main(int argc, char* argv[])
{
    // Qt needs the application object before the first widget is built.
    QApplication app(argc, argv);
    orv::setApplicationTitle(QStringLiteral("Brelt MD/32X/SMS  Orvandel"));
    orv::TForm1 form(orv::mainWindowPages());
    orv::createSecondaryWindows();
    form.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, form.size(),
                                         QGuiApplication::primaryScreen()->availableGeometry()));
    form.show();
    return app.exec();
}
