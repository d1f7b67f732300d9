#pragma once
// Drop-down lists and radio buttons as the pin tools rely on them: a list given
// new items has no selection, an index outside the list selects nothing, and
// selecting from code runs no change handler (pages connect the user's pick,
// QComboBox::activated). A radio button's click handler runs when it becomes
// the checked one, by the user or by code; its enter handler when it takes the
// focus by the Tab key or a mouse press.

#include <QList>
#include <QStringList>

#include <functional>

class QComboBox;
class QRadioButton;
class QWidget;

namespace orv {

// New items, no selection.
void setChoiceItems(QComboBox* box, const QStringList& items);
// The items of another list, no selection.
void copyChoiceItems(QComboBox* box, const QComboBox* from);
QStringList choiceItems(const QComboBox* box);
// Selects `index`; one outside 0 .. count - 1 leaves the box without selection.
void selectChoice(QComboBox* box, int index);

void onBecomesChecked(QRadioButton* button, std::function<void()> handler);
// The Tab key enters the group of radio buttons at its checked one, from
// either side (Qt's own rule enters at the one that last had the focus).
void tabEntersCheckedButton(const QList<QRadioButton*>& group);
// The focus arrives by the Tab key (either way) or a mouse press; not when it
// comes back with a tab page or the window.
void onEnter(QWidget* control, std::function<void()> handler);
void onDoubleClick(QWidget* control, std::function<void()> handler);

} // namespace orv
