#pragma once
// A progress bar that shows a percentage of a 64-bit range and repaints at
// most every ~15 ms (a repaint per step would cost more than the work).

#include <QElapsedTimer>
#include <QProgressBar>

namespace orv {

class Gauge : public QProgressBar {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    void setMaxValue(qint64 max);
    // Shows at once when 15 ms have passed since it last did, else at the next pump.
    void setProgress(qint64 value);
    qint64 maxValue() const { return max_; }
    qint64 progress() const { return value_; }
    void setBarColor(unsigned int bgr);
    // 0xBBGGRR, as set.
    unsigned int barColor() const
    {
        return static_cast<unsigned int>(bar_.red() | (bar_.green() << 8) | (bar_.blue() << 16));
    }

protected:
    bool event(QEvent* event) override;
    // A flat bar and its percentage: the style's progress bar costs more to
    // paint than a file chunk costs to copy.
    void paintEvent(QPaintEvent* event) override;

private:
    QColor bar_{10, 79, 182};
    qint64 max_ = 100;
    qint64 value_ = 0;
    QElapsedTimer sinceShown_;
};

} // namespace orv
