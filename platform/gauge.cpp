#include "platform/gauge.h"

#include <limits>

namespace orv {
namespace {
constexpr int kSteps = 10000;   // QProgressBar counts in int; 64-bit ranges are scaled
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
    // A palette, not a style sheet: style-sheet painting costs milliseconds per repaint.
    QPalette pal = palette();
    pal.setColor(QPalette::Highlight, QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                                             static_cast<int>((bgr >> 16) & 0xFF)));
    setPalette(pal);
}

void Gauge::setMaxValue(qint64 max)
{
    max_ = max;
}

void Gauge::setProgress(qint64 value)
{
    value_ = value;
    if (value == 0 || value >= max_ || sinceShown_.elapsed() >= 15)
        show(value);
}

void Gauge::show(qint64 value)
{
    const int step = max_ <= 0 ? 0 : static_cast<int>(std::min<qint64>(kSteps, (value * kSteps) / max_));
    setValue(std::max(0, step));
    // Show it now: the caller is in a loop that lets no paint through.
    if (isVisible())
        update();
    sinceShown_.restart();
}

} // namespace orv
