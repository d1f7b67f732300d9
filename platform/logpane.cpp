#include "platform/logpane.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>
#include <climits>
#include <tuple>
#include <utility>

namespace orv {
namespace {

constexpr int kMargin = 4;          // around the text, as a text pane has
constexpr int kHorizontalStep = 20; // pixels per arrow click

// A bar that repaints only when it would look different: a log's thumb moves
// a pixel every few lines, and a bar costs more to paint than a line of text.
class LogScrollBar : public QScrollBar {
public:
    explicit LogScrollBar(Qt::Orientation orientation) : QScrollBar(orientation) {}

    // While the pane sets range and value, which may look different only in
    // between (a longer range, then the value at its new end).
    void holdRepaints() { held_ = true; }
    void releaseRepaints()
    {
        held_ = false;
        if (looks() != painted_)
            update();
    }

protected:
    void sliderChange(SliderChange change) override
    {
        if (change == SliderOrientationChange || (!held_ && looks() != painted_))
            QScrollBar::sliderChange(change);
    }
    void paintEvent(QPaintEvent* event) override
    {
        painted_ = looks();
        QScrollBar::paintEvent(event);
    }

private:
    // What a paint shows of the range and the value: the thumb, and whether
    // the arrows at each end can move it.
    std::tuple<QRect, bool, bool> looks() const
    {
        QStyleOptionSlider option;
        initStyleOption(&option);
        return {style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
                value() > minimum(), value() < maximum()};
    }

    std::tuple<QRect, bool, bool> painted_;
    bool held_ = false;
};

} // namespace

QColor colorFromBgr(unsigned int bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

LogPane::LogPane(QWidget* parent) : QAbstractScrollArea(parent)
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    viewport()->setCursor(Qt::IBeamCursor);
    setAcceptDrops(false); // dropped files belong to the window's routing
    setHorizontalScrollBar(new LogScrollBar(Qt::Horizontal));
    setVerticalScrollBar(new LogScrollBar(Qt::Vertical));
    horizontalScrollBar()->setSingleStep(kHorizontalStep);
    // The view follows the bars and nothing else (scrollContentsBy), so thumb and text agree.

    // The frame lays its bars out again after every change of a range (a
    // queued call that repaints both bars, at each pump of a run that logs);
    // updateScrollBars does it only when a bar comes or goes.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        QObject::disconnect(bar, SIGNAL(rangeChanged(int, int)), this, SLOT(_q_showOrHideScrollBars()));
}

void LogPane::appendLine(unsigned int color, const QString& text)
{
    // Past the limit nothing more is taken, like a rich-edit pane's text limit.
    if (chars_ + text.size() + 1 > limit_)
        return;
    lines_.append({text, color});
    chars_ += text.size() + 1;
    widest_ = std::max(widest_, fontMetrics().horizontalAdvance(text));
    updateScrollBars(true);
    // The lines above moved up with the scroll (or stayed): only the new one is drawn.
    viewport()->update(lineBand(lines_.size() - 1));
}

void LogPane::clearLog()
{
    lines_.clear();
    chars_ = 0;
    widest_ = 0;
    anchor_ = caret_ = {};
    updateScrollBars(true);
    repaintAll();
}

void LogPane::setLines(const QList<LogLine>& lines)
{
    clearLog();
    for (const LogLine& l : lines)
        appendLine(l.color, l.text);
}

QString LogPane::toPlainText() const
{
    QStringList texts;
    texts.reserve(lines_.size());
    for (const LogLine& l : lines_)
        texts << l.text;
    return texts.join(QLatin1Char('\n'));
}

QString LogPane::selectedText() const
{
    const Place from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    if (from == to)
        return {};
    QStringList parts;
    for (qsizetype i = from.line; i <= to.line && i < lines_.size(); ++i) {
        const QString& text = lines_[i].text;
        const qsizetype start = i == from.line ? from.column : 0;
        const qsizetype end = i == to.line ? to.column : text.size();
        parts << text.mid(start, end - start);
    }
    return parts.join(QLatin1Char('\n'));
}

void LogPane::selectAll()
{
    anchor_ = {};
    caret_ = lines_.isEmpty() ? Place{} : Place{lines_.size() - 1, lines_.back().text.size()};
    repaintAll();
}

void LogPane::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

int LogPane::firstVisibleLine() const
{
    return verticalScrollBar()->value();
}
int LogPane::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int LogPane::lineHeight() const
{
    return std::max(1, fontMetrics().lineSpacing());
}

int LogPane::visibleLineCount() const
{
    return std::max(1, (viewport()->height() - 2 * kMargin) / lineHeight());
}

QRect LogPane::lineBand(qsizetype line) const
{
    const qsizetype row = std::clamp<qsizetype>(line - firstVisibleLine(), -1, visibleLineCount() + 1);
    return QRect(0, kMargin + static_cast<int>(row) * lineHeight(), viewport()->width(), lineHeight());
}

void LogPane::repaintAll()
{
    allDue_ = true;
    viewport()->update();
}

void LogPane::scrollContentsBy(int dx, int dy)
{
    // A few lines up or down move the drawn text and draw only the rows
    // uncovered, as an append at the bottom does at every line; a pump after
    // many lines draws the view once, without a move per line.
    scrolledSincePaint_ += std::abs(dy);
    if (dx != 0 || allDue_ || scrolledSincePaint_ >= visibleLineCount()) {
        repaintAll();
        return;
    }
    // The text's rows only: the top margin stays blank.
    const QRect text(0, kMargin, viewport()->width(), viewport()->height() - kMargin);
    viewport()->scroll(0, dy * lineHeight(), text);
}

void LogPane::updateScrollBars(bool showEnd)
{
    QScrollBar* v = verticalScrollBar();
    QScrollBar* h = horizontalScrollBar();
    const bool wasAtEnd = v->value() == v->maximum();
    const auto needs = [&] { return std::pair(h->minimum() < h->maximum(), v->minimum() < v->maximum()); };
    const auto neededBefore = needs();
    for (QScrollBar* bar : {h, v})
        static_cast<LogScrollBar*>(bar)->holdRepaints();
    const int visible = visibleLineCount();
    v->setRange(0, std::max(0, static_cast<int>(std::min<qsizetype>(lines_.size() - visible, INT_MAX))));
    v->setPageStep(visible);
    h->setRange(0, std::max(0, widest_ + 2 * kMargin - viewport()->width()));
    h->setPageStep(std::max(1, viewport()->width()));
    if (showEnd) {
        v->setValue(v->maximum());
        h->setValue(h->minimum());
    } else if (wasAtEnd) {
        v->setValue(v->maximum()); // a resized pane still shows its last line
    }
    for (QScrollBar* bar : {h, v})
        static_cast<LogScrollBar*>(bar)->releaseRepaints();
    // A bar that comes or goes takes or gives room: the resize that follows
    // sets the ranges again for the new room.
    if (needs() != neededBefore)
        setViewportMargins(viewportMargins());
}

void LogPane::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    repaintAll();
    updateScrollBars(false);
}

