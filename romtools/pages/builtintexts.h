#pragma once
// Texts the pages show that have no key in the language file yet. They live
// in this one table so they are easy to find, and to give keys, later; the
// outcome tables name them by these keys like any language key.

#include "pagekit/pagecontext.h"

#include <QString>

#include <array>
#include <cstring>

namespace orv {

struct BuiltinText {
    const char* key;
    const char* english;
};

inline constexpr std::array kBuiltinTexts{
    BuiltinText{"TooManyParts", "At most 65535 parts: choose a larger part size."},
};

// The built-in text of `key`; a null QString when the key is not in the table.
inline QString builtinText(const char* key)
{
    for (const BuiltinText& text : kBuiltinTexts)
        if (std::strcmp(text.key, key) == 0)
            return QString::fromUtf8(text.english);
    return {};
}

// A message by key: the built-in text when the table has the key, else the
// working copy (RuntimeTexts).
inline QString pageText(const PageContext& context, const char* key)
{
    const QString builtin = builtinText(key);
    return builtin.isNull() ? context.rt(key) : builtin;
}

} // namespace orv
