#pragma once
// The folder chooser: a folder tree of this platform; OK writes the chosen
// folder, with its trailing separator, into the box it serves.

#include <QDialog>
#include <QLineEdit>
#include <QPointer>

class QFileSystemModel;
class QPushButton;
class QTreeView;

namespace orv {

class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    void FormCreate();
    void BTNOKClick();
    void BTNCANCELClick();

    // The box that OK fills (the join tab's output folder).
    void setTarget(QLineEdit* target) { target_ = target; }
    QLineEdit* target() const { return target_; }

    // The path of the selected folder; empty when none is selected.
    QString selectedPath() const;
    // Selects a folder as a click in the tree would; an empty path, or one that
    // is no existing folder, leaves nothing selected. True when selected.
    bool selectPath(const QString& path);

    QTreeView* shellTree() const { return shellTV_; }

private:
    QTreeView* shellTV_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* btnCancel_ = nullptr;
    QPointer<QLineEdit> target_;
};

// The text OK writes for a folder, or an empty text when the folder cannot be
// taken: only an existing absolute folder is; the root keeps its one
// separator, every other folder gets one added.
QString chosenFolderText(const QString& path);

} // namespace orv
