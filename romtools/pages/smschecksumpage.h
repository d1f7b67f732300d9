#pragma once
// The Master System checksum tab: the stored and the computed checksum of one
// image side by side, green or red with a state picture, and a fixed copy
// written beside the image when they differ; the image itself is only read.

#include "pagekit/toolpage.h"
#include "platform/rompicture.h"

#include <QString>

#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;

namespace orv {

class PathField;

namespace sms {
struct CheckResult;
}

class SmsChecksumPage : public ToolPage {
    Q_OBJECT
public:
    SmsChecksumPage(QWidget* tab, PageContext& context);

    void languageLoaded() override;

    void SpeedButton2Click();
    void BTNACTIONCSMSClick();
    // Checks the image at `path` and shows the result; a missing file resets the tab.
    void CheckSmsChecksum(const QString& path);

    PathField* path() const { return EDTCSMS_; }
    // The results of the last check that read a header: four upper-case hex digits each.
    const QString& headerChecksumText() const { return SmsHeaderChecksumText_; }
    const QString& computedChecksumText() const { return SmsComputedChecksumText_; }

private:
    void buildUi(QWidget* tab);
    void showCheck(const sms::CheckResult& result);
    void showState(RomPicture picture, unsigned int colour, bool fixEnabled);
    void showNeutral();
    void missingFileReset(const QString& path);

    PathField* EDTCSMS_;
    QPushButton* SpeedButton2_;
    QLabel* CSMSROMNAME_;
    QLabel* IMGROM_;
    QLabel* ROMBRANCA_;
    QLabel* ROMVERDE_;
    QLabel* ROMVERMELHA_;
    QLabel* CSMSHEADER_;
    QLabel* CSMSCALC_;
    QPushButton* BTNACTIONCSMS_;
    QLabel* LBmsgSMS_;
    QLabel* Image23_;

    QString SmsHeaderChecksumText_;
    QString SmsComputedChecksumText_;
    // The stored value behind SmsHeaderChecksumText_, for the fix.
    std::optional<std::uint16_t> checkedStored_;
};

} // namespace orv
