/*
 * Shared steps for tool pages: reporting an outcome, choosing a file, and preparing fonts, names
 * and focus colours of controls. Message boxes go through the context's userInterface(), so a page
 * given its own interface keeps to it.
 */
#include "pagekit/pagehelpers.h"

#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/text.h"
#include "platform/userinterface.h"

#include <QLabel>

namespace orv {

void showOutcomeText(const ToolPage& page, const char* key, const char* focus, const QString& extra)
{
    // Without a key no box appears, and `extra` is dropped with it.
    if (key)
        page.context().userInterface().message(page.context().text(key) + extra);
    // findChild also searches nested children; a name that matches no widget leaves the focus
    // alone.
    if (focus)
        if (auto* control = page.tab()->findChild<QWidget*>(QString::fromLatin1(focus)))
            control->setFocus();
}

QString chooseExistingFile(const PageContext& context, const FileDialog& dialog, const QString& missing)
{
    const QString path = context.userInterface().openFile(dialog.spec());
    if (path.isEmpty())
        return {};
    if (io::fileExists(toPath(path)))
        return path;
    context.userInterface().message(missing);
    return {};
}

QString fileNameTag(const QString& tag)
{
    QString safe = tag;
    // Each slash is replaced, so "a/b/c" becomes "a_b_c".
    safe.replace(QLatin1Char('/'), QLatin1Char('_'));
    return safe;
}

FocusColorSource focusColors(const PageContext& context)
{
    // Passes addresses, not values, so the context must outlive whatever reads the colours.
    return {&context.focusColor, &context.unfocusedColor};
}

void takeFocusColors(const PageContext& context, std::initializer_list<QWidget*> boxes)
{
    for (QWidget* box : boxes)
        installFocusColors(box, focusColors(context));
}

void setBold(QWidget* widget)
{
    QFont bold = widget->font();
    bold.setBold(true);
    widget->setFont(bold);
}

QLabel* namedLabel(QWidget* parent, const char* name)
{
    return named(new QLabel(parent), name);
}

QLabel* headingLabel(QWidget* parent, const char* name)
{
    QLabel* label = namedLabel(parent, name);
    setBold(label);
    return label;
}

} // namespace orv
