#pragma once
// Small pieces the one-file tool pages share: showing an outcome's row (its
// message, then the focus to its control) and open buttons that take only a
// file that exists.

#include "pagekit/outcomes.h"
#include "pagekit/toolpage.h"
#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/pages/builtintexts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace orv {

// The row's message (with `extra` appended) when it has one, then the focus.
template <typename Outcome>
void showOutcome(const ToolPage& page, const OutcomeText<Outcome>& row, const QString& extra = {})
{
    if (row.key)
        page.context().userInterface().message(pageText(page.context(), row.key) + extra);
    if (row.focus)
        if (auto* control = page.tab()->findChild<QWidget*>(QString::fromLatin1(row.focus)))
            control->setFocus();
}

// A bold heading over a tab's example.
inline QLabel* headingLabel(QWidget* tab, const char* name)
{
    auto* label = new QLabel(tab);
    label->setObjectName(QString::fromLatin1(name));
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// An open button and its dialog, as the one-file tools have them.
struct OpenButton {
    QPushButton* button;
    FileDialog* dialog;
};

inline OpenButton makeOpenButton(QWidget* tab, const char* button, const char* dialog)
{
    auto* b = new QPushButton(tab);
    b->setObjectName(QString::fromLatin1(button));
    return {b, new FileDialog(QString::fromLatin1(dialog), tab)};
}

// An open button of a one-file tool: the chosen path goes into `edit` when it
// names a file, else `missing` is shown. False when the user cancelled.
inline bool openExistingFile(const PageContext& context, const FileDialog& dialog, QLineEdit* edit,
                             const QString& missing)
{
    const QString path = context.userInterface().openFile(dialog.spec());
    if (path.isEmpty())
        return false;
    if (io::fileExists(toPath(path)))
        edit->setText(path);
    else
        context.userInterface().message(missing);
    return true;
}

} // namespace orv
