/*
 * Paints a page-shaped icon onto a transparent square pixmap, with a mark chosen by the kind. Page
 * and mark are laid out in fractions of the side, so the picture keeps its proportions at any
 * size. Order matters: the fill goes down first, then the outline, then the mark, each covering
 * what lies under it.
 */
#include "platform/rompicture.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace orv {
namespace {

QPixmap blank(QSize size)
{
    // A new QPixmap holds undefined pixels, so without the fill the area around the page could
    // show garbage.
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

// A sheet with a folded corner inside a square of `side`.
QPainterPath pagePath(qreal side)
{
    // At side 32 the page spans x 5.12 to 26.88 and y 1.92 to 30.08, and the corner cut takes 7.04
    // off both edges.
    const qreal l = side * 0.16, r = side * 0.84, t = side * 0.06, b = side * 0.94, fold = side * 0.22;
    QPainterPath path;
    path.moveTo(l, t);
    path.lineTo(r - fold, t);
    path.lineTo(r, t + fold);
    path.lineTo(r, b);
    path.lineTo(l, b);
    path.closeSubpath();
    return path;
}

} // namespace

QPixmap romPicture(RomPicture kind, int side)
{
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = kind == RomPicture::Correct ? QColor(0, 150, 0)
                        : kind == RomPicture::Wrong ? QColor(210, 0, 0)
                                                    : QColor(255, 255, 255);
    const QPainterPath page = pagePath(side);
    p.fillPath(page, fill);
    p.setPen(QPen(QColor(40, 40, 40), std::max(1.0, side / 32.0)));
    p.drawPath(page);
    const qreal s = side;
    if (kind == RomPicture::Neutral) {
        QFont f = p.font();
        f.setBold(true);
        // Integer arithmetic: side 32 gives 9 pixels, and sides below 22 stay at the floor of 6.
        f.setPixelSize(std::max(6, side * 9 / 32));
        p.setFont(f);
        p.setPen(QColor(10, 79, 182));
        p.drawText(QRectF(s * 0.16, s * 0.3, s * 0.68, s * 0.5), Qt::AlignCenter, QStringLiteral("ROM"));
    } else if (kind == RomPicture::Correct) {
        p.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tick[] = {{s * 0.30, s * 0.55}, {s * 0.45, s * 0.72}, {s * 0.72, s * 0.36}};
        p.drawPolyline(tick, 3);
    } else {
        p.setPen(QPen(Qt::white, s * 0.11, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.32, s * 0.36), QPointF(s * 0.68, s * 0.76));
        p.drawLine(QPointF(s * 0.68, s * 0.36), QPointF(s * 0.32, s * 0.76));
    }
    return pm;
}

} // namespace orv
