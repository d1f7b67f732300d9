/*
 * Puts files carried as Qt resources into the program's folder and hands them to the desktop. Each
 * tab builder makes one button whose click runs its handler under runGuarded, so a failed write
 * ends that handler before anything is opened or started. Presence is the sole test for writing:
 * the content of a file already there is not compared with the carried one.
 */
#include "shell/launcher.h"

#include "platform/appdir.h"
#include "platform/core/errors.h"
#include "platform/core/fileio.h"
#include "platform/guard.h"
#include "platform/text.h"
#include "platform/userinterface.h"
#include "shell/languagetexts.h"

#include <QFile>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

// Resources of static libraries must be registered by hand.
static void initCarriedFiles()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, which is why this function stands
    // before orv opens.
    Q_INIT_RESOURCE(resources);
    Q_INIT_RESOURCE(fixerblob);
}

namespace orv {
namespace {

QByteArray resourceBytes(const QString& name)
{
    initCarriedFiles();
    QFile f(name);
    // A name that matches no resource gives an empty array, not an error.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The span borrows the array's memory. Both handlers pass a temporary, which lives until the end
// of the full expression and so outlasts the write.
std::span<const std::uint8_t> bytesOf(const QByteArray& data)
{
    return {reinterpret_cast<const std::uint8_t*>(data.constData()), static_cast<std::size_t>(data.size())};
}

QPushButton* addActionButton(QWidget* page, const char* name)
{
    auto* layout = new QVBoxLayout(page);
    auto* button = new QPushButton(page);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumSize(260, 44);
    layout->addWidget(button, 0, Qt::AlignCenter);
    return button;
}

} // namespace

QString fixerProgramPath()
{
    return programFile(executableName(QStringLiteral("Brelt_FIX_CS_MD_32X")));
}

QByteArray embeddedHelpPage(const char* name)
{
    return resourceBytes(QStringLiteral(":/help/") + QString::fromLatin1(name));
}

QByteArray embeddedFixer()
{
    return resourceBytes(QStringLiteral(":/fixer/Brelt_FIX_CS_MD_32X"));
}

void buildHelpTab(QWidget* page)
{
    QPushButton* button = addActionButton(page, "BTNACTIONHELP");
    QObject::connect(button, &QPushButton::clicked, page, [] { runGuarded(BTNACTIONHELPClick); });
}

void buildFixerTab(QWidget* page)
{
    QPushButton* button = addActionButton(page, "BTNactionExtractCS");
    QObject::connect(button, &QPushButton::clicked, page, [] { runGuarded(BTNactionExtractCSClick); });
}

void BTNACTIONHELPClick()
{
    // A page already there may be the user's own edit: it stays.
    for (const char* name : kHelpPages) {
        const QString path = programFile(QString::fromLatin1(name));
        if (!io::fileExists(toPath(path)))
            io::writeFileAtomic(toPath(path), bytesOf(embeddedHelpPage(name)));
    }
    ui().pause(500);
    ui().message(rt("MS55"));
    // A desktop without a handler for web pages must not leave the user
    // waiting for pages that never come.
    for (const char* name : kHelpOpenOrder) {
        const QString path = programFile(QString::fromLatin1(name));
        // Each page is handled by itself: one that fails to open gets its own error box and the
        // loop goes on.
        if (io::fileExists(toPath(path)) && !ui().openDocument(path))
            ui().errorBox(fromStd(cannotOpenText(toPath(path))));
    }
}

void BTNactionExtractCSClick()
{
    const QString path = fixerProgramPath();
    // An existing copy is started as it is, even when it is older.
    if (!io::fileExists(toPath(path))) {
        io::writeFileAtomic(toPath(path), bytesOf(embeddedFixer()));
        namespace fs = std::filesystem;
        std::error_code ignored;
        // These bits make mode 0755, as the file has to be executable before it can be started.
        // The error_code overload does not throw for a refused change, so the start is still
        // tried.
        fs::permissions(toPath(path),
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        fs::perm_options::replace, ignored);
        ui().pause(1000);
        ui().processEvents();
    }
    ui().startProgram(path);
}

} // namespace orv
