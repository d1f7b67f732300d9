/*
 * Checks how filter strings written as label|pattern pairs reach Qt's file dialog. One test sets
 * up a real dialog for each filter and matches sample names against the patterns its file model
 * ends up holding; the other compares the converted strings directly and makes sure the ROM filter
 * still leaves other names out.
 */
#include "gui/guitest.h"

#include "platform/userinterface.h"
#include "shell/mainstate.h"

#include <QFileDialog>
#include <QFileSystemModel>

using namespace orv;

class FileDialogTest : public QObject {
    Q_OBJECT
private slots:
    void allFilesMatchesNamesWithoutADot_data();
    void allFilesMatchesNamesWithoutADot();
    void patternsAsTheDialogsHoldThem();
};

void FileDialogTest::allFilesMatchesNamesWithoutADot_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<int>("allFilesIndex");
    QTest::newRow("ROM images") << mdRomFilterFor(QStringLiteral("All files")) << 1;
    QTest::newRow("SMS images") << smsRomFilterFor(QStringLiteral("All files")) << 1;
    QTest::newRow("language file") << QStringLiteral("IDIOM|*.INI|ALL|*.*") << 1;
}

void FileDialogTest::allFilesMatchesNamesWithoutADot()
{
    QFETCH(QString, filter);
    QFETCH(int, allFilesIndex);
    for (FileDialogKind kind : {FileDialogKind::OpenOne, FileDialogKind::OpenMany}) {
        QFileDialog dialog;
        // Qt's own dialog is needed here, because it holds the QFileSystemModel that the test
        // looks up below.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        setUpFileDialog(dialog, FileDialogSpec{QStringLiteral("Open"), filter, QString(), QString()}, kind);
        dialog.selectNameFilter(dialog.nameFilters().at(allFilesIndex));
        const auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        // As a Qt wildcard, *.* needs a dot and would drop "ROM", so the all-files entry has to
        // arrive as a plain *.
        for (const char* name : {"ROM", "game.bin", "notes.TXT", ".hidden"})
            QVERIFY2(QDir::match(model->nameFilters(), QString::fromLatin1(name)), name);
    }
}

void FileDialogTest::patternsAsTheDialogsHoldThem()
{
    // Entries are joined with ;; and each label is followed by its patterns in brackets, separated
    // by blanks. The *.* inside the label is only text and stays as it is.
    QCOMPARE(qtFilter(mdRomFilterFor(QStringLiteral("All files"))),
             QStringLiteral("MD ROMs ( *.BIN, *.MD ) (*.bin *.md);;All files ( *.* ) (*)"));
    QCOMPARE(qtFilter(QStringLiteral("DPINS|*.DPINS")), QStringLiteral("DPINS (*.DPINS)"));
    QCOMPARE(qtFilter(QString()), QString());
    // The ROM filter still shows only ROM names.
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    setUpFileDialog(dialog, FileDialogSpec{QStringLiteral("Open"), mdRomFilterFor(QStringLiteral("All")), {}, {}},
                    FileDialogKind::OpenOne);
    const auto* model = dialog.findChild<QFileSystemModel*>();
    // The pattern is in lower case, but QDir::match ignores case, so GAME.MD passes.
    QVERIFY(QDir::match(model->nameFilters(), QStringLiteral("GAME.MD")));
    QVERIFY(!QDir::match(model->nameFilters(), QStringLiteral("ROM")));
}

ORV_GUI_TEST_MAIN(FileDialogTest)
#include "filedialog_test.moc"
