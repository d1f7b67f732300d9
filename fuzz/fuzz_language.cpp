// The language file's read path: any file fills the whole table, each text as
// the INI rules read it, and a position written in decimal reads back.
#include "fuzz/fuzzsupport.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "shell/languagefile.h"
#include "shell/languagetexts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

using namespace orv;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::Input in(data, size);
    const auto top = static_cast<std::int32_t>(in.u32());
    const bool setTop = in.u8() & 1;
    fuzz::Bytes content = in.bytes(in.u16());
    QByteArray file(reinterpret_cast<const char*>(content.data()), static_cast<qsizetype>(content.size()));
    if (setTop) {
        IniFile ini(file);
        ini.writeString(QStringLiteral("POSITION"), QStringLiteral("TOP"), QString::number(top));
        file = ini.content();
    }
    const auto path = fuzz::scratchDir() / "IDIOM.INI";
    fuzz::writeFile(path, std::span(reinterpret_cast<const std::uint8_t*>(file.constData()),
                                    static_cast<std::size_t>(file.size())));

    TextTable table;
    const LanguageFileValues values = ReadLanguageFile(fromPath(path), table);
    const IniFile ini(file);
    // A few of the keys, chosen by the input, against the INI rules.
    const auto keys = textKeys();
    for (int i = 0; i < 8; ++i) {
        const QString key = QString::fromLatin1(keys[in.u8() % keys.size()].key);
        FUZZ_CHECK(table.text(key) == ini.readString(QStringLiteral("IDIOM"), key));
    }
    if (setTop)
        FUZZ_CHECK(values.top == top);
    FUZZ_CHECK(values.welcome ==
               (ini.readString(QStringLiteral("PROGRAM"), QStringLiteral("MSGINI")) == QLatin1String("1")));
    return 0;
}
