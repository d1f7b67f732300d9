#pragma once
// The Mega Drive header editor tab: the 18 fields of an image's header in
// edit boxes, written into a tagged copy beside the image.

#include "pagekit/toolpage.h"
#include "romtools/core/headerfields.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {

class FileDialog;

class HeaderPage : public ToolPage {
    Q_OBJECT
public:
    HeaderPage(QWidget* tab, PageContext& context);

    void BTNOPENINFOClick();
    void BTNSAVEINFOClick();
    void languageLoaded() override;

    QLineEdit* fieldEdit(std::size_t field) const { return edits_[field]; }
    const QString& headerFilePath() const { return HeaderFilePath_; }

private:
    void buildFields();
    void buildLayout();
    md::HeaderFieldTexts fieldTexts() const;
    void showFields(const md::HeaderFieldTexts& fields);
    void showRomEnd(const md::HeaderView& view);

    std::array<QLineEdit*, md::kFieldCount> edits_{};
    std::array<QPushButton*, md::kFieldCount> clearButtons_{};
    std::array<QLabel*, md::kFieldCount> labels_{};
    QPushButton* BTNOPENINFO_;
    QPushButton* BTNSAVEINFO_;
    FileDialog* OpenInfo_;
    QLabel* LabRomInfo_;
    QLabel* PNinfo_;
    QLabel* IMGMEGA2_;
    QString HeaderFilePath_;
};

} // namespace orv
