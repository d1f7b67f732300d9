#pragma once
// The simple split tab: one image cut into numbered parts of a size and unit;
// the last part holds the rest. The source is only read.

#include "pagekit/fields.h"
#include "pagekit/toolpage.h"

class QLabel;
class QPushButton;

namespace orv {

class FileDialog;
class SizeInput;

class SimpleSplitPage : public ToolPage {
    Q_OBJECT
public:
    SimpleSplitPage(QWidget* tab, PageContext& context);

    void BTNACTIONDIVClick();
    void BTNOPENDIVHILOClick() { file_->browse(); }
    void languageLoaded() override;

    PathField* file() const { return file_; }
    SizeInput* partSize() const { return partSize_; }

private:
    void refuseSize(const char* key, bool clear);

    PathField* file_;
    SizeInput* partSize_;
    QPushButton* BTNACTIONDIV_;
};

} // namespace orv
