#pragma once
// The Mega Drive batch checksum tab: a copy of every listed image with its
// checksum (and, on request, its ROM end address) fixed; sources untouched.

#include <QObject>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

namespace orv {

class FileListFrame;
class Gauge;
class MessagePump;

class CsBatchPage : public QObject {
    Q_OBJECT
public:
    explicit CsBatchPage(QWidget* tab);

    void BTNACTIONCSClick();
    FileListFrame* frame() const { return frame_; }

private:
    void fixOne(const QString& path, bool setRomEnd, MessagePump& pump);

    QWidget* tab_;
    FileListFrame* frame_;
    QCheckBox* CBTAMCS_;
    QPushButton* BTNACTIONCS_;
    Gauge* GaugeCS_;
    QLabel* IMGMEGA_;
};

} // namespace orv
