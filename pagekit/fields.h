#pragma once
// The input fields the tool pages share: a path with its open button and
// named dialog, and a size with its unit list. Names come through structs
// with designated initialisers: PathField({.edit = "EDTINFO", ...}).

#include "romtools/core/sizefield.h"

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace orv {

class FileDialog;
struct PageContext;

enum class RomFilter { Md, Sms, Custom };

struct PathFieldSpec {
    const char* edit;                 // the edit's name
    const char* button = nullptr;     // the open button's name (none: no button)
    const char* dialog = nullptr;     // the open dialog's name
    RomFilter filter = RomFilter::Md; // Custom: the page sets the dialog's filter
    const char* missingKey = "MS44";  // the message when the path names no file
    bool focusColors = true;          // the edit takes the focus colours
    // The open button takes only a file that exists: another choice shows the
    // missing message (with the text of `missingSuffix` appended) and leaves
    // the edit as it was.
    bool checkChosen = false;
    const char* missingSuffix = nullptr; // a PageContext::text() key
    bool focusAfterChoice = false;       // the edit takes the focus after any choice but a cancel
};

class PathField : public QObject {
    Q_OBJECT
public:
    PathField(QWidget* parent, PageContext& context, const PathFieldSpec& spec);

    QLineEdit* edit() const { return edit_; }
    QPushButton* button() const { return button_; }
    FileDialog* dialog() const { return dialog_; }

    QString path() const;
    void setPath(const QString& path);
    // A file that exists (a folder is not one).
    bool exists() const;
    // When the path names no file: the missing message, the focus to the edit, false.
    bool requireFile() const;
    // The missing message with its suffix, as the open button shows it.
    QString missingText() const;
    // The dialog takes the ROM filter of the context.
    void languageLoaded();
    // What the open button does; a page's named click handler calls it.
    void browse();

signals:
    // The open button's dialog returned a path (now in the edit; with
    // checkChosen, only a file that exists).
    void chosen(const QString& path);

private:
    PageContext& context_;
    PathFieldSpec spec_;
    QLineEdit* edit_;
    QPushButton* button_ = nullptr;
    FileDialog* dialog_ = nullptr;
};

struct SizeFieldSpec {
    const char* edit;
    const char* unit; // the unit list "B", "KB", "MB"
    int defaultUnit = 0;
    bool focusColors = true; // the edit and the list take the focus colours
};

class SizeInput : public QObject {
    Q_OBJECT
public:
    SizeInput(QWidget* parent, PageContext& context, const SizeFieldSpec& spec);

    QLineEdit* edit() const { return edit_; }
    QComboBox* unit() const { return unit_; }

    QString text() const;
    void clear();
    rom::SizeCheck precheck() const;
    // As rom::readSizeField: throws PlatformError for a figure beyond 32 bits.
    rom::SizeField read(rom::ZeroSize zero = rom::ZeroSize::Refuse) const;

private:
    QLineEdit* edit_;
    QComboBox* unit_;
};

} // namespace orv
