/*
 * Keeps a count of the report's known lines, the longest line's length and the two ends of the
 * selection; scroll ranges, painting and hit testing follow from these. The caller hands over a
 * report with setReport and calls reportChanged after it grows; until then the added lines are
 * neither drawn nor selectable. The vertical scroll bar's value is the first visible line, with no
 * second record of it. Mouse presses, drags and navigation keys go through moveCursor, which sets
 * the selection, scrolls and asks for a repaint.
 */
#include "romtools/pages/reportview.h"

#include "platform/text.h"
#include "romtools/core/compare.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>

namespace orv {
namespace {

// Scroll bars count in int, so a larger figure stops at INT_MAX; a bare cast could turn it
// negative.
int clampToInt(std::size_t n)
{
    return static_cast<int>(std::min<std::size_t>(n, INT_MAX));
}

} // namespace

// The horizontal range is line length times one character width, which holds only for a
// fixed-pitch font.
ReportView::ReportView(QWidget* parent) : QAbstractScrollArea(parent)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    setFont(font);
    QPalette pal = palette();
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
    viewport()->setBackgroundRole(QPalette::Base);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
}

void ReportView::setReport(const compare::Report* report)
{
    report_ = report;
    reportReplaced();
    reportChanged();
}

// Row numbers kept from the old report would point at other text, so the selection goes together
// with the count. With the count at 0, the next reportChanged measures from the first line again.
void ReportView::reportReplaced()
{
    lines_ = 0;
    widestChars_ = 0;
    anchor_ = cursor_ = kNone;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void ReportView::reportChanged()
{
    const std::size_t now = report_ ? report_->lineCount() : 0;
    // Fewer lines than before means other contents. A report refilled to the old count or beyond
    // can't be told from growth here, so its owner has to call reportReplaced.
    if (now < lines_)
        reportReplaced();
    QScrollBar* bar = verticalScrollBar();
    // Read before updateRanges raises the maximum, or a view at the end would no longer look so.
    // When all lines fit, value and maximum are both 0, which also counts as the end.
    const bool atEnd = bar->value() >= bar->maximum();
    for (std::size_t i = lines_; i < now; ++i)
        widestChars_ = std::max(widestChars_, report_->line(i).size());
    lines_ = now;
    updateRanges();
    if (atEnd)
        bar->setValue(bar->maximum());
    viewport()->update();
}

QString ReportView::lineText(std::size_t row) const
{
    // Both counts bound the row, since the report may have shrunk after the last reportChanged. A
    // row past either gives an empty string.
    if (!report_ || row >= std::min(lines_, report_->lineCount()))
        return {};
    const std::string_view line = report_->line(row);
    return fromCp1252(QByteArray(line.data(), static_cast<qsizetype>(line.size())));
}

std::size_t ReportView::firstVisibleLine() const
{
    return static_cast<std::size_t>(verticalScrollBar()->value());
}

// The anchor may lie below the cursor: anchor 7 and cursor 3 give rows 3 to 7. A selection exists
// only while lines_ is above 0, so lines_ - 1 can't wrap.
QString ReportView::selectedText() const
{
    if (!hasSelection())
        return {};
    const std::size_t from = std::min(anchor_, cursor_);
    const std::size_t to = std::min(std::max(anchor_, cursor_), lines_ - 1);
    QString text;
    for (std::size_t row = from; row <= to; ++row) {
        if (row > from)
            text += QLatin1Char('\n');
        text += lineText(row);
    }
    return text;
}

void ReportView::selectAll()
{
    if (lines_ == 0)
        return;
    anchor_ = 0;
    cursor_ = lines_ - 1;
    viewport()->update();
}

void ReportView::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

// Whether the entries are enabled is settled here, so the menu is built anew for each right click.
QMenu* ReportView::createContextMenu()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(objectName() + QStringLiteral("Menu"));
    QAction* copyLines = menu->addAction(tr("&Copy"), this, [this] { copy(); });
    copyLines->setObjectName(QStringLiteral("copy"));
    copyLines->setShortcut(QKeySequence::Copy);
    copyLines->setEnabled(hasSelection());
    menu->addSeparator();
    QAction* all = menu->addAction(tr("Select All"), this, [this] { selectAll(); });
    all->setObjectName(QStringLiteral("selectAll"));
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(lines_ > 0);
    return menu;
}

void ReportView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createContextMenu();
    // popup returns at once, so the menu must outlive this call; without the attribute, closed
    // menus would pile up as children of the view.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// At least 1, because rowsOnScreen, rowAt and paintEvent divide by it.
int ReportView::rowHeight() const
{
    return std::max(1, fontMetrics().height());
}

int ReportView::charWidth() const
{
    return std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M')));
}

