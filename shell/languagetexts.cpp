/*
 * Fills the working copies from the built-in defaults or from the table, and looks texts up by key
 * in the one Language object the program shares.
 */
#include "shell/languagetexts.h"

namespace orv {

void Language::resetRuntimeDefaults()
{
    runtime.clear();
    for (const TextKey& k : textKeys())
        if (k.hasWorkingCopy)
            runtime.set(QString::fromLatin1(k.key), QString::fromUtf8(k.portuguese));
}

void Language::copyTableToRuntime()
{
    for (const TextKey& k : textKeys())
        if (k.hasWorkingCopy)
            runtime.set(QString::fromLatin1(k.key), table.text(QString::fromLatin1(k.key)));
}

Language& language()
{
    // Built on first use with both tables empty.
    static Language lang;
    return lang;
}

QString rt(const char* key)
{
    return language().runtime.text(QString::fromLatin1(key));
}
QString lt(const char* key)
{
    return language().table.text(QString::fromLatin1(key));
}

} // namespace orv
