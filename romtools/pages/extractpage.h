#pragma once
// The extract part tab: from every listed image, the stretch of the chosen
// size from the chosen start byte, as a copy beside its source.

#include "pagekit/toolpage.h"

#include <cstdint>

class QLineEdit;
class QPushButton;
#include <QStringList>

namespace orv {

namespace io {
class FileIdentitySet;
}
class FileListFrame;
class SizeInput;
class ToolRun;

class ExtractPage : public ToolPage {
    Q_OBJECT
public:
    ExtractPage(QWidget* tab, PageContext& context);

    void BTNACTIONDIVSEGClick();
    void languageLoaded() override;
    FileListFrame* frame() const { return frame_; }

private:
    void buildLayout();
    // The field checks in their order; false when one refused the run.
    bool fieldsPass();
    void extractOne(ToolRun& run, const QString& path, const io::FileIdentitySet& unread, std::uint64_t start,
                    std::uint64_t partSize);

    FileListFrame* frame_;
    QLineEdit* EDTINISEG_;
    SizeInput* size_;
    QPushButton* BTNACTIONDIVSEG_;
};

} // namespace orv
