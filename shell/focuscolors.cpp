#include "shell/focuscolors.h"

#include "platform/logpane.h"
#include "shell/mainstate.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>

namespace orv {
namespace {

void paint(QWidget* box, unsigned int bgr)
{
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, colorFromBgr(bgr));
    auto* combo = qobject_cast<QComboBox*>(box);
    // A drop-down list without an edit is painted as a button face.
    if (combo && !combo->isEditable())
        pal.setColor(QPalette::Button, colorFromBgr(bgr));
    box->setPalette(pal);
    if (combo && combo->lineEdit())
        combo->lineEdit()->setPalette(pal);
}

class FocusColorFilter : public QObject {
public:
    FocusColorFilter(QObject* parent, FocusColorSource colors) : QObject(parent), colors_(colors) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The colours are read at the moment of the event.
        if (event->type() == QEvent::FocusIn)
            paint(static_cast<QWidget*>(watched), *colors_.focus);
        else if (event->type() == QEvent::FocusOut)
            paint(static_cast<QWidget*>(watched), *colors_.unfocused);
        return false;
    }

private:
    FocusColorSource colors_;
};

} // namespace

void installFocusColors(QWidget* root, const QStringList& names)
{
    static const QString kName = QStringLiteral("FocusColorFilter");
    QObject* filter = root->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new FocusColorFilter(root, {&state().focusColor, &state().unfocusedColor});
        filter->setObjectName(kName);
    }
    for (const QString& name : names)
        if (auto* box = root->findChild<QWidget*>(name)) {
            box->installEventFilter(filter);
            paint(box, state().unfocusedColor);
        }
}

void installFocusColors(QWidget* box, FocusColorSource colors)
{
    box->installEventFilter(new FocusColorFilter(box, colors));
    paint(box, *colors.unfocused);
}

unsigned int backgroundOf(const QWidget* box)
{
    const QColor c = box->palette().color(QPalette::Base);
    return static_cast<unsigned int>(c.red()) | (static_cast<unsigned int>(c.green()) << 8) |
           (static_cast<unsigned int>(c.blue()) << 16);
}

} // namespace orv
