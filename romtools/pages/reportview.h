#pragma once
// A read-only view of a compare report held in memory. A report may have
// millions of lines: the view keeps none of them, it formats and draws only
// the rows on screen, so filling, scrolling and saving cost no more than the
// report itself. Whole lines are selected and copied.

#include <QAbstractScrollArea>

#include <cstddef>

class QMenu;

namespace orv {

namespace compare {
struct Report;
}

class ReportView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);

    // The report stays the caller's; the view reads it when it paints.
    void setReport(const compare::Report* report);
    // The report is about to be replaced: back to the top, nothing selected.
    void reportReplaced();
    // Lines were added (or the report was cleared): scroll ranges and the
    // rows on screen follow; a view at the end stays at the end.
    void reportChanged();

    std::size_t lineCount() const { return lines_; }
    QString lineText(std::size_t row) const;
    std::size_t firstVisibleLine() const;
    // The selected lines, joined with line feeds; empty when none is selected.
    QString selectedText() const;
    void selectAll();
    void copy() const;
    // The menu of a right click, as a read-only memo has it: Copy and Select All.
    QMenu* createContextMenu();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    int rowHeight() const;
    int charWidth() const;
    int rowsOnScreen() const;
    std::size_t rowAt(int y) const;
    void updateRanges();
    void moveCursor(std::ptrdiff_t to, bool extend);
    bool hasSelection() const { return anchor_ != kNone; }

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    const compare::Report* report_ = nullptr;
    std::size_t lines_ = 0;
    std::size_t widestChars_ = 0;
    std::size_t anchor_ = kNone;
    std::size_t cursor_ = kNone;
};

} // namespace orv
