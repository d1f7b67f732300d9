/*
 * Shows the header of a Mega Drive image in editable fields and saves the edited header through
 * md::saveEditedHeader. Opening an image fills the edits, remembers its path in HeaderFilePath_
 * and enables the save button; saving takes the path and texts from there, checks and pads them,
 * then writes. The edits, clear buttons, labels, kFieldControls and the field texts all share the
 * index of md::kHeaderFields, so a change in that order has to be made in the control table too.
 */
#include "romtools/pages/headerpage.h"

#include "pagekit/outcomes.h"
#include "pagekit/toolrun.h"
#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/logpane.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "romtools/pages/pageparts.h"
#include "shell/pictures.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace orv {
namespace {

// The object names of one field's three controls, and whether letters typed into its edit are
// turned into capitals.
struct FieldControls {
    const char* edit;
    const char* clear;
    const char* label;
    bool upperCase;
};

// In the order of md::kHeaderFields.
constexpr std::array<FieldControls, md::kFieldCount> kFieldControls{{
    {"EDTNomeConsole", "SpeedButton25", "LBNOMECONSOLE", false},
    {"EDTInfoDirCopia", "SpeedButton35", "LBCOPYDIR", false},
    {"EDTNomeDom", "SpeedButton38", "LBNOMEDOM", false},
    {"EDTNomeEstra", "SpeedButton39", "LBNOMEOVER", false},
    {"EDTNumSerie", "SpeedButton40", "LBSN", false},
    {"EDTCheckS", "SpeedButton41", "LBCS", true},
    {"EDTSupIO", "SpeedButton42", "LBSIO", false},
    {"EDTIniRom", "SpeedButton43", "LBINIROM", true},
    {"EDTFimRom", "SpeedButton44", "LBFIMROM", true},
    {"EDTIniRam", "SpeedButton45", "LBINIRAM", true},
    {"EDTFimRam", "SpeedButton46", "LBFIMRAM", true},
    {"EDTUseRam", "SpeedButton47", "LSAVERAM", true},
    {"EDTRamOddB", "SpeedButton48", "LBODDBYTES", true},
    {"EDTIniSRam", "SpeedButton49", "LBINISRAM", true},
    {"EDTFimSRam", "SpeedButton50", "LBFIMSRAM", true},
    {"EDTSupModem", "SpeedButton51", "LSUPMODEM", false},
    {"EDTMemoRom", "SpeedButton52", "LBMEMO", false},
    {"EDTSupReg", "SpeedButton53", "LBSUPREG", true},
}};

// No tones here, because the results are shown in message boxes and not in a log. Stopped has no
// key, and the switch in BTNSAVEINFOClick shows nothing for it.
constexpr std::array kSaveOutcomes{
    OutcomeText<md::HeaderSaveOutcome>{md::HeaderSaveOutcome::Saved, "MS49"},
    OutcomeText<md::HeaderSaveOutcome>{md::HeaderSaveOutcome::SourceMissing, "MS44"},
    OutcomeText<md::HeaderSaveOutcome>{md::HeaderSaveOutcome::NotHex, "MS30"},
    OutcomeText<md::HeaderSaveOutcome>{md::HeaderSaveOutcome::Stopped},
    OutcomeText<md::HeaderSaveOutcome>{md::HeaderSaveOutcome::OutputIsSource, "MS45"},
};

// Letters typed into the box become capitals; the text an image brings stays
// as it is, so a save without changes keeps it.
void typeInCapitals(QLineEdit* edit, const QString& text)
{
    const QString upper = text.toUpper();
    // Returning early leaves the edit untouched when there is nothing to raise, as with digits.
    if (upper == text)
        return;
    // setText puts the cursor at the end, so its position is kept and restored. Typing "a" between
    // the digits of "12" leaves the cursor at 2, and it stays there in "1A2" instead of jumping to
    // 3.
    const int cursor = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(cursor);
}

QPushButton* boldButton(QWidget* tab, const char* name)
{
    QPushButton* button = actionButton(tab, name);
    button->setMinimumHeight(28);
    return button;
}

} // namespace

