#pragma once
// The main window: the frame, its tree of tab pages, and the start-up,
// first-paint and close steps. Each tool's page is its own class.

#include <QMainWindow>

class QTabWidget;
class QLabel;
class QPushButton;

namespace orv {

class DropRouter;
class Gauge;
class FileDialog;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // A control of any tab, by its name.
    template <typename T>
    T* control(const QString& name) const { return findChild<T*>(name); }
    // Files dropped on the window (what a desktop drop delivers).
    void WMDropFiles(const QStringList& paths);
    QWidget* tabPage(const QString& name) const;

    // The start-up steps; the constructor runs them once.
    void FormCreate();
    void FormPaint();
    void FormClose();
    void BTNLangClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildFrame();
    QWidget* addTab(QTabWidget* tabs, const QString& name, const QString& iconKey = {});
    QTabWidget* addPageControl(QWidget* page, const QString& name);
    void buildAboutTab();
    void buildSmallTabs();
    void createPages();
    void setDialogFilters();
    void readLanguage();

    QTabWidget* pagecontrol_ = nullptr;
    Gauge* gauge1_ = nullptr;
    FileDialog* openIdiom_ = nullptr;
    DropRouter* dropRouter_ = nullptr;
    bool endedWithoutClose_ = false;
};

} // namespace orv
