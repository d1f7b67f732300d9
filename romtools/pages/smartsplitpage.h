#pragma once
// The smart split tab: the ROMs found inside one multi-game image by their
// headers' console names, each written to a file of its own beside the
// image, one pass per ticked console kind, stoppable at any moment.

#include "pagekit/toolpage.h"
#include "romtools/core/smartsplit.h"
#include "romtools/pages/smartsplitkinds.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace orv {

class Gauge;
class LogPane;
class PathField;
class ToolRun;

class SmartSplitPage : public ToolPage {
    Q_OBJECT
public:
    SmartSplitPage(QWidget* tab, PageContext& context);

    void languageLoaded() override;

    void BTNACTIONDIVSMARTClick();
    void BTNStopSMARTClick();
    void BTNOPENSMARTClick();

    PathField* path() const { return EDTSMART_; }
    LogPane* log() const { return LOGSmartRE_; }
    Gauge* passGauge() const { return GaugeSMART_; }

    static constexpr int kIdleWidth = 361;
    static constexpr int kRunningWidth = 289;
    static constexpr int kStopWidth = 65;

private:
    class RunningLayout;

    void buildUi(QWidget* tab);
    void buildKindBoxes(QWidget* tab);
    void buildNameChoice(QWidget* tab);
    void connectUi();
    // The run up to its end message; false when it ended before (refused, stopped).
    bool runToTheEnd();
    smartsplit::Options options() const;
    smartsplit::RunResult split(const QString& input, const smartsplit::Options& options, ToolRun& run);
    void logHit(const smartsplit::Hit& hit, ToolRun& run);
    void showIdleLayout();

    PathField* EDTSMART_;
    QLabel* LBARQDIV3_;
    QPushButton* BTNOPENSMART_;
    QGroupBox* GB1_;
    std::array<QCheckBox*, smartsplit::SmartSplitKinds.size()> kindBoxes_{}; // in pass order
    QCheckBox* CBMenuSmart_;
    QGroupBox* RB1_;
    QRadioButton* RBdom_;
    QRadioButton* RBover_;
    QRadioButton* RBnone_;
    QWidget* runArea_;
    QPushButton* BTNACTIONDIVSMART_;
    QPushButton* BTNStopSMART_;
    LogPane* LOGSmartRE_;
    Gauge* GaugeSMART_;
    // The run in progress, for the Stop button; null between runs.
    ToolRun* run_ = nullptr;
};

} // namespace orv
