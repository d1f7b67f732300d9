#include "pins/pages/addresspinspage16.h"

#include "pins/core/memsizes.h"
#include "pins/pages/pinpanel.h"
#include "platform/choicecontrols.h"

#include <QComboBox>
#include <QPushButton>

namespace orv {
namespace {

const AddressPinsNames kNames{
    .title = "LBTITLEA16",
    .titleColor = 0x47E61A,
    .pathLabel = "Label35",
    .source = "EDTROMAD16BITS",
    .open = "AbrirAPINS16",
    .openDialog = "OpenAPINS16",
    .sizeLabel = "LBMDEST1",
    .size = "CBADTAM16",
    .save = "BTNSAVEA16b",
    .saveDialog = "SAVEAPINS16b",
    .load = "BTNLOADA16b",
    .loadDialog = "ODAPINS16",
    .schemaExt = "APINS16",
    .action = "BTNACTIONAD16BITS",
    .reset = "RESETAD16BITS",
    .change = "CHANGETAM16BITS",
    .upperPanel = nullptr,
    .pinPanel = "Panel23",
    .pinHeader = "ADDPINS16",
    .labelPrefix = "A16D",
    .arrowPrefix = "F16L",
    .pinPrefix = "PIN16A",
    .lineList = "CBADD16zero",
    .memo = "MemoAMAP16b",
    .timer = "TimerAD16bits",
};

QStringList zeros()
{
    return QStringList(AddressPinsPage::kPinPlaces, QStringLiteral("0"));
}

QStringList wordLines(int count)
{
    QStringList names;
    for (int j = 0; j < count; ++j)
        names << QStringLiteral("A%1").arg(j);
    return names;
}

} // namespace

AddressPins16Page::AddressPins16Page(QWidget* tab, PageContext& context)
    : AddressPinsPage(tab, context, pins::AddressWidth::Bits16, kNames)
{
    build();
    // Only the user's pick rebuilds; a size set by code (a schema) does not.
    connect(sizeBox(), &QComboBox::activated, this, &AddressPins16Page::CBADTAM16Change);
    setChoiceItems(lineList(), wordLines(pinCount()));
    ComboNULO_ = new QComboBox(tab);
    ComboNULO_->setObjectName(QStringLiteral("ComboNULO"));
    ComboNULO_->addItems(zeros());
    selectChoice(ComboNULO_, 0);
    ComboNULO_->hide();
    // The pin above the largest memory: fixed on line 29, never shown.
    PIN16A29_ = new QComboBox(pin(0)->parentWidget());
    PIN16A29_->setObjectName(QStringLiteral("PIN16A29"));
    PIN16A29_->addItems(zeros());
    selectChoice(PIN16A29_, 29);
    PIN16A29_->move(pinPosition(29));
    PIN16A29_->hide();
}

void AddressPins16Page::CBADTAM16Change()
{
    changeButton()->click();
}

QStringList AddressPins16Page::lineNames(int sizeIndex) const
{
    return wordLines(pins::addressLines16(sizeIndex));
}

const QComboBox* AddressPins16Page::resetListFor(int pin) const
{
    // Pins beyond the size hold a "0" list, so each keeps its own number as
    // its selection; 1GB uses them all.
    const int i = sizeIndex();
    if (i >= 0 && i < pins::kMemorySizeCount - 1 && pin >= pins::addressLines16(i))
        return ComboNULO_;
    return lineList();
}

} // namespace orv
