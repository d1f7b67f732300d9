#pragma once
// The fill tab: a copy of every listed image grown to the chosen size with
// the chosen byte, beside its source.

#include "pagekit/toolpage.h"

#include <cstdint>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
#include <QStringList>

namespace orv {

namespace io {
class FileIdentitySet;
}
class FileListFrame;
class SizeInput;
class ToolRun;

class FillPage : public ToolPage {
    Q_OBJECT
public:
    FillPage(QWidget* tab, PageContext& context);

    void BTNACTIONFILLClick();
    void languageLoaded() override;
    FileListFrame* frame() const { return frame_; }

private:
    void buildLayout();
    void fillOne(ToolRun& run, const QString& path, const io::FileIdentitySet& unread, std::uint64_t target,
                 std::uint8_t fillByte);

    FileListFrame* frame_;
    SizeInput* size_;
    QComboBox* CBhex1_;
    QComboBox* CBhex2_;
    QPlainTextEdit* MemoFILL_;
    QPushButton* BTNACTIONFILL_;
};

} // namespace orv
