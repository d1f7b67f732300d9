#pragma once
// The HI/LO join tab: a HI and a LO image interleaved back into one image,
// written beside the HI image.

#include "pagekit/toolpage.h"

class QPushButton;

namespace orv {

class FileDialog;
class PathField;

class HiLoJoinPage : public ToolPage {
    Q_OBJECT
public:
    HiLoJoinPage(QWidget* tab, PageContext& context);

    void BTNACTIONHILOClick();
    void BTNOPENHIClick();
    void BTNOPENLOClick();
    void languageLoaded() override;

    PathField* hi() const { return hi_; }
    PathField* lo() const { return lo_; }

private:
    // The open buttons name the image in their message, so they are the page's own.
    void openInto(PathField* field, FileDialog* dialog, const QString& which);

    PathField* hi_;
    PathField* lo_;
    QPushButton* BTNOPENHI_;
    QPushButton* BTNOPENLO_;
    FileDialog* OpenDivHI_;
    FileDialog* OpenDivLO_;
    QPushButton* BTNACTIONHILO_;
};

} // namespace orv
