/*
 * Exercises the folder chooser, form2(), against the real main window whose join tab has the box
 * it writes to. ChooserEnv builds the main window first, then the secondary windows, and shows the
 * chooser; the tests select a path, press OK or Cancel, and look at the box, the dialog result and
 * the messages. The box starts with a marker text, so that an unwanted write shows up. The last
 * test checks the path rules directly through chosenFolderText(), without a window.
 */
#include "gui/guitest.h"

#include "app/mainpages.h"
#include "shell/appwindows.h"
#include "shell/languagetexts.h"
#include "shell/tform1.h"
#include "shell/tform2.h"

#include <QDir>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

using namespace orv;
using orv::test::GuiEnv;

namespace {

// The main window with the join tab's folder box, and the chooser shown as
// the join tab's button shows it.
struct ChooserEnv : GuiEnv {
    // GuiEnv is the base, so the scratch program folder and the scripted user interface are in
    // place before this window is constructed.
    TForm1 form{mainWindowPages()};
    QLineEdit* box = nullptr;

    ChooserEnv()
    {
        box = form.control<QLineEdit>(QStringLiteral("EDTsaidajoin"));
        box->setText(QStringLiteral("as it was"));
        createSecondaryWindows();
        // Tests below compare the whole message list, so anything left from start-up would make
        // them fail.
        ui.messages.clear(); // the first start's welcome
        form2()->show();
    }
    void click(const char* button) { form2()->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }
};

} // namespace

class FolderChooserTest : public QObject {
    Q_OBJECT
private slots:
    void okWritesTheFolderWithItsSeparator_data();
    void okWritesTheFolderWithItsSeparator();
    void okWithoutAFolderGivesMs50AndStaysOpen_data();
    void okWithoutAFolderGivesMs50AndStaysOpen();
    void cancelLeavesTheBox();
    void selectionIsKeptBetweenOpenings();
    void treeShowsFoldersOnlyFromTheRoot();
    void rightClickSelects();
    void chosenFolderTextRules_data();
    void chosenFolderTextRules();
};

void FolderChooserTest::okWritesTheFolderWithItsSeparator_data()
{
    QTest::addColumn<QString>("folder");   // below the scratch folder; "/" is the root itself
    QTest::addColumn<QString>("expected"); // likewise
    // The root already ends in its separator, so it must come back as "/" and not "//".
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("folder") << QStringLiteral("Roms") << QStringLiteral("Roms/");
    QTest::newRow("nested folder with blanks")
        << QStringLiteral("My Roms/Mega Drive") << QStringLiteral("My Roms/Mega Drive/");
}

void FolderChooserTest::okWritesTheFolderWithItsSeparator()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    ChooserEnv env;
    QCOMPARE(form2()->target(), env.box);
    // The root cannot be placed below the scratch folder, so that row uses the path as it is and
    // has nothing to create.
    const bool root = folder == QLatin1String("/");
    const QString path = root ? folder : env.file(folder);
    if (!root)
        QVERIFY(QDir().mkpath(path));

    QVERIFY(form2()->selectPath(path));
    QCOMPARE(form2()->selectedPath(), path);
    env.click("BTNOK");

    QVERIFY(env.ui.messages.isEmpty());
    // filePath() only joins the two parts, so a trailing slash in the expected name survives and
    // is compared too.
    QCOMPARE(env.box->text(), root ? expected : env.file(expected));
    QVERIFY(!form2()->isVisible());
    QCOMPARE(form2()->result(), int(QDialog::Accepted));
}

void FolderChooserTest::okWithoutAFolderGivesMs50AndStaysOpen_data()
{
    QTest::addColumn<QString>("select");
    QTest::addColumn<bool>("removeAfterSelecting");
    QTest::newRow("nothing selected") << QString() << false;
    QTest::newRow("a file, not a folder") << QStringLiteral("file.bin") << false;
    QTest::newRow("folder gone since it was selected") << QStringLiteral("gone") << true;
}

