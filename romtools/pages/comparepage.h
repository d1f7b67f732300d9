#pragma once
// The compare tab: two images compared byte by byte into a report of every
// differing byte, as aligned text or CSV, shown in a view that draws only the
// lines on screen and saved as the report file.

#include "pagekit/fields.h"
#include "pagekit/toolpage.h"
#include "romtools/core/compare.h"

#include <filesystem>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace orv {

class FileDialog;
class ReportView;
class ToolRun;

class ComparePage : public ToolPage {
    Q_OBJECT
public:
    ComparePage(QWidget* tab, PageContext& context);

    void BTNACTIONCOMPClick();
    void btnstopcompClick();
    void btnsavecompClick();
    void BTNOPENCOMP1Click() { rom1_->browse(); }
    void BTNOPENCOMP2Click() { rom2_->browse(); }
    void CBcsvClick();
    void languageLoaded() override;

    const compare::Report& report() const { return report_; }
    ReportView* memo() const { return Memocomp_; }

protected:
    // EDTcsvKeyDown: a key typed into a filled separator field replaces it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void connectUi();
    compare::CompareResult compareIntoView(ToolRun& run, const std::filesystem::path& rom1,
                                           const std::filesystem::path& rom2);
    compare::ReportFormat formatOfControls() const;
    void applyFormat(const compare::ReportFormat& format);
    compare::ReportTexts reportTexts() const;
    void setIdle();
    bool isCompared(const QString& target) const;

    PathField* rom1_;
    PathField* rom2_;
    QPushButton* BTNACTIONCOMP_;
    QPushButton* btnstopcomp_;
    QPushButton* btnsavecomp_;
    QCheckBox* CBcsv_;
    QLineEdit* EDTcsv_;
    ReportView* Memocomp_;
    FileDialog* Savecomp_;

    compare::Report report_;
    // The ROMs of the report shown, which a save must not replace.
    std::filesystem::path reportRom1_, reportRom2_;
    ToolRun* run_ = nullptr; // this page's run while it compares
};

} // namespace orv
