/*
 * Paints each picture into a fresh pixmap, with the two larger ones laid out as fractions of the
 * requested size. aboutPicture reuses cartridgePicture at half its width and three quarters of its
 * height. A QPixmap needs the GUI application object, so that must exist before a call.
 */
#include "shell/pictures.h"

#include <QFont>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace orv {

QPixmap cartridgePicture(QSize size)
{
    QPixmap pm(size);
    // A new pixmap holds undefined pixels, so it is filled before painting.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QPainterPath body;
    body.addRoundedRect(QRectF(w * 0.08, h * 0.04, w * 0.84, h * 0.80), w * 0.05, w * 0.05);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, QColor(60, 60, 66));
    g.setColorAt(1, QColor(25, 25, 30));
    p.fillPath(body, g);
    // Edge connector.
    p.setBrush(QColor(200, 160, 60));
    p.setPen(Qt::NoPen);
    // The pins share 0.68 of the width and each fills 60% of its pitch: at w = 160 the pitch is
    // 6.8 and a pin is 4.08 wide.
    const int pins = 16;
    for (int i = 0; i < pins; ++i)
        p.drawRect(QRectF(w * 0.16 + i * (w * 0.68 / pins), h * 0.84, w * 0.68 / pins * 0.6, h * 0.12));
    // Label.
    QRectF label(w * 0.18, h * 0.14, w * 0.64, h * 0.46);
    p.setBrush(QColor(10, 79, 182));
    p.drawRoundedRect(label, 4, 4);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    // At h = 165 this gives 18 pixels; at h = 50 the computed 5 is raised to 8.
    f.setPixelSize(std::max(8, static_cast<int>(h * 0.11)));
    p.setFont(f);
    p.drawText(label, Qt::AlignCenter, QStringLiteral("MD / 32X"));
    return pm;
}

QPixmap aboutPicture(QSize size)
{
    QPixmap pm(size);
    pm.fill(QColor(235, 240, 248));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPixmap cart = cartridgePicture(QSize(size.width() / 2, size.height() * 3 / 4));
    // For 320 x 220 the cartridge is 160 x 165 at (80, 13), so it ends at y = 178, just where the
    // caption's band begins.
    p.drawPixmap((size.width() - cart.width()) / 2, size.height() / 16, cart);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(std::max(10, size.height() / 10));
    p.setFont(f);
    p.setPen(QColor(10, 79, 182));
    p.drawText(QRect(0, size.height() * 13 / 16, size.width(), size.height() * 3 / 16), Qt::AlignCenter,
               QStringLiteral("Orvandel"));
    return pm;
}

QIcon tabIcon(const QString& key)
{
    static const QHash<QString, QColor> colors{
        {QStringLiteral("cs"), QColor(0, 128, 0)},       {QStringLiteral("info"), QColor(10, 79, 182)},
        {QStringLiteral("swap"), QColor(190, 90, 0)},    {QStringLiteral("fill"), QColor(120, 60, 160)},
        {QStringLiteral("join"), QColor(0, 120, 140)},   {QStringLiteral("split"), QColor(170, 30, 60)},
        {QStringLiteral("compare"), QColor(90, 90, 90)}, {QStringLiteral("pins"), QColor(200, 160, 60)},
        {QStringLiteral("help"), QColor(30, 110, 220)},  {QStringLiteral("about"), QColor(60, 60, 66)},
        {QStringLiteral("lang"), QColor(0, 150, 80)},
    };
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A key outside the table gets a grey tile.
    p.setBrush(colors.value(key, Qt::gray));
    p.drawRoundedRect(QRectF(1, 1, 14, 14), 3, 3);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    // Keys may share a letter: "cs" and "compare" both show C, and only the colour tells them
    // apart.
    p.drawText(QRectF(1, 1, 14, 14), Qt::AlignCenter, key.left(1).toUpper());
    return QIcon(pm);
}

} // namespace orv
