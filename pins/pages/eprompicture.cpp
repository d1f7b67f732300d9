/*
 * Draws the pin-out from one table, kLabels, whose entries give a label's side, row and caption in
 * each of the two modes. The constructor makes one QLabel per entry in table order, and showView()
 * walks the same table to rewrite the text, place and colour, so labels_[i] belongs to kLabels[i].
 * A caption is either a fixed name or an index into the texts of the view. Both package pictures
 * wait in hidden labels, so a change of mode only swaps the pixmap of the visible one.
 */
#include "pins/pages/eprompicture.h"

#include "pins/pages/pinpictures.h"

#include <QComboBox>
#include <QLabel>

namespace orv {
namespace {

// A caption: a fixed name, the text of a pin box, or nothing.
struct Caption {
    const char* text = nullptr;
    // At most one of the two is set: name() leaves the pin at -1 and pin() leaves the text null.
    // signalOf() and textOf() rely on this when they test the pin first.
    int pin = -1;
};
constexpr Caption name(const char* text)
{
    return {text, -1};
}
constexpr Caption pin(int k)
{
    return {nullptr, k};
}
constexpr Caption none{};

// One place in the picture, shared by both modes. LBD15, row 13 on the right, is package pin 43 -
// 13 = 30 with the text of PIN15 in 16-bit mode, and package pin 29 - 13 = 16 with the text of
// PIN4 in 8-bit mode.
struct PinLabel {
    const char* name;
    int row;
    bool left;
    Caption wide;   // 27C322
    Caption narrow; // 27C512
};

// Row r of the left column is package pin r; row r of the right column is pin
// 43 - r of the 42-pin package and pin 29 - r of the 28-pin one.
constexpr PinLabel kLabels[] = {
    {"LBA18", 1, true, name("A18"), name("A15")},
    {"LBA19", 1, false, name("A19"), name("VCC")},
    {"LBA17", 2, true, name("A17"), name("A12")},
    {"LBA8", 2, false, name("A8"), name("A14")},
    {"LBA7", 3, true, name("A7"), name("A7")},
    {"LBA9", 3, false, name("A9"), name("A13")},
    {"LBA6", 4, true, name("A6"), name("A6")},
    {"LBA10", 4, false, name("A10"), name("A8")},
    {"LBA5", 5, true, name("A5"), name("A5")},
    {"LBA11", 5, false, name("A11"), name("A9")},
    {"LBA4", 6, true, name("A4"), name("A4")},
    {"LBA12", 6, false, name("A12"), name("A11")},
    {"LBA3", 7, true, name("A3"), name("A3")},
    {"LBA13", 7, false, name("A13"), name("GVPP")},
    {"LBA2", 8, true, name("A2"), name("A2")},
    {"LBA14", 8, false, name("A14"), name("A10")},
    {"LBA1", 9, true, name("A1"), name("A1")},
    {"LBA15", 9, false, name("A15"), name("E")},
    {"LBA0", 10, true, name("A0"), name("A0")},
    {"LBA16", 10, false, name("A16"), pin(7)},
    {"LBE", 11, true, name("E"), pin(0)},
    {"LBA20", 11, false, name("A20"), pin(6)},
    {"LBVSS1", 12, true, name("VSS"), pin(1)},
    {"LBVSS2", 12, false, name("VSS"), pin(5)},
    {"LBGVPP", 13, true, name("GVPP"), pin(2)},
    {"LBD15", 13, false, pin(15), pin(4)},
    {"LBD0", 14, true, pin(0), name("VSS")},
    {"LBD7", 14, false, pin(7), pin(3)},
    {"LBD8", 15, true, pin(8), none},
    {"LBD14", 15, false, pin(14), none},
    {"LBD1", 16, true, pin(1), none},
    {"LBD6", 16, false, pin(6), none},
    {"LBD9", 17, true, pin(9), none},
    {"LBD13", 17, false, pin(13), none},
    {"LBD2", 18, true, pin(2), none},
    {"LBD5", 18, false, pin(5), none},
    {"LBD10", 19, true, pin(10), none},
    {"LBD12", 19, false, pin(12), none},
    {"LBD3", 20, true, pin(3), none},
    {"LBD4", 20, false, pin(4), none},
    {"LBD11", 21, true, pin(11), none},
    {"LBVCC", 21, false, name("VCC"), none},
};
// labels_ is filled by table index: an entry too many would write past its end, and one too few
// would leave a null pointer for label() to follow.
static_assert(std::size(kLabels) == 2 * EpromPicture::kRows);

// The steps are 19 or 20 pixels. The package drawing reads the same tops through rowTop(), so legs
// and captions move together.
constexpr int kRowTops[EpromPicture::kRows] = {43,  63,  83,  103, 123, 142, 162, 182, 202, 222, 242,
                                               262, 281, 301, 321, 341, 361, 381, 401, 421, 440};

enum class Signal { None, Address, Data, Enable, Program, Supply, Ground };

Signal signalOf(const Caption& c)
{
    if (c.pin >= 0)
        return Signal::Data;
    if (!c.text)
        return Signal::None;
    const QLatin1StringView t(c.text);
    if (t == QLatin1StringView("E"))
        return Signal::Enable;
    if (t == QLatin1StringView("GVPP"))
        return Signal::Program;
    if (t == QLatin1StringView("VCC"))
        return Signal::Supply;
    if (t == QLatin1StringView("VSS"))
        return Signal::Ground;
    // Whatever fixed name is not tested above counts as an address line, so a new supply or
    // control name needs a test of its own.
    return Signal::Address;
}

QColor colorOf(Signal s)
{
    switch (s) {
    case Signal::Address: return QColor(0, 128, 0);
    case Signal::Data: return QColor(0, 0, 255);
    case Signal::Enable: return QColor(128, 0, 128);
    case Signal::Program: return QColor(128, 0, 0);
    case Signal::Supply: return QColor(255, 0, 0);
    // Ground and None share black.
    default: return QColor(0, 0, 0);
    }
}

// The same pin text can move between labels: that of PIN7 stands at LBD7 in 16-bit mode and at
// LBA16 in 8-bit mode.
QString textOf(const Caption& c, const EpromView& view)
{
    if (c.pin >= 0)
        return view.pins[static_cast<std::size_t>(c.pin)];
    return c.text ? QString::fromLatin1(c.text) : QString();
}

void setColor(QLabel* label, const QColor& color)
{
    // Changing a copy of the label's own palette keeps its other colour roles.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

QLabel* hiddenPicture(QWidget* parent, const char* name, const QPixmap& pm)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setPixmap(pm);
    l->hide();
    return l;
}

QComboBox* itemSource(QWidget* parent, const char* name, int count)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The items run from D0 upwards, so an item's index is also its data line number.
    for (int j = 0; j < count; ++j)
        box->addItem(QStringLiteral("D") + QString::number(j));
    box->hide();
    return box;
}

} // namespace

