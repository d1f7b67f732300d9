#pragma once
// Small pieces the one-file tool pages share: showing an outcome's row (its
// message, then the focus to its control) and a gauge that only moves.

#include "pagekit/outcomes.h"
#include "pagekit/toolpage.h"
#include "platform/core/fileio.h"
#include "platform/core/progress.h"
#include "platform/filedialog.h"
#include "platform/gauge.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/pages/builtintexts.h"

#include <QLineEdit>
#include <QWidget>

namespace orv {

// The row's message (with `extra` appended) when it has one, then the focus.
template <typename Outcome>
void showOutcome(const ToolPage& page, const OutcomeText<Outcome>& row, const QString& extra = {})
{
    if (row.key)
        page.context().ui->message(pageText(page.context(), row.key) + extra);
    if (row.focus)
        if (auto* control = page.tab()->findChild<QWidget*>(QString::fromLatin1(row.focus)))
            control->setFocus();
}

// For the tools that let no message through while they run: `gauge` shows
// done of total (it repaints itself at most every ~15 ms).
inline ProgressFn gaugeOnly(Gauge* gauge)
{
    return [gauge](std::uint64_t done, std::uint64_t total) {
        if (gauge) {
            gauge->setMaxValue(static_cast<qint64>(total));
            gauge->setProgress(static_cast<qint64>(done));
        }
        return true;
    };
}

// An open button of a one-file tool: the chosen path goes into `edit` when it
// names a file, else `missing` is shown. False when the user cancelled.
inline bool openExistingFile(const PageContext& context, const FileDialog& dialog, QLineEdit* edit,
                             const QString& missing)
{
    const QString path = context.ui->openFile(dialog.spec());
    if (path.isEmpty())
        return false;
    if (io::fileExists(toPath(path)))
        edit->setText(path);
    else
        context.ui->message(missing);
    return true;
}

} // namespace orv
