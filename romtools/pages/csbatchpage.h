#pragma once
// The Mega Drive batch checksum tab: a copy of every listed image with its
// checksum (and, on request, its ROM end address) fixed; sources untouched.

#include "pagekit/toolpage.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace orv {

namespace io {
class FileIdentitySet;
}
class FileListFrame;
class Gauge;
class ToolRun;

class CsBatchPage : public ToolPage {
    Q_OBJECT
public:
    CsBatchPage(QWidget* tab, PageContext& context);

    void BTNACTIONCSClick();
    void languageLoaded() override;
    FileListFrame* frame() const { return frame_; }

private:
    void fixOne(ToolRun& run, const QString& path, bool setRomEnd, const io::FileIdentitySet& unread);

    FileListFrame* frame_;
    QCheckBox* CBTAMCS_;
    QPushButton* BTNACTIONCS_;
    Gauge* GaugeCS_;
    QLabel* IMGMEGA_;
};

} // namespace orv
