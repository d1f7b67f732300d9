/*
 * Builds the shared parts of the pin tabs from plain widgets. makePinColumns() nests a header and
 * a fixed-size area in a panel, and places each column's heading, arrow and list in that area by
 * the coordinates pinPosition() gives. The widgets belong to their Qt parents; the returned lists
 * only point to them, with column k at index k in each.
 */
#include "pins/pages/pinpanel.h"

#include "pagekit/pagehelpers.h"
#include "pins/pages/pinpictures.h"
#include "platform/logpane.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace orv {
namespace {

constexpr int kPerRow = 15;
constexpr int kStep = 56; // from one column to the next, leftwards
constexpr int kWidth = 49;
constexpr int kCellHeight = 25;
constexpr int kMargin = 8;
constexpr int kHeaderHeight = 22;
constexpr int kRowHeight = 84;
constexpr unsigned int kPanelColor = 0xC0C0C0;
constexpr unsigned int kHeaderColor = 0x999999;

QString name(const char* n)
{
    return QString::fromLatin1(n);
}

void fill(QWidget* w, unsigned int bgr)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colorFromBgr(bgr));
    w->setPalette(pal);
    // Without this the widget would not paint the palette's window colour itself.
    w->setAutoFillBackground(true);
}

} // namespace

QLabel* makeTitle(QWidget* parent, const char* objectName, unsigned int bgr)
{
    auto* title = new QLabel(parent);
    title->setObjectName(name(objectName));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setMinimumHeight(32);
    setBold(title);
    fill(title, bgr);
    return title;
}

// Column 0 stands at the right end of the lower row, x = 8 + 14 * 56 = 792 and y = 84 + 50 = 134;
// column 15 is right above it at y = 50. The two cell heights leave room for the heading and the
// arrow over the list. Column 30 would fall on column 15, so 30 columns are the limit.
QPoint pinPosition(int k)
{
    const int place = k % kPerRow;
    const bool upper = k >= kPerRow;
    return {kMargin + (kPerRow - 1 - place) * kStep, (upper ? 0 : kRowHeight) + 2 * kCellHeight};
}

PinColumns makePinColumns(QWidget* parent, const PinColumnsSpec& spec)
{
    PinColumns out;
    auto* panel = new QFrame(parent);
    panel->setObjectName(name(spec.panel));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fill(panel, kPanelColor);
    out.panel = panel;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* header = new QLabel(panel);
    header->setObjectName(name(spec.header));
    header->setMinimumHeight(kHeaderHeight);
    setBold(header);
    fill(header, kHeaderColor);
    layout->addWidget(header);

    // The columns keep their places when some are hidden.
    auto* area = new QWidget(panel);
    // The width is 16 + 14 * 56 + 49 = 849, which leaves the same margin of 8 to the right of
    // column 0 as to the left of column 14.
    area->setFixedSize(2 * kMargin + (kPerRow - 1) * kStep + kWidth, 2 * kRowHeight + 4);
    layout->addWidget(area, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addStretch();

    for (int k = 0; k < spec.columns; ++k) {
        const QPoint at = pinPosition(k);
        auto* label = new QLabel(QStringLiteral("A%1").arg(k), area);
        // Heading names count from 1 but the texts from 0, so the first heading's name ends in 1
        // and it reads A0; arrows and lists count from 0.
        label->setObjectName(name(spec.labelPrefix) + QString::number(k + 1));
        label->setGeometry(at.x(), at.y() - 2 * kCellHeight, kWidth, kCellHeight);
        label->setAlignment(Qt::AlignCenter);
        setBold(label);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0, 128, 0));
        label->setPalette(pal);
        auto* arrow = new QLabel(area);
        arrow->setObjectName(name(spec.arrowPrefix) + QString::number(k));
        arrow->setGeometry(at.x(), at.y() - kCellHeight, kWidth, kCellHeight);
        arrow->setAlignment(Qt::AlignCenter);
        arrow->setPixmap(pinArrowPicture());
        auto* pin = new QComboBox(area);
        pin->setObjectName(name(spec.pinPrefix) + QString::number(k));
        pin->setGeometry(at.x(), at.y(), kWidth, pin->sizeHint().height());
        out.labels << label;
        out.arrows << arrow;
        out.pins << pin;
    }
    // The lower row first, each row from left to right.
    QList<QComboBox*> order;
    // Row 0 is the lower one. With 20 columns the order is 14 down to 0, then 19 down to 15; the
    // places of columns 20 to 29 are skipped.
    for (int row : {0, 1})
        for (int place = kPerRow - 1; place >= 0; --place)
            if (const int k = row * kPerRow + place; k < spec.columns)
                order << out.pins[k];
    // Each call links one pair, so the chain must be made from front to back.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
    return out;
}

} // namespace orv
