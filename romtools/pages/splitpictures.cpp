/*
 * Paints small diagrams that explain how an image is cut into equal parts or divided into HI and
 * LO bytes. examplePicture has draw paint a fixed 380 by 120 pixmap and puts it on a new label.
 * The diagrams are built from rows of boxes, with the byte labels computed rather than listed.
 */
#include "romtools/pages/splitpictures.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

namespace orv {
namespace {

constexpr int kCell = 30;
constexpr int kRow = 24;

// A row of boxes, one per text, starting at (x, y).
void boxes(QPainter& p, int x, int y, const QStringList& texts, const QColor& fill)
{
    for (const QString& text : texts) {
        const QRect box(x, y, kCell, kRow);
        p.fillRect(box, fill);
        p.drawRect(box);
        p.drawText(box, Qt::AlignCenter, text);
        // Steps one cell to the right; x is a by-value copy, so the caller's position doesn't
        // move.
        x += kCell;
    }
}

// Two-digit upper-case hex labels: bytes(1, 3, 2) gives 01, 03, 05, the odd offsets for LO, and
// bytes(0, 3, 2) gives 00, 02, 04 for HI.
QStringList bytes(int from, int count, int step)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << QStringLiteral("%1").arg(from + i * step, 2, 16, QLatin1Char('0')).toUpper();
    return texts;
}

QPixmap draw(SplitPicture kind)
{
    QPixmap pixmap(380, 120);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(Qt::black);
    const QColor whole(0xE8, 0xE8, 0xE8), hi(0xC5, 0xDE, 0xF3), lo(0xF3, 0xDE, 0xC5);
    switch (kind) {
    case SplitPicture::EqualParts:
        p.drawText(QRect(0, 0, 380, 20), Qt::AlignLeft, QStringLiteral("ROM.bin (1536 KB)"));
        boxes(p, 0, 22, {QString(), QString(), QString(), QString(), QString(), QString()}, whole);
        // Three parts of two boxes each make up the six boxes above. They start at x 0, 125 and
        // 250, and the last ends at 310, inside the 380 wide pixmap.
        for (int i = 0; i < 3; ++i) {
            const int x = i * 125;
            p.drawText(QRect(x, 60, 123, 20), Qt::AlignLeft, QStringLiteral("00000%1_ROM.bin").arg(i + 1));
            boxes(p, x, 82, {QString(), QString()}, i % 2 ? hi : lo);
        }
        break;
    case SplitPicture::HiLoSplit:
    case SplitPicture::HiLoJoin: {
        const bool split = kind == SplitPicture::HiLoSplit;
        // The source row is always on top: ROM at 0 and the halves at 48 for a split, the halves
        // at 0 and ROM at 72 for a join.
        const int top = split ? 0 : 72, bottom = split ? 48 : 0;
        boxes(p, 0, top + 12, bytes(0, 6, 1), whole);
        p.drawText(QRect(200, top + 12, 180, kRow), Qt::AlignVCenter, QStringLiteral("ROM"));
        boxes(p, 0, bottom + 12, bytes(0, 3, 2), hi);
        p.drawText(QRect(100, bottom + 12, 80, kRow), Qt::AlignVCenter, QStringLiteral("HI"));
        boxes(p, 190, bottom + 12, bytes(1, 3, 2), lo);
        p.drawText(QRect(290, bottom + 12, 80, kRow), Qt::AlignVCenter, QStringLiteral("LO"));
        break;
    }
    }
    return pixmap;
}

} // namespace

// The label belongs to the parent given, which deletes it.
QLabel* examplePicture(QWidget* parent, SplitPicture kind)
{
    auto* label = new QLabel(parent);
    label->setPixmap(draw(kind));
    return label;
}

} // namespace orv
