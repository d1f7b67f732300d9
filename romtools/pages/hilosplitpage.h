#pragma once
// The HI/LO split tab: one image into its even-offset bytes (HI) and its
// odd-offset bytes (LO), the images of the two EPROMs of a 16-bit board.

#include "pagekit/toolpage.h"

class QPushButton;

namespace orv {

class FileDialog;
class PathField;

class HiLoSplitPage : public ToolPage {
    Q_OBJECT
public:
    HiLoSplitPage(QWidget* tab, PageContext& context);

    void BTNACTIONDIVHILOClick();
    void BTNOPENHILOClick();
    void languageLoaded() override;

    PathField* file() const { return file_; }

private:
    PathField* file_;
    QPushButton* BTNOPENHILO_;
    FileDialog* OpenDivhilo_;
    QPushButton* BTNACTIONDIVHILO_;
};

} // namespace orv
