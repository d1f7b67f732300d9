#pragma once
// The HI/LO split tab: one image into its even-offset bytes (HI) and its
// odd-offset bytes (LO), the images of the two EPROMs of a 16-bit board.

#include "pagekit/fields.h"
#include "pagekit/toolpage.h"

class QPushButton;

namespace orv {

class FileDialog;

class HiLoSplitPage : public ToolPage {
    Q_OBJECT
public:
    HiLoSplitPage(QWidget* tab, PageContext& context);

    void BTNACTIONDIVHILOClick();
    void BTNOPENHILOClick() { file_->browse(); }
    void languageLoaded() override;

    PathField* file() const { return file_; }

private:
    PathField* file_;
    QPushButton* BTNACTIONDIVHILO_;
};

} // namespace orv
