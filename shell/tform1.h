#pragma once
// The main window: the frame, its tree of tab pages, and the start-up,
// first-paint and close steps. Each tool's page is its own class.

#include <QMainWindow>

#include <functional>
#include <vector>

class QBoxLayout;
class QTabWidget;
class QLabel;
class QPushButton;

namespace orv {

class DropRouter;
class Gauge;
class FileDialog;

// Gauge1 in its own sunken panel, Panel2, added at the foot of `column`: a
// gauge lying over a tab would make every pump repaint the tab.
Gauge* addGauge1Panel(QWidget* parent, QBoxLayout* column);

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Fills the tab pages; called once the frame and its tabs exist, before the
    // layout captions and the start-up steps. The program gives its list of pages.
    using PageBuilder = std::function<void(TForm1& window)>;

    explicit TForm1(const PageBuilder& buildPages = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // What the window lends its pages.
    Gauge* gauge1() const { return gauge1_; }
    DropRouter* router() const { return dropRouter_; }
    // Called after each language step, once the captions, the texts and the
    // ROM filters are in force.
    void addLanguageListener(std::function<void()> listener) { languageListeners_.push_back(std::move(listener)); }

    // A control of any tab, by its name.
    template <typename T> T* control(const QString& name) const { return findChild<T*>(name); }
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
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildFrame();
    QWidget* addTab(QTabWidget* tabs, const QString& name, const QString& iconKey = {});
    QTabWidget* addPageControl(QWidget* page, const QString& name);
    void buildAboutTab();
    void buildSmallTabs();
    void setDialogFilters();
    void fitTopTabs();
    void readLanguage();

    QTabWidget* pagecontrol_ = nullptr;
    Gauge* gauge1_ = nullptr;
    FileDialog* openIdiom_ = nullptr;
    DropRouter* dropRouter_ = nullptr;
    bool endedWithoutClose_ = false;
    std::vector<std::function<void()>> languageListeners_;
};

} // namespace orv
