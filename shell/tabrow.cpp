#include "shell/tabrow.h"

#include <QProxyStyle>
#include <QTabBar>
#include <QTabWidget>

namespace orv {
namespace {

constexpr char kStyleName[] = "TightTabStyle";
constexpr qreal kSmallestPointSize = 6.5;
constexpr qreal kPointStep = 0.5;

// The platform's tabs with half their side padding.
class TightTabStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        const int value = QProxyStyle::pixelMetric(metric, option, widget);
        return metric == PM_TabBarTabHSpace ? value / 2 : value;
    }
};

void tighten(QTabBar* bar)
{
    if (bar->findChild<QStyle*>(QString::fromLatin1(kStyleName), Qt::FindDirectChildrenOnly))
        return;
    auto* style = new TightTabStyle;
    style->setObjectName(QString::fromLatin1(kStyleName));
    style->setParent(bar);
    bar->setStyle(style);
}

} // namespace

void fitTabRow(QTabWidget* tabs, int width)
{
    tabs->setElideMode(Qt::ElideNone);
    QTabBar* bar = tabs->tabBar();
    tighten(bar);
    QFont font = tabs->font();
    bar->setFont(font);
    // The bar's size hint is the width of all its tabs side by side.
    while (bar->sizeHint().width() > width && font.pointSizeF() - kPointStep >= kSmallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - kPointStep);
        bar->setFont(font);
    }
}

} // namespace orv
