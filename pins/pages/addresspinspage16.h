#pragma once
// The address pins of a 16-bit memory (tab TBAD16BITS): 29 pins on word
// address lines "A0" upwards; the pins beyond the chosen size keep their own
// number on a list of "0" items.

#include "pins/pages/addresspinspage.h"

namespace orv {

class AddressPins16Page : public AddressPinsPage {
    Q_OBJECT
public:
    AddressPins16Page(QWidget* tab, PageContext& context);

    void CHANGETAM16BITSClick() { rebuild(); }
    void RESETAD16BITSClick() { reset(); }
    void TimerAD16bitsTimer() { refresh(); }
    void BTNACTIONAD16BITSClick() { runAction(); }
    void AbrirAPINS16Click() { chooseSource(); }
    void BTNSAVEA16bClick() { saveSchema(); }
    void BTNLOADA16bClick() { loadSchema(); }
    // A size the user picks: the rebuild.
    void CBADTAM16Change();

protected:
    QStringList lineNames(int sizeIndex) const override;
    const QComboBox* resetListFor(int pin) const override;

private:
    QComboBox* ComboNULO_ = nullptr;
    QComboBox* PIN16A29_ = nullptr;
};

} // namespace orv
