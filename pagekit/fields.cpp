/*
 * Builds the path and size inputs from specs and turns what they hold into file checks and byte
 * counts. The edits keep the only copy of the text, so each call reads what is typed at that
 * moment. A click on the open button runs browse(), which asks for a file, checks it if the spec
 * says so, fills the edit and emits chosen().
 */
#include "pagekit/fields.h"

#include "pagekit/pagecontext.h"
#include "pagekit/pagehelpers.h"
#include "platform/core/fileio.h"
#include "platform/filedialog.h"
#include "platform/text.h"
#include "platform/userinterface.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace orv {
namespace {

QString name(const char* n)
{
    return QString::fromLatin1(n);
}

} // namespace

// The context is held by reference and the spec's strings by pointer, so both must outlive the
// field.
PathField::PathField(QWidget* parent, PageContext& context, const PathFieldSpec& spec)
    : QObject(parent), context_(context), spec_(spec)
{
    edit_ = new QLineEdit(parent);
    edit_->setObjectName(name(spec.edit));
    if (spec.focusColors)
        installFocusColors(edit_, focusColors(context));
    if (spec.dialog)
        dialog_ = new FileDialog(name(spec.dialog), parent);
    if (spec.button) {
        button_ = new QPushButton(parent);
        button_->setObjectName(name(spec.button));
        connect(button_, &QPushButton::clicked, this, &PathField::browse);
    }
}

QString PathField::path() const
{
    return edit_->text();
}

void PathField::setPath(const QString& path)
{
    edit_->setText(path);
}

bool PathField::exists() const
{
    return io::fileExists(toPath(path()));
}

bool PathField::requireFile() const
{
    if (exists())
        return true;
    // Shows the plain message, without the suffix that missingText() adds.
    context_.message(spec_.missingKey);
    edit_->setFocus();
    return false;
}

QString PathField::missingText() const
{
    QString text = context_.text(spec_.missingKey);
    if (spec_.missingSuffix)
        text += context_.text(spec_.missingSuffix);
    return text;
}

void PathField::languageLoaded()
{
    if (!dialog_)
        return;
    // A Custom filter matches neither case, so the one the page set stays.
    if (spec_.filter == RomFilter::Md)
        dialog_->setFilter(context_.mdRomFilter);
    else if (spec_.filter == RomFilter::Sms)
        dialog_->setFilter(context_.smsRomFilter);
}

void PathField::browse()
{
    if (!dialog_)
        return;
    const QString chosen = context_.userInterface().openFile(dialog_->spec());
    if (chosen.isEmpty())
        return;
    // Without checkChosen, a path that names no file is taken too.
    const bool take = !spec_.checkChosen || io::fileExists(toPath(chosen));
    if (take)
        edit_->setText(chosen);
    else
        context_.userInterface().message(missingText());
    if (spec_.focusAfterChoice)
        edit_->setFocus();
    // `this->` is needed because the local `chosen` hides the signal. The edit is already filled,
    // so a listener can call path().
    if (take)
        emit this->chosen(chosen);
}

SizeInput::SizeInput(QWidget* parent, PageContext& context, const SizeFieldSpec& spec) : QObject(parent)
{
    edit_ = new QLineEdit(parent);
    edit_->setObjectName(name(spec.edit));
    unit_ = new QComboBox(parent);
    unit_->setObjectName(name(spec.unit));
    // The order matters: read() passes the index as the unit, so "2" with KB (index 1) is 2048
    // bytes.
    unit_->addItems({QStringLiteral("B"), QStringLiteral("KB"), QStringLiteral("MB")});
    unit_->setCurrentIndex(spec.defaultUnit);
    if (spec.focusColors) {
        installFocusColors(edit_, focusColors(context));
        installFocusColors(unit_, focusColors(context));
    }
}

QString SizeInput::text() const
{
    return edit_->text();
}

void SizeInput::clear()
{
    edit_->clear();
}

rom::SizeCheck SizeInput::precheck() const
{
    return rom::precheckSizeText(toStd(edit_->text()));
}

rom::SizeField SizeInput::read(rom::ZeroSize zero) const
{
    return rom::readSizeField(toStd(edit_->text()), unit_->currentIndex(), zero);
}

} // namespace orv
