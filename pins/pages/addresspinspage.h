#pragma once
// What the two address-pin tabs share: the source, the memory size, one pin
// column per address pin, the rebuild and reset of the wiring, the 200 ms
// column refresh, the schema file and the action that writes the re-wired
// image with its A-MAP text. The 8-bit and 16-bit tabs add their differences.

#include "pagekit/toolpage.h"
#include "pins/core/addresspins.h"
#include "platform/core/progress.h"

#include <QList>
#include <QString>

#include <optional>
#include <vector>

class QBoxLayout;
class QGridLayout;
class QHBoxLayout;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace orv {

class FileDialog;
class Gauge;
class ToolRun;
class PathField;
class IniFile;

struct AddressPinsNames {
    const char* title;       // LBTITLEA8
    unsigned int titleColor; // 0xBBGGRR
    const char* pathLabel;   // Label28, "ROM:"
    const char* source;      // EDTROMAD8BITS
    const char* open;        // AbrirAPINS8
    const char* openDialog;  // OpenAPINS8
    const char* sizeLabel;   // LBMDEST0
    const char* size;        // CBADTAM
    const char* save;        // BTNSAVEA8b
    const char* saveDialog;  // SAVEAPINS8b
    const char* load;        // BTNLOADA8b
    const char* loadDialog;  // ODAPINS8
    const char* schemaExt;   // APINS8
    const char* action;      // BTNACTIONAD8BITS
    const char* reset;       // RESETAD8BITS
    const char* change;      // CHANGETAM8BITS, the rebuild command
    const char* upperPanel;  // Panel19 (nullptr: none)
    const char* pinPanel;    // Panel20
    const char* pinHeader;   // ADDPINS8
    const char* labelPrefix; // AD: AD1 heads column 0
    const char* arrowPrefix; // FL: FL0 is column 0's arrow
    const char* pinPrefix;   // PINA
    const char* lineList;    // CBADDzero
    const char* memo;        // MemoAMAP8b
    const char* timer;       // TimerAD8bits
};

class AddressPinsPage : public ToolPage {
    Q_OBJECT
public:
    // Pins with a place in the pin panel: 30; the 16-bit tab shows 29 of them.
    static constexpr int kPinPlaces = 30;

    int sizeIndex() const;
    int pinSelection(int pin) const;
    bool columnShown(int column) const;
    QComboBox* pin(int k) const { return pins_[k]; }
    QPushButton* actionButton() const { return action_; }

    // The handlers, in the order a run meets them.
    void rebuild();      // the hidden command button's click
    void reset();        // the reset button's click
    void refresh();      // the timer's tick
    void runAction();    // the action button's click
    void chooseSource(); // the open button
    void saveSchema();
    void loadSchema();

    void languageLoaded() override;
    // Today's date in the system's short format, as the map's first line shows it.
    static QString shortDateText();

protected:
    AddressPinsPage(QWidget* tab, PageContext& context, pins::AddressWidth width, const AddressPinsNames& names);
    // Builds the controls; the subclass calls it from its constructor, once its
    // own members can answer the hooks below.
    void build();

    // Line names for size index i (0 to 19).
    virtual QStringList lineNames(int sizeIndex) const = 0;
    // The list a pin takes at the reset: the line list, or another.
    virtual const QComboBox* resetListFor(int pin) const
    {
        Q_UNUSED(pin);
        return lineList_;
    }
    virtual pins::AddressNames mapNames() const { return pins::AddressNames::Memory8Bit; }
    // Type controls beside the size list, and their refresh.
    virtual void addTypeChoice(QWidget* panel, QBoxLayout* row)
    {
        Q_UNUSED(panel);
        Q_UNUSED(row);
    }
    virtual void refreshCaptions() {}
    // The schema's DEVICE MODE value; none: no such key.
    virtual std::optional<QString> schemaMode() const { return std::nullopt; }
    // Applies the loaded DEVICE MODE, between the size and the pause.
    virtual void applySchemaMode(const IniFile& schema) { Q_UNUSED(schema); }

    QComboBox* sizeBox() const { return size_; }
    QPushButton* changeButton() const { return change_; }
    QComboBox* lineList() const { return lineList_; }
    QLabel* columnLabel(int k) const { return labels_[k]; }
    int pinCount() const { return pins::addressPinCount(width_); }
    int columnsAlwaysShown() const { return pins::addressPinsAlwaysListed(width_); }

private:
    void buildUpperPanel(QBoxLayout* page);
    void buildSourceRow(QWidget* panel, QGridLayout* grid);
    void buildSizeAndButtons(QWidget* panel, QHBoxLayout* row);
    void buildPinPanel(QBoxLayout* page);
    void connectUi();
    void showColumn(int k, bool shown);
    pins::AddressRequest request() const;
    void composeMapText(const pins::AddressRequest& r);
    // The source and the outputs a run on it writes.
    QStringList guardedFiles() const;
    // `typed`: the source path as the run checked it.
    QString outcomeText(const pins::PinRunResult& result, const QString& typed) const;
    void showOutcome(const pins::PinRunResult& result, const QString& typed);
    ProgressFn progressOn(Gauge* gauge, ToolRun& run) const;

    pins::AddressWidth width_;
    const AddressPinsNames& names_;
    PathField* source_ = nullptr;
    QComboBox* size_ = nullptr;
    QPushButton* save_ = nullptr;
    QPushButton* load_ = nullptr;
    QPushButton* action_ = nullptr;
    QPushButton* reset_ = nullptr;
    QPushButton* change_ = nullptr;
    FileDialog* saveDialog_ = nullptr;
    FileDialog* loadDialog_ = nullptr;
    QWidget* pinPanel_ = nullptr;
    QList<QLabel*> labels_;
    QList<QLabel*> arrows_;
    QList<QComboBox*> pins_;
    QComboBox* lineList_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    QTimer* timer_ = nullptr;
    // The size whose columns the refresh last showed (-1: none yet).
    int shownSize_ = -1;
};

} // namespace orv
