#pragma once
// The data-pin tab: re-wires the data lines of an image (16-bit words low
// byte first, or bytes) for an EPROM whose data pins sit in another order,
// writes the wiring beside it as a D-MAP text, keeps wirings in .DPINS
// schemas, and shows the chip's pin-out for the wiring.

#include "pagekit/toolpage.h"
#include "pins/pages/eprompicture.h"

#include <array>
#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace orv {

class FileDialog;
class PathField;

namespace pins {
struct DataRequest;
}

class DataPinsPage : public ToolPage {
    Q_OBJECT
public:
    static constexpr int kPinCount = 16;
    static constexpr int kTimerIntervalMs = 200;

    // The 16-bit tick calls the context's firstPaint, so the first-paint work
    // runs even before the window's first paint.
    DataPinsPage(QWidget* tab, PageContext& context);

    void languageLoaded() override;

    void AbrirDpinsClick();
    void BTNACTIONPINSClick();
    void BTNRESETClick();
    void BTNSAVEDPINSClick();
    void BTNOPENDPINSClick();
    void SELECIONA16BITS();
    void SELECIONA8BITS();
    // Each sets its button's mode up when that button is checked at the moment.
    void EP16BITSEnter();
    void EP16BITSClick();
    void EP16BITSDblClick();
    void EP8BITSEnter();
    void EP8BITSClick();
    void EP8BITSDblClick();
    void TIMEREPROMTimer();

    QComboBox* pin(int k) const { return PIN_[static_cast<std::size_t>(k)]; }
    EpromPicture* picture() const { return PANELEP16_; }
    QTimer* timer() const { return TIMEREPROM_; }
    // The selections of PIN0 to PIN15 (-1: none).
    std::vector<int> wiring() const;

private:
    void buildControls();
    QFrame* buildPinPanel(QWidget* parent, const char* name, const char* header, int firstPin, int top,
                          unsigned int bgr);
    void setFocusOrder();
    void connectUi();
    void selectIdentity();
    void setUp16BitsIfChecked();
    void setUp8BitsIfChecked();
    pins::DataRequest currentRequest() const;
    void showMap(const pins::DataRequest& request);

    PathField* source_ = nullptr;
    QPushButton* AbrirDpins_ = nullptr;
    QRadioButton* EP16BITS_ = nullptr;
    QRadioButton* EP8BITS_ = nullptr;
    QPushButton* BTNACTIONPINS_ = nullptr;
    QFrame* PND8D15_ = nullptr;
    QFrame* PND0D7_ = nullptr;
    std::array<QComboBox*, kPinCount> PIN_{};
    QPlainTextEdit* MEMOMAP_ = nullptr;
    QPushButton* BTNOPENDPINS_ = nullptr;
    QPushButton* BTNSAVEDPINS_ = nullptr;
    QPushButton* BTNRESET_ = nullptr;
    FileDialog* SaveDPINS_ = nullptr;
    FileDialog* OpenDPINS_ = nullptr;
    EpromPicture* PANELEP16_ = nullptr;
    QTimer* TIMEREPROM_ = nullptr;
    std::optional<EpromView> shown_; // what the picture shows, once a tick has set it
};

} // namespace orv
