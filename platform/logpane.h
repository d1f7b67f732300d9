#pragma once
// A rich-text log: each line has its own colour, the pane keeps the lines
// so they can be copied into another pane and saved as RTF and plain text.

#include <QList>
#include <QString>
#include <QTextEdit>

namespace orv {

// Colours are 0xBBGGRR, red in the low byte.
struct LogLine {
    QString text;
    unsigned int color = 0;
    bool operator==(const LogLine&) const = default;
};

class LogPane : public QTextEdit {
    Q_OBJECT
public:
    explicit LogPane(QWidget* parent = nullptr);

    // Adds a line in `color`; the text is plain, whatever it looks like.
    void appendLine(unsigned int color, const QString& text);
    void clearLog();
    const QList<LogLine>& lines() const { return lines_; }
    void setLines(const QList<LogLine>& lines);
    void setTextLimit(qsizetype characters) { limit_ = characters; }
    qsizetype textLimit() const { return limit_; }

private:
    void show(const LogLine& line);

    QList<LogLine> lines_;
    qsizetype chars_ = 0;
    qsizetype limit_ = 32767;
};

QColor colorFromBgr(unsigned int bgr);

} // namespace orv
