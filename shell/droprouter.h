#pragma once
// Files dropped on the main window go to the file list over which the mouse
// last moved. Moving over a list marks it; moving over the other controls of
// the list tabs, the window or its top strip clears every mark; a drop appends
// its paths to the marked list, wherever on the window it lands.

#include <QObject>
#include <QStringList>

#include <array>

class QListWidget;
class QPoint;
class QWidget;

namespace orv {

class DropRouter : public QObject {
    Q_OBJECT
public:
    // The five file lists, in the order a drop feeds them.
    enum Target { JoinList, SwapList, FillList, SegList, CsList, TargetCount };

    explicit DropRouter(QObject* parent = nullptr);

    void registerList(QListWidget* list, Target target);
    // Controls whose mouse movement clears every mark.
    void registerClearer(QWidget* control);

    void ClearDropTargets();
    // What a mouse move over `control` does: a list sets its mark, a clearing
    // control clears the marks, any other control leaves them.
    void pointerOver(const QWidget* control);
    // A drag moving over `window` at `pos` moves over the control under it: a
    // drag from another program carries no mouse moves, so without this a
    // drop on a window the mouse never crossed would find no list.
    void dragMovedOver(QWidget* window, const QPoint& pos);
    bool isMarked(Target target) const { return flags_[target]; }
    // Appends the paths to every marked list; the marks stay as they are.
    void drop(const QStringList& paths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<bool, TargetCount> flags_{};
    std::array<QListWidget*, TargetCount> lists_{};
};

} // namespace orv
