// Cost of the tool logs: 10,000 coloured lines appended to a log pane in view,
// with the paints they cause, against a rich-text edit that lays out every
// line as it comes (what the panes were before).

#include "benchutil.h"

#include "platform/logpane.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>

#include <cstdio>

using namespace orv;

namespace {

constexpr int kLines = 10000;
constexpr unsigned int kRed = 255;
constexpr unsigned int kGreen = 0x8000;

QString lineText(int i)
{
    return QStringLiteral("OK: (CS: 1A2B --> 3C4D) /home/user/roms/collection/game number %1.bin --> "
                          "( game number %1 ( Fixed_CS ).bin )")
        .arg(i);
}

// The rich-text edit as the panes used it: one block per line, in its colour.
void appendToTextEdit(QTextEdit& edit, unsigned int color, const QString& text)
{
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    if (!edit.document()->isEmpty())
        cursor.insertBlock();
    QTextCharFormat format;
    format.setForeground(colorFromBgr(color));
    cursor.insertText(text, format);
}

// The run lets messages through now and then, as the list tools do.
template <typename Append> void appendAll(Append&& append)
{
    for (int i = 0; i < kLines; ++i) {
        append(i % 3 ? kGreen : kRed, lineText(i));
        if (i % 200 == 199)
            QApplication::processEvents();
    }
    QApplication::processEvents();
}

} // namespace

int main(int argc, char** argv)
{
    bench::preferOffscreen();
    QApplication app(argc, argv);

    LogPane pane;
    pane.resize(700, 300);
    pane.show();
    const double ms = bench::medianMs(
        7, [&] { appendAll([&](unsigned int c, const QString& t) { pane.appendLine(c, t); }); },
        [&] { pane.clearLog(); });

    QTextEdit edit;
    edit.setReadOnly(true);
    edit.setLineWrapMode(QTextEdit::NoWrap);
    edit.resize(700, 300);
    edit.show();
    const double baseline = bench::medianMs(
        3, [&] { appendAll([&](unsigned int c, const QString& t) { appendToTextEdit(edit, c, t); }); },
        [&] { edit.clear(); });

    bench::reportAgainst("log pane: 10,000 coloured lines appended", ms, "rich-text edit", baseline, 300);
    return 0;
}
