/*
 * Builds the checksum fixer's main and About windows and runs the cycle of opening, checking and
 * fixing. A click on open checks the chosen file and sets labels, colours, picture and buttons
 * from the result. The fix button is enabled only by a failed checksum comparison, and it works on
 * the path and the size choice left by that open. The flag buttons swap the text table, which also
 * supplies later messages and the suffix of the copy's name.
 */
#include "csfix/tform1.h"

#include "csfix/fixerpictures.h"
#include "csfix/romcheck.h"
#include "platform/core/errors.h"
#include "platform/core/helpers.h"
#include "platform/filedialog.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/core/header.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orv::fixer {
namespace {

// A description and its patterns, separated by a bar; the patterns themselves are separated by
// semicolons.
constexpr char kOpenFilter[] = "ROM ( *.BIN, *.MD )|*.bin;*.md";

// Red sits in the lowest byte, the reverse of Qt's usual order: 0x0000FF becomes pure red and
// 0x008000 a mid green.
QColor fromBgr(std::uint32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// Gives the widget the object name that control() searches for, and returns it so that creation
// and naming fit in one expression.
template <typename T> T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* smallButton(QWidget* parent, const char* name, const QPixmap& picture)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFixedSize(26, 26);
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(20, 20));
    return button;
}

// The label serves as a store for a pixmap and is never shown. It belongs to its parent but to no
// layout, so it takes no room in the window.
QLabel* hiddenPicture(QWidget* parent, const char* name, RomPicture kind)
{
    auto* label = named(new QLabel(parent), name);
    label->setPixmap(romPicture(kind));
    label->hide();
    return label;
}

} // namespace

// The widgets must exist before FormCreate, which writes captions into them. An About window
// passed in is used as it is; otherwise one is made as a child of this window, and Qt deletes it
// together with the window.
TForm1::TForm1(TForm2* about, QWidget* parent) : QMainWindow(parent), about_(about)
{
    setObjectName(QStringLiteral("Form1"));
    buildUi();
    connectUi();
    FormCreate();
    if (!about_)
        about_ = new TForm2(this);
}

void TForm1::buildUi()
{
    setWindowTitle(QStringLiteral("Brelt CS MD/32X FIX"));
    resize(537, 334);
    setMinimumSize(530, 325);
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 6);

    auto* panel1 = named(new QFrame(central), "Panel1");
    panel1->setFrameShape(QFrame::StyledPanel);
    panel1->setFixedHeight(41);
    auto* top = new QHBoxLayout(panel1);
    top->setContentsMargins(3, 3, 3, 3);
    MEMOCS = named(new QPlainTextEdit(panel1), "MEMOCS");
    MEMOCS->setReadOnly(true);
    MEMOCS->setFocusPolicy(Qt::NoFocus);
    MEMOCS->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MEMOCS->setBackgroundRole(QPalette::Button);
    QPalette memoPalette = MEMOCS->palette();
    // A text edit paints its background with the Base colour, so Base takes the button colour to
    // make the read-only field blend into the panel.
    memoPalette.setColor(QPalette::Base, memoPalette.color(QPalette::Button));
    MEMOCS->setPalette(memoPalette);
    top->addWidget(MEMOCS, 1);
    auto* panel2 = named(new QFrame(panel1), "Panel2");
    auto* buttons = new QHBoxLayout(panel2);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(2);
    BitBtn1 = smallButton(panel2, "BitBtn1", questionMark(20));
    BitBtn2 = smallButton(panel2, "BitBtn2", brazilFlag(QSize(20, 14)));
    BitBtn3 = smallButton(panel2, "BitBtn3", usFlag(QSize(20, 14)));
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    top->addWidget(panel2);
    column->addWidget(panel1);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    QFont valueFont = font();
    valueFont.setBold(true);
    valueFont.setPointSize(valueFont.pointSize() + 1);

    GBheader = named(new QGroupBox(central), "GBheader");
    auto* headerRow = new QHBoxLayout(GBheader);
    auto* headerLabels = new QVBoxLayout;
    lbCSHEADER = named(new QLabel(GBheader), "lbCSHEADER");
    lbTAMHEADER = named(new QLabel(GBheader), "lbTAMHEADER");
    headerLabels->addWidget(lbCSHEADER);
    headerLabels->addWidget(lbTAMHEADER);
    headerRow->addLayout(headerLabels, 1);
    IMGROM = named(new QLabel(GBheader), "IMGROM");
    IMGROM->setFixedSize(32, 32);
    // The picture stays hidden until the first file is chosen. BTNOPENClick shows it and
    // showPicture changes its contents.
    IMGROM->hide();
    headerRow->addWidget(IMGROM, 0, Qt::AlignVCenter);
    ROM = hiddenPicture(GBheader, "ROM", RomPicture::Neutral);
    romverde = hiddenPicture(GBheader, "romverde", RomPicture::Correct);
    romvermelha = hiddenPicture(GBheader, "romvermelha", RomPicture::Wrong);
    body->addWidget(GBheader);

    GBcorrect = named(new QGroupBox(central), "GBcorrect");
    auto* correctLabels = new QVBoxLayout(GBcorrect);
    lbCSCALC = named(new QLabel(GBcorrect), "lbCSCALC");
    lbTAMREAL = named(new QLabel(GBcorrect), "lbTAMREAL");
    correctLabels->addWidget(lbCSCALC);
    correctLabels->addWidget(lbTAMREAL);
    body->addWidget(GBcorrect);
    for (QLabel* l : {lbCSHEADER, lbTAMHEADER, lbCSCALC, lbTAMREAL})
        l->setFont(valueFont);

    CBTAM = named(new QCheckBox(central), "CBTAM");
    // A hidden widget takes no space in a layout, so the checkbox makes room for itself only when
    // the size fix is offered.
    CBTAM->hide();
    body->addWidget(CBTAM);
    body->addStretch();

    auto* actions = new QHBoxLayout;
    BTNOPEN = named(new QPushButton(central), "BTNOPEN");
    BTNOPEN->setIcon(QIcon(openIcon(24)));
    BTNFIX = named(new QPushButton(central), "BTNFIX");
    BTNFIX->setIcon(QIcon(fixIcon(24)));
    // Without a chosen file there is no path to fix, so the button starts disabled.
    BTNFIX->setEnabled(false);
    for (QPushButton* b : {BTNOPEN, BTNFIX}) {
        b->setMinimumHeight(36);
        b->setIconSize(QSize(24, 24));
        actions->addWidget(b);
    }
    body->addLayout(actions);
    column->addLayout(body, 1);
    setCentralWidget(central);

    openROMcs_ = new FileDialog(QStringLiteral("OpenROMcs"), this, QString::fromLatin1(kOpenFilter));
}

