/*
 * Paints the window's small pictures with QPainter, each function returning a new pixmap that no
 * other call shares. Most coordinates are fractions of the requested size, so one routine serves
 * different sizes. The flags, the question mark and the folder start from a transparent canvas,
 * the about picture from a white one, and the fix icon paints over a ready ROM picture.
 */
#include "csfix/fixerpictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>

namespace orv::fixer {
namespace {

// A pixmap made from a size alone has undefined contents, so it must be filled before anything is
// painted around or beside the shapes.
QPixmap blank(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

void drawStar(QPainter& p, QPointF centre, qreal radius)
{
    QPolygonF star;
    // Ten corners 36 degrees apart alternate between the full radius and 0.42 of it. Starting at
    // -90 degrees puts the first tip at the top because y grows downwards: radius 10 gives (0,
    // -10) from the centre.
    for (int i = 0; i < 10; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / 5;
        const qreal r = (i % 2) ? radius * 0.42 : radius;
        star << QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    }
    p.drawPolygon(star);
}

} // namespace

QPixmap brazilFlag(QSize size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    p.fillRect(QRectF(0, 0, w, h), QColor(0, 156, 59));
    QPolygonF diamond{{w * 0.5, h * 0.1}, {w * 0.94, h * 0.5}, {w * 0.5, h * 0.9}, {w * 0.06, h * 0.5}};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 223, 0));
    p.drawPolygon(diamond);
    p.setBrush(QColor(0, 39, 118));
    p.drawEllipse(QPointF(w * 0.5, h * 0.5), h * 0.25, h * 0.25);
    p.setPen(QPen(Qt::white, std::max(1.0, h / 20)));
    // Arc angles count in sixteenths of a degree, anticlockwise from three o'clock, so this runs
    // from 40 to 140 degrees, over the top of the ellipse.
    p.drawArc(QRectF(w * 0.5 - h * 0.3, h * 0.42, h * 0.6, h * 0.5), 40 * 16, 100 * 16);
    return pm;
}

QPixmap usFlag(QSize size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    // At height 14 a stripe is about 1.08 pixels tall. The extra half pixel closes seams between
    // stripes, and the next stripe paints over it.
    for (int i = 0; i < 13; ++i)
        p.fillRect(QRectF(0, h * i / 13, w, h / 13 + 0.5), i % 2 ? Qt::white : QColor(178, 34, 52));
    const QRectF canton(0, 0, w * 0.42, h * 7 / 13);
    p.fillRect(canton, QColor(60, 59, 110));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            drawStar(p, QPointF(canton.width() * (col + 0.5) / 4, canton.height() * (row + 0.5) / 3),
                     std::max(0.8, canton.height() / 9));
    return pm;
}

QPixmap questionMark(int side)
{
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 110, 220));
    p.drawEllipse(QRectF(0.5, 0.5, side - 1, side - 1));
    QFont f = p.font();
    f.setBold(true);
    // Whole-number arithmetic: side 20 gives 15 pixels. A side below 2 would give 0, which Qt does
    // not accept as a pixel size.
    f.setPixelSize(side * 3 / 4);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("?"));
    return pm;
}

QPixmap openIcon(int side)
{
    QPixmap pm = blank(QSize(side, side));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    p.setPen(QPen(QColor(120, 80, 0), 1));
    p.setBrush(QColor(240, 190, 60));
    p.drawRect(QRectF(s * 0.08, s * 0.28, s * 0.84, s * 0.6));
    p.setBrush(QColor(255, 215, 100));
    QPolygonF flap{{s * 0.2, s * 0.42}, {s * 0.98, s * 0.42}, {s * 0.84, s * 0.88}, {s * 0.08, s * 0.88}};
    p.drawPolygon(flap);
    return pm;
}

QPixmap fixIcon(int side)
{
    // Pixmaps are copied on write, so painting the tick leaves other holders of the neutral
    // picture unchanged.
    QPixmap pm = romPicture(RomPicture::Neutral, side);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = side;
    p.setPen(QPen(QColor(0, 150, 0), s * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF tick[] = {{s * 0.52, s * 0.78}, {s * 0.66, s * 0.92}, {s * 0.94, s * 0.6}};
    p.drawPolyline(tick, 3);
    return pm;
}

QPixmap aboutPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // For 176 x 180 the side is 117, placed at x 29 and y 15. It ends at 132, just above the
    // caption band that starts at 135.
    const int side = std::min(size.width(), size.height()) * 2 / 3;
    p.drawPixmap((size.width() - side) / 2, size.height() / 12, romPicture(RomPicture::Correct, side));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(10, size.height() / 9));
    p.setFont(f);
    p.setPen(QColor(10, 79, 182));
    p.drawText(QRect(0, size.height() * 3 / 4, size.width(), size.height() / 4), Qt::AlignCenter,
               QStringLiteral("CS MD/32X"));
    return pm;
}

} // namespace orv::fixer
