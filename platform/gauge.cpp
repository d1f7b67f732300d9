#include "platform/gauge.h"

#include "platform/core/vectorstate.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace orv {
namespace {
constexpr int kSteps = 10000; // QProgressBar counts in int; 64-bit ranges are scaled
}

Gauge::Gauge(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, kSteps);
    setValue(0);
    setTextVisible(true);
    setFormat(QStringLiteral("%p%"));
    setAlignment(Qt::AlignCenter);
    sinceShown_.start();
}

void Gauge::setBarColor(unsigned int bgr)
{
    bar_ =
        QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
    update();
}

bool Gauge::event(QEvent* event)
{
    const bool done = QProgressBar::event(event);
    // The paint covers every pixel, so a moving bar repaints itself alone, not
    // the panel and the tabs under it. The style's polish, which has just run,
    // clears the attribute.
    if (event->type() == QEvent::Polish)
        setAttribute(Qt::WA_OpaquePaintEvent);
    return done;
}

void Gauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect frame = rect().adjusted(0, 0, -1, -1);
    p.fillRect(rect(), palette().color(QPalette::Button));
    const int filled = static_cast<int>(static_cast<qint64>(frame.width() - 1) * value() / kSteps);
    if (filled > 0)
        p.fillRect(QRect(frame.left() + 1, frame.top() + 1, filled, frame.height() - 1), bar_);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(frame);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(rect(), Qt::AlignCenter, text());
}

void Gauge::setMaxValue(qint64 max)
{
    max_ = max;
}

void Gauge::setProgress(qint64 value)
{
    value_ = value;
    const int step = max_ <= 0 ? 0 : static_cast<int>(std::clamp<qint64>((value * kSteps) / max_, 0, kSteps));
    // QProgressBar::setValue paints at once whenever the percentage changes,
    // which inside an engine's loop is a paint per progress call: with updates
    // held it only records the value, and a paint is scheduled for the next pump.
    if (step != this->value()) {
        setUpdatesEnabled(false);
        setValue(step);
        setUpdatesEnabled(true); // schedules the paint
    }
    // Inside a long loop no pump may come for a while: paint now, but not more
    // often than the eye can follow.
    if (isVisible() && sinceShown_.elapsed() >= 15) {
        repaint();
        sinceShown_.restart();
    }
    clearUpperVectorState(); // a paint may have run, and the caller is usually an engine's loop
}

} // namespace orv
