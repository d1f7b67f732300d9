/*
 * Shows a log in its own dialog and saves it as two files. The constructor builds the button
 * strip, the log pane and the save dialog, then FormCreate sets the limit and caption. The pane is
 * filled from outside through richFull(), and BTNSAVEASClick converts its lines to both formats at
 * the moment of saving.
 */
#include "shell/tform3.h"

#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/guard.h"
#include "platform/logpane.h"
#include "platform/rtf.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "shell/languagetexts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <span>

namespace orv {
namespace {

constexpr qsizetype kViewerTextLimit = 0xFFFFFF;

// The span only views the array's memory, so the bytes must live until the call returns; the
// temporaries passed below do, as they last to the end of the full statement.
void writeWhole(const QString& path, const QByteArray& bytes)
{
    io::writeFileAtomic(toPath(path), std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                                                static_cast<std::size_t>(bytes.size())));
}

} // namespace

TForm3::TForm3(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("LOG:"));
    resize(321, 282);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFixedHeight(41);
    auto* row = new QHBoxLayout(panel1);
    row->setContentsMargins(8, 4, 8, 4);
    btnSaveAs_ = new QPushButton(panel1);
    btnSaveAs_->setObjectName(QStringLiteral("BTNSAVEAS"));
    btnSaveAs_->setAutoDefault(false);
    row->addWidget(btnSaveAs_);
    row->addStretch();
    column->addWidget(panel1);

    richFull_ = new LogPane(this);
    richFull_->setObjectName(QStringLiteral("RichFULL"));
    column->addWidget(richFull_, 1);

    saveRichFull_ = new FileDialog(QStringLiteral("SaveRichFULL"), this);

    connect(btnSaveAs_, &QPushButton::clicked, this, [this] { runGuarded([this] { BTNSAVEASClick(); }); });
    FormCreate();
}

void TForm3::FormCreate()
{
    // Needs the pane and the button, so the constructor calls FormCreate last.
    richFull_->setTextLimit(kViewerTextLimit);
    btnSaveAs_->setText(lt("BT20"));
}

void TForm3::BTNSAVEASClick()
{
    // A null answer is a cancelled dialog; an empty but chosen name is the user's mistake.
    const QString name = saveRichFull_->saveFile();
    if (name.isNull())
        return;
    if (name.isEmpty()) {
        ui().message(rt("MS17"));
        return;
    }
    // The rich-text file first: when it cannot be written, the handler ends
    // before the plain-text file is touched.
    writeWhole(name + QStringLiteral(".RTF"), toRtf(richFull_->lines()));
    // Suffixes are appended, not swapped: "log" gives "log.RTF" and "log.TXT", while "log.txt"
    // gives "log.txt.RTF" and "log.txt.TXT".
    writeWhole(name + QStringLiteral(".TXT"), toPlainText(richFull_->lines()));
}

} // namespace orv
