#include "shell/focuscolors.h"

#include "platform/logpane.h"
#include "shell/mainstate.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace orv {
namespace {

// The rules a box had before it took its first colour, kept beside it.
const char* const kOwnStyleSheet = "orvOwnStyleSheet";

// A drop-down list without an edit paints its face as a button, which the
// style shades away from any palette colour; a style-sheet background shows
// the colour itself. The box's own rules follow, so they still hold.
void paintFace(QComboBox* combo, const QColor& color)
{
    QVariant own = combo->property(kOwnStyleSheet);
    if (!own.isValid()) {
        own = combo->styleSheet();
        combo->setProperty(kOwnStyleSheet, own);
    }
    // A narrow arrow: the pin boxes are 49 pixels wide.
    combo->setStyleSheet(QStringLiteral("QComboBox { background-color: %1; border: 1px solid #8f8f91; "
                                        "border-radius: 2px; padding: 0px 1px 0px 3px; } "
                                        "QComboBox::drop-down { width: 12px; } ")
                             .arg(color.name()) +
                         own.toString());
}

void paint(QWidget* box, unsigned int bgr)
{
    const QColor color = colorFromBgr(bgr);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Base, color);
    auto* combo = qobject_cast<QComboBox*>(box);
    if (combo && !combo->isEditable())
        pal.setColor(QPalette::Button, color);
    box->setPalette(pal);
    if (combo && !combo->isEditable())
        paintFace(combo, color);
    if (combo && combo->lineEdit())
        combo->lineEdit()->setPalette(pal);
}

class FocusColorFilter : public QObject {
public:
    FocusColorFilter(QObject* parent, FocusColorSource colors) : QObject(parent), colors_(colors) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The colours are read at the moment of the event. A list's own
        // drop-down takes the focus without the box being left.
        const bool focusEvent = event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut;
        if (focusEvent && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason)
            return false;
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
