#pragma once
// The checksum fixer's window: one image at a time is opened and checked, its
// stored and computed checksum and ROM end are shown in colour with a state
// picture, and a fixed copy is written beside it. The image is never changed.

#include "csfix/fixertexts.h"

#include <QDialog>
#include <QMainWindow>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace orv {
class FileDialog;
}

namespace orv::fixer {

class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(TForm2* about = nullptr, QWidget* parent = nullptr);

    template <typename T> T* control(const QString& name) const { return findChild<T*>(name); }
    const FixerTexts& texts() const { return texts_; }

    void FormCreate();
    void BTNOPENClick();
    void BTNFIXClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

private:
    void buildUi();
    void connectUi();
    void applyTexts(const FixerTexts& texts);
    void showPicture(QLabel* source);
    void setValueColor(QLabel* label, std::uint32_t bgr);

    FixerTexts texts_;
    std::uint32_t errorColor_ = 0;
    std::uint32_t okColor_ = 0;
    QString chosenPath_;
    TForm2* about_ = nullptr;
    FileDialog* openROMcs_ = nullptr;

    QPlainTextEdit* MEMOCS = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QGroupBox* GBheader = nullptr;
    QLabel* lbCSHEADER = nullptr;
    QLabel* lbTAMHEADER = nullptr;
    QLabel* IMGROM = nullptr;
    QGroupBox* GBcorrect = nullptr;
    QLabel* lbCSCALC = nullptr;
    QLabel* lbTAMREAL = nullptr;
    QCheckBox* CBTAM = nullptr;
    QPushButton* BTNOPEN = nullptr;
    QPushButton* BTNFIX = nullptr;
    QLabel* ROM = nullptr;
    QLabel* romverde = nullptr;
    QLabel* romvermelha = nullptr;
};

// The About window.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);
};

} // namespace orv::fixer