void FolderChooserTest::okWithoutAFolderGivesMs50AndStaysOpen()
{
    QFETCH(QString, select);
    QFETCH(bool, removeAfterSelecting);
    ChooserEnv env;
    if (select == QLatin1String("file.bin"))
        test::writeAll(env.file(select), "x");
    if (removeAfterSelecting)
        QVERIFY(QDir().mkpath(env.file(select)));
    // The result is not checked, because the rows differ in whether there is a folder to select at
    // all; what counts is what OK does afterwards.
    form2()->selectPath(select.isEmpty() ? QString() : env.file(select));
    // The folder existed when it was selected and is gone when OK is pressed, so this row passes
    // only if OK looks at the disk again.
    if (removeAfterSelecting)
        QVERIFY(QDir(env.file(select)).removeRecursively());

    env.click("BTNOK");

    QCOMPARE(env.ui.messages, QStringList{rt("MS50")});
    // If the language had no text for MS50, the comparison above could hold with two empty
    // strings; this rules that out.
    QVERIFY(!rt("MS50").isEmpty());
    QCOMPARE(env.box->text(), QStringLiteral("as it was"));
    QVERIFY(form2()->isVisible());
}

void FolderChooserTest::cancelLeavesTheBox()
{
    ChooserEnv env;
    QVERIFY(form2()->selectPath(env.dir.path()));
    env.click("BTNCANCEL");
    QCOMPARE(env.box->text(), QStringLiteral("as it was"));
    QVERIFY(!form2()->isVisible());
    QCOMPARE(form2()->result(), int(QDialog::Rejected));
    QVERIFY(env.ui.messages.isEmpty());
}

// The hook stands in for the user each time the window is shown as modal. On the first showing
// nothing is selected, and it picks the scratch folder and cancels; the second must start with
// that folder, so even Cancel keeps the selection in the tree.
void FolderChooserTest::selectionIsKeptBetweenOpenings()
{
    ChooserEnv env;
    // The environment has already shown the chooser; it is hidden so that both openings go through
    // showModal().
    form2()->hide();
    QStringList seen;
    env.ui.onModal = [&](QWidget* w) {
        QCOMPARE(w, static_cast<QWidget*>(form2()));
        seen << form2()->selectedPath();
        if (seen.size() == 1)
            QVERIFY(form2()->selectPath(env.dir.path()));
        env.click("BTNCANCEL");
    };
    ui().showModal(form2());
    ui().showModal(form2());
    QCOMPARE(seen, (QStringList{QString(), env.dir.path()}));
}

void FolderChooserTest::treeShowsFoldersOnlyFromTheRoot()
{
    ChooserEnv env;
    auto* tree = form2()->findChild<QTreeView*>(QStringLiteral("ShellTV"));
    QVERIFY(tree);
    QCOMPARE(tree, form2()->shellTree());
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    QVERIFY(model);
    QVERIFY(!tree->rootIndex().isValid()); // the top level holds the root folder itself
    QCOMPARE(model->filePath(model->index(0, 0, tree->rootIndex())), QStringLiteral("/"));
    QVERIFY(!(model->filter() & QDir::Files));
    // AllDirs lists folders whatever the name filters say, and with Files off no plain file can
    // appear in the tree.
    QVERIFY(model->filter() & QDir::AllDirs);
}

void FolderChooserTest::rightClickSelects()
{
    ChooserEnv env;
    QTreeView* tree = form2()->shellTree();
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    const QModelIndex root = model->index(QStringLiteral("/"));
    QVERIFY(root.isValid());
    // visualRect() is in viewport coordinates, so the click has to go to the viewport and not to
    // the tree widget around it.
    QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, tree->visualRect(root).center());
    QCOMPARE(form2()->selectedPath(), QStringLiteral("/"));
}

// A path gives text only if it is absolute and names an existing folder, and the result ends in
// exactly one separator: /tmp and /tmp/ both give /tmp/. The rest give an empty string.
void FolderChooserTest::chosenFolderTextRules_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
    QTest::newRow("tmp") << QStringLiteral("/tmp") << QStringLiteral("/tmp/");
    QTest::newRow("trailing separator") << QStringLiteral("/tmp/") << QStringLiteral("/tmp/");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("relative") << QStringLiteral("tmp") << QString();
    QTest::newRow("missing") << QStringLiteral("/no/such/folder/here") << QString();
    // Without a leading slash this counts as a relative path here, so it is refused like "tmp".
    QTest::newRow("a drive path of another system") << QStringLiteral("D:\\Roms") << QString();
}

void FolderChooserTest::chosenFolderTextRules()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(chosenFolderText(path), expected);
}

ORV_GUI_TEST_MAIN(FolderChooserTest)
#include "folderchooser_test.moc"
