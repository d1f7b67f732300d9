/*
 * Finds the pages' texts by key and shows messages through the context's own interface or, without
 * one, the installed one.
 */
#include "pagekit/pagecontext.h"

#include "pagekit/builtintexts.h"
#include "platform/userinterface.h"
#include "shell/languagetexts.h"

namespace orv {

QString PageContext::rt(const char* key) const
{
    return language->runtime.text(QString::fromLatin1(key));
}

QString PageContext::lt(const char* key) const
{
    return language->table.text(QString::fromLatin1(key));
}

QString PageContext::text(const char* key) const
{
    if (!key)
        return {};
    const QString builtin = builtinText(key);
    // Tests isNull, not isEmpty: a built-in text that is empty but not null is still returned.
    return builtin.isNull() ? rt(key) : builtin;
}

UserInterface& PageContext::userInterface() const
{
    return ui ? *ui : orv::ui();
}

void PageContext::message(const char* key) const
{
    userInterface().message(rt(key));
}

} // namespace orv