void TForm1::connectUi()
{
    // Turns a member function into a slot that runs it inside runGuarded, so an error thrown by a
    // handler passes through there and not straight into Qt's event loop. The inner closures hold
    // this and the handler by value because they outlive connectUi.
    const auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { runGuarded([this, handler] { (this->*handler)(); }); };
    };
    connect(BTNOPEN, &QPushButton::clicked, this, guarded(&TForm1::BTNOPENClick));
    connect(BTNFIX, &QPushButton::clicked, this, guarded(&TForm1::BTNFIXClick));
    connect(BitBtn1, &QPushButton::clicked, this, guarded(&TForm1::BitBtn1Click));
    connect(BitBtn2, &QPushButton::clicked, this, guarded(&TForm1::BitBtn2Click));
    connect(BitBtn3, &QPushButton::clicked, this, guarded(&TForm1::BitBtn3Click));
}

void TForm1::FormCreate()
{
    // The colours below are in the blue-green-red form that fromBgr takes apart: red for a
    // mismatch and green for a match.
    applyTexts(englishTexts());
    errorColor_ = 0x0000FF;
    okColor_ = 0x008000;
}

// Captions the nine controls; the value labels lose the last check's values.
void TForm1::applyTexts(const FixerTexts& texts)
{
    // Keeps its own copy, because the open and fix handlers later build captions, messages and the
    // file name from it.
    texts_ = texts;
    GBheader->setTitle(texts_.headerGroup);
    lbCSHEADER->setText(texts_.storedChecksum);
    lbTAMHEADER->setText(texts_.storedSize);
    GBcorrect->setTitle(texts_.correctGroup);
    lbCSCALC->setText(texts_.computedChecksum);
    lbTAMREAL->setText(texts_.realSize);
    CBTAM->setText(texts_.sizeFix);
    BTNOPEN->setText(texts_.open);
    BTNFIX->setText(texts_.fix);
}

void TForm1::showPicture(QLabel* source)
{
    IMGROM->setPixmap(source->pixmap());
}

void TForm1::setValueColor(QLabel* label, std::uint32_t bgr)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, fromBgr(bgr));
    label->setPalette(p);
}

