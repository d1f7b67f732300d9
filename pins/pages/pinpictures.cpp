/*
 * Paints the pictures with QPainter on transparent pixmaps. Both packages come from
 * packagePicture(), which differs only in the number of rows and the marking, and takes its row
 * heights from EpromPicture so that the legs meet the captions beside them.
 */
#include "pins/pages/pinpictures.h"

#include "pins/pages/eprompicture.h"

#include <QPainter>
#include <QPainterPath>

namespace orv {

const QPixmap& pinArrowPicture()
{
    // Drawn on the first call and kept, since a QPixmap needs the GUI application to exist; a
    // global one would be made too early.
    static const QPixmap arrow = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 128));
        p.drawRect(QRectF(6, 1, 4, 8));
        QPainterPath head;
        // The head starts at 8, one pixel above the shaft's end at 9, so no gap shows between
        // them.
        head.moveTo(2, 8);
        head.lineTo(14, 8);
        head.lineTo(8, 15);
        head.closeSubpath();
        p.drawPath(head);
        return pm;
    }();
    return arrow;
}

namespace {

// The pin rows of the canvas, in its own coordinates.
int rowY(int row)
{
    // Takes a caption's top to the middle of its leg, 8 pixels lower, and from frame to canvas
    // coordinates: row 1 gives 43 + 8 - 32 = 19.
    return EpromPicture::rowTop(row) + 8 - EpromPicture::kChipTop;
}

QPixmap packagePicture(int rows, const char* marking)
{
    QPixmap pm(kChipWidth, kChipHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    constexpr int pinLength = 16;
    const int top = rowY(1) - 14;
    // 21 rows end at 416 + 14 = 430, just inside the canvas height of 432; 14 rows end at 277 + 14
    // = 291.
    const int bottom = rowY(rows) + 14;
    const QRectF body(pinLength, top, kChipWidth - 2 * pinLength, bottom - top);

    // The legs, one per row on each side.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(200, 200, 205));
    // The legs reach a little under the body, which is painted afterwards and hides their inner
    // ends.
    for (int r = 1; r <= rows; ++r) {
        p.drawRect(QRectF(1, rowY(r) - 3, pinLength, 6));
        p.drawRect(QRectF(kChipWidth - pinLength - 2, rowY(r) - 3, pinLength, 6));
    }

    // The ceramic body with its notch at pin 1's end.
    QLinearGradient g(body.topLeft(), body.topRight());
    g.setColorAt(0, QColor(70, 70, 76));
    g.setColorAt(0.5, QColor(110, 110, 118));
    g.setColorAt(1, QColor(60, 60, 66));
    p.setPen(QPen(QColor(30, 30, 34), 1));
    p.setBrush(g);
    p.drawRoundedRect(body, 4, 4);
    p.setBrush(QColor(40, 40, 44));
    // Qt counts angles in sixteenths of a degree, anticlockwise from three o'clock, so this is the
    // lower half of the circle, the half that lies inside the body.
    p.drawChord(QRectF(body.center().x() - 10, body.top() - 10, 20, 20), 180 * 16, 180 * 16);
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(body.left() + 10, body.top() + 12), 3, 3);

    // The quartz window over the die.
    const qreal side = body.width() * 0.55;
    const QRectF window(body.center().x() - side / 2, body.top() + body.height() * 0.18, side, side);
    p.setBrush(QColor(180, 190, 200));
    p.drawRoundedRect(window.adjusted(-4, -4, 4, 4), 6, 6);
    QRadialGradient glass(window.center(), side / 2);
    glass.setColorAt(0, QColor(150, 170, 210));
    glass.setColorAt(1, QColor(60, 80, 130));
    p.setBrush(glass);
    p.drawEllipse(window);
    p.setBrush(QColor(200, 170, 80));
    p.drawRect(QRectF(window.center().x() - side / 6, window.center().y() - side / 6, side / 3, side / 3));

    // The part marking, read from the bottom up.
    p.save();
    // The origin moves to the middle of the space below the window, so the text rectangle can be
    // centred on zero and turned around its own centre.
    p.translate(body.center().x(), window.bottom() + (body.bottom() - window.bottom()) / 2);
    p.rotate(-90);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(15);
    p.setFont(f);
    p.setPen(QColor(235, 235, 235));
    p.drawText(QRectF(-70, -10, 140, 20), Qt::AlignCenter, QString::fromLatin1(marking));
    p.restore();
    return pm;
}

} // namespace

QPixmap eprom27C322Picture()
{
    return packagePicture(21, "27C322");
}
QPixmap eprom27C512Picture()
{
    return packagePicture(14, "27C512");
}

} // namespace orv
