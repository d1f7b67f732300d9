#pragma once
// The drawing the pin tabs share: the title bar and the panel of pin columns,
// each column a heading, a downward arrow and the pin's drop-down list, in two
// rows of 15 numbered from the right, the lower row first.

#include <QList>

class QComboBox;
class QLabel;
class QPoint;
class QWidget;

namespace orv {

// A title across the top of a tab, bold and centred on its colour (0xBBGGRR).
QLabel* makeTitle(QWidget* parent, const char* name, unsigned int bgr);

struct PinColumnsSpec {
    const char* panel;       // Panel20
    const char* header;      // ADDPINS8
    const char* labelPrefix; // AD: column k's heading is AD(k+1)
    const char* arrowPrefix; // FL: column k's arrow is FL(k)
    const char* pinPrefix;   // PINA: column k's list is PINA(k)
    int columns;
};

struct PinColumns {
    QWidget* panel = nullptr;
    QList<QLabel*> labels;
    QList<QLabel*> arrows;
    QList<QComboBox*> pins;
};

PinColumns makePinColumns(QWidget* parent, const PinColumnsSpec& spec);
// Where column k's list stands in its panel.
QPoint pinPosition(int k);

} // namespace orv
