#pragma once
// The base of every tool page: one tab, its context, and the hook the
// language step calls once the texts and the ROM filters are in force.

#include "pagekit/pagecontext.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QWidget;

namespace orv {

class ToolPage : public QObject {
    Q_OBJECT
public:
    ToolPage(QWidget* tab, PageContext& context);

    QWidget* tab() const { return tab_; }
    PageContext& context() const { return context_; }

    // After the language step (and again after each one): dialog filters,
    // texts the page shows outside captions, defaults that depend on them.
    virtual void languageLoaded() {}

protected:
    // A click runs `handler` under the platform's error box.
    void onClick(QAbstractButton* button, std::function<void()> handler);

private:
    QWidget* tab_;
    PageContext& context_;
};

} // namespace orv
