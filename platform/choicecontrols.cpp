/*
 * Adds to Qt's combo boxes and radio buttons the behaviour the pages share: lists that start with
 * nothing selected, handlers for entering, double-clicking and checking, and a single Tab stop for
 * a radio group. The handlers hang on the control itself, through a child event filter or a
 * connection, so they end with it.
 */
#include "platform/choicecontrols.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QRadioButton>

#include <algorithm>

namespace orv {
namespace {

// One handler per control and event type, kept by a filter owned by the control.
class EventHandler : public QObject {
public:
    EventHandler(QWidget* control, QEvent::Type type, std::function<void()> handler)
        : QObject(control), type_(type), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != type_)
            return false;
        if (type_ == QEvent::FocusIn) {
            // Only the user's Tab key or mouse press enters; the focus that
            // comes back with a tab page or the window is none.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::MouseFocusReason)
                return false;
        }
        Q_UNUSED(watched);
        handler_();
        // The event is passed on in every case, so the control still reacts to it after the
        // handler has run.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void()> handler_;
};

} // namespace

void setChoiceItems(QComboBox* box, const QStringList& items)
{
    // Unchanged items keep the list as it is, only the selection goes.
    if (choiceItems(box) != items) {
        box->clear();
        box->addItems(items);
    }
    // Needed after a refill too, because Qt selects the first item when items are added to an
    // empty box.
    box->setCurrentIndex(-1);
}

void copyChoiceItems(QComboBox* box, const QComboBox* from)
{
    setChoiceItems(box, choiceItems(from));
}

QStringList choiceItems(const QComboBox* box)
{
    QStringList items;
    items.reserve(box->count());
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

void selectChoice(QComboBox* box, int index)
{
    // An index outside the list clears the selection: 12 in a box of 8 items gives -1.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

void onBecomesChecked(QRadioButton* button, std::function<void()> handler)
{
    // The signal also comes when code checks the button, but not when it is already checked. The
    // button that loses its check is ignored, so a switch within a group runs one handler.
    QObject::connect(button, &QRadioButton::toggled, button, [handler = std::move(handler)](bool checked) {
        if (checked)
            handler();
    });
}

void tabEntersCheckedButton(const QList<QRadioButton*>& group)
{
    const auto place = [group] {
        const bool anyChecked = std::any_of(group.begin(), group.end(), [](auto* b) { return b->isChecked(); });
        for (QRadioButton* b : group) {
            // With nothing checked every button stays a stop, or Tab could not reach the group at
            // all.
            const bool stop = b->isChecked() || !anyChecked;
            // Only the Tab bit changes, so a button that is no stop can still take the focus by a
            // click.
            b->setFocusPolicy(stop ? Qt::FocusPolicy(b->focusPolicy() | Qt::TabFocus)
                                   : Qt::FocusPolicy(b->focusPolicy() & ~Qt::TabFocus));
        }
    };
    for (QRadioButton* b : group)
        QObject::connect(b, &QRadioButton::toggled, b, [place](bool checked) {
            if (checked)
                place();
        });
    // Sets the stops for the present state, as no signal has come yet.
    place();
}

void onEnter(QWidget* control, std::function<void()> handler)
{
    // The control owns the filter. A second call adds another handler and does not replace the
    // first.
    new EventHandler(control, QEvent::FocusIn, std::move(handler));
}

void onDoubleClick(QWidget* control, std::function<void()> handler)
{
    new EventHandler(control, QEvent::MouseButtonDblClick, std::move(handler));
}

} // namespace orv
