#pragma once
// A rich-text log: each line has its own colour, the pane keeps the lines
// so they can be copied into another pane and saved as RTF and plain text.
//
// The pane draws only the lines in view, straight from the kept list, so a
// line costs the same whether the log holds ten lines or a hundred thousand.

#include <QAbstractScrollArea>
#include <QList>
#include <QString>

namespace orv {

// Colours are 0xBBGGRR, red in the low byte.
struct LogLine {
    QString text;
    unsigned int color = 0;
    bool operator==(const LogLine&) const = default;
};

class LogPane : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit LogPane(QWidget* parent = nullptr);

    // Adds a line in `color`; the text is plain, whatever it looks like.
    // The pane then shows its last line from the start of the lines.
    void appendLine(unsigned int color, const QString& text);
    void clearLog();
    const QList<LogLine>& lines() const { return lines_; }
    void setLines(const QList<LogLine>& lines);
    void setTextLimit(qsizetype characters) { limit_ = characters; }
    qsizetype textLimit() const { return limit_; }

    // The lines, "\n" between them.
    QString toPlainText() const;
    QString selectedText() const;
    void selectAll();
    // Puts the selected text on the clipboard.
    void copy() const;

    // The first line in view, and the first pixel column in view.
    int firstVisibleLine() const;
    int horizontalOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // A place in the text: a line and a character column in it.
    struct Place {
        qsizetype line = 0;
        qsizetype column = 0;
        auto operator<=>(const Place&) const = default;
    };

    int lineHeight() const;
    int visibleLineCount() const;
    // Where `line` is drawn in the viewport, a full-width band.
    QRect lineBand(qsizetype line) const;
    void repaintAll();
    void updateScrollBars(bool showEnd);
    Place placeAt(const QPoint& viewportPos) const;
    int columnX(const QString& text, qsizetype column) const;
    bool hasSelection() const { return anchor_ != caret_; }
    void paintSelection(QPainter& painter, qsizetype line, int x, int y) const;

    QList<LogLine> lines_;
    qsizetype chars_ = 0;
    qsizetype limit_ = 32767;
    int widest_ = 0; // pixels of the longest line
    Place anchor_;
    Place caret_;
    bool selecting_ = false;
    // Since the last paint: lines the view moved by, and whether it is all to be drawn anyway.
    int scrolledSincePaint_ = 0;
    bool allDue_ = false;
};

QColor colorFromBgr(unsigned int bgr);

} // namespace orv