int ReportView::rowsOnScreen() const
{
    return std::max(1, viewport()->height() / rowHeight());
}

// A point above the viewport counts as the first visible line, one below the text as the last
// line.
std::size_t ReportView::rowAt(int y) const
{
    const std::size_t row = firstVisibleLine() + static_cast<std::size_t>(std::max(0, y) / rowHeight());
    return lines_ == 0 ? 0 : std::min(row, lines_ - 1);
}

void ReportView::updateRanges()
{
    QScrollBar* v = verticalScrollBar();
    v->setPageStep(rowsOnScreen());
    v->setSingleStep(1);
    // With 100 lines and 30 rows on screen the maximum is 70, so the last page shows rows 70 to
    // 99.
    v->setRange(0, std::max(0, clampToInt(lines_) - rowsOnScreen()));
    QScrollBar* h = horizontalScrollBar();
    // The 8 pixels are the 4 that paintEvent leaves at the left and as many at the right.
    const int width = clampToInt(widestChars_ * static_cast<std::size_t>(charWidth()) + 8);
    h->setPageStep(viewport()->width());
    h->setSingleStep(charWidth());
    h->setRange(0, std::max(0, width - viewport()->width()));
}

void ReportView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const std::size_t live = report_ ? std::min(lines_, report_->lineCount()) : 0;
    const int height = rowHeight();
    const int x = 4 - horizontalScrollBar()->value();
    const int ascent = fontMetrics().ascent();
    const std::size_t first = firstVisibleLine();
    const std::size_t from = hasSelection() ? std::min(anchor_, cursor_) : kNone;
    const std::size_t to = hasSelection() ? std::max(anchor_, cursor_) : kNone;
    const QPalette& pal = palette();
    // Runs until y passes the viewport's bottom, so a row cut off there is drawn too, though
    // rowsOnScreen leaves it out.
    for (int y = 0; first + static_cast<std::size_t>(y / height) < live && y < viewport()->height(); y += height) {
        const std::size_t row = first + static_cast<std::size_t>(y / height);
        const bool selected = hasSelection() && row >= from && row <= to;
        if (selected)
            painter.fillRect(0, y, viewport()->width(), height, pal.color(QPalette::Highlight));
        painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter.drawText(x, y + ascent, lineText(row));
    }
}

void ReportView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
}

void ReportView::mousePressEvent(QMouseEvent* event)
{
    // Other buttons leave the selection alone, so a right click can still copy it.
    if (event->button() != Qt::LeftButton || lines_ == 0)
        return;
    const std::size_t row = rowAt(event->position().toPoint().y());
    moveCursor(static_cast<std::ptrdiff_t>(row), event->modifiers() & Qt::ShiftModifier);
}

void ReportView::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || lines_ == 0)
        return;
    const int y = event->position().toPoint().y();
    std::ptrdiff_t row = static_cast<std::ptrdiff_t>(rowAt(y));
    if (y < 0)
        row -= 1;
    else if (y >= viewport()->height())
        row += 1;
    moveCursor(row, true);
}

void ReportView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    if (lines_ == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // With no cursor yet, movement counts from the first visible line.
    const auto at = static_cast<std::ptrdiff_t>(cursor_ == kNone ? firstVisibleLine() : cursor_);
    const std::ptrdiff_t page = rowsOnScreen();
    switch (event->key()) {
    case Qt::Key_Up: moveCursor(at - 1, extend); break;
    case Qt::Key_Down: moveCursor(at + 1, extend); break;
    case Qt::Key_PageUp: moveCursor(at - page, extend); break;
    case Qt::Key_PageDown: moveCursor(at + page, extend); break;
    case Qt::Key_Home: moveCursor(0, extend); break;
    case Qt::Key_End: moveCursor(static_cast<std::ptrdiff_t>(lines_) - 1, extend); break;
    default: QAbstractScrollArea::keyPressEvent(event);
    }
}

// The cursor line moves (clamped to the report) and is scrolled into view;
// without `extend` the selection starts again at it.
void ReportView::moveCursor(std::ptrdiff_t to, bool extend)
{
    // Needs at least one line, as clamp's upper bound must not fall below 0; the mouse and key
    // handlers return early on an empty report.
    const auto row =
        static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(to, 0, static_cast<std::ptrdiff_t>(lines_) - 1));
    if (!extend || anchor_ == kNone)
        anchor_ = row;
    cursor_ = row;
    QScrollBar* bar = verticalScrollBar();
    const std::size_t first = firstVisibleLine();
    const auto rows = static_cast<std::size_t>(rowsOnScreen());
    if (row < first)
        bar->setValue(clampToInt(row));
    else if (row >= first + rows)
        bar->setValue(clampToInt(row - rows + 1));
    viewport()->update();
}

} // namespace orv
