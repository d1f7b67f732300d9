// The handler guard: every exception a handler lets out ends in the error box,
// never in the end of the program.
#include "gui/guitest.h"

#include "platform/core/errors.h"
#include "platform/guard.h"

#include <functional>
#include <stdexcept>

using namespace orv;

// Each row throws something different inside runGuarded(), which must return false and leave
// exactly one non-empty text in the error box.
class GuardTest : public QObject {
    Q_OBJECT
private slots:
    void everyExceptionShowsTheErrorBox_data();
    void everyExceptionShowsTheErrorBox();
};

// QtTest stores column values as metatypes, so the handler type has to be declared before the data
// function uses it.
Q_DECLARE_METATYPE(std::function<void()>)

void GuardTest::everyExceptionShowsTheErrorBox_data()
{
    QTest::addColumn<std::function<void()>>("handler");
    QTest::addColumn<QString>("shown");
    QTest::newRow("platform") << std::function<void()>([] { throw PlatformError("Stream read error"); })
                              << QStringLiteral("Stream read error");
    // Position 5 lies beyond the two characters, so substr throws std::out_of_range. Its wording
    // depends on the standard library, so the empty second column asks only for some text.
    QTest::newRow("out of range") << std::function<void()>([] { (void)std::string("ab").substr(5); }) << QString();
    QTest::newRow("logic error") << std::function<void()>([] { throw std::logic_error("no row"); })
                                 << QStringLiteral("no row");
    // An int has no what() to show, so the guard must supply a text itself.
    QTest::newRow("not an exception") << std::function<void()>([] { throw 42; }) << QString();
}

void GuardTest::everyExceptionShowsTheErrorBox()
{
    QFETCH(std::function<void()>, handler);
    QFETCH(QString, shown);
    test::GuiEnv env;
    QVERIFY(!runGuarded(handler));
    QCOMPARE(env.ui.errors.size(), 1);
    if (!shown.isEmpty())
        QCOMPARE(env.ui.errors.front(), shown);
    QVERIFY(!env.ui.errors.front().isEmpty());
}

ORV_GUI_TEST_MAIN(GuardTest)
#include "guard_test.moc"
