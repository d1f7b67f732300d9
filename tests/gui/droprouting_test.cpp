// Files dragged from another program onto the main window: the drag's own
// moves route the drop, as mouse moves do, on a window the mouse never crossed.
#include "gui/guitest.h"

#include "app/mainpages.h"
#include "shell/droprouter.h"
#include "shell/tform1.h"

#include <QDragEnterEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

using namespace orv;
using orv::test::GuiEnv;

namespace {

struct ListTab {
    const char* tab;
    const char* list;
    DropRouter::Target target;
};
constexpr ListTab kListTabs[] = {
    {"TSJOINVARIOS", "ListBox1", DropRouter::JoinList}, {"TSByteSwap", "ListSWAP", DropRouter::SwapList},
    {"TSFillRom", "ListFILL", DropRouter::FillList},    {"TSDIVSEG", "ListSEG", DropRouter::SegList},
    {"TSCSMD", "ListCS", DropRouter::CsList},
};

// Each list tab holds its list and a clearing button, registered as the
// list tools register theirs.
void buildListTabs(TForm1& window)
{
    for (const ListTab& t : kListTabs) {
        QWidget* tab = window.tabPage(QString::fromLatin1(t.tab));
        auto* layout = new QVBoxLayout(tab);
        auto* list = new QListWidget(tab);
        list->setObjectName(QString::fromLatin1(t.list));
        auto* button = new QPushButton(QStringLiteral("Add"), tab);
        button->setObjectName(QString::fromLatin1(t.list) + QStringLiteral("Add"));
        layout->addWidget(list);
        layout->addWidget(button);
        window.router()->registerList(list, t.target);
        window.router()->registerClearer(button);
    }
}

// Shows `tab` the way a user does, by its header: no control is crossed.
void bringToFront(TForm1& form, const QString& tab)
{
    for (QWidget* page = form.tabPage(tab); page; page = page->parentWidget())
        if (auto* tabs =
                qobject_cast<QTabWidget*>(page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(page);
    QApplication::processEvents();
}

QPoint centreOf(const QWidget* w, const TForm1& form)
{
    return w->mapTo(&form, w->rect().center());
}

// What the window system delivers for a drag from another program: enter,
// a move to each point, and the drop at the last one.
void dragFiles(TForm1& form, const QStringList& paths, const QList<QPoint>& points)
{
    QMimeData mime;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls << QUrl::fromLocalFile(p);
    mime.setUrls(urls);
    QWindow* window = form.windowHandle();
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    QDragEnterEvent enter(points.first(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    for (const QPoint& p : points) {
        QDragMoveEvent move(p, actions, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
    }
    QDropEvent drop(points.last(), actions, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
}

const QStringList kTwo{QStringLiteral("/roms/a.bin"), QStringLiteral("/roms/b b.md")};

QStringList itemsOf(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

class DropRoutingTest : public QObject {
    Q_OBJECT
private slots:
    void dragOntoEachListOfAFreshWindow_data();
    void dragOntoEachListOfAFreshWindow();
    void dragAcrossAClearingControlDropsNothing();
    void dragOverTheBatchChecksumList();
};

void DropRoutingTest::dragOntoEachListOfAFreshWindow_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < static_cast<int>(std::size(kListTabs)); ++i)
        QTest::newRow(kListTabs[i].list) << i;
}

void DropRoutingTest::dragOntoEachListOfAFreshWindow()
{
    QFETCH(int, index);
    const ListTab& t = kListTabs[index];
    GuiEnv env;
    TForm1 form(buildListTabs);
    form.show();
    bringToFront(form, QString::fromLatin1(t.tab));
    auto* list = form.control<QListWidget>(QString::fromLatin1(t.list));
    // The drag comes in over the window's edge and ends over the list.
    dragFiles(form, kTwo, {QPoint(form.width() / 2, 2), centreOf(list, form)});
    QVERIFY(form.router()->isMarked(t.target));
    QCOMPARE(itemsOf(list), kTwo);
    for (const ListTab& other : kListTabs)
        if (other.target != t.target)
            QCOMPARE(form.control<QListWidget>(QString::fromLatin1(other.list))->count(), 0);
}

void DropRoutingTest::dragAcrossAClearingControlDropsNothing()
{
    GuiEnv env;
    TForm1 form(buildListTabs);
    form.show();
    bringToFront(form, QStringLiteral("TSByteSwap"));
    auto* list = form.control<QListWidget>(QStringLiteral("ListSWAP"));
    auto* add = form.control<QPushButton>(QStringLiteral("ListSWAPAdd"));
    dragFiles(form, kTwo, {centreOf(list, form), centreOf(add, form)});
    QVERIFY(!form.router()->isMarked(DropRouter::SwapList));
    QCOMPARE(list->count(), 0);

    // Marked by a drag, the list keeps its mark for a drop anywhere, as after a mouse move.
    dragFiles(form, {kTwo[0]}, {centreOf(list, form)});
    dragFiles(form, {kTwo[1]}, {centreOf(form.control<QWidget>(QStringLiteral("Gauge1")), form)});
    QCOMPARE(itemsOf(list), kTwo);
}

void DropRoutingTest::dragOverTheBatchChecksumList()
{
    GuiEnv env;
    TForm1 form(mainWindowPages());
    form.show();
    QApplication::processEvents();
    auto* list = form.control<QListWidget>(QStringLiteral("ListCS"));
    dragFiles(form, kTwo, {QPoint(1, 1), centreOf(list->viewport(), form)});
    QCOMPARE(itemsOf(list), kTwo);
}

ORV_GUI_TEST_MAIN(DropRoutingTest)
#include "droprouting_test.moc"
