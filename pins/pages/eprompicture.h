#pragma once
// The pin-out picture beside the data pins: the destination EPROM (27C322 in
// 16-bit mode, 27C512 in 8-bit mode) with the name of every pin, each data pin
// named after the image line the wiring puts on it.

#include <QFrame>
#include <QString>

#include <array>

class QComboBox;
class QLabel;

namespace orv {

// What the picture shows: the mode and the texts of PIN0 to PIN15.
struct EpromView {
    bool wide = true;
    std::array<QString, 16> pins;
    bool operator==(const EpromView&) const = default;
};

// PANELEP16. It also holds the hidden item sources CB16 and CB8 of the pin boxes.
class EpromPicture : public QFrame {
    Q_OBJECT
public:
    static constexpr int kRows = 21;
    static constexpr int kChipLeft = 118;
    static constexpr int kChipTop = 32;
    static int rowTop(int row);

    explicit EpromPicture(QWidget* parent);

    // Sets the picture, the 42 captions and the colours the mode gives them.
    void showView(const EpromView& view);

    QLabel* label(const QString& name) const;
    QComboBox* cb16() const { return CB16_; }
    QComboBox* cb8() const { return CB8_; }

private:
    void place(QLabel* label, bool leftColumn, int row);

    QLabel* LBEX6_;
    QLabel* IMGEPATUAL_;
    QLabel* IMGEP16_;
    QLabel* IMGEP8_;
    QComboBox* CB16_;
    QComboBox* CB8_;
    std::array<QLabel*, 2 * kRows> labels_{};
};

} // namespace orv
