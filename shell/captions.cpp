/*
 * Finds controls by object name and sets their visible text, whatever their type. The key table
 * drives both passes: each entry lists control names, and forEachCaption hands them on one by one
 * with their layout text. The layout pass uses that text, the language pass the text table's entry
 * for the key. Names with no control under the root are skipped.
 */
#include "shell/captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

namespace orv {
namespace {

// Climbs the parents because a tab page sits in an inner stack, not directly in the tab widget.
// Only the nearest tab widget counts: for a control deeper inside a page indexOf gives -1, and the
// result is null.
QTabWidget* tabWidgetOf(const QWidget* page, int* index)
{
    for (QWidget* p = page->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            *index = tabs->indexOf(const_cast<QWidget*>(page));
            return *index >= 0 ? tabs : nullptr;
        }
    return nullptr;
}

// findChild searches descendants only, so the root's own name is compared first.
QObject* findControl(QWidget* root, const QString& name)
{
    if (root->objectName() == name)
        return root;
    return root->findChild<QObject*>(name);
}

template <typename F> void forEachCaption(const TextKey& k, F&& f)
{
    // Names are split at commas with empty ones dropped, while layout texts are split at bars with
    // empty ones kept, so positions still match. With names "A,B,C" and texts "x||z", B gets an
    // empty text; with just "x", both B and C do.
    const QStringList names = QString::fromLatin1(k.captions).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList layouts = QString::fromUtf8(k.layoutCaptions).split(QLatin1Char('|'));
    for (qsizetype i = 0; i < names.size(); ++i)
        f(names[i], i < layouts.size() ? layouts[i] : QString());
}

// Group frames show their text with a blank on each side.
bool isPaddedFrame(const QString& name)
{
    return name == QLatin1String("GB1") || name == QLatin1String("RB1") || name == QLatin1String("RGMEM");
}

} // namespace

// The tab test comes first, since a page's visible text is its tab's, whatever widget type the
// page is. An object of no handled type, or null, is left alone.
void setCaption(QObject* control, const QString& text)
{
    if (auto* w = qobject_cast<QWidget*>(control)) {
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOf(w, &index)) {
            tabs->setTabText(index, text);
            return;
        }
    }
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(control))
        l->setText(text);
    else if (auto* g = qobject_cast<QGroupBox*>(control))
        g->setTitle(text);
    else if (auto* t = qobject_cast<QTextEdit*>(control))
        t->setPlainText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(control))
        p->setPlainText(text);
    else if (auto* a = qobject_cast<QAction*>(control))
        a->setText(text);
}

// Mirrors setCaption, with the same order of tests, so it reads the text from where that one put
// it. Unhandled types give an empty string.
QString captionOf(const QObject* control)
{
    if (auto* w = qobject_cast<const QWidget*>(control)) {
        int index = -1;
        if (QTabWidget* tabs = tabWidgetOf(w, &index))
            return tabs->tabText(index);
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(control))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(control))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(control))
        return g->title();
    if (auto* t = qobject_cast<const QTextEdit*>(control))
        return t->toPlainText();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(control))
        return p->toPlainText();
    if (auto* a = qobject_cast<const QAction*>(control))
        return a->text();
    return {};
}

void applyLayoutCaptions(QWidget* root)
{
    for (const TextKey& k : textKeys())
        forEachCaption(k, [&](const QString& name, const QString& layout) {
            if (QObject* c = findControl(root, name))
                setCaption(c, layout);
        });
}

void applyLanguageCaptions(QWidget* root, const TextTable& table)
{
    // If a control is listed under several keys, the last one in table order wins.
    for (const TextKey& k : textKeys()) {
        const QString text = table.text(QString::fromLatin1(k.key));
        forEachCaption(k, [&](const QString& name, const QString&) {
            if (QObject* c = findControl(root, name))
                setCaption(c, isPaddedFrame(name) ? QLatin1Char(' ') + text + QLatin1Char(' ') : text);
        });
    }
}

} // namespace orv
