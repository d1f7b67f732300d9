/*
 * Adds to the shared address-pin tab what an 8-bit memory needs: a choice between two memory types
 * that number the same lines from A0 or from A-1. A pick of size or type clicks the change button,
 * whose handler rebuilds the tab through the hooks answered here. The checked type button is the
 * state behind the line names, the map names and the saved schema value. The column captions
 * follow separately, on the refresh. The type buttons exist only once build() has run, so no hook
 * that reads them may be called earlier.
 */
#include "pins/pages/addresspinspage8.h"

#include "pins/pages/pinschema.h"
#include "platform/choicecontrols.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace orv {
namespace {

// The base class keeps a reference to this table, not a copy, so it must live as long as the page
// does.
const AddressPinsNames kNames{
    .title = "LBTITLEA8",
    .titleColor = 0x01BFFE,
    .pathLabel = "Label28",
    .source = "EDTROMAD8BITS",
    .open = "AbrirAPINS8",
    .openDialog = "OpenAPINS8",
    .sizeLabel = "LBMDEST0",
    .size = "CBADTAM",
    .save = "BTNSAVEA8b",
    .saveDialog = "SAVEAPINS8b",
    .load = "BTNLOADA8b",
    .loadDialog = "ODAPINS8",
    .schemaExt = "APINS8",
    .action = "BTNACTIONAD8BITS",
    .reset = "RESETAD8BITS",
    .change = "CHANGETAM8BITS",
    .upperPanel = "Panel19",
    .pinPanel = "Panel20",
    .pinHeader = "ADDPINS8",
    .labelPrefix = "AD",
    .arrowPrefix = "FL",
    .pinPrefix = "PINA",
    .lineList = "CBADDzero",
    .memo = "MemoAMAP8b",
    .timer = "TimerAD8bits",
};

// Written by schemaMode and compared by applySchemaMode, so changing it stops existing schema
// files from loading as byte mode.
const QString kByteMode = QStringLiteral("16EM8");

// Line j is "A" j, or "A" (j - 1) in byte mode: the same address bit.
QString lineName(int j, bool byteMode)
{
    // For j = 0 this gives "A-1" in byte mode and "A0" otherwise; for j = 5, "A4" and "A5".
    return QStringLiteral("A%1").arg(byteMode ? j - 1 : j);
}

} // namespace

AddressPins8Page::AddressPins8Page(QWidget* tab, PageContext& context)
    : AddressPinsPage(tab, context, pins::AddressWidth::Bits8, kNames)
{
    // Called here and not in the base constructor, where a virtual call would not yet reach this
    // class's addTypeChoice. The size box and line list used below are null until it returns.
    build();
    // Only the user's pick rebuilds; a size set by code (a schema) does not.
    connect(sizeBox(), &QComboBox::activated, this, &AddressPins8Page::CBADTAMChange);
    QStringList all;
    for (int j = 0; j < kPinPlaces; ++j)
        all << lineName(j, false);
    setChoiceItems(lineList(), all);
}

void AddressPins8Page::addTypeChoice(QWidget* panel, QBoxLayout* row)
{
    auto* frame = new QGroupBox(panel);
    frame->setObjectName(QStringLiteral("RGMEM"));
    auto* buttons = new QHBoxLayout(frame);
    // Siblings of each other only: checking one unchecks the other.
    MODE8BITS_ = new QRadioButton(frame);
    MODE8BITS_->setObjectName(QStringLiteral("MODE8BITS"));
    MODE8BITS_->setChecked(true);
    MODE16EM8BITS_ = new QRadioButton(frame);
    MODE16EM8BITS_->setObjectName(QStringLiteral("MODE16EM8BITS"));
    buttons->addWidget(MODE8BITS_);
    buttons->addWidget(MODE16EM8BITS_);
    row->addWidget(frame);

    // Connected after the initial check above, so building the page does not itself trigger a
    // rebuild.
    tabEntersCheckedButton({MODE8BITS_, MODE16EM8BITS_});
    onEnter(MODE8BITS_, [this] { MODE8BITSEnter(); });
    onBecomesChecked(MODE8BITS_, [this] { MODE8BITSClick(); });
    onDoubleClick(MODE8BITS_, [this] { MODE8BITSDblClick(); });
    onEnter(MODE16EM8BITS_, [this] { MODE16EM8BITSEnter(); });
    onBecomesChecked(MODE16EM8BITS_, [this] { MODE16EM8BITSClick(); });
    onDoubleClick(MODE16EM8BITS_, [this] { MODE16EM8BITSDblClick(); });
}

void AddressPins8Page::CBADTAMChange()
{
    changeButton()->click();
}

void AddressPins8Page::MODE8BITSEnter()
{
    changeButton()->click();
}

void AddressPins8Page::MODE8BITSClick()
{
    changeButton()->click();
}

void AddressPins8Page::MODE8BITSDblClick()
{
    changeButton()->click();
}

void AddressPins8Page::MODE16EM8BITSEnter()
{
    changeButton()->click();
}

void AddressPins8Page::MODE16EM8BITSClick()
{
    changeButton()->click();
}

void AddressPins8Page::MODE16EM8BITSDblClick()
{
    changeButton()->click();
}

bool AddressPins8Page::byteModeOf16Bit() const
{
    return MODE16EM8BITS_->isChecked();
}

QStringList AddressPins8Page::lineNames(int sizeIndex) const
{
    // The size alone decides how many names there are, the type only where they start: n lines run
    // from A0 to A(n-1), or from A-1 to A(n-2).
    QStringList names;
    for (int j = 0; j < pins::addressLines8(sizeIndex); ++j)
        names << lineName(j, byteModeOf16Bit());
    return names;
}

pins::AddressNames AddressPins8Page::mapNames() const
{
    return byteModeOf16Bit() ? pins::AddressNames::Memory16In8Bit : pins::AddressNames::Memory8Bit;
}

void AddressPins8Page::refreshCaptions()
{
    // With neither button checked the type is -1 and the captions stay as they are.
    const int type = MODE8BITS_->isChecked() ? 0 : MODE16EM8BITS_->isChecked() ? 1 : -1;
    if (type < 0 || type == captionedType_)
        return;
    for (int k = 0; k < kPinPlaces; ++k)
        columnLabel(k)->setText(lineName(k, type == 1));
    // Remembered so that later ticks return early until the type changes; the starting -1 makes
    // the first refresh write the captions.
    captionedType_ = type;
}

std::optional<QString> AddressPins8Page::schemaMode() const
{
    return byteModeOf16Bit() ? kByteMode : QStringLiteral("8");
}

void AddressPins8Page::applySchemaMode(const IniFile& schema)
{
    // Exactly "16EM8", upper case included; anything else is the 8-bit type.
    if (schema.readString(QStringLiteral("DEVICE"), QStringLiteral("MODE")) == kByteMode)
        MODE16EM8BITS_->setChecked(true);
    else
        MODE8BITS_->setChecked(true);
}

} // namespace orv
