#pragma once
// What the two address-tab tests share: the tab on its own after its first
// paint, a user's pick of a size, sources and schemas made in code, and the
// names of a run's two outputs.

#include "gui/pagetest.h"

#include "pins/pages/addresspinspage.h"
#include "platform/gauge.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <random>

namespace orv::test {

struct AddressTabNames {
    const char* tab;
    const char* size;
    const char* source;
    const char* action;
    const char* reset;
    const char* change;
    const char* save;
    const char* load;
    const char* open;
    const char* pinPrefix;
    const char* labelPrefix;
    int pinCount;
};

inline QByteArray randomBytes(qsizetype size, unsigned seed = 7)
{
    QByteArray b(size, '\0');
    std::mt19937 rng(seed);
    for (auto& c : b)
        c = static_cast<char>(rng());
    return b;
}

// 0, 1, ..., last.
inline QList<int> upTo(int last)
{
    QList<int> s;
    for (int k = 0; k <= last; ++k)
        s << k;
    return s;
}

// A schema file: [DEVICE] with SIZE (and MODE when given), then [PINS] A0 ...
inline QByteArray schemaText(int size, const char* mode, const QList<int>& pins)
{
    QByteArray s = "[DEVICE]\r\nSIZE=" + QByteArray::number(size) + "\r\n";
    if (mode)
        s += QByteArray("MODE=") + mode + "\r\n";
    s += "[PINS]\r\n";
    for (int k = 0; k < pins.size(); ++k)
        s += "A" + QByteArray::number(k) + "=" + QByteArray::number(pins[k]) + "\r\n";
    return s;
}

template <typename Page> struct AddressFixture : TestPage<Page> {
    AddressTabNames names;
    QComboBox* size;
    QLineEdit* source;
    QPushButton* action;
    QPushButton* reset;
    QPushButton* save;
    QPushButton* load;
    QPushButton* open;

    explicit AddressFixture(const AddressTabNames& n)
        : TestPage<Page>(n.tab), names(n), size(this->template control<QComboBox>(n.size)),
          source(this->template control<QLineEdit>(n.source)), action(this->template control<QPushButton>(n.action)),
          reset(this->template control<QPushButton>(n.reset)), save(this->template control<QPushButton>(n.save)),
          load(this->template control<QPushButton>(n.load)), open(this->template control<QPushButton>(n.open))
    {
        // What the main window's first paint does, then the first tick.
        this->template control<QPushButton>(n.change)->click();
        reset->click();
        this->page->refresh();
    }

    QComboBox* pin(int k) const
    {
        return this->window.template findChild<QComboBox*>(QString::fromLatin1(names.pinPrefix) + QString::number(k));
    }
    QLabel* heading(int k) const
    {
        return this->window.template findChild<QLabel*>(QString::fromLatin1(names.labelPrefix) +
                                                        QString::number(k + 1));
    }
    int pinCount() const { return names.pinCount; }

    // Pin k on line wiring[k]; the rest as they are.
    void wire(const QList<int>& wiring)
    {
        for (int k = 0; k < wiring.size(); ++k)
            pin(k)->setCurrentIndex(wiring[k]);
    }
    // A refused run: neither output, the button at rest.
    void verifyNothingWritten(const QString& base) const
    {
        QVERIFY(!QFile::exists(image(base)));
        QVERIFY(!QFile::exists(map(base)));
        QCOMPARE(action->text(), this->rt("BT26"));
        QVERIFY(action->isEnabled());
    }

    // A size picked by the user (a pick from code runs no handler).
    void pickSize(int i)
    {
        size->setCurrentIndex(i);
        emit size->activated(i);
    }
    QList<int> selections() const
    {
        QList<int> s;
        for (int k = 0; k < pinCount(); ++k)
            s << pin(k)->currentIndex();
        return s;
    }
    QList<int> shownColumns() const
    {
        QList<int> s;
        for (int k = 0; k < pinCount(); ++k)
            if (!pin(k)->isHidden())
                s << k;
        return s;
    }

    QString put(const QString& name, const QByteArray& data)
    {
        const QString path = this->env.file(name);
        writeAll(path, data);
        return path;
    }
    // The two outputs of a run on `base`.bin.
    QString image(const QString& base) const
    {
        return this->env.file(base + QStringLiteral(" ( Swapped A-pins ).bin"));
    }
    QString map(const QString& base) const
    {
        return this->env.file(base + QStringLiteral(" ( Swapped A-pins ) A-MAP.TXT"));
    }
    QString doneText(const QString& base) const
    {
        const QChar cr(13);
        return this->rt("MS51") + QLatin1Char(' ') + this->rt("MS49") + cr + image(base) + cr + map(base);
    }

    // Whether the action button was busy when each message came.
    QList<bool> busyAtMessages;
    void watchTheButtonAtMessages()
    {
        this->ui().onMessage = [this](const QString&) {
            busyAtMessages << (!action->isEnabled() && action->text() == this->rt("BT21"));
        };
    }

    // Runs the action on a source holding `data`.
    void runOn(const QString& base, const QByteArray& data)
    {
        source->setText(put(base + QStringLiteral(".bin"), data));
        action->click();
    }
    void loadSchema(const QByteArray& text, const QString& name = QStringLiteral("s.schema"))
    {
        this->ui().openFileAnswers.enqueue(put(name, text));
        load->click();
    }
    // A refusal row's set-up: its schema loaded when it has one, then its wiring.
    void loadSchemaAndWire(const QByteArray& schemaText, const QList<int>& wiring)
    {
        if (!schemaText.isEmpty())
            loadSchema(schemaText);
        wire(wiring);
    }
};

inline QByteArray crlf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

// The A-MAP text of a run, byte for byte: pin lines between the fixed head and tail.
inline QByteArray mapText(const QStringList& pinLines, const QString& imagePath)
{
    QStringList lines{QStringLiteral("Generated by: Brelt - Mega Drive/32X/SMS Orvandel V1.0 - Garnoth - ") +
                          AddressPinsPage::shortDateText(),
                      {},
                      {},
                      {},
                      QStringLiteral("::::::: ADDRESS PIN MAP :::::::"),
                      {},
                      QStringLiteral("ORIGINAL PIN            NEW PIN"),
                      {}};
    lines += pinLines;
    lines += QStringList{{}, {}, {}, QStringLiteral("FILE: ") + imagePath};
    return crlf(lines);
}

// "A5  ------------------> A7"
inline QString pinLine(int label, int line)
{
    QString prefix = QStringLiteral("A%1").arg(label);
    return prefix.leftJustified(4, QLatin1Char(' ')) + QStringLiteral("------------------> A") + QString::number(line);
}

} // namespace orv::test