void TForm1::BTNOPENClick()
{
    const QString path = openROMcs_->openFile();
    // An empty path means nothing was chosen; returning here leaves the previous file, its values
    // and the fix button as they were.
    if (path.isEmpty())
        return;
    chosenPath_ = path;
    MEMOCS->clear();
    MEMOCS->appendPlainText(QStringLiteral("ROM: ") + path);

    // Everything goes back to the neutral state before the file is read. If reading throws, the
    // fix button is already disabled, so the new path cannot be fixed on the strength of an
    // earlier check.
    CBTAM->setChecked(false);
    showPicture(ROM);
    IMGROM->show();
    BTNFIX->setEnabled(false);
    CBTAM->hide();
    for (QLabel* l : {lbTAMHEADER, lbTAMREAL, lbCSHEADER, lbCSCALC})
        setValueColor(l, 0);

    // A missing or unreadable file ends the open here with the platform's error.
    const std::string tag = md::ReadHeaderTag(toPath(path));
    if (md::romTypeOfTag(tag) == md::RomType::Inverted) {
        ui().message(texts_.inverted);
        showPicture(ROM);
        // This clears the captions along with the values. They come back with the next normal
        // image, whose labels are written whole, or with a flag button.
        for (QLabel* l : {lbCSHEADER, lbTAMHEADER, lbCSCALC, lbTAMREAL})
            l->clear();
        CBTAM->hide();
        BTNFIX->setEnabled(false);
        return;
    }
    // An unknown tag only brings up a message. The check still runs, and the image can be fixed
    // like any other.
    if (md::romTypeOfTag(tag) == md::RomType::Unknown)
        ui().message(texts_.format);

    const RomCheck check = checkRom(toPath(path));
    const QString blank = QStringLiteral(" ");
    lbTAMREAL->setText(texts_.realSize + blank + fromStd(check.realEnd));
    lbTAMHEADER->setText(texts_.storedSize + blank + fromStd(check.storedEnd));
    lbCSHEADER->setText(texts_.storedChecksum + blank + fromStd(check.storedChecksum));
    lbCSCALC->setText(texts_.computedChecksum + blank + fromStd(check.computedChecksum));

    if (check.endMatches()) {
        CBTAM->hide();
        setValueColor(lbTAMHEADER, okColor_);
        setValueColor(lbTAMREAL, okColor_);
    }
    // A matching checksum ends the check here even if the ROM end differs. The two end labels then
    // stay black, neither green nor red, since no size fix is offered.
    if (check.checksumMatches()) {
        showPicture(romverde);
        CBTAM->hide();
        CBTAM->setChecked(false);
        BTNFIX->setEnabled(false);
        setValueColor(lbCSHEADER, okColor_);
        setValueColor(lbCSCALC, okColor_);
        return;
    }
    // The size fix is offered only together with a checksum fix.
    if (!check.endMatches()) {
        // The box appears unticked because it was cleared at the start of the open, so the
        // header's size changes only if the user asks for it.
        CBTAM->show();
        setValueColor(lbTAMHEADER, errorColor_);
        setValueColor(lbTAMREAL, errorColor_);
    }
    showPicture(romvermelha);
    BTNFIX->setEnabled(true);
    setValueColor(lbCSHEADER, errorColor_);
    setValueColor(lbCSCALC, errorColor_);
}

void TForm1::BTNFIXClick()
{
    // The copy is read from the file as it is now; the source is only read.
    const QString target = fromStd(TaggedOutputName(toStd(chosenPath_), toStd(texts_.outputSuffix), ""));
    const md::ChecksumCopy copy = md::copyWithFixedChecksum(toPath(chosenPath_), toPath(target), CBTAM->isChecked());
    // The fixer has no text of its own for a copy that would be its source.
    if (copy.outcome == md::ChecksumCopyOutcome::OutputIsSource)
        throwCannotCreate(toPath(target));
    ui().message(texts_.done + QStringLiteral(" ") + target);
    // Reached only after a successful copy; an exception above leaves the button enabled for
    // another try. The labels keep their red because they still describe the source file, which is
    // unchanged. Another fix needs a new open.
    CBTAM->setChecked(false);
    CBTAM->hide();
    BTNFIX->setEnabled(false);
}

void TForm1::BitBtn1Click()
{
    // The same About window is reused for every click.
    ui().showModal(about_);
}

void TForm1::BitBtn2Click()
{
    applyTexts(portugueseTexts());
}
void TForm1::BitBtn3Click()
{
    applyTexts(englishTexts());
}

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Brelt CS MD/32X"));
    // The fixed size leaves the texts beside the 176 pixel picture a set width, within which the
    // second label wraps.
    setFixedSize(573, 258);
    setModal(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    // The white Window colour set above is the background that this fills in.
    setAutoFillBackground(true);

    auto* row = new QHBoxLayout(this);
    auto* image = named(new QLabel(this), "Image1");
    image->setFixedSize(176, 180);
    image->setPixmap(aboutPicture(QSize(176, 180)));
    row->addWidget(image);
    auto* texts = new QVBoxLayout;
    auto* label1 = named(new QLabel(QStringLiteral("CS FIX"), this), "Label1");
    QFont big(QStringLiteral("Arial"));
    big.setBold(true);
    big.setPixelSize(48);
    label1->setFont(big);
    auto* label2 = named(new QLabel(this), "Label2");
    label2->setText(QStringLiteral("Brelt CS MD/32X FIX\n"
                                   "Checks and fixes the checksum of Mega Drive / 32X ROM images.\n"
                                   "Verifica e corrige o checksum de ROMs de Mega Drive / 32X.\n\n"
                                   "Orvandel - Garnoth 2019/2021"));
    label2->setWordWrap(true);
    texts->addStretch();
    texts->addWidget(label1);
    texts->addWidget(label2);
    texts->addStretch();
    row->addLayout(texts, 1);
}

} // namespace orv::fixer
