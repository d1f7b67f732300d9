#pragma once
// Small pieces every kind of tool page uses: an outcome's row shown (its
// message, then the focus to its control), an open dialog that takes only a
// file that exists, the tag as it goes into a file name, the focus colours,
// and the labels the tabs build alike.

#include "pagekit/outcomes.h"
#include "pagekit/toolpage.h"
#include "shell/focuscolors.h"

#include <QString>
#include <QWidget>

#include <initializer_list>

class QLabel;

namespace orv {

class FileDialog;

// The row's message (with `extra` appended) when it has one, then the focus
// to the row's control when it names one.
void showOutcomeText(const ToolPage& page, const char* key, const char* focus, const QString& extra = {});
template <typename Outcome>
void showOutcome(const ToolPage& page, const OutcomeText<Outcome>& row, const QString& extra = {})
{
    showOutcomeText(page, row.key, row.focus, extra);
}

// The dialog's choice when it names a file that exists. A name that names
// none shows `missing` and gives a null QString, as does a cancel.
QString chooseExistingFile(const PageContext& context, const FileDialog& dialog, const QString& missing);

// A tag from the language file as it goes into a file or folder name: a "/"
// would send the output into another folder.
QString fileNameTag(const QString& tag);

// Where a box reads the context's focus colours.
FocusColorSource focusColors(const PageContext& context);
// Boxes that take the context's focus colours.
void takeFocusColors(const PageContext& context, std::initializer_list<QWidget*> boxes);

// `widget` with `name` as its objectName, for building a control in one line:
// named(new QPushButton(tab), "BTNACTIONCS").
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}
// The widget's own font, bold.
void setBold(QWidget* widget);

// A label that the language step captions by its name.
QLabel* namedLabel(QWidget* parent, const char* name);
// A bold heading over a tab's example.
QLabel* headingLabel(QWidget* parent, const char* name);

} // namespace orv
