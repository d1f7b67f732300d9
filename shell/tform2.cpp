/*
 * Lets the user pick a folder in a tree and hands it to a text box. The constructor builds the
 * tree and buttons, then calls FormCreate for the captions. On OK, the selected path goes through
 * chosenFolderText, and its result decides whether the box is filled and the dialog accepted, or a
 * message shown and the dialog left open.
 */
#include "shell/tform2.h"

#include "platform/guard.h"
#include "platform/userinterface.h"
#include "shell/languagetexts.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace orv {

// For example, "/home/a/../b" gives "/home/b/" when that folder exists, and "/" stays "/".
QString chosenFolderText(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    // A relative path would resolve against the current directory, so it is refused even if such a
    // folder exists.
    if (!info.isAbsolute() || !info.isDir())
        return {};
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    if (QDir(clean).isRoot())
        return clean;
    // cleanPath has dropped any trailing separator, so exactly one is added here.
    return clean + QLatin1Char('/');
}

TForm2::TForm2(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    resize(457, 444);

    model_ = new QFileSystemModel(this);
    // Like the desktop's folder tree: folders only, and no refreshing by itself.
    model_->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    model_->setOption(QFileSystemModel::DontWatchForChanges);
    model_->setRootPath(QDir::rootPath());

    shellTV_ = new QTreeView(this);
    shellTV_->setObjectName(QStringLiteral("ShellTV"));
    shellTV_->setModel(model_);
    shellTV_->setHeaderHidden(true);
    for (int column = 1; column < model_->columnCount(); ++column)
        shellTV_->hideColumn(column);
    shellTV_->setSelectionMode(QAbstractItemView::SingleSelection);
    shellTV_->setRootIsDecorated(false);
    // Top-level items have no expander while rootIsDecorated is off, so the root is opened from
    // code.
    shellTV_->setExpanded(model_->index(QDir::rootPath()), true);

    btnOk_ = new QPushButton(this);
    btnOk_->setObjectName(QStringLiteral("BTNOK"));
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press one.
    btnOk_->setAutoDefault(false);
    btnCancel_ = new QPushButton(this);
    btnCancel_->setObjectName(QStringLiteral("BTNCANCEL"));
    btnCancel_->setAutoDefault(false);

    auto* column = new QVBoxLayout(this);
    column->addWidget(shellTV_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    column->addLayout(buttons);

    connect(btnOk_, &QPushButton::clicked, this, [this] { runGuarded([this] { BTNOKClick(); }); });
    connect(btnCancel_, &QPushButton::clicked, this, [this] { runGuarded([this] { BTNCANCELClick(); }); });
    FormCreate();
}

void TForm2::FormCreate()
{
    setWindowTitle(rt("MS54"));
    btnOk_->setText(lt("BT18"));
    btnCancel_->setText(lt("BT19"));
}

QString TForm2::selectedPath() const
{
    // A selected row can give one index per column, but all of them lead to the same folder.
    const QModelIndexList selected = shellTV_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : model_->filePath(selected.first());
}

bool TForm2::selectPath(const QString& path)
{
    const QFileInfo info(path);
    const QModelIndex index =
        !path.isEmpty() && info.isDir() ? model_->index(QDir::cleanPath(info.absoluteFilePath())) : QModelIndex();
    if (!index.isValid()) {
        // Qt keeps the selection and the current item apart, so both are reset.
        shellTV_->selectionModel()->clearSelection();
        shellTV_->setCurrentIndex(QModelIndex());
        return false;
    }
    shellTV_->setCurrentIndex(index);
    shellTV_->scrollTo(index);
    return true;
}

void TForm2::BTNOKClick()
{
    const QString text = chosenFolderText(selectedPath());
    if (text.isEmpty()) {
        ui().message(rt("MS50"));
        return;
    }
    // The QPointer turns null if the box is destroyed first; the dialog then still closes as
    // accepted.
    if (target_)
        target_->setText(text);
    accept();
}

void TForm2::BTNCANCELClick()
{
    reject();
}

} // namespace orv
