#pragma once
// The HI/LO join tab: a HI and a LO image interleaved back into one image,
// written beside the HI image.

#include "pagekit/fields.h"
#include "pagekit/toolpage.h"

class QPushButton;

namespace orv {

class FileDialog;

class HiLoJoinPage : public ToolPage {
    Q_OBJECT
public:
    HiLoJoinPage(QWidget* tab, PageContext& context);

    void BTNACTIONHILOClick();
    void BTNOPENHIClick() { hi_->browse(); }
    void BTNOPENLOClick() { lo_->browse(); }
    void languageLoaded() override;

    PathField* hi() const { return hi_; }
    PathField* lo() const { return lo_; }

private:
    PathField* hi_;
    PathField* lo_;
    QPushButton* BTNACTIONHILO_;
};

} // namespace orv
