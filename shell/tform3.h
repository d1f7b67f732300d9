#pragma once
// The log viewer: a copy of one tool log in a window of its own, saved as a
// rich-text file and a plain-text file.

#include <QDialog>

class QPushButton;

namespace orv {

class FileDialog;
class LogPane;

class TForm3 : public QDialog {
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    void FormCreate();
    void BTNSAVEASClick();

    LogPane* richFull() const { return richFull_; }
    FileDialog* saveDialog() const { return saveRichFull_; }

private:
    QPushButton* btnSaveAs_ = nullptr;
    LogPane* richFull_ = nullptr;
    FileDialog* saveRichFull_ = nullptr;
};

} // namespace orv