// Rows count from 1 to kRows, as on the package: row 1 gives 43 and row 21 gives 440. The value
// indexes the table directly, so 0 or 22 must not be passed.
int EpromPicture::rowTop(int row)
{
    return kRowTops[row - 1];
}

EpromPicture::EpromPicture(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PANELEP16"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setFixedSize(364, 481);
    QFont bold = font();
    bold.setBold(true);
    // The captions inherit this font, and place() measures them with it, so it is set before they
    // are made.
    setFont(bold);

    LBEX6_ = new QLabel(this);
    LBEX6_->setObjectName(QStringLiteral("LBEX6"));
    QFont heading = bold;
    heading.setPixelSize(16);
    LBEX6_->setFont(heading);
    LBEX6_->setAlignment(Qt::AlignCenter);
    LBEX6_->setGeometry(2, 6, width() - 4, 22);

    IMGEP16_ = hiddenPicture(this, "IMGEP16", eprom27C322Picture());
    IMGEP8_ = hiddenPicture(this, "IMGEP8", eprom27C512Picture());
    IMGEPATUAL_ = new QLabel(this);
    IMGEPATUAL_->setObjectName(QStringLiteral("IMGEPATUAL"));
    IMGEPATUAL_->setAttribute(Qt::WA_TranslucentBackground);
    IMGEPATUAL_->setPixmap(IMGEP16_->pixmap());
    IMGEPATUAL_->setGeometry(kChipLeft, kChipTop, kChipWidth, kChipHeight);

    CB16_ = itemSource(this, "CB16", 16);
    CB8_ = itemSource(this, "CB8", 8);

    // The layout's captions: the 16-bit names, all in black.
    const EpromView layoutNames;
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        const PinLabel& l = kLabels[i];
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(l.name));
        label->setAttribute(Qt::WA_TranslucentBackground);
        // The view used here has empty pin texts, so textOf() would leave the data captions blank;
        // they get the plain names D0 to D15 instead.
        label->setText(l.wide.pin >= 0 ? QStringLiteral("D") + QString::number(l.wide.pin)
                                       : textOf(l.wide, layoutNames));
        setColor(label, Qt::black);
        labels_[i] = label;
        place(label, l.left, l.row);
    }
}

// Searches by object name, with case respected, and gives nullptr for a name that no label has.
QLabel* EpromPicture::label(const QString& name) const
{
    for (QLabel* l : labels_)
        if (l->objectName() == name)
            return l;
    return nullptr;
}

void EpromPicture::place(QLabel* label, bool leftColumn, int row)
{
    // The size must follow the new text before the move, because the left column is aligned by its
    // right edge: a caption 30 pixels wide starts at 118 - 2 - 30 = 86, while the right column
    // starts at 118 + 126 + 1 = 245 whatever its width.
    label->adjustSize();
    label->move(leftColumn ? kChipLeft - 2 - label->width() : kChipLeft + kChipWidth + 1, rowTop(row));
}

void EpromPicture::showView(const EpromView& view)
{
    IMGEPATUAL_->setPixmap((view.wide ? IMGEP16_ : IMGEP8_)->pixmap());
    for (std::size_t i = 0; i < std::size(kLabels); ++i) {
        const PinLabel& l = kLabels[i];
        const Caption& c = view.wide ? l.wide : l.narrow;
        labels_[i]->setText(textOf(c, view));
        place(labels_[i], l.left, l.row);
        // The 8-bit layout recolours only the labels whose signal it changes;
        // the others keep the colour they have.
        const Signal s = signalOf(c);
        // LBA19 goes from A19 to VCC and turns red, while LBA18 goes from A18 to A15, an address
        // both times, and is left alone. An emptied label such as LBD8 is left alone too. The
        // 16-bit mode sets every colour again, which undoes what the 8-bit mode changed.
        if (view.wide || (s != Signal::None && s != signalOf(l.wide)))
            setColor(labels_[i], colorOf(s));
    }
}

} // namespace orv