void LogPane::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    widest_ = 0;
    for (const LogLine& l : lines_)
        widest_ = std::max(widest_, fontMetrics().horizontalAdvance(l.text));
    repaintAll();
    updateScrollBars(false);
}

int LogPane::columnX(const QString& text, qsizetype column) const
{
    return fontMetrics().horizontalAdvance(text.left(column));
}

void LogPane::paintEvent(QPaintEvent* event)
{
    scrolledSincePaint_ = 0;
    allDue_ = false;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int height = lineHeight();
    const int ascent = fontMetrics().ascent();
    const int x = kMargin - horizontalOffset();
    int y = kMargin;
    for (qsizetype i = firstVisibleLine(); i < lines_.size() && y < area.bottom() + 1; ++i, y += height) {
        if (y + height <= area.top())
            continue;
        painter.setPen(colorFromBgr(lines_[i].color));
        painter.drawText(x, y + ascent, lines_[i].text);
        if (hasSelection())
            paintSelection(painter, i, x, y);
    }
}

void LogPane::paintSelection(QPainter& painter, qsizetype line, int x, int y) const
{
    const Place from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
    if (line < from.line || line > to.line)
        return;
    const QString& text = lines_[line].text;
    const int left = x + (line == from.line ? columnX(text, from.column) : 0);
    // A selected line end shows as a blank's width, as in a text pane.
    const int right =
        x + (line == to.line ? columnX(text, to.column)
                             : columnX(text, text.size()) + fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    if (right <= left)
        return;
    const QRect band(left, y, right - left, lineHeight());
    painter.save();
    painter.fillRect(band, palette().brush(QPalette::Highlight));
    painter.setClipRect(band);
    painter.setPen(palette().color(QPalette::HighlightedText));
    painter.drawText(x, y + fontMetrics().ascent(), text);
    painter.restore();
}

LogPane::Place LogPane::placeAt(const QPoint& pos) const
{
    if (lines_.isEmpty())
        return {};
    const qsizetype row = firstVisibleLine() + std::max(0, pos.y() - kMargin) / lineHeight();
    const qsizetype line = std::clamp<qsizetype>(row, 0, lines_.size() - 1);
    const QString& text = lines_[line].text;
    const int x = pos.x() - kMargin + horizontalOffset();
    // The column whose left edge is nearest: the widths only grow along the line.
    qsizetype low = 0, high = text.size();
    while (low < high) {
        const qsizetype mid = (low + high + 1) / 2;
        if (columnX(text, mid) <= x)
            low = mid;
        else
            high = mid - 1;
    }
    if (low < text.size() && x - columnX(text, low) > columnX(text, low + 1) - x)
        ++low;
    return {line, low};
}

void LogPane::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    caret_ = placeAt(event->position().toPoint());
    if (!(event->modifiers() & Qt::ShiftModifier))
        anchor_ = caret_;
    selecting_ = true;
    repaintAll();
}

void LogPane::mouseMoveEvent(QMouseEvent* event)
{
    if (!selecting_) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    caret_ = placeAt(event->position().toPoint());
    repaintAll();
}

void LogPane::mouseReleaseEvent(QMouseEvent* event)
{
    selecting_ = false;
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void LogPane::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (event->key() == Qt::Key_Home) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    } else if (event->key() == Qt::Key_End) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
        horizontalScrollBar()->setValue(0);
    } else {
        QAbstractScrollArea::keyPressEvent(event);
    }
}

} // namespace orv