HeaderPage::HeaderPage(QWidget* tab, PageContext& context) : ToolPage(tab, context)
{
    BTNOPENINFO_ = boldButton(tab, "BTNOPENINFO");
    BTNSAVEINFO_ = boldButton(tab, "BTNSAVEINFO");
    // There is no source path until an image has been opened, so saving is off until then.
    BTNSAVEINFO_->setEnabled(false);
    OpenInfo_ = new FileDialog(QStringLiteral("OpenInfo"), tab);
    LabRomInfo_ = named(new QLabel(QStringLiteral("..."), tab), "LabRomInfo");
    setBold(LabRomInfo_);
    PNinfo_ = named(new QLabel(tab), "PNinfo");
    PNinfo_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PNinfo_->setAlignment(Qt::AlignCenter);
    setBold(PNinfo_);
    PNinfo_->setStyleSheet(QStringLiteral("color: #FF0000"));
    IMGMEGA2_ = new QLabel(tab);
    IMGMEGA2_->setObjectName(QStringLiteral("IMGMEGA2"));
    IMGMEGA2_->setPixmap(cartridgePicture(QSize(150, 130)));
    // The layout and the focus colours below read the arrays filled here, so this call has to come
    // first.
    buildFields();
    buildLayout();
    for (QLineEdit* edit : edits_)
        takeFocusColors(context, {edit});

    onClick(BTNOPENINFO_, [this] { BTNOPENINFOClick(); });
    onClick(BTNSAVEINFO_, [this] { BTNSAVEINFOClick(); });
}

void HeaderPage::buildFields()
{
    QWidget* tab = this->tab();
    const QIcon clearIcon = tab->style()->standardIcon(QStyle::SP_LineEditClearButton);
    for (std::size_t f = 0; f < md::kFieldCount; ++f) {
        const FieldControls& names = kFieldControls[f];
        auto* edit = new QLineEdit(tab);
        edit->setObjectName(QString::fromLatin1(names.edit));
        // Limits the edit to the text length of its header field, so typing cannot exceed what the
        // field holds.
        edit->setMaxLength(static_cast<int>(md::fieldTextLength(md::kHeaderFields[f])));
        // textEdited is sent for the user's edits and not for setText. That keeps the case of a
        // loaded text, and keeps typeInCapitals from calling itself through its own setText.
        if (names.upperCase)
            connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) { typeInCapitals(edit, text); });
        auto* clear = new QPushButton(clearIcon, QString(), tab);
        clear->setObjectName(QString::fromLatin1(names.clear));
        clear->setFlat(true);
        clear->setFixedSize(22, 22);
        connect(clear, &QPushButton::clicked, edit, &QLineEdit::clear);
        auto* label = new QLabel(tab);
        label->setObjectName(QString::fromLatin1(names.label));
        edits_[f] = edit;
        clearButtons_[f] = clear;
        labels_[f] = label;
    }
}

void HeaderPage::buildLayout()
{
    auto* grid = new QGridLayout(tab());
    auto* top = new QHBoxLayout;
    top->addWidget(BTNOPENINFO_);
    top->addWidget(BTNSAVEINFO_);
    top->addWidget(LabRomInfo_, 1);
    top->addWidget(PNinfo_, 1);
    grid->addLayout(top, 0, 0, 1, 6);
    // Two columns of nine fields: label above, edit and its clear button below.
    constexpr std::size_t kRows = (md::kFieldCount + 1) / 2;
    // A field takes two grid rows, and row 0 belongs to the buttons. With 18 fields kRows is 9, so
    // field 10 goes to column 3 with 10 % 9 = 1: its label is in row 3, its edit in row 4 and its
    // clear button beside that in column 4.
    for (std::size_t f = 0; f < md::kFieldCount; ++f) {
        const int column = f < kRows ? 0 : 3;
        const int row = 1 + 2 * static_cast<int>(f % kRows);
        grid->addWidget(labels_[f], row, column, 1, 2);
        grid->addWidget(edits_[f], row + 1, column);
        grid->addWidget(clearButtons_[f], row + 1, column + 1);
    }
    // Column 6 lies right of both field columns, and the picture spans all their rows so that its
    // height does not stretch a single one.
    grid->addWidget(IMGMEGA2_, 1, 6, 2 * static_cast<int>(kRows), 1, Qt::AlignTop);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(3, 1);
    // Column 2 holds no control; it is the gap between the two field columns.
    grid->setColumnMinimumWidth(2, 12);
}

void HeaderPage::languageLoaded()
{
    OpenInfo_->setFilter(context().mdRomFilter);
}

// Converts the edits to Windows-1252, where a character is one byte, so text lengths match the
// byte lengths of the header. showFields is the way back.
md::HeaderFieldTexts HeaderPage::fieldTexts() const
{
    md::HeaderFieldTexts fields;
    for (std::size_t f = 0; f < md::kFieldCount; ++f)
        fields[f] = toCp1252(edits_[f]->text()).toStdString();
    return fields;
}

