/*
 * Runs the tab that checks one image and writes a corrected copy. A picked path goes into the path
 * field, is checked, and the result reaches the labels through showCheck and showState. The action
 * button then calls the fix with the path now in the field and the stored value kept from the
 * check. checkedStored_ links the two steps: it is set when a header was read and emptied when
 * none was, and without it the fix is refused. A missing file leads to missingFileReset from every
 * step, so the tab answers it in one way.
 */
#include "romtools/pages/smschecksumpage.h"

#include "pagekit/fields.h"
#include "pagekit/outcomes.h"
#include "pagekit/pagehelpers.h"
#include "platform/filedialog.h"
#include "platform/logpane.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/core/sms.h"
#include "romtools/pages/pageparts.h"
#include "shell/pictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <array>

namespace orv {
namespace {

// Colours hold blue in the high byte and red in the low one, so 0x0000FF is red here, not blue.
// They go through colorFromBgr before Qt sees them.
constexpr unsigned int kBlack = 0x000000;
constexpr unsigned int kGreen = 0x008000;
constexpr unsigned int kRed = 0x0000FF;

// Pairs each fix outcome with the key of its message. Two outcomes share MS56, which the click
// also shows when no check has read a header.
constexpr std::array<OutcomeText<sms::FixOutcome>, 5> kFixTexts{{
    {sms::FixOutcome::Written, "MS49"},
    {sms::FixOutcome::Missing, "MS44", LogTone::None, "EDTCSMS"},
    {sms::FixOutcome::StoredMismatch, "MS56"},
    {sms::FixOutcome::NoChecksum, "MS56"},
    {sms::FixOutcome::OutputIsSource, "MS45"},
}};

// Pads to four digits, so 0x1F becomes "001F" and both checksums line up.
QString hex4(std::uint16_t value)
{
    return QString::asprintf("%04X", static_cast<unsigned int>(value));
}

// Changes the label's own palette copy and sets it back, since palette() gives read-only access;
// the other palette roles stay as they were.
void setTextColour(QLabel* label, unsigned int bgr)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colorFromBgr(bgr));
    label->setPalette(p);
}

} // namespace

SmsChecksumPage::SmsChecksumPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    // The open button is the page's, so the check runs under the error box.
    EDTCSMS_ = new PathField(tab, context, {.edit = "EDTCSMS", .dialog = "OpenSMS", .filter = RomFilter::Sms});
    // The order matters: buildUi lays out the edit of the path field made above, and showNeutral
    // copies a pixmap from a label that buildUi creates.
    buildUi(tab);
    showNeutral();
    onClick(SpeedButton2_, [this] { SpeedButton2Click(); });
    onClick(BTNACTIONCSMS_, [this] { BTNACTIONCSMSClick(); });
}

void SmsChecksumPage::buildUi(QWidget* tab)
{
    CSMSROMNAME_ = namedLabel(tab, "CSMSROMNAME");
    SpeedButton2_ = named(new QPushButton(tab), "SpeedButton2");
    SpeedButton2_->setIcon(tab->style()->standardIcon(QStyle::SP_DialogOpenButton));
    SpeedButton2_->setFixedSize(28, 24);
    IMGROM_ = namedLabel(tab, "IMGROM");
    IMGROM_->setFixedSize(32, 32);
    // The three sources of the state picture stay hidden; IMGROM shows a copy.
    const struct {
        QLabel** label;
        const char* name;
        RomPicture kind;
    } sources[] = {
        {&ROMBRANCA_, "ROMBRANCA", RomPicture::Neutral},
        {&ROMVERDE_, "ROMVERDE", RomPicture::Correct},
        {&ROMVERMELHA_, "ROMVERMELHA", RomPicture::Wrong},
    };
    // Each address in the table points at a member, so the loop fills the three label members as
    // it goes. Hidden labels still keep their pixmaps, which showState and missingFileReset copy
    // from.
    for (const auto& s : sources) {
        *s.label = namedLabel(tab, s.name);
        (*s.label)->setPixmap(romPicture(s.kind));
        (*s.label)->hide();
    }
    CSMSHEADER_ = namedLabel(tab, "CSMSHEADER");
    CSMSCALC_ = namedLabel(tab, "CSMSCALC");
    setBold(CSMSHEADER_);
    setBold(CSMSCALC_);
    BTNACTIONCSMS_ = actionButton(tab, "BTNACTIONCSMS");
    LBmsgSMS_ = namedLabel(tab, "LBmsgSMS");
    setBold(LBmsgSMS_);
    setTextColour(LBmsgSMS_, kRed);
    LBmsgSMS_->setWordWrap(true);
    Image23_ = namedLabel(tab, "Image23");
    Image23_->setPixmap(cartridgePicture(QSize(150, 130)));

    auto* grid = new QGridLayout(tab);
    grid->addWidget(CSMSROMNAME_, 0, 0, 1, 3);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(EDTCSMS_->edit(), 1);
    pathRow->addWidget(SpeedButton2_);
    grid->addLayout(pathRow, 1, 0, 1, 3);
    // The picture spans rows 2 and 3, beside the two checksum lines.
    grid->addWidget(IMGROM_, 2, 0, 2, 1, Qt::AlignTop);
    grid->addWidget(CSMSHEADER_, 2, 1, 1, 2);
    grid->addWidget(CSMSCALC_, 3, 1, 1, 2);
    grid->addWidget(BTNACTIONCSMS_, 4, 0, 1, 3);
    grid->addWidget(LBmsgSMS_, 5, 0, 1, 3);
    grid->addWidget(Image23_, 0, 3, 6, 1, Qt::AlignCenter);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
    // Row 6 holds nothing and takes the spare height, which keeps the controls together at the
    // top.
    grid->setRowStretch(6, 1);
}

