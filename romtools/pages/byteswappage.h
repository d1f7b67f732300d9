#pragma once
// The byte swap tab: a copy of every listed image with the two bytes of each
// word exchanged, beside its source; odd sizes are made even first.

#include "pagekit/toolpage.h"

class QComboBox;
class QPushButton;
#include <QStringList>

namespace orv {

namespace io {
class FileIdentitySet;
}
class FileListFrame;
class ToolRun;

class ByteSwapPage : public ToolPage {
    Q_OBJECT
public:
    ByteSwapPage(QWidget* tab, PageContext& context);

    void BTNACTIONSBClick();
    void languageLoaded() override;
    FileListFrame* frame() const { return frame_; }

private:
    void buildLayout();
    void swapOne(ToolRun& run, const QString& path, const io::FileIdentitySet& unread, std::uint8_t oddByte);

    FileListFrame* frame_;
    QComboBox* CBsw1_;
    QComboBox* CBsw2_;
    QPushButton* BTNACTIONSB_;
};

} // namespace orv
