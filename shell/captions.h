#pragma once
// Captioning by control name: one table, applied to whatever controls exist.

#include "shell/languagetexts.h"

class QObject;
class QWidget;

namespace orv {

// Sets the visible text of a tab page, button, label, group frame, memo or menu item.
void setCaption(QObject* control, const QString& text);
QString captionOf(const QObject* control);
// The Portuguese captions of the window layout (in force without a language file).
void applyLayoutCaptions(QWidget* root);
// Captions every listed control from the table, in key order.
void applyLanguageCaptions(QWidget* root, const TextTable& table);

} // namespace orv