void SmsChecksumPage::languageLoaded()
{
    EDTCSMS_->languageLoaded();
}

// A cancelled dialog returns an empty name and leaves the tab and the last check untouched.
// Otherwise the path is read back from the field, the same source the fix uses later.
void SmsChecksumPage::SpeedButton2Click()
{
    const QString chosen = EDTCSMS_->dialog()->openFile();
    if (chosen.isEmpty())
        return;
    EDTCSMS_->setPath(chosen);
    const QString path = EDTCSMS_->path();
    if (!EDTCSMS_->exists()) {
        missingFileReset(path);
        return;
    }
    CheckSmsChecksum(path);
}

void SmsChecksumPage::CheckSmsChecksum(const QString& path)
{
    const sms::CheckResult result = sms::CheckSmsChecksum(toPath(path));
    // Gone since the caller's exists test: answered as a missing file, not a neutral tab.
    if (result.outcome == sms::CheckOutcome::Missing)
        missingFileReset(path);
    else
        showCheck(result);
}

// Shows a check that did not end as a missing file. The stored value is remembered whenever a
// header was read, even if its checksum is correct; the button state alone decides whether a fix
// is offered.
void SmsChecksumPage::showCheck(const sms::CheckResult& result)
{
    if (!result.header) {
        // No header read: nothing of an earlier image may stay on show or be fixed.
        checkedStored_.reset();
        showNeutral();
        return;
    }
    const sms::MasterSystemHeader& h = *result.header;
    checkedStored_ = h.stored;
    SmsHeaderChecksumText_ = hex4(h.stored);
    CSMSHEADER_->setText(context().lt("TX42") + QLatin1Char(' ') + SmsHeaderChecksumText_);
    // The computed value is optional. Without one the caption stands alone and the kept text is
    // emptied, so computedChecksumText() can't return the value of an earlier image.
    if (h.computed) {
        SmsComputedChecksumText_ = hex4(*h.computed);
        CSMSCALC_->setText(context().lt("TX43") + QLatin1Char(' ') + SmsComputedChecksumText_);
    } else {
        // A size code that names no size has no computed value to show or write.
        SmsComputedChecksumText_.clear();
        CSMSCALC_->setText(context().lt("TX43"));
    }
    // Only Wrong enables the fix. Any other outcome that came with a header but isn't Correct is
    // shown in red with the button off.
    switch (result.outcome) {
    case sms::CheckOutcome::Correct: showState(RomPicture::Correct, kGreen, false); break;
    case sms::CheckOutcome::Wrong: showState(RomPicture::Wrong, kRed, true); break;
    default: showState(RomPicture::Wrong, kRed, false); break;
    }
}

// Sets picture, button and both text colours together so that they can't disagree. The kind is
// also kept as an int property, because the copied pixmap alone doesn't tell which state it stands
// for.
void SmsChecksumPage::showState(RomPicture picture, unsigned int colour, bool fixEnabled)
{
    const QLabel* source = picture == RomPicture::Correct ? ROMVERDE_
                           : picture == RomPicture::Wrong ? ROMVERMELHA_
                                                          : ROMBRANCA_;
    IMGROM_->setPixmap(source->pixmap());
    IMGROM_->setProperty("romPicture", static_cast<int>(picture));
    BTNACTIONCSMS_->setEnabled(fixEnabled);
    setTextColour(CSMSHEADER_, colour);
    setTextColour(CSMSCALC_, colour);
}

// Leaves only the captions, with no values behind them. It doesn't touch checkedStored_; showCheck
// empties that itself before calling here.
void SmsChecksumPage::showNeutral()
{
    showState(RomPicture::Neutral, kBlack, false);
    CSMSHEADER_->setText(context().lt("TX42"));
    CSMSCALC_->setText(context().lt("TX43"));
}

// Puts the neutral picture back, names the path in a message, then clears the values and moves the
// focus to the edit so another path can be typed. The button ends up disabled.
void SmsChecksumPage::missingFileReset(const QString& path)
{
    IMGROM_->setPixmap(ROMBRANCA_->pixmap());
    IMGROM_->setProperty("romPicture", static_cast<int>(RomPicture::Neutral));
    context().userInterface().message(context().rt("MS44") + QLatin1Char('\r') + path);
    setTextColour(CSMSHEADER_, kBlack);
    setTextColour(CSMSCALC_, kBlack);
    CSMSHEADER_->setText(context().lt("TX42"));
    CSMSCALC_->setText(context().lt("TX43"));
    EDTCSMS_->edit()->setFocus();
    BTNACTIONCSMS_->setEnabled(false);
}

// The existence test comes first, so a vanished file is reported as missing even when no check has
// been made.
void SmsChecksumPage::BTNACTIONCSMSClick()
{
    const QString path = EDTCSMS_->path();
    if (!EDTCSMS_->exists()) {
        missingFileReset(path);
        return;
    }
    if (!checkedStored_) {
        context().message("MS56");
        return;
    }
    // The stored value comes from the last check while the path is read at the click, so the two
    // can stem from different moments. Both are handed over, and the outcome picks the message.
    const sms::FixResult fix = sms::fixSmsChecksumFromFile(toPath(path), *checkedStored_);
    const auto& text = outcomeText(kFixTexts, fix.outcome);
    if (fix.outcome == sms::FixOutcome::Written)
        context().userInterface().message(context().rt(text.key) + QLatin1Char('\r') + fromPath(fix.target));
    else if (fix.outcome == sms::FixOutcome::Missing)
        missingFileReset(path); // removed between the test above and the fix
    else
        context().userInterface().message(context().rt(text.key));
}

} // namespace orv