void HeaderPage::showFields(const md::HeaderFieldTexts& fields)
{
    for (std::size_t f = 0; f < md::kFieldCount; ++f)
        edits_[f]->setText(fromCp1252(QByteArray::fromStdString(fields[f])));
}

// Puts the real ROM end beside the field's label, in red when the header's value differs from it.
void HeaderPage::showRomEnd(const md::HeaderView& view)
{
    QLabel* romEnd = labels_[md::kRomEndField];
    romEnd->setText(context().lt("TX29") + QStringLiteral(". ") + context().rt("MS01") + QStringLiteral(" ( ") +
                    QString::fromLatin1(view.realRomEnd) + QStringLiteral(" )"));
    QPalette pal = romEnd->palette();
    // The red part is the low byte of a BGR value, so 255 is red and 0 black. Both cases are set,
    // or the red of one image would stay for the next.
    pal.setColor(QPalette::WindowText, colorFromBgr(view.romEndMatches ? 0 : 255));
    romEnd->setPalette(pal);
}

void HeaderPage::BTNOPENINFOClick()
{
    // A save letting messages through writes the image and fields it began
    // with; another image opened meanwhile would be paired with the wrong ones.
    if (context().runLock && context().runLock->held())
        return;
    // An empty path leaves the image shown before, its fields and its path as they were.
    const QString path = chooseExistingFile(context(), *OpenInfo_, context().rt("MS44"));
    if (path.isEmpty())
        return;
    const md::HeaderView view = md::readHeaderView(toPath(path));
    LabRomInfo_->setText(context().text("RomLabel") + QLatin1Char(' ') + path);
    // The path and the fields shown must change together, because a save combines whatever the two
    // hold.
    HeaderFilePath_ = path;
    BTNSAVEINFO_->setEnabled(true);
    showFields(view.fields);
    switch (view.kind) {
    case md::ConsoleNameKind::Inverted: PNinfo_->setText(context().rt("MS03")); break;
    // Cleared explicitly, since the warning of an image opened earlier would otherwise remain.
    case md::ConsoleNameKind::Normal: PNinfo_->clear(); break;
    case md::ConsoleNameKind::Unknown: PNinfo_->setText(context().rt("MS02")); break;
    }
    showRomEnd(view);
}

// Checks run from the cheapest to the write itself: the source must exist, then the number fields
// must be hexadecimal, and only then are the edits changed and the file written.
void HeaderPage::BTNSAVEINFOClick()
{
    ToolRun run(context());
    if (!run.active())
        return;
    // Taken once: typing while the save lets messages through stays in the
    // edits for the next save and does not reach this one.
    const QString source = HeaderFilePath_;
    md::HeaderFieldTexts fields = fieldTexts();
    if (!io::fileExists(toPath(source)))
        return context().ui->message(context().text("MS44") + QLatin1Char('\r') + source);
    // The index returned is also the index of the edit, so a bad checksum, field 5, puts the focus
    // in EDTCheckS.
    if (const auto bad = md::firstNonHexNumberField(fields)) {
        context().ui->message(context().text("MS30"));
        edits_[*bad]->setFocus();
        return;
    }
    // The edits show the filled fields before anything is written, also when
    // a bad digit pair or a file error then ends the save.
    md::padHeaderFields(fields);
    showFields(fields);
    const std::string tag = toStd(fileNameTag(context().rt("FL07")));
    const md::HeaderSaveResult result = md::saveEditedHeader(toPath(source), fields, tag, run.progress());
    const auto& row = outcomeText(kSaveOutcomes, result.outcome);
    switch (result.outcome) {
    case md::HeaderSaveOutcome::Saved:
        context().ui->message(context().text(row.key) + QLatin1Char('\r') + fromPath(result.outputPath));
        break;
    case md::HeaderSaveOutcome::SourceMissing:
        context().ui->message(context().text(row.key) + QLatin1Char('\r') + source);
        break;
    // The save can still refuse a digit that passed the check above; badField then names the edit
    // to go back to.
    case md::HeaderSaveOutcome::NotHex:
        context().ui->message(context().text(row.key));
        edits_[result.badField]->setFocus();
        break;
    case md::HeaderSaveOutcome::OutputIsSource: context().ui->message(context().text(row.key)); break;
    case md::HeaderSaveOutcome::Stopped: break;
    }
}

} // namespace orv
