#pragma once
// The address pins of an 8-bit memory (tab TBAD8BITS): 30 pins, and a memory
// type that names the lines "A0" upwards, or "A-1" upwards for a 16-bit
// memory used in byte mode.

#include "pins/pages/addresspinspage.h"

class QRadioButton;

namespace orv {

class AddressPins8Page : public AddressPinsPage {
    Q_OBJECT
public:
    AddressPins8Page(QWidget* tab, PageContext& context);

    void CHANGETAM8BITSClick() { rebuild(); }
    void RESETAD8BITSClick() { reset(); }
    void TimerAD8bitsTimer() { refresh(); }
    void BTNACTIONAD8BITSClick() { runAction(); }
    void AbrirAPINS8Click() { chooseSource(); }
    void BTNSAVEA8bClick() { saveSchema(); }
    void BTNLOADA8bClick() { loadSchema(); }
    // A size the user picks, and the type buttons' enter, click and
    // double-click: each rebuilds the line list and resets the wiring.
    void CBADTAMChange();
    void MODE8BITSEnter();
    void MODE8BITSClick();
    void MODE8BITSDblClick();
    void MODE16EM8BITSEnter();
    void MODE16EM8BITSClick();
    void MODE16EM8BITSDblClick();

    bool byteModeOf16Bit() const;

protected:
    QStringList lineNames(int sizeIndex) const override;
    pins::AddressNames mapNames() const override;
    void addTypeChoice(QWidget* panel, QBoxLayout* row) override;
    void refreshCaptions() override;
    std::optional<QString> schemaMode() const override;
    void applySchemaMode(const IniFile& schema) override;

private:
    QRadioButton* MODE8BITS_ = nullptr;
    QRadioButton* MODE16EM8BITS_ = nullptr;
    // The type whose captions the refresh last set (-1: none yet).
    int captionedType_ = -1;
};

} // namespace orv
