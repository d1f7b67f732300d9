#include "platform/logpane.h"

#include <QTextCharFormat>
#include <QTextCursor>

namespace orv {

QColor colorFromBgr(unsigned int bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF), static_cast<int>((bgr >> 16) & 0xFF));
}

LogPane::LogPane(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    setAcceptDrops(false);   // dropped files belong to the window's routing
}

void LogPane::appendLine(unsigned int color, const QString& text)
{
    // Past the limit nothing more is taken, like a rich-edit pane's text limit.
    if (chars_ + text.size() + 1 > limit_)
        return;
    lines_.append({text, color});
    chars_ += text.size() + 1;
    show(lines_.back());
}

void LogPane::show(const LogLine& line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty() || lines_.size() > 1)
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(colorFromBgr(line.color));
    cursor.insertText(line.text, format);
    // The style goes back to plain black after each line.
    setCurrentCharFormat(QTextCharFormat());
}

void LogPane::clearLog()
{
    lines_.clear();
    chars_ = 0;
    QTextEdit::clear();
}

void LogPane::setLines(const QList<LogLine>& lines)
{
    clearLog();
    for (const LogLine& l : lines)
        appendLine(l.color, l.text);
}

} // namespace orv
