#pragma once
// The multi-ROM join tab: the listed files one after the other, in list
// order, into one output file in the chosen folder.

#include "pagekit/toolpage.h"

#include <cstddef>

class QCheckBox;
class QLineEdit;
class QPushButton;
#include <QStringList>

namespace orv {

class FileListFrame;
class ToolRun;
namespace rom {
enum class JoinStart;
}

class JoinPage : public ToolPage {
    Q_OBJECT
public:
    JoinPage(QWidget* tab, PageContext& context);

    void BTNACTIONJOINClick();
    void BTNPATHJOINClick();
    void BTNOPENJOINClick();
    void languageLoaded() override;
    FileListFrame* frame() const { return frame_; }

private:
    void buildLayout();
    // The program's folder + FL01, without a separator at the end.
    QString defaultFolder() const;
    // Steps before any output: the name, the folder (made), the start checks.
    bool readyToJoin(ToolRun& run, const QStringList& items, const QString& output);
    // A start check that refused the run, with its message and log line.
    bool refused(ToolRun& run, rom::JoinStart outcome, const QStringList& items, std::size_t conflict,
                 const QString& output);
    void showWarnings(const QStringList& items);
    void join(ToolRun& run, const QStringList& items, const QString& output, bool overwrite);

    FileListFrame* frame_;
    QLineEdit* EDTsaidajoin_;
    QPushButton* BTNOPENJOIN_;
    QPushButton* BTNPATHJOIN_;
    QLineEdit* Arquivojoinsaida_;
    QCheckBox* CBsobrescrever_;
    QPushButton* BTNACTIONJOIN_;
};

} // namespace orv
