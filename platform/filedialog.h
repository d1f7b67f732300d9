#pragma once
// A named open or save dialog, as the windows hold them: its filter and options
// live with the window, and showing it goes through the UserInterface.

#include "platform/userinterface.h"

#include <QObject>

namespace orv {

class FileDialog : public QObject {
    Q_OBJECT
public:
    FileDialog(const QString& name, QObject* parent, const QString& filter = {}, bool multiSelect = false);

    void setFilter(const QString& filter) { spec_.filter = filter; }
    QString filter() const { return spec_.filter; }
    void setDefaultExt(const QString& ext) { spec_.defaultExt = ext; }
    const FileDialogSpec& spec() const { return spec_; }

    QStringList openFiles() const { return ui().openFiles(spec_); }
    QString openFile() const { return ui().openFile(spec_); }
    QString saveFile() const { return ui().saveFile(spec_); }

private:
    FileDialogSpec spec_;
};

} // namespace orv
